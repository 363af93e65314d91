#pragma once

#include <memory>

#include <QObject>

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

}  // namespace platform::notify
