/*
 * Feeds udev's hidraw events to a window through the Qt event loop. Register opens a monitor and
 * has a socket notifier call Receive whenever the monitor's descriptor turns readable; Receive
 * posts one event per device while the window lives. Unregister releases everything, also after a
 * Register that failed halfway.
 */
#include "platform/notify/udev/UdevNotifier.h"

#include <libudev.h>

#include <QCoreApplication>
#include <cstring>

#include "platform/notify/DeviceChangeEvent.h"

namespace platform::notify {

// Actions other than these two, and a null one, count as Other.
int UdevActionKind(const char* action) {
    if (action != nullptr && std::strcmp(action, "add") == 0) {
        return static_cast<int>(DeviceChangeEvent::Kind::Arrival);
    }
    if (action != nullptr && std::strcmp(action, "remove") == 0) {
        return static_cast<int>(DeviceChangeEvent::Kind::RemoveComplete);
    }
    return static_cast<int>(DeviceChangeEvent::Kind::Other);
}

UdevNotifier::~UdevNotifier() {
    Unregister();
}

bool UdevNotifier::Register(QObject* window) {
    // Lets a second Register replace the first without leaking its monitor.
    Unregister();
    udev_ = udev_new();
    if (udev_ != nullptr) {
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    }
    // Also null when udev_new failed, so one test covers both.
    if (monitor_ == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        Unregister();
        return false;
    }
    window_ = window;
    socket_ =
        std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
    QObject::connect(socket_.get(), &QSocketNotifier::activated, [this] { Receive(); });
    return true;
}

void UdevNotifier::Unregister() {
    // The notifier goes first, since it watches a descriptor the monitor owns.
    socket_.reset();
    if (monitor_ != nullptr) {
        udev_monitor_unref(monitor_);
        monitor_ = nullptr;
    }
    if (udev_ != nullptr) {
        udev_unref(udev_);
        udev_ = nullptr;
    }
    window_ = nullptr;
}

void UdevNotifier::Receive() {
    // Drain everything queued, so one wake-up never leaves events behind.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const auto kind =
            static_cast<DeviceChangeEvent::Kind>(UdevActionKind(udev_device_get_action(device)));
        const char* node = udev_device_get_devnode(device);
        // A device without a node is named by its sysfs path.
        const QString name =
            QString::fromUtf8(node != nullptr ? node : udev_device_get_syspath(device));
        if (window_) {
            QCoreApplication::postEvent(window_,
                                        new DeviceChangeEvent(kind, HidInterfaceClass, name));
        }
        // The received reference is ours to drop; the event holds its own copy of the name.
        udev_device_unref(device);
    }
}

}  // namespace platform::notify
