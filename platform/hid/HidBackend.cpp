#include "platform/hid/HidBus.h"

namespace platform::hid {

std::unique_ptr<HidBus> CreateHidBusFromEnvironment(std::string& error) {
    error = "no HID backend yet";
    return nullptr;
}

}  // namespace platform::hid
