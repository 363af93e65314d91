#include "ctlpanel/shell/DemoPointerTouch.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "platform/sim/SimBus.h"

namespace ctlpanel::shell {

bool DemoPointerTouch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool down = (mouse->buttons() & Qt::LeftButton) != 0;
        // One event reaches every widget up the chain; only changes count.
        if (down != down_ || (down && mouse->globalPosition() != global_)) {
            global_ = mouse->globalPosition();
            down_ = down;
            Report();
        }
    }
    return QObject::eventFilter(watched, event);
}

void DemoPointerTouch::Report() {
    const QScreen* screen = QGuiApplication::screenAt(global_.toPoint());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    const double fx = area.width() > 1 ? (global_.x() - area.x()) / (area.width() - 1) : 0.0;
    const double fy = area.height() > 1 ? (global_.y() - area.y()) / (area.height() - 1) : 0.0;
    for (const auto& controller : bus_.Controllers()) {
        controller->SetScreenTouch(fx, fy, down_);
    }
}

}  // namespace ctlpanel::shell
