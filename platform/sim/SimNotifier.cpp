/*
 * Passes plug and pull events from the simulated bus to a Qt window as posted events. Registering
 * installs a listener on the bus and may open a control pipe; unregistering undoes both.
 */
#include "platform/sim/SimNotifier.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/notify/DeviceChangeEvent.h"

namespace platform::notify {

bool SimNotifier::Register(QObject* window) {
    window_ = window;
    bus_.SetChangeListener([this](sim::SimBus::Change change, const std::string& path) {
        // The QPointer turns null when the window is destroyed, so a late change is dropped.
        if (!window_) {
            return;
        }
        const auto kind = change == sim::SimBus::Change::Plugged
                              ? DeviceChangeEvent::Kind::Arrival
                              : DeviceChangeEvent::Kind::RemoveComplete;
        // Posted, not sent: a real notification never interrupts the code that plugged the device.
        QCoreApplication::postEvent(
            window_, new DeviceChangeEvent(kind, HidInterfaceClass, QString::fromStdString(path)));
    });
    const char* controlPath = std::getenv("TOUCHSCREEN_SIM_CONTROL");
    // An empty variable counts as unset, and a second Register keeps the pipe already open.
    if (controlPath != nullptr && *controlPath != '\0' && !control_) {
        control_ = std::make_unique<sim::SimControl>(bus_, controlPath);
        std::string error;
        if (!control_->Open(error)) {
            std::fprintf(stderr, "simulated bus: no control pipe, %s\n", error.c_str());
            control_.reset();
        }
    }
    return true;
}

void SimNotifier::Unregister() {
    // The pipe goes first, while the bus still has its listener.
    control_.reset();
    bus_.SetChangeListener(nullptr);
    window_ = nullptr;
}

}  // namespace platform::notify
