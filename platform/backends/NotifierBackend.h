#pragma once

#include <memory>

#include "platform/hid/HidBus.h"
#include "platform/notify/DeviceNotifier.h"

namespace platform::notify {

// The notifier that belongs to the bus: the simulated bus's own plugging, or
// the udev monitor of the hidraw subsystem for the Linux backend.
std::unique_ptr<DeviceNotifier> CreateDeviceNotifier(hid::HidBus& bus);

}  // namespace platform::notify
