/*
 * Makes the window behind a main-window button from its enum value. Each call allocates a new
 * window and keeps no pointer to it, so the caller has to see to its deletion. The calibration and
 * the touch test take the monitor; the three dialogs take just the panel.
 */
#include "ctlpanel/shell/PanelWindows.h"

#include <QPointer>

#include "ctlpanel/calibration/frmCalibration.h"
#include "ctlpanel/context/ControlPanel.h"
#include "ctlpanel/dialogs/frmFeedbackSound.h"
#include "ctlpanel/dialogs/frmSleepTime.h"
#include "ctlpanel/dialogs/frmVirtualButton.h"
#include "ctlpanel/shell/AccuracyCheckWindow.h"
#include "ctlpanel/shell/PanelMonitor.h"
#include "ctlpanel/touchtest/frmTest.h"

namespace ctlpanel::shell {

QWidget* CreatePanelWindow(ControlPanel& panel, PanelWindow which, QScreen* monitor) {
    switch (which) {
        case PanelWindow::Calibration: {
            auto* window = new calibration::frmCalibration(
                panel.Link, panel.Common, panel.Install.CalibrationMode, ProgramTitle, monitor);
            // Holds the panel by reference, so the panel has to outlive the window.
            window->Kept = [&panel] { MapPanel(panel); };
            return window;
        }
        case PanelWindow::VirtualButton:
            return new dialogs::frmVirtualButton(panel);
        case PanelWindow::FeedbackSound:
            return new dialogs::frmFeedbackSound(panel);
        case PanelWindow::SleepTime:
            return new dialogs::frmSleepTime(panel);
        case PanelWindow::TouchTest: {
            auto* test = new touchtest::frmTest(panel.Link, panel.Common, nullptr, monitor);
            // Turns null once the test window is deleted, so an accuracy check that ends later
            // skips the raise instead of using a dead pointer.
            const QPointer<touchtest::frmTest> back(test);
            test->OfferAccuracyCheck([&panel, back] {
                OpenAccuracyCheck(panel, controller::check::PassMark{}, [back](const auto&) {
                    if (back) {
                        back->raise();
                        back->activateWindow();
                    }
                });
            });
            return test;
        }
    }
    return nullptr;  // not reached: each button has its window
}

}  // namespace ctlpanel::shell
