/*
 * Builds the calibration window from twip measures scaled to the monitor's pixels, then does the
 * drawing and prompting that its Run asks for through the CalibrationScreen interface. The first
 * showing queues Activate, which stays inside Run.RunCalibration until the run is over, so keys,
 * timer ticks and close requests are handled when PumpEvents turns the event queue. A break
 * travels back to the run as a key code or as Run.State.BreakRequested. LayOut keeps the panel
 * places and the mark geometry in step with the window's size, and Unload hands back to the main
 * window once, whichever way this one ends.
 */
#include "ctlpanel/calibration/frmCalibration.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "common/core/CursorSteps.h"
#include "common/core/NumberText.h"
#include "common/windows/DesignFont.h"
#include "common/windows/MainWindow.h"
#include "common/windows/PointerDisplay.h"
#include "common/windows/WindowFrame.h"
#include "common/windows/WindowPlacement.h"
#include "ctlpanel/calibration/DrawingSurface.h"

namespace ctlpanel::calibration {
namespace {

const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Yellow(255, 255, 0);
constexpr int EscKey = 27;

// Measures stay in doubles until they reach a widget, so rounding happens once here and fractions
// do not add up.
int Px(double value) {
    return common::RoundToInt32(value);
}

// palette() is copied, changed in one role and set again, which leaves the widget's other colours
// as they were.
void Colour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

// The size is adjusted after the font and caption are set, since it is measured from both; LayOut
// later reads these widths and heights. The parent owns the label.
QLabel* Label(QWidget* parent, const char* name, const char* caption, const QColor& colour,
              const QFont& font) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    Colour(*label, QPalette::WindowText, colour);
    label->adjustSize();
    return label;
}

QFrame* Box(QWidget* parent, const char* name, const QColor& background) {
    auto* box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(1);
    // Without the automatic fill the Window colour would not be painted, and SetTouchIndicator,
    // which changes only that colour, would have no visible effect.
    box->setAutoFillBackground(true);
    Colour(*box, QPalette::Window, background);
    Colour(*box, QPalette::WindowText, Black);
    return box;
}

QColor SystemWindowColour() {
    return QGuiApplication::palette().color(QPalette::Base);
}

}  // namespace

// Run receives *this before the widget pointers are set, so no screen operation may be called
// until the body below has made the widgets.
frmCalibration::frmCalibration(controller::link::ControllerLink& link,
                               common::CommonContext& common, std::int32_t calibrationMode,
                               const std::string& programTitle, QScreen* monitor)
    : QWidget(nullptr),
      Run(link, common.Boxes, common.Cursor, *this, programTitle),
      common_(common),
      mode_(calibrationMode) {
    setObjectName(QStringLiteral("frmCalibration"));
    // Before anything is measured: the twips and the size are the monitor's.
    if (monitor != nullptr) {
        setScreen(monitor);
    }
    // A close request during the run asks as Esc does; the window destroyed
    // from outside breaks the run, as Esc answered Yes would.
    common::SetWindowFrame(
        *this, common::WindowFrame::None, [this] { AskToBreak(); }, [this] { close(); });
    setWindowTitle(QStringLiteral("Calibration"));
    setAutoFillBackground(true);
    Colour(*this, QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    Pump = [] { QCoreApplication::processEvents(); };

    // Places below are written in twips and divided by this factor. At 15 twips to a pixel, the
    // title's 840 twips become 56 pixels.
    const double tpp = common::TwipsPerPixelOf(*this);
    auto px = [tpp](double twips) { return twips / tpp; };
    const QFont sans8 = common::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    const QFont sans9 = common::DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true);

    // Created stopped; StartCountdown starts it and the countdown's end stops it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, [this] { Tick(); });

    picCalibration = new DrawingSurface(this, SystemWindowColour());
    picCalibration->setObjectName(QStringLiteral("picCalibration"));
    picCalibration->setFocusPolicy(Qt::StrongFocus);
    picCalibration->KeyPressed = [this](int key) { Run.HandleBreakKey(key); };

    lblTitle = Label(picCalibration, "lblTitle", "TouchScreen Calibration", Red,
                     common::DesignFont(QStringLiteral("Times New Roman"), 21.75, true));
    lblTitle->move(Px(px(840)), 0);

    picHome = new DrawingSurface(picCalibration, SystemWindowColour());
    picHome->setObjectName(QStringLiteral("picHome"));
    // Kept unrounded as a member because LayOut needs it again at each resize: 3255 twips at 15 to
    // a pixel are 217 pixels.
    homeHeight_ = px(3255);
    picHome->setGeometry(Px(px(120)), Px(px(720)), Px(px(6135)), Px(homeHeight_));

    picStat = Box(picHome, "picStat", White);
    picStat->setGeometry(Px(px(1560)), 0, Px(px(2895)), Px(px(975)));
    lblResolution = Label(picStat, "lblResolution", "Resolution: 1280 X 1024", Black, sans8);
    lblResolution->move(Px(px(360)), Px(px(360)));

    // Left and width also place the countdown bar, which is drawn on picHome below the message box
    // and not inside it.
    mesgLeft_ = px(240);
    mesgWidth_ = px(5655);
    picMesg = Box(picHome, "picMesg", Black);
    picMesg->setGeometry(Px(mesgLeft_), Px(px(1320)), Px(mesgWidth_), Px(px(975)));
    const QColor green(0, 255, 0);
    lblMesg1 =
        Label(picMesg, "lblMesg1", "Please touch on the center of Cross Mark that", green, sans9);
    lblMesg1->move(Px(px(480)), Px(px(240)));
    lblMesg2 = Label(picMesg, "lblMesg2", "show on the TOP-LEFT coner of the screen", green, sans9);
    lblMesg2->move(Px(px(480)), Px(px(480)));
    // Shares the message box with the two touch lines. The prompt methods show either those two or
    // this one, so it starts hidden.
    lblMesg3 = Label(picMesg, "lblMesg3", "Please lift off from TouchScreen to start calibration",
                     QColor(255, 255, 0), sans9);
    lblMesg3->move(Px(px(195)), Px(px(720)));
    lblMesg3->hide();

    helpTop_ = px(2520);
    lblHelp =
        Label(picHome, "lblHelp", "Press ESC key to break calibration", QColor(0, 0, 255), sans8);
    lblHelp->move(Px(px(1582)), Px(helpTop_));

    // Load: the screen as the window system measures it.
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen to ask, a size of 1024 by 768 stands in, so that the run still gets usable
    // dimensions.
    const QSize screenSize = screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
    // The pixels go to twips and back in single precision before rounding: 1280 at 15 twips a
    // pixel gives 19200, then 1280 again.
    const auto widthPx =
        RoundSingle(static_cast<float>(screenSize.width() * tpp) / static_cast<float>(tpp));
    const auto heightPx =
        RoundSingle(static_cast<float>(screenSize.height() * tpp) / static_cast<float>(tpp));
    Run.Load(widthPx, heightPx);
    lblResolution->setText(QStringLiteral("Resolution: %1 X %2").arg(widthPx).arg(heightPx));
    lblResolution->adjustSize();
    // The window must have its full size before LayOut reads width() and height(). A hidden window
    // gets its resize event only when it is shown, hence the direct call.
    common::CoverScreen(*this);
    LayOut();
}

frmCalibration::~frmCalibration() {
    Unload();
}

// Gathers the current sizes, lets LayOutPanel work out the places and rounds them only when moving
// the widgets. It needs all child widgets to exist, and runs once from the constructor and again
// on each resize.
void frmCalibration::LayOut() {
    picCalibration->setGeometry(0, 0, width(), height());
    PanelSizes sizes;
    sizes.SurfaceWidth = picCalibration->width();
    sizes.SurfaceHeight = picCalibration->height();
    sizes.HomeHeight = homeHeight_;
    sizes.MesgLeft = mesgLeft_;
    sizes.MesgWidth = mesgWidth_;
    sizes.TitleWidth = lblTitle->width();
    sizes.TitleHeight = lblTitle->height();
    sizes.StatWidth = picStat->width();
    sizes.StatHeight = picStat->height();
    sizes.Mesg3Height = lblMesg3->height();
    const PanelLayout p = LayOutPanel(sizes);
    picHome->setGeometry(Px(p.HomeLeft), Px(p.HomeTop), Px(p.HomeWidth), Px(homeHeight_));
    lblTitle->move(Px(p.TitleLeft), Px(p.TitleTop));
    picStat->move(Px(p.StatLeft), picStat->y());
    // Written back because StartCountdown places the bar by it; a stale value would put the bar
    // out of line with the message box.
    mesgLeft_ = p.MesgLeft;
    picMesg->move(Px(p.MesgLeft), picMesg->y());
    lblMesg3->move(lblMesg3->x(), Px(p.Mesg3Top));
    // Measured again with each layout, so that DrawCrossMark places its marks for the surface's
    // present size.
    Area = MeasureSurface(picCalibration->width(), picCalibration->height());
}

void frmCalibration::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void frmCalibration::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later showings, such as after a hide, must not start a second run, so activated_ is never
    // reset.
    if (!activated_ && RunsWhenShown) {
        activated_ = true;
        // Set before the queued call and not inside it: a close request arriving in between is
        // then held for the run instead of closing the window under it.
        running_ = true;
        // Esc must reach the surface without a click first.
        raise();
        activateWindow();
        picCalibration->setFocus();
        // Queued, so that the window is up before the run takes the thread.
        QTimer::singleShot(0, this, [this] { Activate(); });
    }
}

// Blocks until the calibration is over, successful or broken off, then reports kept values and
// closes the window.
void frmCalibration::Activate() {
    picHome->Clear();
    Run.RunCalibration(mode_);
    // Must be cleared before close(), since closeEvent refuses to close while it is true.
    running_ = false;
    if (Run.NewValuesKept() && Kept) {
        Kept();
    }
    close();
}

// Outside a run there is nothing to break, so the request simply closes the window. During one it
// takes the same path as the Esc key on the surface.
void frmCalibration::AskToBreak() {
    if (running_) {
        Run.HandleBreakKey(EscKey);
    } else {
        close();
    }
}

void frmCalibration::closeEvent(QCloseEvent* event) {
    if (running_) {
        // Closed from outside during the run: the run ends at its next check
        // and closes the window itself. The request is kept, since the run
        // clears its break flag once the panel is first free.
        closeRequested_ = true;
        Run.State.BreakRequested = true;
        event->ignore();
        return;
    }
    // The destructor calls Unload too; after a normal close that second call does nothing.
    Unload();
    event->accept();
}

// Reached from closing and from destruction, so the flag keeps the main window and the cursor from
// being restored twice. The timer stops first, so that no tick reaches the run after it is
// unloaded.
void frmCalibration::Unload() {
    if (unloaded_) {
        return;
    }
    unloaded_ = true;
    Timer1->stop();
    Run.Unload();
    common::ReturnToMain(common_.Main);
    common::ShowCursorAgain(common_.Cursor);
}

// Erasing draws the same outline and lines in white, so it covers the mark only if Area has not
// changed since it was drawn. A point without a mark draws nothing.
void frmCalibration::DrawCrossMark(std::int16_t point, bool shown) {
    const auto mark = CrossMarkOf(point, Area);
    if (!mark) {
        return;
    }
    const QColor box = shown ? Red : White;
    const QColor lines = shown ? Black : White;
    picCalibration->Outline(mark->X1, mark->Y1, mark->X2, mark->Y2, box);
    picCalibration->Line(mark->X1, mark->LineY, mark->X2, mark->LineY, lines);
    picCalibration->Line(mark->LineX, mark->Y1, mark->LineX, mark->Y2, lines);
}

void frmCalibration::ShowTouchPrompt(const std::string& name) {
    lblMesg3->hide();
    lblMesg1->setText(QStringLiteral("Please touch on the center of Cross Mark that"));
    lblMesg1->adjustSize();
    lblMesg2->setText(QStringLiteral("show on the ") + QString::fromStdString(name) +
                      QStringLiteral(" of the screen"));
    // Setting a text does not resize a label, and a longer corner name would be cut off without
    // this.
    lblMesg2->adjustSize();
    lblMesg2->move(lblMesg1->x(), lblMesg2->y());
    lblMesg1->show();
    lblMesg2->show();
}

void frmCalibration::ShowLiftPrompt(const std::string& text) {
    lblMesg1->hide();
    lblMesg2->hide();
    lblMesg3->setText(QStringLiteral("PLEASE LIFT OFF TO ") + QString::fromStdString(text));
    lblMesg3->adjustSize();
    lblMesg3->show();
}

void frmCalibration::SetTouchIndicator(bool touched) {
    Colour(*picStat, QPalette::Window, touched ? Yellow : White);
}

// Works from the unrounded layout members, so the bar follows the last LayOut. Starting a timer
// that already runs restarts its interval.
void frmCalibration::StartCountdown() {
    const BarBox frame = Bar.Start(helpTop_, lblHelp->height(), mesgLeft_, mesgWidth_);
    picHome->Outline(frame.Left, frame.Top, frame.Right, frame.Bottom, Black);
    Timer1->start(TickInterval);
}

// Each tick paints the next piece of the bar. When the countdown has no piece left the timer
// stops; when the piece is the last, it is painted first and then the run is asked to break.
void frmCalibration::Tick() {
    const auto segment = Bar.Tick();
    if (!segment) {
        Timer1->stop();
        return;
    }
    picHome->FillBox(segment->Box.Left, segment->Box.Top, segment->Box.Right, segment->Box.Bottom,
                     Red);
    if (segment->Expired) {
        Timer1->stop();
        Run.State.BreakRequested = true;
    }
}

// Wipes the bar but leaves Timer1 alone, unlike StopCountdown.
void frmCalibration::ClearCountdown() {
    const BarBox bar = Bar.Clear();
    picHome->FillBox(bar.Left, bar.Top, bar.Right, bar.Bottom, picHome->Background());
}

void frmCalibration::StopCountdown() {
    // Stopped before the wipe, so that no later tick paints on the cleared place.
    Timer1->stop();
    const BarBox bar = Bar.Stop();
    picHome->FillBox(bar.Left, bar.Top, bar.Right, bar.Bottom, picHome->Background());
}

// Hiding the box hides its three labels with it; each keeps its own shown or hidden state for when
// the box returns.
void frmCalibration::SetPromptShown(bool shown) {
    picMesg->setVisible(shown);
    lblHelp->setVisible(shown);
}

void frmCalibration::HideDrawingSurface() {
    picCalibration->hide();
}

// Qt stacks override cursors, so each call with true needs one with false to bring the earlier
// pointer back.
void frmCalibration::SetBusyPointer(bool busy) {
    if (busy) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

// The close request is looked at after the turn, so one that arrived during it counts at once. It
// is never cleared, so the break flag is raised again at each turn even if the run has reset it.
void frmCalibration::PumpEvents() {
    if (Pump) {
        Pump();
    }
    if (closeRequested_) {
        Run.State.BreakRequested = true;
    }
}

}  // namespace ctlpanel::calibration
