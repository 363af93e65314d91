#pragma once

#include <QPointer>
#include <QSocketNotifier>
#include <memory>

#include "platform/notify/DeviceNotifier.h"

struct udev;
struct udev_monitor;

namespace platform::notify {

// Events of the hidraw subsystem from udev (not the kernel directly), so a
// node already carries its permissions when its arrival is seen.
class UdevNotifier : public DeviceNotifier {
public:
    UdevNotifier() = default;
    ~UdevNotifier() override;

    bool Register(QObject* window) override;
    void Unregister() override;

private:
    void Receive();

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    std::unique_ptr<QSocketNotifier> socket_;
    QPointer<QObject> window_;
};

// The event kind for a udev action ("add", "remove", ...).
int UdevActionKind(const char* action);

}  // namespace platform::notify
