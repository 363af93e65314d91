#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "controller/link/ControllerLink.h"
#include "platform/notify/DeviceNotifier.h"

namespace controller::link {

// Puts device-change handling in front of the main window's own event
// handling: a HID interface arrival or removal enumerates the controllers
// before the window sees the event; every event then reaches the window
// unchanged.
class DeviceArrival : public QObject {
    Q_OBJECT
public:
    DeviceArrival(ControllerLink& link, platform::notify::DeviceNotifier& notifier)
        : link_(link), notifier_(notifier) {}
    ~DeviceArrival() override { UnregisterDeviceArrival(); }

    // The handler is in place before the registration, so no notification
    // reaches the window unseen. A failed registration goes unnoticed, as the
    // program can run without notifications; Registered() tells.
    void RegisterDeviceArrival(QObject* window);
    void UnregisterDeviceArrival();
    bool Registered() const { return registered_; }

    // Shown when a notification's enumeration cannot list the devices.
    std::function<void(const std::string& text)> EnumerationFailed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HookWindow(QObject* window);
    void UnhookWindow();

    ControllerLink& link_;
    platform::notify::DeviceNotifier& notifier_;
    QPointer<QObject> hookedWindow_;
    bool registered_ = false;
};

}  // namespace controller::link
