/*
 * Builds a full-screen drawing window from a header bar, a drawing surface and a message bar, and
 * turns the mouse events on them into strokes, pen choices and lit button indicators. The window
 * filters the events of the surface and the selection labels, asks state_ what changed, and
 * repaints only what the answer names. The same state_ talks to the controller when the window is
 * activated and when it closes. Design sizes are in twips and are converted at this window's own
 * scale, so the screen must be set before any child is measured.
 */
#include "ctlpanel/touchtest/frmTest.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "common/core/MessageBoxes.h"
#include "common/core/Twips.h"
#include "common/windows/DesignFont.h"
#include "common/windows/MainWindow.h"
#include "common/windows/ProgramIcon.h"
#include "common/windows/WindowFrame.h"
#include "common/windows/WindowPlacement.h"
#include "controller/link/ControllerDiscovery.h"

namespace ctlpanel::touchtest {

namespace {

// Changes a copy of the label's palette, so its other colours stay. The numbers read as 0xRRGGBB,
// so 0xFF0000 is red. The back colour shows only while the label fills its own background.
void SetColours(QLabel& label, Rgb text, Rgb back) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(text));
    palette.setColor(QPalette::Window, QColor::fromRgb(back));
    label.setPalette(palette);
}

// Changes only the frame and not the label's geometry, so a border can be switched on and off
// without a new layout.
void SetSingleBorder(QLabel& label, bool on) {
    if (on) {
        label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label.setLineWidth(2);
    } else {
        label.setFrameStyle(QFrame::NoFrame);
    }
}

// The parent owns the label. Plain text format keeps a caption from being taken for rich text.
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString Indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QFont SelectionFont() {
    return common::DesignFont(QStringLiteral("MS Sans Serif"), 12, true);
}

// The window system turns a press that follows a release quickly and close by
// into a double click instead; to a finger it is a new touch all the same.
bool IsPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

}  // namespace

// Creates and sizes the children but places none of them: that is left to resizeEvent, which uses
// the pointers without checking them. CoverScreen therefore comes last, when every child exists.
frmTest::frmTest(controller::link::ControllerLink& link, common::CommonContext& context,
                 QWidget* parent, QScreen* monitor)
    : QWidget(parent, Qt::Window), link_(link), context_(context) {
    setObjectName(QStringLiteral("frmTest"));
    // Before anything is measured: the twips and the size are the monitor's.
    if (monitor != nullptr) {
        setScreen(monitor);
    }
    // A close request is an Exit Test.
    common::SetWindowFrame(*this, common::WindowFrame::None, [this] { cmdExit->click(); });
    setWindowTitle(QStringLiteral("Test"));
    setWindowIcon(common::ProgramIcon());
    const QFont plain = common::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, false);
    setFont(plain);

    picHead = new QFrame(this);
    picHead->setObjectName(QStringLiteral("picHead"));
    picHead->setFrameStyle(QFrame::Box | QFrame::Plain);

    imgIcon = NewLabel(picHead, QStringLiteral("imgIcon"), QString());
    imgIcon->setPixmap(common::ProgramIcon());
    // The pixmap is stretched to the label, so the icon takes the design's size whatever its own.
    imgIcon->setScaledContents(true);
    imgIcon->resize(common::TwipsRect(*this, 0, 0, IconSize.Width, IconSize.Height).size());

    lblTitle = NewLabel(picHead, QStringLiteral("lblTitle"), QStringLiteral("TouchScreen Test"));
    lblTitle->setFont(common::DesignFont(QStringLiteral("Times New Roman"), 14.25, true));
    SetColours(*lblTitle, 0xFF0000, 0xFFFFFF);
    // Measured only after the font is set, because LayOutHead places the title by this size.
    lblTitle->adjustSize();

    // The rectangle at 0, 0 serves only to convert a size from twips to pixels.
    const QSize buttonSize =
        common::TwipsRect(*this, 0, 0, HeadButtonSize.Width, HeadButtonSize.Height).size();
    cmdClear = new QPushButton(QStringLiteral("&Clear"), picHead);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->resize(buttonSize);
    cmdExit = new QPushButton(QStringLiteral("E&xit Test"), picHead);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->resize(buttonSize);

    picHome = new DrawingSurface(this);
    picHome->setObjectName(QStringLiteral("picHome"));
    // Brings the surface's mouse events to eventFilter, with positions still relative to picHome.
    picHome->installEventFilter(this);

    picMesg = new QFrame(this);
    picMesg->setObjectName(QStringLiteral("picMesg"));
    picMesg->setFrameStyle(QFrame::Box | QFrame::Plain);

    lblHelpBox = NewLabel(picMesg, QStringLiteral("lblHelpBox"), QString());
    SetSingleBorder(*lblHelpBox, true);
    // Created after lblHelpBox, so it is stacked above the box where the two overlap.
    lblHelp = NewLabel(picMesg, QStringLiteral("lblHelp"), QString());
    SetColours(*lblHelp, 0x000000, 0xC0C0C0);
    lblHelp->setAutoFillBackground(true);
    // Not given by the design: as high as the selection labels, so the strip lines up with them.
    lblHelp->resize(1, common::TwipsRect(*this, 0, 0, 0, WidthLabelSize.Height).height());

    lblWidthName = NewLabel(picMesg, QStringLiteral("lblWidthName"), QStringLiteral("Width"));
    lblWidthName->adjustSize();
    const QSize widthSize =
        common::TwipsRect(*this, 0, 0, WidthLabelSize.Width, WidthLabelSize.Height).size();
    for (int i = 0; i < WidthCount; ++i) {
        auto* label = NewLabel(picMesg, Indexed("lblWidth", i), QStringLiteral(" %1 ").arg(i + 1));
        // eventFilter reads this number back as the choice. It counts from 0 while the caption
        // counts from 1, so the label showing 3 carries index 2.
        label->setProperty("index", i);
        label->setFont(SelectionFont());
        label->setAlignment(Qt::AlignCenter);
        SetSingleBorder(*label, true);
        SetColours(*label, WidthLabelPlain.Text, WidthLabelPlain.Back);
        label->setAutoFillBackground(true);
        label->resize(widthSize);
        label->installEventFilter(this);
        lblWidth[static_cast<std::size_t>(i)] = label;
    }

    lblColorName = NewLabel(picMesg, QStringLiteral("lblColorName"), QStringLiteral("Color"));
    lblColorName->adjustSize();
    const QSize colorSize =
        common::TwipsRect(*this, 0, 0, ColorLabelSize.Width, ColorLabelSize.Height).size();
    for (int i = 0; i < ColorCount; ++i) {
        auto* label = NewLabel(picMesg, Indexed("lblColor", i), QString());
        label->setProperty("index", i);
        label->setFont(SelectionFont());
        const Rgb colour = PenColours[static_cast<std::size_t>(i)];
        // The fill is the pen colour itself, so a choice is marked by a border instead. All of
        // them start without one.
        SetColours(*label, 0x000000, colour);
        label->setAutoFillBackground(true);
        label->resize(colorSize);
        label->installEventFilter(this);
        lblColor[static_cast<std::size_t>(i)] = label;
    }

    lblButtonName = NewLabel(picMesg, QStringLiteral("lblButtonName"), QStringLiteral("Button"));
    lblButtonName->adjustSize();
    const QSize indicatorSize =
        common::TwipsRect(*this, 0, 0, ButtonLabelSize.Width, ButtonLabelSize.Height).size();
    const char* const indicatorCaptions[IndicatorCount] = {"L", "M", "R"};
    for (int i = 0; i < IndicatorCount; ++i) {
        // These labels get no event filter: they show the button state and cannot be clicked.
        auto* label = NewLabel(picMesg, Indexed("lblButton", i),
                               QLatin1String(indicatorCaptions[static_cast<std::size_t>(i)]));
        label->setProperty("index", i);
        label->setFont(SelectionFont());
        label->setAlignment(Qt::AlignCenter);
        SetSingleBorder(*label, true);
        SetColours(*label, 0x000000, IndicatorColour);
        label->setAutoFillBackground(false);  // painted only while lit
        label->resize(indicatorSize);
        lblButton[static_cast<std::size_t>(i)] = label;
    }

    connect(cmdClear, &QPushButton::clicked, this, [this] {
        state_.Clear();
        picHome->Clear();
    });
    // Leaving through close() runs closeEvent, which gives the controller's mode back.
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);

    common::CoverScreen(*this);
}

// The stored function is also the switch for the key: event() ignores the key while openCheck_ is
// empty.
void frmTest::OfferAccuracyCheck(std::function<void()> open) {
    openCheck_ = std::move(open);
    lblHelp->setText(QStringLiteral(" %1: accuracy check").arg(QLatin1Char(AccuracyCheckKey)));
}

bool frmTest::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress && openCheck_) {
        const auto* key = static_cast<QKeyEvent*>(e);
        // Qt reports the key as 'A' with or without Shift, so the modifiers are tested apart.
        // Shift, Ctrl or Alt rules the key out, while the keypad flag is masked off and does not
        // count.
        if (key->key() == AccuracyCheckKey && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
            openCheck_();
            return true;
        }
    }
    const bool handled = QWidget::event(e);
    // The base class handles the event first; its result is returned whatever is done here.
    if (e->type() == QEvent::WindowActivate) {
        Activate();
    } else if (e->type() == QEvent::WindowDeactivate) {
        LetGoOfThePointer();
    }
    return handled;
}

void frmTest::LetGoOfThePointer() {
    // Another window, such as a message box, may take the release; without it
    // the next touch would join the old stroke and an indicator would stay lit.
    state_.Release();
    // Nothing here records which buttons are down, so all three indicators are put out.
    for (const int button : {LeftButtonValue, MiddleButtonValue, RightButtonValue}) {
        LightIndicator(button, false);
    }
}

// Runs each time the window becomes active, also on coming back from a message box. An empty
// result leaves the labels as they are. The constructor marks no choice, so the first marks come
// from here or from a click.
void frmTest::Activate() {
    const auto activation = state_.Activate(link_);
    if (activation) {
        ShowWidthSelection(activation->Width);
        ShowColorSelection(activation->Color);
    }
}

// The mode goes back before the main window returns. The close is accepted even if that failed, so
// an unreachable controller cannot hold the user in this window.
void frmTest::closeEvent(QCloseEvent* e) {
    GiveTheModeBack();
    e->accept();
    common::ReturnToMain(context_.Main);
}

void frmTest::GiveTheModeBack() {
    if (state_.Unload(link_)) {
        return;
    }
    // The main window may be gone by now; the box then carries this window's title.
    const QWidget* main = context_.Main.Window.data();
    common::ShowErrorBox(
        context_.Boxes,
        "Fail to Write To USB Device! ( " + controller::link::LastErrorText(link_) + " )",
        (main != nullptr ? main->windowTitle() : windowTitle()).toStdString());
}

// state_ decides whether the choice changes, and the labels only follow its answer.
void frmTest::SelectWidth(int index) {
    ShowWidthSelection(state_.SelectWidth(index));
}

void frmTest::SelectColor(int index) {
    ShowColorSelection(state_.SelectColor(index));
}

// The old label is reset before the new one is marked, so the mark survives even if both are the
// same. Going from index 0 to 2 makes lblWidth[0] plain and lblWidth[2] chosen.
void frmTest::ShowWidthSelection(const std::optional<SelectionChange>& change) {
    if (!change) {
        return;
    }
    QLabel& previous = *lblWidth[static_cast<std::size_t>(change->Previous)];
    SetColours(previous, WidthLabelPlain.Text, WidthLabelPlain.Back);
    QLabel& chosen = *lblWidth[static_cast<std::size_t>(change->Chosen)];
    SetColours(chosen, WidthLabelChosen.Text, WidthLabelChosen.Back);
}

void frmTest::ShowColorSelection(const std::optional<SelectionChange>& change) {
    if (!change) {
        return;
    }
    SetSingleBorder(*lblColor[static_cast<std::size_t>(change->Previous)], false);
    SetSingleBorder(*lblColor[static_cast<std::size_t>(change->Chosen)], true);
}

// Events other than the mouse, such as painting, pass through untouched. Mouse events on the
// surface end here, so picHome does not see them itself.
bool frmTest::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    const bool mouse =
        IsPress(type) || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (!mouse) {
        return QWidget::eventFilter(watched, e);
    }
    if (watched == picHome) {
        const auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = m->position().toPoint();
        // button() names the button that changed. For a move it is Qt::NoButton, which
        // SurfaceMouse does not use.
        SurfaceMouse(type, static_cast<int>(m->button()), {at.x(), at.y()});
        return true;
    }
    if (IsPress(type)) {
        // An object without the property gives 0, which is harmless because the index is used only
        // once the pointer has matched a label. The pointer also tells the two rows apart, as both
        // have an index 1.
        const int index = watched->property("index").toInt();
        for (QLabel* label : lblWidth) {
            if (watched == label) {
                SelectWidth(index);
                return true;
            }
        }
        for (QLabel* label : lblColor) {
            if (watched == label) {
                SelectColor(index);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmTest::SurfaceMouse(QEvent::Type type, int button, PixelPoint at) {
    if (IsPress(type)) {
        // What Press returns is drawn at once, without waiting for a move.
        picHome->Draw(state_.Press(at), state_.PenWidth(), state_.PenColour());
        LightIndicator(button, true);
    } else if (type == QEvent::MouseMove) {
        if (const auto stroke = state_.Move(at)) {
            picHome->Draw(*stroke, state_.PenWidth(), state_.PenColour());
        }
    } else {
        // Only releases get this far, as eventFilter lets no other type in. Letting go of any
        // button ends the stroke but puts out only its own indicator: with L and R lit, releasing
        // R leaves L lit.
        state_.Release();
        LightIndicator(button, false);
    }
}

// Buttons without an indicator are ignored. Lighting only turns the background fill on, since the
// colour was set in the constructor.
void frmTest::LightIndicator(int buttonValue, bool lit) {
    if (const auto index = IndicatorOf(buttonValue)) {
        QLabel* label = lblButton[static_cast<std::size_t>(*index)];
        label->setAutoFillBackground(lit);
        label->update();
    }
}

// The bars get their geometry first, because both layout steps read it back. With a height of 1080
// and a message bar of 60 pixels, that bar starts at 1020.
void frmTest::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int width = this->width();
    const int headHeight = common::TwipsRect(*this, 0, 0, 0, HeadHeight).height();
    const int mesgHeight = common::TwipsRect(*this, 0, 0, 0, MesgHeight).height();
    picHead->setGeometry(0, 0, width, headHeight);
    picMesg->setGeometry(0, height() - mesgHeight, width, mesgHeight);
    LayOutHead();
    LayOutMesg();
}

namespace {

TwipSize SizeInTwips(QSize size, double tpp) {
    return {common::PixelsToTwips(size.width(), tpp), common::PixelsToTwips(size.height(), tpp)};
}

// Places a child at a position in its parent's inner coordinates.
void MoveInside(QWidget& child, const QWidget& parent, TwipPoint at, double tpp) {
    // The inner corner lies inside the frame, so its offset is added. With a frame 1 pixel wide
    // and 15 twips to the pixel, a Left of 150 lands at x = 1 + 10 = 11.
    const QPoint inner = parent.contentsRect().topLeft();
    child.move(inner.x() + common::TwipsToPixels(at.Left, tpp),
               inner.y() + common::TwipsToPixels(at.Top, tpp));
}

// For children whose size comes from the layout; MoveInside alone keeps the size they have.
void PlaceInside(QWidget& child, const QWidget& parent, const TwipRect& r, double tpp) {
    MoveInside(child, parent, {r.Left, r.Top}, tpp);
    child.resize(common::TwipsToPixels(r.Width, tpp), common::TwipsToPixels(r.Height, tpp));
}

}  // namespace

// Converts the children's present pixel sizes to twips, lets LayOutHeader work out the places, and
// converts those back to pixels.
void frmTest::LayOutHead() {
    const double tpp = common::TwipsPerPixelOf(*this);
    const HeaderLayout l = LayOutHeader(
        SizeInTwips(picHead->contentsRect().size(), tpp), SizeInTwips(imgIcon->size(), tpp),
        SizeInTwips(lblTitle->size(), tpp), common::PixelsToTwips(cmdExit->width(), tpp));
    MoveInside(*imgIcon, *picHead, l.Icon, tpp);
    MoveInside(*lblTitle, *picHead, l.Title, tpp);
    PlaceInside(*cmdExit, *picHead, l.Exit, tpp);
    PlaceInside(*cmdClear, *picHead, l.Clear, tpp);
}

void frmTest::LayOutMesg() {
    const double tpp = common::TwipsPerPixelOf(*this);
    const TwipRect surface =
        SurfaceBetweenBars(SizeInTwips(size(), tpp), common::PixelsToTwips(picHead->height(), tpp),
                           common::PixelsToTwips(picMesg->height(), tpp));
    // picHome is a child of the window itself, so no frame offset is added.
    picHome->setGeometry(
        common::TwipsRect(*this, surface.Left, surface.Top, surface.Width, surface.Height));

    MessageBarDesign d;
    d.Inner = SizeInTwips(picMesg->contentsRect().size(), tpp);
    // The first label of each row stands for the whole row, since the constructor gives all of
    // them one size.
    d.Width = SizeInTwips(lblWidth[0]->size(), tpp);
    d.Color = SizeInTwips(lblColor[0]->size(), tpp);
    d.Button = SizeInTwips(lblButton[0]->size(), tpp);
    d.WidthName = SizeInTwips(lblWidthName->size(), tpp);
    d.ColorName = SizeInTwips(lblColorName->size(), tpp);
    d.ButtonName = SizeInTwips(lblButtonName->size(), tpp);
    d.HelpHeight = common::PixelsToTwips(lblHelp->height(), tpp);
    const MessageBarLayout l = LayOutMessageBar(d);
    for (std::size_t i = 0; i < lblWidth.size(); ++i) {
        MoveInside(*lblWidth[i], *picMesg, l.Widths[i], tpp);
    }
    for (std::size_t i = 0; i < lblColor.size(); ++i) {
        MoveInside(*lblColor[i], *picMesg, l.Colors[i], tpp);
    }
    for (std::size_t i = 0; i < lblButton.size(); ++i) {
        MoveInside(*lblButton[i], *picMesg, l.Buttons[i], tpp);
    }
    MoveInside(*lblWidthName, *picMesg, l.WidthName, tpp);
    MoveInside(*lblColorName, *picMesg, l.ColorName, tpp);
    MoveInside(*lblButtonName, *picMesg, l.ButtonName, tpp);
    PlaceInside(*lblHelpBox, *picMesg, l.HelpBox, tpp);
    PlaceInside(*lblHelp, *picMesg, l.Help, tpp);
}

}  // namespace ctlpanel::touchtest
