/*
 * Ties the come-forward socket to Qt's event loop: a waiting connection triggers Serve, which
 * takes one request and activates the window that ShownWindow picks. Without a valid socket no
 * notifier is made and the object stays idle.
 */
#include "platform/desktop/wayland/ComeForwardOnRequest.h"

#include <QGuiApplication>
#include <QWindow>

#include "platform/desktop/wayland/WindowActivation.h"

namespace platform::desktop {

ComeForwardOnRequest::ComeForwardOnRequest(const std::string& folder, const std::string& program,
                                           const std::string& title)
    : listener_(folder, program, title) {
    if (listener_.Fd() >= 0) {
        // Declared after listener_, the notifier is destroyed before it and so stops watching
        // before the descriptor closes.
        notifier_ = std::make_unique<QSocketNotifier>(listener_.Fd(), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                         [this] { Serve(); });
    }
}

void ComeForwardOnRequest::Serve() {
    // Held until Serve returns: its connection must close only after the activation below, as the
    // later start waits for that. Take can hold up the event loop for its default two seconds.
    std::optional<ComeForwardListener::Request> request = listener_.Take();
    if (!request) {
        return;
    }
    QWindow* window = ShownWindow();
    if (window == nullptr) {
        return;
    }
    if (!ActivateWithToken(*window, request->token)) {
        window->requestActivate();
        // 0 keeps the alert up until the window becomes active.
        window->alert(0);
    }
}

QWindow* ShownWindow() {
    const auto shown = [](const QWindow* w) {
        return w != nullptr && w->isVisible() && w->type() != Qt::Popup &&
               w->type() != Qt::ToolTip && w->type() != Qt::SplashScreen;
    };
    if (QWindow* modal = QGuiApplication::modalWindow(); shown(modal)) {
        return modal;
    }
    if (QWindow* focus = QGuiApplication::focusWindow(); shown(focus)) {
        return focus;
    }
    QWindow* last = nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (shown(w)) {
            last = w;
        }
    }
    return last;
}

}  // namespace platform::desktop
