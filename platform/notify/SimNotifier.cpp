/*
 * Turns changes on the simulated bus into DeviceChangeEvents posted to the registered window.
 * Register installs a listener that captures this, so Unregister, which the destructor also calls,
 * must remove it before the object goes.
 */
#include "platform/notify/SimNotifier.h"

#include <QCoreApplication>

#include "platform/notify/DeviceChangeEvent.h"

namespace platform::notify {

bool SimNotifier::Register(QObject* window) {
    window_ = window;
    bus_.SetChangeListener([this](sim::SimBus::Change change, const std::string& path) {
        // The QPointer turns null once the window is destroyed; later changes are dropped.
        if (!window_) {
            return;
        }
        const auto kind = change == sim::SimBus::Change::Plugged ? DeviceChangeEvent::Kind::Arrival
                                                                 : DeviceChangeEvent::Kind::RemoveComplete;
        // Posted, not sent: a real notification never interrupts the code that plugged the device.
        QCoreApplication::postEvent(window_, new DeviceChangeEvent(kind, HidInterfaceClass,
                                                                   QString::fromStdString(path)));
    });
    return true;
}

void SimNotifier::Unregister() {
    bus_.SetChangeListener(nullptr);
    window_ = nullptr;
}

}  // namespace platform::notify
