#include "platform/desktop/LiveDoubleClick.h"

namespace platform::desktop {

namespace {

constexpr const char* TimeName = "DoubleClickTime";
constexpr const char* WidthName = "DoubleClickWidth";
constexpr const char* HeightName = "DoubleClickHeight";

}  // namespace

bool SessionDoubleClick::SystemParametersInfoA(std::uint32_t action, std::int32_t value,
                                               std::uint32_t /*flags*/) {
    switch (action) {
        case SPI_SETDOUBLECLKWIDTH:
        case SPI_SETDOUBLECLKHEIGHT:
            if (value < 0 || value > LargestDoubleClickSize) {
                return false;
            }
            return store_.Write(action == SPI_SETDOUBLECLKWIDTH ? WidthName : HeightName, value);
        case SPI_SETDOUBLECLICKTIME: {
            if (value <= 0 || value > LongestDoubleClickTime) {
                return false;
            }
            const bool desktopPlace = DesktopHasTime();
            if (!desktopPlace && !store_.HasPlace()) {
                return false;
            }
            if (desktopPlace && !desktop_->SetDoubleClickTime(value)) {
                return false;
            }
            return !store_.HasPlace() || store_.Write(TimeName, value);
        }
        default:
            return false;
    }
}

std::int32_t SessionDoubleClick::GetDoubleClickTime() {
    if (DesktopHasTime()) {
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
