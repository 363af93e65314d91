/*
 * Polls the controller on a timer, lights one prompt window at a time and matches a new touch to
 * the monitor whose turn it was. Start() shows the windows and starts the clock; Poll() then
 * chooses a monitor, ends the run or moves the light on. The outcome is reported through End(). A
 * turn's number indexes both monitors_ and prompts_, so the two must keep the same order.
 */
#include "ctlpanel/monitors/MonitorFinder.h"

#include <QScreen>

#include "common/core/MessageBoxes.h"
#include "controller/calibration/CalibrationRun.h"
#include "controller/link/ControllerCommands.h"

namespace ctlpanel::monitors {

MonitorFinder::MonitorFinder(controller::link::ControllerLink& link, common::CommonContext& common,
                             std::vector<QScreen*> monitors, const QString& title)
    : link_(link), common_(common), monitors_(monitors.begin(), monitors.end()) {
    Turns.Monitors = static_cast<int>(monitors_.size());
    for (QScreen* monitor : monitors_) {
        auto prompt = std::make_unique<frmTouchPrompt>(monitor, title);
        prompt->KeyPressed = [this](int key) {
            if (key == Qt::Key_Escape) {
                AskToBreak();
            }
        };
        prompt->CloseRequested = [this] { AskToBreak(); };
        prompts_.push_back(std::move(prompt));
    }
    poll_.setInterval(PollInterval);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
}

MonitorFinder::~MonitorFinder() = default;

void MonitorFinder::Start() {
    // Without monitors Ended is called before Start() returns, so it has to be assigned
    // beforehand.
    if (prompts_.empty()) {
        End(nullptr);
        return;
    }
    for (const auto& prompt : prompts_) {
        prompt->show();
    }
    // Esc must reach a window without a click first.
    prompts_.front()->raise();
    prompts_.front()->activateWindow();
    prompts_.front()->setFocus();
    counted_ = 0;
    clock_.start();
    Light(Turns.ShownAt(0));
    // PollInterval is public and may have changed since the constructor used it.
    poll_.setInterval(PollInterval);
    poll_.start();
}

std::int64_t MonitorFinder::Now() const {
    return counted_ + (clock_.isValid() ? clock_.elapsed() : 0);
}

void MonitorFinder::Light(int shown) {
    // shown_ starts at -2, which is neither a monitor nor the -1 for "none", so the first call
    // always sets the windows.
    if (shown == shown_) {
        return;
    }
    shown_ = shown;
    for (std::size_t i = 0; i < prompts_.size(); ++i) {
        prompts_[i]->SetLit(static_cast<int>(i) == shown);
    }
}

void MonitorFinder::Poll() {
    if (ended_ || asking_) {
        return;
    }
    const std::int64_t now = Now();
    if (controller::link::ReadTouchStatus(link_)) {
        const bool down = link_.Status.TouchDown;
        if (chosen_ >= 0) {
            // The calibration starts on a free panel, and the window under
            // the finger stays until it is lifted.
            if (!down) {
                // The pointer is null if the monitor has gone in the meantime, and the caller then
                // gets the same result as for no touch.
                End(monitors_[static_cast<std::size_t>(chosen_)].data());
            }
            return;
        }
        if (!down) {
            freeSeen_ = true;
        } else if (!wasDown_ && freeSeen_) {
            chosen_ = Turns.TouchedAt(now);
            if (chosen_ >= 0) {
                // This may move the light back: with the default times a touch at 2600 ms falls
                // into turn 1 but counts for turn 0.
                Light(chosen_);
                return;
            }
        }
        wasDown_ = down;
    } else if (controller::link::ControllerGone(link_)) {
        // A lost answer leaves the last reading; the rounds end a controller
        // that keeps refusing, as the countdown ends a calibration point.
        lost_ = true;
        // lost_ is set before this call so that the Ended callback can already ask Lost().
        End(nullptr);
        return;
    }
    if (chosen_ >= 0) {
        return;
    }
    if (Turns.Over(now)) {
        End(nullptr);
        return;
    }
    Light(Turns.ShownAt(now));
}

void MonitorFinder::AskToBreak() {
    if (ended_ || asking_) {
        return;
    }
    asking_ = true;
    // The turns stand still while the question is up.
    poll_.stop();
    // Must be read before the clock is invalidated, or the time since its last start is lost. A
    // question asked at 4000 ms resumes at 4000 ms, however long the answer took.
    counted_ = Now();
    clock_.invalidate();
    const int answer =
        common::AskYesNo(common_.Boxes, controller::calibration::BreakQuestion,
                         common::box::DefaultButton2, controller::calibration::CalibrationTitle);
    asking_ = false;
    if (answer == common::box::ResultYes) {
        End(nullptr);
        return;
    }
    clock_.start();
    poll_.start();
    if (shown_ >= 0) {
        prompts_[static_cast<std::size_t>(shown_)]->activateWindow();
    }
}

void MonitorFinder::End(QScreen* monitor) {
    if (ended_) {
        return;
    }
    // Set before the callback, so a further End() from inside it does nothing. It is never reset:
    // a finder serves one run.
    ended_ = true;
    poll_.stop();
    for (const auto& prompt : prompts_) {
        prompt->hide();
    }
    if (Ended) {
        Ended(monitor);
    }
}

}  // namespace ctlpanel::monitors
