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
        main.Window->setFocus();
    }
}

}  // namespace common
