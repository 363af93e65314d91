/*
 * Turns left-button mouse events into touches on the simulated controllers. The event filter keeps
 * the last position and button state and calls Report when they change; Report works out for each
 * controller whether the pointer is on its monitor and sends the place as fractions of that
 * monitor. The touching_ map carries each controller's last state from one report to the next, so
 * that a lift can follow a touch.
 */
#include "ctlpanel/shell/DemoPointerTouch.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <string>

#include "platform/sim/SimBus.h"
#include "platform/sim/SimController.h"

namespace ctlpanel::shell {
namespace {

// The connector of the monitor the simulated panel covers; empty for the
// primary one.
std::string PanelMonitorOf(const platform::sim::SimController& controller) {
    return controller.Monitor();
}

QScreen* ScreenOf(const platform::sim::SimController& controller) {
    const QString connector = QString::fromStdString(PanelMonitorOf(controller));
    if (!connector.isEmpty()) {
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen->name() == connector) {
                return screen;
            }
        }
    }
    // Also reached when the named connector is not among the screens now.
    return QGuiApplication::primaryScreen();
}

}  // namespace

bool DemoPointerTouch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // For a release, buttons() no longer holds the released button, so down turns false with
        // the event that lets go.
        const bool down = (mouse->buttons() & Qt::LeftButton) != 0;
        // One event reaches every widget up the chain; only changes count.
        if (down != down_ || (down && mouse->globalPosition() != global_)) {
            global_ = mouse->globalPosition();
            down_ = down;
            Report();
        }
    }
    // The base filter returns false, so the widgets still get the event.
    return QObject::eventFilter(watched, event);
}

void DemoPointerTouch::Report() {
    // Only the controllers on the bus now: one pulled out is forgotten.
    std::map<const platform::sim::SimController*, bool> before;
    // Starts an empty map and copies over only controllers still listed, so no pointer to a
    // removed one stays as a key.
    before.swap(touching_);
    for (const auto& controller : bus_.Controllers()) {
        const QScreen* screen = ScreenOf(*controller);
        if (screen == nullptr) {
            continue;
        }
        const QRect area = screen->geometry();
        const bool on = area.contains(global_.toPoint());
        const auto was = before.find(controller.get());
        bool& touching = touching_[controller.get()];
        touching = was != before.end() && was->second;
        // Nothing to touch and nothing to lift: the controller is left to its own touch script.
        if (!on && !touching) {
            continue;
        }
        // Clamping lets a pointer that has left the monitor lift at the nearest edge. On a monitor
        // 1920 wide starting at 1920, right() is 3839, so x = 5000 becomes 3839 and fx = 1919 /
        // 1919 = 1.
        const double x = std::clamp(global_.x(), double(area.left()), double(area.right()));
        const double y = std::clamp(global_.y(), double(area.top()), double(area.bottom()));
        const double fx = area.width() > 1 ? (x - area.x()) / (area.width() - 1) : 0.0;
        const double fy = area.height() > 1 ? (y - area.y()) / (area.height() - 1) : 0.0;
        touching = on && down_;
        controller->SetScreenTouch(fx, fy, touching);
    }
}

}  // namespace ctlpanel::shell
