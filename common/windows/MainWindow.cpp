#include "common/windows/MainWindow.h"

#include "common/windows/BusyPointer.h"

namespace common {

void ReturnToMain(MainWindowSlot& main) {
    const Hourglass busy;
    if (main.Window.isNull() && main.Create) {
        main.Window = main.Create();
    }
    if (main.ShowInstead && main.ShowInstead()) {
        return;
    }
    if (!main.Window.isNull()) {
        main.Window->show();
        main.Window->activateWindow();
        // The control that had the keyboard when the window went gets it back;
        // the window itself takes it only when none of its controls had it.
        QWidget* control = main.Window->focusWidget();
        (control != nullptr ? control : main.Window.data())->setFocus(Qt::ActiveWindowFocusReason);
    }
}

}  // namespace common
