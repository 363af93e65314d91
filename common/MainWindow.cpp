#include "common/MainWindow.h"

#include <QCursor>
#include <QGuiApplication>

namespace common {

void ReturnToMain(MainWindowSlot& main) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (main.Window.isNull() && main.Create) {
        main.Window = main.Create();
    }
    if (!main.Window.isNull()) {
        main.Window->show();
        main.Window->activateWindow();
        main.Window->setFocus();
    }
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace common
