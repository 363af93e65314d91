#include "ctlpanel/shell/PanelWindows.h"

#include "ctlpanel/shell/ControlPanel.h"

namespace ctlpanel::shell {

QWidget* CreatePanelWindow(ControlPanel& /*panel*/, PanelWindow which) {
    switch (which) {
        case PanelWindow::VirtualButton:
        case PanelWindow::FeedbackSound:
        case PanelWindow::SleepTime:
        case PanelWindow::Calibration:
        case PanelWindow::TouchTest:
            break;
    }
    return nullptr;  // not part of this version yet
}

}  // namespace ctlpanel::shell
