#include "common/windows/WindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

namespace common {

namespace {

// Lives as a child of the window, so a request queued for a window that has
// gone since is dropped with it.
class CloseRequestFilter : public QObject {
public:
    CloseRequestFilter(QWidget& window, std::function<void()> closeRequested,
                       std::function<void()> gone)
        : QObject(&window),
          closeRequested_(std::move(closeRequested)),
          gone_(gone ? std::move(gone) : closeRequested_) {}

    // False when there is nothing to run, and the window closes instead.
    bool Gone() {
        if (!gone_) {
            return false;
        }
        gone_();
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window manager's requests arrive as spontaneous close events.
        if (watched != parent() || event->type() != QEvent::Close || !event->spontaneous()) {
            return false;
        }
        event->ignore();
        if (closeRequested_) {
            // Queued: the action may well destroy the window whose event this is.
            QTimer::singleShot(0, this, [this] { closeRequested_(); });
        }
        return true;
    }

private:
    std::function<void()> closeRequested_;
    std::function<void()> gone_;
};

}  // namespace

void SetWindowFrame(QWidget& window, WindowFrame frame, std::function<void()> closeRequested,
                    std::function<void()> gone) {
    const Qt::WindowType type =
        window.windowType() == Qt::Widget ? Qt::Window : window.windowType();
    Qt::WindowFlags flags = type;
    switch (frame) {
        case WindowFrame::FixedDialog:
            // A title and no button: the hints then allow moving the window only.
            flags |=
                Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
            break;
        case WindowFrame::None:
            flags |= Qt::FramelessWindowHint;
            break;
    }
    flags |= window.windowFlags() & Qt::WindowStaysOnTopHint;
    window.setWindowFlags(flags);
    window.installEventFilter(
        new CloseRequestFilter(window, std::move(closeRequested), std::move(gone)));
}

void WindowDestroyed(WId id) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (id == 0 || window->internalWinId() != id) {
            continue;
        }
        for (QObject* child : window->children()) {
            if (auto* filter = dynamic_cast<CloseRequestFilter*>(child)) {
                if (filter->Gone()) {
                    return;
                }
            }
        }
        window->close();
        return;
    }
}

}  // namespace common
