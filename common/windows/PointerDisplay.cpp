/*
 * Hides and shows the pointer for the whole application by pushing a blank cursor on Qt's override
 * stack and popping it.
 */
#include "common/windows/PointerDisplay.h"

#include <QCursor>
#include <QGuiApplication>

namespace common {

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
