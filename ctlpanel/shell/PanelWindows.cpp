#include "ctlpanel/shell/PanelWindows.h"

#include "ctlpanel/calibration/frmCalibration.h"
#include "ctlpanel/context/ControlPanel.h"
#include "ctlpanel/dialogs/frmFeedbackSound.h"
#include "ctlpanel/dialogs/frmSleepTime.h"
#include "ctlpanel/dialogs/frmVirtualButton.h"
#include "ctlpanel/touchtest/frmTest.h"

namespace ctlpanel::shell {

QWidget* CreatePanelWindow(ControlPanel& panel, PanelWindow which) {
    switch (which) {
        case PanelWindow::Calibration:
            return new calibration::frmCalibration(panel.Link, panel.Common,
                                                   panel.Install.CalibrationMode, ProgramTitle);
        case PanelWindow::VirtualButton:
            return new dialogs::frmVirtualButton(panel);
        case PanelWindow::FeedbackSound:
            return new dialogs::frmFeedbackSound(panel);
        case PanelWindow::SleepTime:
            return new dialogs::frmSleepTime(panel);
        case PanelWindow::TouchTest:
            return new touchtest::frmTest(panel.Link, panel.Common);
    }
    return nullptr;  // not reached: each button has its window
}

}  // namespace ctlpanel::shell
