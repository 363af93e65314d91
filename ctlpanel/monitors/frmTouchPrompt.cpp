/*
 * Builds a full-screen window for one monitor with a title, a prompt and a help line, which its
 * owner lights or darkens through SetLit(). Keys and close requests are not acted on here but go
 * to the KeyPressed and CloseRequested callbacks, either of which may be unset. LayOut() places
 * the labels again after a resize.
 */
#include "ctlpanel/monitors/frmTouchPrompt.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "common/windows/DesignFont.h"
#include "common/windows/WindowFrame.h"
#include "common/windows/WindowPlacement.h"

namespace ctlpanel::monitors {
namespace {

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Without this QLabel guesses the format and could take a text as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    return label;
}

}  // namespace

frmTouchPrompt::frmTouchPrompt(QScreen* monitor, const QString& title) : QWidget(nullptr) {
    setObjectName(QStringLiteral("frmTouchPrompt"));
    if (monitor != nullptr) {
        setScreen(monitor);
    }
    common::SetWindowFrame(*this, common::WindowFrame::None, [this] {
        // Looked up when the request comes, because the owner assigns the callback after
        // construction.
        if (CloseRequested) {
            CloseRequested();
        }
    });
    setWindowTitle(title);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    lblTitle = Label(this, "lblTitle", title,
                     common::DesignFont(QStringLiteral("Times New Roman"), 21.75, true));
    // Large enough to read from across the desk, and the line (ten and a
    // half times its height wide) still fits a monitor turned on end.
    const QSize size = monitor != nullptr ? monitor->geometry().size() : QSize(1024, 768);
    QFont large = common::DesignFont(QStringLiteral("Arial"), 12, true);
    // The pixel size replaces the 12 points above. A 1920 x 1080 monitor gives min(108, 160) =
    // 108; turned on end it gives min(192, 90) = 90, a line about 945 wide on 1080.
    large.setPixelSize(std::max(24, std::min(size.height() / 10, size.width() / 12)));
    lblPrompt = Label(this, "lblPrompt", QStringLiteral("TOUCH THIS SCREEN"), large);
    lblHelp = Label(this, "lblHelp",
                    QStringLiteral("The screen that asks for it in turn is the one to touch.\n"
                                   "Press ESC key to break"),
                    common::DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    SetLit(false);
    // Comes after the labels are created, because a resize leads to LayOut(), which dereferences
    // them.
    common::CoverScreen(*this);
    // Qt holds back the resize event of a hidden window until it is shown, so the labels are
    // placed here once directly.
    LayOut();
}

void frmTouchPrompt::SetLit(bool lit) {
    if (lit == lit_) {
        return;
    }
    lit_ = lit;
    // Lit is white with black letters, dark is black: told apart at a glance.
    const QColor back = lit ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QColor text = lit ? QColor(0, 0, 0) : QColor(128, 128, 128);
    QPalette p = palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, text);
    setPalette(p);
    QPalette title = p;
    title.setColor(QPalette::WindowText, lit ? QColor(255, 0, 0) : text);
    // The other labels inherit the window's palette; the title needs its own for the red it has
    // while lit.
    lblTitle->setPalette(title);
    lblPrompt->setVisible(lit);
}

void frmTouchPrompt::keyPressEvent(QKeyEvent* event) {
    if (KeyPressed) {
        KeyPressed(event->key());
    }
    event->accept();
}

void frmTouchPrompt::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void frmTouchPrompt::LayOut() {
    const int w = width();
    const int h = height();
    // The sizes must be settled first, since the centring below uses them. The prompt is measured
    // even while hidden, so the title and help line stay put when the light changes.
    lblTitle->adjustSize();
    lblPrompt->adjustSize();
    lblHelp->adjustSize();
    lblPrompt->move((w - lblPrompt->width()) / 2, (h - lblPrompt->height()) / 2);
    // Two title heights up leaves a gap of one: with the prompt at 480 and a title 40 high, the
    // title spans 400 to 440.
    lblTitle->move((w - lblTitle->width()) / 2, lblPrompt->y() - 2 * lblTitle->height());
    lblHelp->move((w - lblHelp->width()) / 2,
                  lblPrompt->y() + lblPrompt->height() + lblHelp->height());
}

}  // namespace ctlpanel::monitors
