/*
 * Runs the accuracy check as a state machine driven by a timer. Poll reads the controller; a
 * steady touch goes to Accept, the lift-off to TargetDone, and after the last target the evaluated
 * result goes to ShowResult, which ends the polling. paintEvent draws whatever step_ and result_
 * say, so a change of either is followed by update(). On the first close, either Recalibrate or
 * Finished receives the outcome, not both.
 */
#include "ctlpanel/check/frmCheck.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <string>

#include "common/windows/WindowFrame.h"
#include "controller/check/CalibratedPoint.h"
#include "controller/link/ControllerCommands.h"
#include "ctlpanel/check/CheckScreen.h"

namespace ctlpanel::check {
namespace {

using namespace controller::check;

// Half the side of a target's box, as the calibration's marks have it.
constexpr int MarkHalf = 16;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// monitor_ is declared before targets_ and so is initialised first, which matters because the
// targets are computed from its size.
frmCheck::frmCheck(controller::link::ControllerLink& link, QScreen& screen, PassMark mark,
                   QWidget* parent)
    : QWidget(parent),
      link_(link),
      screen_(screen),
      monitor_(MonitorOfScreen(screen)),
      mark_(mark),
      targets_(CheckTargets(monitor_.Width, monitor_.Height)) {
    setObjectName(QStringLiteral("frmCheck"));
    setWindowTitle(QStringLiteral("Accuracy Check"));
    common::SetWindowFrame(*this, common::WindowFrame::None, [this] { close(); });
    // Qt then erases nothing before painting, so paintEvent has to fill the whole window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->hide();
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    cmdOffer = new QPushButton(this);
    cmdOffer->setObjectName(QStringLiteral("cmdOffer"));
    cmdOffer->hide();
    connect(cmdOffer, &QPushButton::clicked, this, &frmCheck::TakeOffer);

    poll_ = new QTimer(this);
    poll_->setInterval(PollMs);
    connect(poll_, &QTimer::timeout, this, &frmCheck::Poll);

    // The screen first, so that full screen is on it; without a window
    // manager only the geometry covers it.
    winId();
    if (QWindow* window = windowHandle()) {
        window->setScreen(&screen);
    }
    setGeometry(screen.geometry());
    setWindowState(Qt::WindowFullScreen);
}

frmCheck::~frmCheck() = default;

void frmCheck::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    raise();
    activateWindow();
    setFocus();
    steady_.Restart();
    // ShowResult is public and may have run before the window is shown; a finished check must not
    // start polling again.
    if (step_ != Step::Done) {
        poll_->start();
    }
}

// Maps the last raw reading through the controller's own calibration data to device pixels of this
// monitor, so it is only as fresh as the last ReadTouchStatus.
ScreenPoint frmCheck::ControllerPoint() const {
    const controller::link::TouchStatus& s = link_.Status;
    return CalibratedPoint(s.RawX, s.RawY, link_.Config.CalibrationData, monitor_.Width,
                           monitor_.Height);
}

ScreenPoint frmCheck::PointerPoint() const {
    // The desktop's own pointer, in device pixels of this screen.
    const QPoint at = QCursor::pos(&screen_);
    const double ratio = screen_.devicePixelRatio();
    // The pointer is scaled to device pixels and made relative to the monitor's corner: at ratio
    // 2, a pointer at x 500 on a screen starting at device pixel 200 gives 800.
    return {at.x() * ratio - monitor_.X, at.y() * ratio - monitor_.Y};
}

// Reads once per tick and acts by the current step. While waiting for the lift-off a failed read
// is ignored, so a lost reading does not end the target early.
void frmCheck::Poll() {
    const bool read = controller::link::ReadTouchStatus(link_);
    const controller::link::TouchStatus& s = link_.Status;
    if (step_ == Step::Touch) {
        // A failed read counts as no touch, as in the calibration.
        if (!read || !s.TouchDown) {
            steady_.Lifted(s.SampleCounter);
            steady_.Restart();
        } else if (steady_.Touched(s.RawX, s.RawY, s.SampleCounter)) {
            Accept();
        }
    } else if (step_ == Step::LiftOff && read) {
        if (!s.TouchDown) {
            TargetDone();
        } else if (s.SampleCounter != heldCounter_) {
            // The timer can fire more often than the panel samples, so a point is added only when
            // the counter has changed; otherwise one sample would be counted several times.
            heldCounter_ = s.SampleCounter;
            touch_.Held.push_back(ControllerPoint());
        }
    }
}

// Controller and pointer places are taken together, so that both belong to the same touch. The
// accepted point opens the Held list, and remembering its counter keeps Poll from adding that
// sample again.
void frmCheck::Accept() {
    touch_ = TargetTouch{targets_[current_], ControllerPoint(), PointerPoint(), {}};
    touch_.Held.push_back(touch_.Controller);
    heldCounter_ = link_.Status.SampleCounter;
    step_ = Step::LiftOff;
    update();
}

void frmCheck::TargetDone() {
    touches_.push_back(touch_);
    // Each target is a capture of its own, as each calibration point is.
    steady_ = controller::calibration::SteadyTouch{};
    ++current_;
    step_ = Step::Touch;
    // Here current_ is one past the last target. ShowResult moves the step to Done before any
    // repaint, which keeps paintEvent from indexing beyond the list.
    if (current_ == targets_.size()) {
        ShowResult(Evaluate(touches_, monitor_, mark_));
    }
    update();
}

// Close is sized and placed first because the offer button takes its height and position from it.
// An offer appears only when the advice calls for it and its callback is set.
void frmCheck::ShowResult(CheckResult result) {
    step_ = Step::Done;
    poll_->stop();
    result_ = std::move(result);
    cmdClose->adjustSize();
    cmdClose->resize(cmdClose->width() + 40, cmdClose->height() + 8);
    cmdClose->move((width() - cmdClose->width()) / 2, height() * 3 / 4);
    cmdClose->show();
    cmdClose->setFocus();
    const bool map = result_->Advise == Advice::MapToMonitor && MapToMonitor;
    const bool calibrate = result_->Advise == Advice::Calibrate && Recalibrate;
    if (map || calibrate) {
        cmdOffer->setText(map ? QStringLiteral("M   Map the panel to this monitor")
                              : QStringLiteral("C   Calibrate again"));
        cmdOffer->adjustSize();
        cmdOffer->resize(cmdOffer->width() + 40, cmdClose->height());
        cmdOffer->move((width() - cmdOffer->width()) / 2,
                       cmdClose->y() - cmdOffer->height() - cmdClose->height() / 2);
        cmdOffer->show();
    }
    update();
}

void frmCheck::TakeOffer() {
    // The key handler calls this even when nothing is on offer, so the button's visibility
    // decides. Hiding it below also means an offer can be taken only once.
    if (!cmdOffer->isVisible()) {
        return;
    }
    cmdOffer->hide();
    cmdClose->setFocus();
    if (result_->Advise == Advice::Calibrate) {
        // Only noted here; closeEvent makes the call, once the close has been accepted.
        recalibrate_ = true;
        close();
        return;
    }
    // The mapping leaves the window open, and its lines are painted below the result.
    mapped_ = MapToMonitor();
    update();
}

void frmCheck::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const double ratio = screen_.devicePixelRatio();
    QFont font = p.font();
    font.setPixelSize(14);
    p.setFont(font);
    if (step_ != Step::Done) {
        const CheckTarget& t = targets_[current_];
        // Targets are in device pixels while the painter works in Qt's scaled units: x 1920 at
        // ratio 1.5 is drawn at 1280.
        const QPointF at(t.X / ratio, t.Y / ratio);
        if (step_ == Step::Touch) {
            p.setPen(QPen(QColor(255, 0, 0), 1));
            p.drawRect(QRectF(at.x() - MarkHalf, at.y() - MarkHalf, 2 * MarkHalf, 2 * MarkHalf));
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(QPointF(at.x() - MarkHalf, at.y()), QPointF(at.x() + MarkHalf, at.y()));
            p.drawLine(QPointF(at.x(), at.y() - MarkHalf), QPointF(at.x(), at.y() + MarkHalf));
        }
        const QString prompt =
            step_ == Step::Touch
                ? QStringLiteral("Touch the centre of the cross (%1, %2 of %3) and hold it still")
                      .arg(Text(t.Place))
                      .arg(current_ + 1)
                      .arg(targets_.size())
                : QStringLiteral("Lift off");
        const QRectF band(0, height() / 3.0, width(), 60);
        p.setPen(QColor(0, 0, 255));
        p.drawText(band, Qt::AlignHCenter | Qt::AlignTop,
                   prompt + QStringLiteral("\nPress Esc to break the check"));
        return;
    }
    std::vector<std::string> lines = ResultLines(*result_);
    lines.insert(lines.end(), mapped_.begin(), mapped_.end());
    const int lineHeight = p.fontMetrics().lineSpacing();
    int y = height() / 10;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool verdict = i == 0;
        p.setPen(verdict ? (result_->Pass ? QColor(0, 128, 0) : QColor(255, 0, 0)) : Qt::black);
        const QRectF line(width() / 10.0, y, width() * 0.8, lineHeight * 3);
        QRectF used;
        p.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Text(lines[i]), &used);
        // Moves down by the height the wrapped text really took, so long lines do not overlap the
        // next; the verdict gets half a line more.
        y += static_cast<int>(used.height()) + (verdict ? lineHeight / 2 : 0);
    }
}

// Esc closes at any step, and before the result that breaks the check. Enter closes only once the
// result is up.
void frmCheck::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape ||
        (step_ == Step::Done && (key == Qt::Key_Return || key == Qt::Key_Enter))) {
        close();
        return;
    }
    const int offered = result_ && result_->Advise == Advice::Calibrate ? CalibrateKey : MapKey;
    // A shortcut with Ctrl, Alt or Shift is not taken as the offer's key; the keypad flag is
    // disregarded.
    if (step_ == Step::Done && key == offered && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        TakeOffer();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmCheck::closeEvent(QCloseEvent* event) {
    poll_->stop();
    event->accept();
    // A window can be closed more than once, but its outcome is reported only the first time.
    // result_ is still empty if the check was broken off. recalibrate_ is set only from a visible
    // offer, so the result and the callback both exist then.
    if (!finished_) {
        finished_ = true;
        if (recalibrate_) {
            Recalibrate(*result_);
        } else if (Finished) {
            Finished(result_);
        }
    }
}

}  // namespace ctlpanel::check
