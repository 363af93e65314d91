/*
 * Tests the bus's runtime type; the simulated notifier works on the caller's bus itself, the udev
 * one takes nothing from it.
 */
#include "platform/backends/NotifierBackend.h"

#include "platform/notify/udev/UdevNotifier.h"
#include "platform/sim/SimNotifier.h"

namespace platform::notify {

std::unique_ptr<DeviceNotifier> CreateDeviceNotifier(hid::HidBus& bus) {
    if (auto* sim = dynamic_cast<sim::SimBus*>(&bus)) {
        return std::make_unique<SimNotifier>(*sim);
    }
    return std::make_unique<UdevNotifier>();
}

}  // namespace platform::notify
