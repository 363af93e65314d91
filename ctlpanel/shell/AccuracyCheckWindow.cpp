#include "ctlpanel/shell/AccuracyCheckWindow.h"

#include "ctlpanel/check/CheckScreen.h"
#include "ctlpanel/check/frmCheck.h"
#include "ctlpanel/context/ControlPanel.h"
#include "ctlpanel/monitors/MonitorFinder.h"
#include "ctlpanel/shell/PanelMonitor.h"

namespace ctlpanel::shell {

namespace {

void ShowCheck(ControlPanel& panel, QScreen& screen, const controller::check::PassMark& mark,
               CheckFinished finished) {
    auto* window = new check::frmCheck(panel.Link, screen, mark);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Finished = std::move(finished);
    window->show();
}

}  // namespace

bool OpenAccuracyCheck(ControlPanel& panel, const controller::check::PassMark& mark,
                       CheckFinished finished) {
    const PanelScreen where = LookUpPanelScreen(panel);
    if (!where.ToTouch.empty()) {
        // The check measures the panel against its own monitor: find it first.
        auto* finder = new monitors::MonitorFinder(panel.Link, panel.Common, where.ToTouch,
                                                   QStringLiteral("TouchScreen Check"));
        finder->Ended = [&panel, finder, mark, finished](QScreen* monitor) {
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
