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

// The live double-click settings of the login session: the time, and the
// width and height of the rectangle the second click must fall in.
class LiveDoubleClick {
public:
    virtual ~LiveDoubleClick() = default;

    // True when the setting is live. The pointer argument of the original
    // call is always null and is left out; flags are accepted as given.
    virtual bool SystemParametersInfoA(std::uint32_t action, std::int32_t value,
                                       std::uint32_t flags) = 0;
    virtual std::int32_t GetDoubleClickTime() = 0;
    // 0 for any index other than the two double-click sizes.
    virtual std::int32_t GetSystemMetrics(int index) = 0;
};

// Kept in the session store; the time also goes to the desktop where it has
// a place for it, and is read back from there, so a change made in the
// desktop's own settings shows. Width and height live in the session store
// only. A value is live when every place that exists took it, and at least
// one exists. The desktop is asked first: when it refuses, the session store
// keeps what it had.
class SessionDoubleClick : public LiveDoubleClick {
public:
    // desktop may be null: no desktop place.
    SessionDoubleClick(SessionStore store, DesktopMouse* desktop)
        : store_(std::move(store)), desktop_(desktop) {}

    static std::string DefaultStoreFile() { return SessionStore::DefaultFile("double-click"); }

    bool SystemParametersInfoA(std::uint32_t action, std::int32_t value,
                               std::uint32_t flags) override;
    std::int32_t GetDoubleClickTime() override;
    std::int32_t GetSystemMetrics(int index) override;

private:
    bool DesktopHasTime() const { return desktop_ != nullptr && desktop_->HasDoubleClickTime(); }

    SessionStore store_;
    DesktopMouse* desktop_;
};

}  // namespace platform::desktop
