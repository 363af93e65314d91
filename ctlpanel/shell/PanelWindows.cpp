#include "ctlpanel/shell/PanelWindows.h"

#include "ctlpanel/shell/ControlPanel.h"
#include "ctlpanel/touchtest/frmTest.h"

namespace ctlpanel::shell {

QWidget* CreatePanelWindow(ControlPanel& panel, PanelWindow which) {
    switch (which) {
        case PanelWindow::VirtualButton:
        case PanelWindow::FeedbackSound:
        case PanelWindow::SleepTime:
        case PanelWindow::Calibration:
            break;
        case PanelWindow::TouchTest:
            return new touchtest::frmTest(panel.Link, panel.Common);
    }
    return nullptr;  // not part of this version yet
}

}  // namespace ctlpanel::shell
