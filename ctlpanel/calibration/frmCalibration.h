#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "common/windows/CommonContext.h"
#include "controller/calibration/CalibrationRun.h"
#include "controller/link/ControllerLink.h"
#include "ctlpanel/calibration/ScreenGeometry.h"

class QFrame;
class QLabel;
class QScreen;
class QTimer;

namespace ctlpanel::calibration {

class DrawingSurface;

// The full-screen calibration window, on the panel's monitor (the primary one
// when null). Its first showing runs the whole calibration inside the event
// handler; the window then closes itself and brings the main window back.
class frmCalibration : public QWidget, public controller::calibration::CalibrationScreen {
    Q_OBJECT
public:
    frmCalibration(controller::link::ControllerLink& link, common::CommonContext& common,
                   std::int32_t calibrationMode, const std::string& programTitle,
                   QScreen* monitor = nullptr);
    ~frmCalibration() override;

    // One turn of the event queue; tests put their own turn in its place.
    std::function<void()> Pump;
    // False leaves the window still, in the state its operations drew, as a
    // picture of it wants.
    bool RunsWhenShown = true;
    // Milliseconds between two countdown ticks.
    int TickInterval = 1000;
    // True from the first showing until the run is over.
    bool Running() const { return running_; }
    // Called once the run is over when it left new values in force, before
    // the window closes: the panel's mapping follows them.
    std::function<void()> Kept;

    controller::calibration::CalibrationRun Run;
    SurfaceGeometry Area;
    Countdown Bar;

    QTimer* Timer1 = nullptr;
    DrawingSurface* picCalibration = nullptr;
    QLabel* lblTitle = nullptr;
    DrawingSurface* picHome = nullptr;
    QFrame* picStat = nullptr;
    QLabel* lblResolution = nullptr;
    QFrame* picMesg = nullptr;
    QLabel* lblMesg1 = nullptr;
    QLabel* lblMesg2 = nullptr;
    QLabel* lblMesg3 = nullptr;
    QLabel* lblHelp = nullptr;

    // The Resize layout.
    void LayOut();
    // One tick of Timer1.
    void Tick();

    void DrawCrossMark(std::int16_t point, bool shown) override;
    void ShowTouchPrompt(const std::string& name) override;
    void ShowLiftPrompt(const std::string& text) override;
    void SetTouchIndicator(bool touched) override;
    void StartCountdown() override;
    void ClearCountdown() override;
    void StopCountdown() override;
    void SetPromptShown(bool shown) override;
    void HideDrawingSurface() override;
    void SetBusyPointer(bool busy) override;
    void PumpEvents() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Activate();
    void Unload();
    // The window manager's close request.
    void AskToBreak();

    common::CommonContext& common_;
    std::int32_t mode_;
    // picHome's and picMesg's places, unrounded, in pixels.
    double homeHeight_ = 0;
    double mesgLeft_ = 0;
    double mesgWidth_ = 0;
    double helpTop_ = 0;
    bool activated_ = false;
    bool running_ = false;
    bool unloaded_ = false;
    bool closeRequested_ = false;
};

}  // namespace ctlpanel::calibration
