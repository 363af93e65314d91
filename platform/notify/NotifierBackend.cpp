/*
 * Chooses the notifier by the bus's runtime type: a SimBus announces its own changes, while any
 * other bus relies on udev.
 */
#include "platform/hid/HidBus.h"
#include "platform/notify/DeviceNotifier.h"
#include "platform/notify/SimNotifier.h"
#include "platform/notify/UdevNotifier.h"

namespace platform::notify {

std::unique_ptr<DeviceNotifier> CreateDeviceNotifier(hid::HidBus& bus) {
    if (auto* sim = dynamic_cast<sim::SimBus*>(&bus)) {
        return std::make_unique<SimNotifier>(*sim);
    }
    return std::make_unique<UdevNotifier>();
}

}  // namespace platform::notify
