#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace common {

// The program's main window frmMain, and how to make it when it is not there.
struct MainWindowSlot {
    QPointer<QWidget> Window;
    std::function<QWidget*()> Create;
};

// Shows and focuses the main window, making it first when needed; the
// hourglass shows meanwhile.
void ReturnToMain(MainWindowSlot& main);

}  // namespace common
