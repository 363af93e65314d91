#include "ctlpanel/shell/PanelWindows.h"

#include "ctlpanel/dialogs/frmFeedbackSound.h"
#include "ctlpanel/dialogs/frmSleepTime.h"
#include "ctlpanel/dialogs/frmVirtualButton.h"
#include "ctlpanel/shell/ControlPanel.h"
#include "ctlpanel/touchtest/frmTest.h"

namespace ctlpanel::shell {

QWidget* CreatePanelWindow(ControlPanel& panel, PanelWindow which) {
    switch (which) {
        case PanelWindow::VirtualButton:
            return new dialogs::frmVirtualButton(panel);
        case PanelWindow::FeedbackSound:
            return new dialogs::frmFeedbackSound(panel);
        case PanelWindow::SleepTime:
            return new dialogs::frmSleepTime(panel);
        case PanelWindow::Calibration:
            break;
        case PanelWindow::TouchTest:
            return new touchtest::frmTest(panel.Link, panel.Common);
    }
    return nullptr;  // not part of this version yet
}

}  // namespace ctlpanel::shell
