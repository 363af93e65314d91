/*
 * Watches a window through a Qt event filter and lists the controllers again when a HID interface
 * arrives or goes. When the open controller is the one removed, it sets Connection.Removed,
 * judging by the path in the event or by the controller's absence from the fresh list. The filter
 * goes in before the notifier registers and comes out after it unregisters.
 */
#include "controller/link/DeviceArrival.h"

#include "controller/link/ControllerDiscovery.h"
#include "platform/notify/DeviceChangeEvent.h"

namespace controller::link {

using platform::notify::DeviceChangeEvent;

void DeviceArrival::RegisterDeviceArrival(QObject* window) {
    HookWindow(window);
    registered_ = notifier_.Register(window);
}

void DeviceArrival::UnregisterDeviceArrival() {
    // The flag lets this run twice, as when the destructor follows an explicit call: Unregister is
    // called only after a registration that succeeded.
    if (registered_) {
        notifier_.Unregister();
        registered_ = false;
    }
    UnhookWindow();
}

void DeviceArrival::HookWindow(QObject* window) {
    // Dropping the earlier hook first keeps the filter on one window at a time. The new window
    // must not be null, as it is used at once.
    UnhookWindow();
    window->installEventFilter(this);
    hookedWindow_ = window;
}

void DeviceArrival::UnhookWindow() {
    // The QPointer turns null when the window is destroyed, so a window that went first is not
    // touched.
    if (hookedWindow_) {
        hookedWindow_->removeEventFilter(this);
    }
    hookedWindow_ = nullptr;
}

bool DeviceArrival::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hookedWindow_ && event->type() == DeviceChangeEvent::EventType()) {
        const auto* change = static_cast<DeviceChangeEvent*>(event);
        const bool arrivalOrRemoval = change->kind() == DeviceChangeEvent::Kind::Arrival ||
                                      change->kind() == DeviceChangeEvent::Kind::RemoveComplete;
        if (arrivalOrRemoval && change->interfaceClass() == platform::notify::HidInterfaceClass) {
            ControllerConnection& connection = link_.Connection;
            const bool removal = change->kind() == DeviceChangeEvent::Kind::RemoveComplete;
            // Taken before the enumeration, so the later test judges the connection as the event
            // found it.
            const bool open = connection.ControllerHandle != platform::hid::InvalidHidHandle;
            if (removal && open && change->name().toStdString() == connection.OpenPath) {
                connection.Removed = true;
            }
            std::string failure;
            if (!EnumerateControllers(link_, failure)) {
                // The callback may be unset, and calling an empty std::function throws. After a
                // failed enumeration the list is not consulted, so only the path match above can
                // have set Removed.
                if (EnumerationFailed) {
                    EnumerationFailed(failure);
                }
            } else if (removal && open && !OpenControllerListed(link_)) {
                // Gone from the bus, whatever name the removal carried.
                connection.Removed = true;
            }
        }
    }
    return false;  // the window's own handling always follows
}

}  // namespace controller::link
