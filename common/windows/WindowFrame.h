#pragma once

#include <QWidget>
#include <functional>

namespace common {

// The decorations a window is designed with.
enum class WindowFrame {
    // A fixed dialog border with its caption: no minimise, maximise or close box.
    FixedDialog,
    // Neither border nor caption, as for the full-screen windows.
    None,
};

// Gives a top-level window its designed decorations and no others, keeping
// its window type, and decides what a close request from the window manager
// (a close box it draws all the same, Alt+F4) does: closeRequested runs in
// its place, after the request has been refused; without it the request is
// only refused. The program's own closes are left alone. Call before the
// window is first shown.
void SetWindowFrame(QWidget& window, WindowFrame frame, std::function<void()> closeRequested);

}  // namespace common
