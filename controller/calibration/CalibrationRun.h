#pragma once

#include <cstdint>
#include <string>

#include "common/core/MessageBoxes.h"
#include "controller/calibration/CalibrationValues.h"
#include "controller/link/ControllerLink.h"
#include "platform/desktop/CursorCounter.h"

namespace controller::calibration {

// What the run needs of the calibration window: its drawing, its prompts,
// its countdown, and one turn of the event queue.
class CalibrationScreen {
public:
    virtual ~CalibrationScreen() = default;
    virtual void DrawCrossMark(std::int16_t point, bool shown) = 0;
    virtual void ShowTouchPrompt(const std::string& name) = 0;
    virtual void ShowLiftPrompt(const std::string& text) = 0;
    virtual void SetTouchIndicator(bool touched) = 0;
    virtual void StartCountdown() = 0;
    virtual void ClearCountdown() = 0;
    virtual void StopCountdown() = 0;
    // The prompt box and the help line, hidden while the break question is up.
    virtual void SetPromptShown(bool shown) = 0;
    // Uncovers the window's background once the new values are in.
    virtual void HideDrawingSurface() = 0;
    virtual void SetBusyPointer(bool busy) = 0;
    // Key presses, countdown ticks and painting happen only in here.
    virtual void PumpEvents() = 0;
};

inline const std::string CalibrationTitle = "TouchScreen Calibration";
inline const std::string BreakQuestion = "Are you sure you want to break calibration?";
inline const std::string CompleteQuestion =
    "CALIBRATION IS COMPLETE.\r\rFor test, touch on the screen and check cursor position.\r"
    "To save new calibration, click Yes button.\rTo restore old calibration, click No button.";

// Values sent with SendCalibrationAction.
namespace action {
inline constexpr std::int32_t Done = 0;
inline constexpr std::int32_t TouchedAtStart = 3;
inline constexpr std::int32_t NoPoint = 4;
inline constexpr std::int32_t PointAccepted = 5;
}  // namespace action

// The state of the one calibration window, made zeroed when it loads.
struct CalibrationState {
    std::int16_t ScreenWidthPx = 0;
    std::int16_t ScreenHeightPx = 0;
    Readings Samples;
    std::int16_t CurrentPoint = 0;
    bool BreakRequested = false;
    std::int16_t StableCount = 0;
    link::CalibrationSection OldCalibration;
    link::CalibrationSection NewCalibration;
    std::uint8_t SavedAutoMode = 0;
};

// The calibration run: capture of the points, the Esc break, the
// evaluation, and the question whether to keep the new values.
class CalibrationRun {
public:
    CalibrationRun(link::ControllerLink& link, common::MessageBoxes& boxes,
                   platform::desktop::CursorCounter& cursor, CalibrationScreen& screen,
                   std::string programTitle);

    // Load: the screen size, and the automatic right button off while the window lives.
    void Load(std::int16_t screenWidthPx, std::int16_t screenHeightPx);
    // Unload: the automatic right button back on when load had turned it off.
    void Unload();

    void RunCalibration(std::int32_t mode);
    // 0 with NewCalibration filled, 1 without a result.
    int CalibrateCorners();
    int CalibrateEdges();
    // 0 when the point was accepted and the finger lifted, 1 on a break.
    int CapturePoint(std::int16_t point, const std::string& name);
    bool CheckPanelDirection(std::int32_t mode);
    void HandleBreakKey(int key);
    // Each copies its values into CalibrationData and writes them; false
    // when the write failed.
    bool ApplyNewCalibration();
    bool RestoreOldCalibration();

    CalibrationState State;

    // Reads in a row without an answer after which a lift-off wait gives up
    // on the controller. One or two lost answers happen on a noisy cable; at
    // the slowest a failing read can take (the kernel's five seconds for a
    // control transfer) three still end the wait within the twenty seconds a
    // point is given.
    static constexpr int PersistentReadFailures = 3;

    // The run ended because the controller could not be read any more: it
    // went from the bus, or kept refusing while a lift-off was awaited.
    bool ControllerLost() const { return lost_; }
    // The last run left its new values in the controller: kept at the
    // question, or kept there because the old ones could not be restored.
    bool NewValuesKept() const { return kept_; }

private:
    // One status read; false when it failed. A failure because the
    // controller has gone ends the run (Lose).
    bool ReadStatus();
    void Lose();
    // While waiting for a touch and while touched: a failed read counts as
    // no touch, so that a controller that stops answering cannot hold a loop
    // that pumps no events.
    bool TouchedNow();
    // While waiting for a lift-off: a failed read leaves the last reading, so
    // a single lost answer is not taken for the finger going away; reads that
    // keep failing end the run, as nothing else would end the wait at the start.
    bool StillHeld();
    bool Broken() const { return State.BreakRequested || lost_; }
    int CalibrateSet(std::int32_t mode, std::int16_t firstPoint, const char* const names[4]);
    bool AutoButtonInPlay() const;

    link::ControllerLink& link_;
    common::MessageBoxes& boxes_;
    platform::desktop::CursorCounter& cursor_;
    CalibrationScreen& screen_;
    std::string programTitle_;
    // The current point is in and only its lift-off is awaited.
    bool currentAccepted_ = false;
    bool askingToBreak_ = false;
    // The last break question was answered Yes.
    bool breakConfirmed_ = false;
    bool lost_ = false;
    bool kept_ = false;
    // Status reads in a row that failed, up to the last one.
    int failedReads_ = 0;
    // Why the controller could not be read, as the read that found it gone said.
    std::string lostError_;
};

}  // namespace controller::calibration
