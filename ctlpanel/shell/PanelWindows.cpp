#include "ctlpanel/shell/PanelWindows.h"

#include "ctlpanel/calibration/frmCalibration.h"
#include "ctlpanel/shell/ControlPanel.h"

namespace ctlpanel::shell {

QWidget* CreatePanelWindow(ControlPanel& panel, PanelWindow which) {
    switch (which) {
        case PanelWindow::Calibration:
            return new calibration::frmCalibration(panel.Link, panel.Common,
                                                   panel.Install.CalibrationMode, ProgramTitle);
        case PanelWindow::VirtualButton:
        case PanelWindow::FeedbackSound:
        case PanelWindow::SleepTime:
        case PanelWindow::TouchTest:
            break;
    }
    return nullptr;  // not part of this version yet
}

}  // namespace ctlpanel::shell
