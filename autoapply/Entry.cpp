#include "autoapply/Entry.h"

#include <QEventLoop>
#include <QTimer>

namespace autoapply {

Started Start(Autoapply& program, platform::desktop::TopLevelWindows& windows,
              bool previousInstance, std::string_view argumentText, const TimeOfDayClock& clock,
              const std::function<void()>& processEvents) {
    program.EditMode = IsEditMode(argumentText);
    Started started;
    auto window = std::make_unique<frmMain>(program, windows, previousInstance);
    if (!window->Load()) {
        started.ExitCode = previousInstance ? 0 : 1;
        return started;
    }
    window->show();
    if (program.EditMode) {
        // A user started the editor: its window takes the keyboard, also
        // where no window manager hands it over. The logon start leaves
        // the focus where it is.
        window->activateWindow();
        started.Window = std::move(window);
        return started;
    }
    // Drawn first: applying reads and writes the desktop's settings, which
    // would otherwise keep the window empty for milliseconds.
    processEvents();
    ApplyDoubleClick(program);
    if (program.StartSessionWatcher) {
        program.StartSessionWatcher();
    }
    PauseOneSecond(clock, processEvents);
    window->close();
    return started;
}

void ProcessEventsBriefly() {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace autoapply
