#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

#include "platform/desktop/TopLevelWindows.h"

namespace platform::desktop {

// Reports each window of the program's own that the X server destroyed, as
// any other client may have it do (xdotool windowclose); the toolkit takes
// no notice of it. Windows the program destroys itself
// are reported too, after the fact, when nothing of the program uses their
// ids any more.
class X11DestroyedWindows : public QAbstractNativeEventFilter {
public:
    explicit X11DestroyedWindows(std::function<void(WindowId)> destroyed)
        : destroyed_(std::move(destroyed)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(WindowId)> destroyed_;
};

}  // namespace platform::desktop
