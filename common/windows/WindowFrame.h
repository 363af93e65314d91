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
//
// When the window system destroys the window from outside, gone runs, or
// closeRequested when there is no gone: the window cannot refuse then, and
// must end as its user would end it.
void SetWindowFrame(QWidget& window, WindowFrame frame, std::function<void()> closeRequested,
                    std::function<void()> gone = nullptr);

// The program's top-level window with this native id was destroyed from
// outside: it ends as SetWindowFrame said, or closes when it was given no
// frame. Nothing for an id no window of the program has. Call it from the
// event loop, not from within the window system's event dispatch.
void WindowDestroyed(WId id);

}  // namespace common
