#include "common/PointerDisplay.h"

#include <QCursor>
#include <QGuiApplication>

namespace common {

void HideCursor(platform::desktop::CursorCounter& counter) {
    while (counter.ShowCursor(false) >= 0) {
    }
}

void ShowCursorAgain(platform::desktop::CursorCounter& counter) {
    while (counter.ShowCursor(true) < 0) {
    }
}

void DrivePointerFrom(platform::desktop::CursorCounter& counter) {
    counter.SetListener([](bool visible) {
        if (visible) {
            QGuiApplication::restoreOverrideCursor();
        } else {
            QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        }
    });
}

}  // namespace common
