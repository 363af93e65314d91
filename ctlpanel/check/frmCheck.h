#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controller/calibration/SteadyTouch.h"
#include "controller/check/CheckResult.h"
#include "controller/link/ControllerLink.h"

class QPushButton;
class QScreen;
class QTimer;

namespace ctlpanel::check {

// The accuracy check, full screen on the screen it is given: one target at
// a time, each taken by a steady touch (the calibration's rule) and a
// lift-off, and for the same touch the place of the desktop's pointer. The
// result then stays on the screen until Close (or Enter, or Esc); Esc
// before that breaks the check.
class frmCheck : public QWidget {
    Q_OBJECT
public:
    frmCheck(controller::link::ControllerLink& link, QScreen& screen,
             controller::check::PassMark mark, QWidget* parent = nullptr);
    ~frmCheck() override;

    // When the window closes: the result, or nothing after a break.
    std::function<void(const std::optional<controller::check::CheckResult>&)> Finished;

    const std::optional<controller::check::CheckResult>& Result() const { return result_; }
    // The round is over: the result on the screen, until Close.
    void ShowResult(controller::check::CheckResult result);

    // What the result offers, each with one key or its button; unset, it is
    // not offered. Where only the pointer misses: the mapping, whose lines
    // (what it did) then join the result.
    std::function<std::vector<std::string>()> MapToMonitor;
    // Where the controller misses: the check closes for a new calibration,
    // which is given the result instead of Finished.
    std::function<void(const controller::check::CheckResult&)> Recalibrate;
    // What the mapping did, as the result shows it.
    const std::vector<std::string>& MappingLines() const { return mapped_; }
    static constexpr int MapKey = Qt::Key_M;
    static constexpr int CalibrateKey = Qt::Key_C;

    // Between two reads of the controller. A panel samples every few
    // milliseconds; reading faster only spins.
    static constexpr int PollMs = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Poll();
    void Accept();
    void TargetDone();
    void TakeOffer();
    controller::check::ScreenPoint ControllerPoint() const;
    controller::check::ScreenPoint PointerPoint() const;

    enum class Step { Touch, LiftOff, Done };

    controller::link::ControllerLink& link_;
    QScreen& screen_;
    platform::desktop::Monitor monitor_;
    controller::check::PassMark mark_;
    std::vector<controller::check::CheckTarget> targets_;
    std::vector<controller::check::TargetTouch> touches_;
    std::size_t current_ = 0;
    Step step_ = Step::Touch;
    controller::calibration::SteadyTouch steady_;
    controller::check::TargetTouch touch_;
    std::uint8_t heldCounter_ = 0;
    std::optional<controller::check::CheckResult> result_;
    QTimer* poll_ = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdOffer = nullptr;
    std::vector<std::string> mapped_;
    bool recalibrate_ = false;
    bool finished_ = false;
};

}  // namespace ctlpanel::check
