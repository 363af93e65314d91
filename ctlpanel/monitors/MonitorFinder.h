#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/windows/CommonContext.h"
#include "controller/link/ControllerLink.h"
#include "ctlpanel/monitors/TouchTurns.h"
#include "ctlpanel/monitors/frmTouchPrompt.h"

class QScreen;

namespace ctlpanel::monitors {

// Finds the monitor the panel sits on with one touch: every monitor gets a
// full-screen window, each in turn asks to be touched, and the controller's
// own reading over HID (never a pointer event, which the desktop's mapping
// may send anywhere) says in which turn the panel was touched. Esc breaks
// it as it breaks a calibration.
class MonitorFinder : public QObject {
    Q_OBJECT
public:
    // The monitors in the order of their turns.
    MonitorFinder(controller::link::ControllerLink& link, common::CommonContext& common,
                  std::vector<QScreen*> monitors, const QString& title);
    ~MonitorFinder() override;

    // Puts the windows up and starts the turns; Ended follows, once.
    void Start();
    // The monitor touched; null when the user broke off, no touch came in
    // time, or the controller could not be read any more (Lost()).
    std::function<void(QScreen* monitor)> Ended;
    bool Lost() const { return lost_; }

    TouchTurns Turns;
    // Between two status reads; the calibration reads as fast as it can,
    // a sixtieth of a second is as quick as a finger.
    int PollInterval = 16;

    const std::vector<std::unique_ptr<frmTouchPrompt>>& Prompts() const { return prompts_; }

private:
    std::int64_t Now() const;
    void Poll();
    void Light(int shown);
    void AskToBreak();
    void End(QScreen* monitor);

    controller::link::ControllerLink& link_;
    common::CommonContext& common_;
    // A monitor may go while the turns run; its turn then finds nothing.
    std::vector<QPointer<QScreen>> monitors_;
    std::vector<std::unique_ptr<frmTouchPrompt>> prompts_;
    QTimer poll_;
    QElapsedTimer clock_;
    // Turn time counted before the clock was last started.
    std::int64_t counted_ = 0;
    int shown_ = -2;
    // A touch counts once the panel has been seen free: a finger already
    // down at the start says nothing about this turn.
    bool freeSeen_ = false;
    bool wasDown_ = false;
    // The turn touched, its monitor lit alone until the finger lifts.
    int chosen_ = -1;
    bool asking_ = false;
    bool ended_ = false;
    bool lost_ = false;
};

}  // namespace ctlpanel::monitors
