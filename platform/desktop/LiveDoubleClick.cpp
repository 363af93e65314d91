/*
 * Checks double-click values against their ranges, keeps them in the session store and answers
 * queries from there. The time takes a longer path: it is written to the store first and then
 * handed to the desktop, where that has a place for it, and the desktop's answer then decides
 * whether it is live. Queries for the time go the other way round, desktop first, then store, then
 * the default.
 */
#include "platform/desktop/LiveDoubleClick.h"

#include <map>

namespace platform::desktop {

namespace {

constexpr const char* TimeName = "DoubleClickTime";
constexpr const char* WidthName = "DoubleClickWidth";
constexpr const char* HeightName = "DoubleClickHeight";

bool IsSize(std::int32_t value) {
    return value >= 0 && value <= LargestDoubleClickSize;
}

// Zero is refused as a time, though it is allowed as a size.
bool IsTime(std::int32_t value) {
    return value > 0 && value <= LongestDoubleClickTime;
}

}  // namespace

DoubleClickTaken LiveDoubleClick::SetDoubleClick(const DoubleClickChange& change,
                                                 std::uint32_t flags) {
    DoubleClickTaken taken;
    // Each call is made whatever the one before returned, so a refused width does not keep the
    // height or the time from being set.
    taken.Width = SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, change.Width, flags);
    taken.Height = SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, change.Height, flags);
    taken.Time = SystemParametersInfoA(SPI_SETDOUBLECLICKTIME, change.Time, flags);
    return taken;
}

bool SessionDoubleClick::TimeIsLive(std::int32_t time, bool stored) {
    if (DesktopHasTime()) {
        // The store's result is dropped here: a time the desktop took is live even if the store
        // write failed, and one it refused is not live even if stored.
        return desktop_->SetDoubleClickTime(time);
    }
    return stored;
}

bool SessionDoubleClick::SystemParametersInfoA(std::uint32_t action, std::int32_t value,
                                               std::uint32_t /*flags*/) {
    switch (action) {
        case SPI_SETDOUBLECLKWIDTH:
        case SPI_SETDOUBLECLKHEIGHT:
            if (!IsSize(value)) {
                return false;
            }
            return store_.Write(action == SPI_SETDOUBLECLKWIDTH ? WidthName : HeightName, value);
        case SPI_SETDOUBLECLICKTIME:
            if (!IsTime(value)) {
                return false;
            }
            return TimeIsLive(value, store_.Write(TimeName, value));
        default:
            return false;
    }
}

DoubleClickTaken SessionDoubleClick::SetDoubleClick(const DoubleClickChange& change,
                                                    std::uint32_t /*flags*/) {
    std::map<std::string, std::int32_t> values;
    if (IsSize(change.Width)) {
        values[WidthName] = change.Width;
    }
    if (IsSize(change.Height)) {
        values[HeightName] = change.Height;
    }
    if (IsTime(change.Time)) {
        values[TimeName] = change.Time;
    }
    // Values out of range are left out instead of failing the whole change. Width 4, height -1 and
    // time 500 store the width and the time, and only Height is sure to come back false. With
    // nothing in range the store is not touched.
    const bool stored = !values.empty() && store_.Write(values);
    DoubleClickTaken taken;
    taken.Width = IsSize(change.Width) && stored;
    taken.Height = IsSize(change.Height) && stored;
    taken.Time = IsTime(change.Time) && TimeIsLive(change.Time, stored);
    return taken;
}

std::int32_t SessionDoubleClick::GetDoubleClickTime() {
    if (DesktopHasTime()) {
        // The desktop may have a place for the time but no value in it yet; the stored time then
        // answers.
        if (const auto time = desktop_->DoubleClickTime()) {
            return *time;
        }
    }
    return store_.Read(TimeName).value_or(DefaultDoubleClickTime);
}

std::int32_t SessionDoubleClick::GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXDOUBLECLK:
            return store_.Read(WidthName).value_or(DefaultDoubleClickSize);
        case SM_CYDOUBLECLK:
            return store_.Read(HeightName).value_or(DefaultDoubleClickSize);
        default:
            return 0;
    }
}

}  // namespace platform::desktop
