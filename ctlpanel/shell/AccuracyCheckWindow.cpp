/*
 * Puts the accuracy check on the panel's monitor and hands its outcome to one callback.
 * OpenAccuracyCheck looks the monitor up; where several could be it, a MonitorFinder runs first
 * and its Ended callback goes on to the check. The check window deletes itself on closing, so its
 * callbacks capture the panel and the screen by reference, and both must outlive it. A
 * recalibration started from the check takes over the main window slot until its own window is
 * destroyed, then reports the result already measured.
 */
#include "ctlpanel/shell/AccuracyCheckWindow.h"

#include <QWidget>
#include <functional>

#include "common/windows/MainWindow.h"

#include "ctlpanel/check/CheckScreen.h"
#include "ctlpanel/check/frmCheck.h"
#include "ctlpanel/context/ControlPanel.h"
#include "ctlpanel/monitors/MonitorFinder.h"
#include "ctlpanel/shell/PanelMonitor.h"
#include "ctlpanel/shell/PanelWindows.h"

namespace ctlpanel::shell {

namespace {

void ShowCheck(ControlPanel& panel, QScreen& screen, const controller::check::PassMark& mark,
               CheckFinished finished) {
    auto* window = new check::frmCheck(panel.Link, screen, mark);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Comes before the move below: OfferRemedies copies finished, which is empty once it has been
    // moved from.
    OfferRemedies(panel, *window, screen, finished);
    window->Finished = std::move(finished);
    window->show();
}

}  // namespace

void OfferRemedies(ControlPanel& panel, check::frmCheck& window, QScreen& screen,
                   const CheckFinished& finished) {
    // The screen is kept first because the mapping is handed the kept monitors and would otherwise
    // go by an earlier choice.
    window.MapToMonitor = [&panel, &screen] {
        KeepPanelScreen(panel, screen);
        return MapPanelNow(panel);
    };
    window.Recalibrate = [&panel, &screen, finished](const controller::check::CheckResult& result) {
        QWidget* calibration = CreatePanelWindow(panel, PanelWindow::Calibration, &screen);
        calibration->setAttribute(Qt::WA_DeleteOnClose);
        // What opened the check comes back when the calibration is done, in
        // place of the main window the calibration would bring back.
        common::MainWindowSlot& main = panel.Common.Main;
        const std::function<bool()> previous = main.ShowInstead;
        main.ShowInstead = [previous] {
            if (previous) {
                previous();
            }
            return true;
        };
        // The slot gets its former function back before finished runs, so whatever finished does
        // no longer meets the temporary one.
        QObject::connect(calibration, &QObject::destroyed, [&main, previous, finished, result] {
            main.ShowInstead = previous;
            finished(result);
        });
        calibration->show();
    };
}

bool OpenAccuracyCheck(ControlPanel& panel, const controller::check::PassMark& mark,
                       CheckFinished finished) {
    const PanelScreen where = LookUpPanelScreen(panel);
    if (!where.ToTouch.empty()) {
        // The check measures the panel against its own monitor: find it first.
        auto* finder = new monitors::MonitorFinder(panel.Link, panel.Common, where.ToTouch,
                                                   QStringLiteral("TouchScreen Check"));
        finder->Ended = [&panel, finder, mark, finished](QScreen* monitor) {
            // Deferred, since this lambda is held by the finder itself and must not be destroyed
            // while it runs.
            finder->deleteLater();
            if (monitor == nullptr) {
                finished(std::nullopt);
                return;
            }
            KeepPanelScreen(panel, *monitor);
            ShowCheck(panel, *monitor, mark, finished);
        };
        finder->Start();
        return true;
    }
    QScreen* screen = where.Screen != nullptr ? where.Screen : check::CheckScreen();
    if (screen == nullptr) {
        return false;
    }
    ShowCheck(panel, *screen, mark, std::move(finished));
    return true;
}

}  // namespace ctlpanel::shell
