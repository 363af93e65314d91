#pragma once

#include <cstdint>

#include "platform/desktop/DesktopMouse.h"
#include "platform/desktop/SessionStore.h"

namespace platform::desktop {

// The window system's numbers, since callers pass them by value.
inline constexpr std::uint32_t SPI_SETDOUBLECLKWIDTH = 29;
inline constexpr std::uint32_t SPI_SETDOUBLECLKHEIGHT = 30;
inline constexpr std::uint32_t SPI_SETDOUBLECLICKTIME = 32;
inline constexpr std::uint32_t SPIF_SENDCHANGE = 2;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;

// What the window system reports before anything was set.
inline constexpr std::int32_t DefaultDoubleClickTime = 500;
inline constexpr std::int32_t DefaultDoubleClickSize = 4;

// Beyond these the live settings refuse a value: a double-click time of more
// than five seconds, or a negative size, makes no sense to any desktop.
inline constexpr std::int32_t LongestDoubleClickTime = 5000;
inline constexpr std::int32_t LargestDoubleClickSize = 32767;

struct DoubleClickChange {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Time = 0;
};

// Which settings of a change became live.
struct DoubleClickTaken {
    bool Width = false;
    bool Height = false;
    bool Time = false;
};

// The live double-click settings of the login session: the time, and the
// width and height of the rectangle the second click must fall in.
class LiveDoubleClick {
public:
    virtual ~LiveDoubleClick() = default;

    // True when the setting is live. The pointer argument of the original
    // call is always null and is left out; flags are accepted as given.
    virtual bool SystemParametersInfoA(std::uint32_t action, std::int32_t value,
                                       std::uint32_t flags) = 0;
    // The three settings as one change, so that running programs see it
    // once. Here: one call each for the width, the height and the time, in
    // that order.
    virtual DoubleClickTaken SetDoubleClick(const DoubleClickChange& change, std::uint32_t flags);
    virtual std::int32_t GetDoubleClickTime() = 0;
    // 0 for any index other than the two double-click sizes.
    virtual std::int32_t GetSystemMetrics(int index) = 0;
};

// Kept in the session store, which every value a desktop could use goes to
// and which running programs of ours watch. The time also goes to the
// desktop where the running desktop has a place for it, and is read back
// from there, so a change made in the desktop's own settings shows. Width
// and height live in the session store only. The time is live when the
// place the running desktop reads took it: the desktop's, where it has one,
// else the session store.
class SessionDoubleClick : public LiveDoubleClick {
public:
    // desktop may be null: no desktop place.
    SessionDoubleClick(SessionStore store, DesktopMouse* desktop)
        : store_(std::move(store)), desktop_(desktop) {}

    static std::string DefaultStoreFile() { return SessionStore::DefaultFile("double-click"); }
    // The file a program watches to follow changes; empty without a session folder.
    const std::string& StoreFile() const { return store_.File(); }

    bool SystemParametersInfoA(std::uint32_t action, std::int32_t value,
                               std::uint32_t flags) override;
    // One write of the session store for all three.
    DoubleClickTaken SetDoubleClick(const DoubleClickChange& change, std::uint32_t flags) override;
    std::int32_t GetDoubleClickTime() override;
    std::int32_t GetSystemMetrics(int index) override;

private:
    bool DesktopHasTime() const { return desktop_ != nullptr && desktop_->HasDoubleClickTime(); }
    // Whether the running desktop has the time, given whether the store took it.
    bool TimeIsLive(std::int32_t time, bool stored);

    SessionStore store_;
    DesktopMouse* desktop_;
};

}  // namespace platform::desktop
