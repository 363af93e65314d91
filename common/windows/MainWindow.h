#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace common {

// The program's main window frmMain, and how to make it when it is not there.
struct MainWindowSlot {
    QPointer<QWidget> Window;
    std::function<QWidget*()> Create;
    // Asked each time the main window is to come back: true when the program
    // has put another window up in its place, and the main window stays hidden.
    std::function<bool()> ShowInstead;
};

// Shows and focuses the main window, making it first when needed, unless
// the program shows another window in its place; the keyboard goes back to
// the control that had it. The hourglass shows meanwhile.
void ReturnToMain(MainWindowSlot& main);

}  // namespace common
