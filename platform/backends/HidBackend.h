#pragma once

#include <memory>
#include <string>

#include "platform/hid/HidBus.h"

namespace platform::hid {

// The backend named by TOUCHSCREEN_HID: "linux" (the default) or "sim".
// On an unknown name, returns null and says why in error.
std::unique_ptr<HidBus> CreateHidBusFromEnvironment(std::string& error);

}  // namespace platform::hid
