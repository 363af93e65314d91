#include "common/windows/QtBoxAnswerer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>

#include "common/core/ScriptedBoxes.h"
#include "common/windows/TitleWidth.h"
#include "common/windows/WindowFrame.h"

namespace common {

namespace {

struct ButtonResult {
    int Result;
    QMessageBox::StandardButton Button;
};
constexpr ButtonResult ButtonResults[] = {
    {box::ResultOk, QMessageBox::Ok},         {box::ResultCancel, QMessageBox::Cancel},
    {box::ResultAbort, QMessageBox::Abort},   {box::ResultRetry, QMessageBox::Retry},
    {box::ResultIgnore, QMessageBox::Ignore}, {box::ResultYes, QMessageBox::Yes},
    {box::ResultNo, QMessageBox::No},
};

QMessageBox::StandardButton ButtonFor(int result) {
    for (const ButtonResult& b : ButtonResults) {
        if (b.Result == result) {
            return b.Button;
        }
    }
    return QMessageBox::NoButton;
}

// Qt answers Esc and a close request with some button of every box, No on
// a Yes/No box; a box with no button for them (EscapeResult 0) ignores both.
// The box is wide enough for its title: Qt sizes it by its text and buttons
// alone, and a window manager cuts a longer title short.
class MessageBoxWindow : public QMessageBox {
public:
    explicit MessageBoxWindow(bool escapes) : escapes_(escapes) {}

protected:
    bool event(QEvent* event) override {
        // Qt sizes the box again on each layout request and as it shows.
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest) {
            FitTitle();
        }
        return handled;
    }
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        FitTitle();
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (!escapes_ && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!escapes_) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    void FitTitle() {
        const int needed = TitleFitWidth(windowTitle());
        if (width() < needed) {
            setFixedWidth(needed);
        }
    }

    bool escapes_;
};

}  // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(const BoxRequest& request) {
    const int escape = EscapeResult(request.Style);
    auto messageBox = std::make_unique<MessageBoxWindow>(escape != 0);
    messageBox->setWindowTitle(QString::fromStdString(request.Title));
    QString text = QString::fromStdString(request.Text);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    messageBox->setText(text);

    switch (request.Style & 0x70) {
        case box::Critical:
            messageBox->setIcon(QMessageBox::Critical);
            break;
        case box::Question:
            messageBox->setIcon(QMessageBox::Question);
            break;
        case 48:
            messageBox->setIcon(QMessageBox::Warning);
            break;
        case 64:
            messageBox->setIcon(QMessageBox::Information);
            break;
        default:
            messageBox->setIcon(QMessageBox::NoIcon);
    }
    const int chosen = DefaultResult(request.Style);
    for (int result : BoxButtons(request.Style)) {
        QPushButton* button = messageBox->addButton(ButtonFor(result));
        if (result == chosen) {
            messageBox->setDefaultButton(button);
        }
        if (result == escape) {
            messageBox->setEscapeButton(button);
        }
    }
    messageBox->setWindowModality(Qt::ApplicationModal);
    if ((request.Style & box::SystemModal) != 0) {
        // Nothing of the program may cover it until it is answered.
        messageBox->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    if ((request.Style & 7) == box::YesNo) {
        // A question has no close box and is answered by its buttons alone;
        // destroyed from outside, it takes its default answer.
        QMessageBox* question = messageBox.get();
        SetWindowFrame(*messageBox, WindowFrame::FixedDialog, nullptr,
                       [question] { question->done(0); });
    }
    return messageBox;
}

void QtBoxAnswerer::Beep() {
    QApplication::beep();
}

namespace {

// Qt centres a box without a parent on the monitor under the pointer, which
// on a desk of several need not be where the user looks (the calibration's
// monitor, say): the box goes where the window it answers for is, made there
// from the start. On one monitor Qt's place stands.
void PutOnTheAskingMonitor(QMessageBox& box) {
    const QWidget* asking = QApplication::activeWindow();
    QScreen* screen = asking != nullptr ? asking->screen() : nullptr;
    if (screen == nullptr || screen->virtualSiblings().size() < 2) {
        return;
    }
    box.setScreen(screen);
    box.adjustSize();
    const QRect area = screen->availableGeometry();
    box.move(area.x() + (area.width() - box.width()) / 2,
             area.y() + (area.height() - box.height()) / 2);
}

}  // namespace

int QtBoxAnswerer::Answer(const BoxRequest& request) {
    auto messageBox = BuildMessageBox(request);
    PutOnTheAskingMonitor(*messageBox);
    messageBox->exec();
    QAbstractButton* clicked = messageBox->clickedButton();
    if (clicked == nullptr) {
        return DefaultResult(request.Style);
    }
    const QMessageBox::StandardButton pressed = messageBox->standardButton(clicked);
    for (const ButtonResult& b : ButtonResults) {
        if (b.Button == pressed) {
            return b.Result;
        }
    }
    return DefaultResult(request.Style);
}

MessageBoxes MessageBoxesFromEnvironment() {
    const char* script = std::getenv("TOUCHSCREEN_BOXES");
    if (script != nullptr && *script != '\0') {
        return MessageBoxes(std::make_unique<ScriptedBoxes>(script));
    }
    return MessageBoxes(std::make_unique<QtBoxAnswerer>());
}

}  // namespace common
