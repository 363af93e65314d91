#pragma once

#include <memory>

#include <QObject>

namespace platform::hid {
class HidBus;
}

namespace platform::notify {

// Delivers device-interface arrivals and removals to one window as
// DeviceChangeEvents.
class DeviceNotifier {
public:
    virtual ~DeviceNotifier() = default;
    // False when notifications cannot be had; the program goes on without them.
    virtual bool Register(QObject* window) = 0;
    virtual void Unregister() = 0;
};

// The notifier that belongs to the bus: the simulated bus's own plugging, or
// the udev monitor of the hidraw subsystem for the Linux backend.
std::unique_ptr<DeviceNotifier> CreateDeviceNotifier(hid::HidBus& bus);

}  // namespace platform::notify
