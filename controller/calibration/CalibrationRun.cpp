/*
 * Takes a calibration from the first touch to values that are kept or rolled back. RunCalibration
 * waits for a resting finger to lift, then CalibrateSet captures four points, has their
 * orientation recognised and computes new values, which are written to the controller before the
 * user is asked to keep them. The waits poll the touch status and pump window events in between;
 * Esc and a lost controller report back through State.BreakRequested and lost_, which the loops
 * test. Load has to run first, since it supplies the screen size the calculation divides by.
 */
#include "controller/calibration/CalibrationRun.h"

#include "common/core/CursorSteps.h"
#include "controller/calibration/PanelDirection.h"
#include "controller/calibration/SteadyTouch.h"
#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"

namespace controller::calibration {
namespace {

constexpr const char* CornerNames[4] = {"TOP-LEFT", "TOP-RIGHT", "DOWN-RIGHT", "DOWN-LEFT"};
constexpr const char* EdgeNames[4] = {"TOP", "RIGHT", "DOWN", "LEFT"};
constexpr int EscKey = 27;
constexpr std::uint8_t DragAndDrop = 4;

}  // namespace

CalibrationRun::CalibrationRun(link::ControllerLink& link, common::MessageBoxes& boxes,
                               platform::desktop::CursorCounter& cursor, CalibrationScreen& screen,
                               std::string programTitle)
    : link_(link),
      boxes_(boxes),
      cursor_(cursor),
      screen_(screen),
      programTitle_(std::move(programTitle)) {}

bool CalibrationRun::AutoButtonInPlay() const {
    return link_.Config.RightButtonFunction == 1 && link_.Config.ButtonMode == DragAndDrop;
}

void CalibrationRun::Load(std::int16_t screenWidthPx, std::int16_t screenHeightPx) {
    State.ScreenWidthPx = screenWidthPx;
    State.ScreenHeightPx = screenHeightPx;
    // Copied before the mode is cleared below, because Unload decides from this copy whether to
    // switch it on again.
    State.SavedAutoMode = link_.Config.RightButtonAuto[0];
    if (AutoButtonInPlay() && link_.Config.RightButtonAuto[0] != 0) {
        link_.Config.RightButtonAuto[0] = 0;
        link::WriteButtonMode(link_);
    }
}

void CalibrationRun::Unload() {
    if (AutoButtonInPlay() && State.SavedAutoMode != 0) {
        link_.Config.RightButtonAuto[0] = 1;
        link::WriteButtonMode(link_);
    }
}

// A good read ends the streak of failures. The streak stops counting at PersistentReadFailures, so
// it cannot overflow while a wait for a touch keeps polling a silent controller. Here only a
// controller that has gone ends the run; acting on repeated failures is left to StillHeld.
bool CalibrationRun::ReadStatus() {
    if (link::ReadTouchStatus(link_)) {
        failedReads_ = 0;
        return true;
    }
    if (failedReads_ < PersistentReadFailures) {
        ++failedReads_;
    }
    if (link::ControllerGone(link_)) {
        Lose();
    }
    return false;
}

// Only the first loss is recorded, so lostError_ keeps the text of the read that found it.
void CalibrationRun::Lose() {
    if (lost_) {
        return;
    }
    lost_ = true;
    lostError_ = link::LastErrorText(link_);
    State.BreakRequested = true;
}

bool CalibrationRun::TouchedNow() {
    return ReadStatus() && link_.Status.TouchDown;
}

// With the finger down, two failed reads in a row still return true from the last status; the
// third calls Lose. Even then the old TouchDown is returned, so callers have to test lost_ as
// well.
bool CalibrationRun::StillHeld() {
    if (!ReadStatus() && failedReads_ >= PersistentReadFailures) {
        Lose();
    }
    return link_.Status.TouchDown;
}

void CalibrationRun::RunCalibration(std::int32_t mode) {
    State.Samples = Readings{};
    // Taken before the run changes anything: a failed write and a No at the final question both
    // fall back on this copy.
    State.OldCalibration = link_.Config.CalibrationData;
    breakConfirmed_ = false;
    lost_ = false;
    kept_ = false;
    failedReads_ = 0;
    common::HideCursor(cursor_);
    // Without this wait, a finger already resting on the panel would be taken as the touch for the
    // first point.
    if (TouchedNow()) {
        screen_.ShowLiftPrompt("START CALIBRATION!");
        screen_.SetTouchIndicator(true);
        link::SendCalibrationAction(link_, action::TouchedAtStart);
        do {
            screen_.PumpEvents();
        } while (StillHeld() && !lost_);
    }
    if (!lost_) {
        screen_.SetTouchIndicator(false);
        // What the wait leaves behind is a countdown run out on the held
        // finger, not the user's choice: a break confirmed meanwhile still
        // ends the run.
        State.BreakRequested = breakConfirmed_;
    }

    int result = 1;
    if (lost_) {
        result = 1;  // nothing left to capture from
    } else if (mode == CornerMode) {
        result = CalibrateCorners();
    } else if (mode == EdgeMode) {
        result = CalibrateEdges();
    } else {
        boxes_.Show({programTitle_,
                     "Fail to calibration! ( mode " + std::to_string(mode) + " not support )",
                     common::box::OkOnly});
        common::ShowCursorAgain(cursor_);
        return;
    }
    // Tested before result, because a loss also makes the capture return 1. A 1 without a loss
    // needs no box here: either the run was broken off, or CheckPanelDirection has already shown
    // its own.
    if (lost_) {
        // The box waits for the user; a countdown left running would go on
        // filling behind it.
        screen_.StopCountdown();
        common::ShowCursorAgain(cursor_);
        common::ShowErrorBox(boxes_, "Fail to Read From USB Device! ( " + lostError_ + " )",
                             CalibrationTitle);
    } else if (result == 0) {
        if (!ApplyNewCalibration()) {
            // Nothing to test and nothing to keep: the controller still has
            // the calibration it had, and so has the program's copy.
            const std::string failure = link::LastErrorText(link_);
            // ApplyNewCalibration puts the new values into the configuration before the write is
            // known to succeed, so they are taken out again here.
            link_.Config.CalibrationData = State.OldCalibration;
            common::ShowCursorAgain(cursor_);
            link::SendCalibrationAction(link_, action::Done);
            common::ShowErrorBox(boxes_, "Fail to write new calibration! ( " + failure + " )",
                                 CalibrationTitle);
        } else {
            // The new values are in the controller from here on, which lets the user try them by
            // touch while the question is open. Only a successful restore turns kept_ back to
            // false.
            kept_ = true;
            screen_.HideDrawingSurface();
            common::ShowCursorAgain(cursor_);
            link::SendCalibrationAction(link_, action::Done);
            const int answer = common::AskYesNo(boxes_, CompleteQuestion, 0, CalibrationTitle);
            if (answer == common::box::ResultNo) {
                screen_.SetBusyPointer(true);
                const bool restored = RestoreOldCalibration();
                kept_ = !restored;
                screen_.SetBusyPointer(false);
                if (!restored) {
                    // The controller goes on with the new values; so does the copy.
                    const std::string failure = link::LastErrorText(link_);
                    link_.Config.CalibrationData = State.NewCalibration;
                    common::ShowErrorBox(boxes_,
                                         "Fail to restore old calibration! ( " + failure + " )",
                                         CalibrationTitle);
                }
            }
        }
    }
    // A run that was broken off reaches this line without any branch above having shown the
    // cursor.
    common::ShowCursorAgain(cursor_);
}

// names[i] belongs to point firstPoint + i: with firstPoint 5, names[2] goes with point 7. The
// order matters, as the direction check and the calculations read fixed slots. The check has to
// come before the calculation because it turns State.Samples into screen orientation in place;
// without it, left and right or X and Y could be exchanged.
int CalibrationRun::CalibrateSet(std::int32_t mode, std::int16_t firstPoint,
                                 const char* const names[4]) {
    for (std::int16_t i = 0; i < 4; ++i) {
        if (CapturePoint(static_cast<std::int16_t>(firstPoint + i), names[i]) == 1) {
            return 1;
        }
    }
    if (!CheckPanelDirection(mode)) {
        return 1;
    }
    if (mode == CornerMode) {
        ComputeCornerCalibration(State.Samples, State.ScreenWidthPx, State.ScreenHeightPx,
                                 State.NewCalibration);
    } else {
        ComputeEdgeCalibration(State.Samples, State.ScreenWidthPx, State.ScreenHeightPx,
                               State.NewCalibration);
    }
    return 0;
}

int CalibrationRun::CalibrateCorners() {
    return CalibrateSet(CornerMode, 1, CornerNames);
}

int CalibrationRun::CalibrateEdges() {
    return CalibrateSet(EdgeMode, 5, EdgeNames);
}

// The outer loop starts the steadiness count afresh after each lift-off, the inner one reads until
// the touch is steady, and the last loop waits for the finger to leave. Returning 0 only after the
// lift-off keeps one long touch from serving two points.
int CalibrationRun::CapturePoint(std::int16_t point, const std::string& name) {
    State.CurrentPoint = point;
    // Cleared before the first PumpEvents, since HandleBreakKey may run in there and uses the flag
    // to decide whether the mark and countdown come back.
    currentAccepted_ = false;
    screen_.DrawCrossMark(point, true);
    screen_.ShowTouchPrompt(name);
    screen_.PumpEvents();
    screen_.SetTouchIndicator(false);
    screen_.StartCountdown();

    int result = 1;
    SteadyTouch steady;
    bool accepted = false;
    while (!accepted) {
        // A restart: waiting for a touch again.
        steady.Restart();
        State.StableCount = steady.StableCount();
        bool touched = false;
        bool restart = false;
        while (!restart && !accepted) {
            if (!TouchedNow()) {
                steady.Lifted(link_.Status.SampleCounter);
                // After a loss the event queue gets no further turn, so no break question can open
                // before Broken() ends the capture.
                if (!lost_) {
                    screen_.PumpEvents();
                }
                if (Broken()) {
                    link::SendCalibrationAction(link_, action::NoPoint);
                    return 1;
                }
                if (touched) {
                    screen_.SetTouchIndicator(false);
                }
                restart = true;
                continue;
            }
            // Events are pumped once per touch, at its first reading; after that the loop only
            // reads until the touch is steady or gone. A break confirmed in that one turn takes
            // effect at the next lift-off or in the final wait below.
            if (!touched) {
                touched = true;
                screen_.SetTouchIndicator(true);
                screen_.ClearCountdown();
                screen_.PumpEvents();
            }
            const link::TouchStatus& s = link_.Status;
            accepted = steady.Touched(s.RawX, s.RawY, s.SampleCounter);
            State.StableCount = steady.StableCount();
        }
    }

    // link_.Status still holds the reading that Touched accepted. It has to be stored before
    // StillHeld reads again.
    const auto slot = static_cast<std::size_t>(point);
    State.Samples.SampleX[slot] = link_.Status.RawX;
    State.Samples.SampleY[slot] = link_.Status.RawY;
    currentAccepted_ = true;
    screen_.StopCountdown();
    link::SendCalibrationAction(link_, action::PointAccepted);
    screen_.DrawCrossMark(point, false);
    screen_.ShowLiftPrompt("NEXT STEP!");
    for (;;) {
        const bool held = StillHeld();
        // Checked before held, which may be a leftover from the last good read once the controller
        // is lost.
        if (lost_) {
            result = 1;
            break;
        }
        if (!held) {
            screen_.SetTouchIndicator(false);
            result = 0;
            break;
        }
        screen_.PumpEvents();
        if (Broken()) {
            result = 1;
            break;
        }
    }
    if (result == 1) {
        link::SendCalibrationAction(link_, action::NoPoint);
    }
    return result;
}

// Changes State.Samples in place, even on failure. The cursor is shown only for the box and hidden
// again, as RunCalibration shows it at its end. CalDirection is set here because the calculations
// leave it alone.
bool CalibrationRun::CheckPanelDirection(std::int32_t mode) {
    const DirectionResult direction = OrientReadings(State.Samples, mode);
    if (!direction.Recognised) {
        common::ShowCursorAgain(cursor_);
        common::ShowErrorBox(boxes_, IncorrectDirectionText(direction), "Touchscreen Calibration");
        common::HideCursor(cursor_);
        return false;
    }
    State.NewCalibration.CalDirection = direction.Direction;
    return true;
}

// Runs inside PumpEvents, so the capture stands still until the question is answered and then
// finds the answer in State.BreakRequested.
void CalibrationRun::HandleBreakKey(int key) {
    // One question at a time: a close request can come while Esc's is asked.
    if (key != EscKey || askingToBreak_) {
        return;
    }
    askingToBreak_ = true;
    link::SendCalibrationAction(link_, action::Done);
    screen_.DrawCrossMark(State.CurrentPoint, false);
    screen_.StopCountdown();
    screen_.SetPromptShown(false);
    common::ShowCursorAgain(cursor_);
    const int answer =
        common::AskYesNo(boxes_, BreakQuestion, common::box::DefaultButton2, CalibrationTitle);
    askingToBreak_ = false;
    // A No clears the request. breakConfirmed_ repeats the answer for RunCalibration, which resets
    // BreakRequested after its opening wait and would otherwise forget a Yes.
    State.BreakRequested = answer == common::box::ResultYes;
    breakConfirmed_ = State.BreakRequested;
    common::HideCursor(cursor_);
    screen_.SetPromptShown(true);
    // A point already taken waits only for the lift-off: bringing back its
    // mark would leave a stray cross behind, and a countdown could break a
    // run whose point is in.
    if (!currentAccepted_) {
        screen_.StartCountdown();
        screen_.DrawCrossMark(State.CurrentPoint, true);
    }
}

// WriteCalibration is handed only the link, so the values must be in its configuration before the
// call. They stay there if the write fails, and RunCalibration then puts back the set the
// controller really has.
bool CalibrationRun::ApplyNewCalibration() {
    link_.Config.CalibrationData = State.NewCalibration;
    return link::WriteCalibration(link_);
}

bool CalibrationRun::RestoreOldCalibration() {
    link_.Config.CalibrationData = State.OldCalibration;
    return link::WriteCalibration(link_);
}

}  // namespace controller::calibration
