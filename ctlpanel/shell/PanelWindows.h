#pragma once

class QWidget;

namespace ctlpanel {
struct ControlPanel;
}

namespace ctlpanel::shell {

// The windows the main window opens for its buttons; each is made here and
// only here.
enum class PanelWindow { VirtualButton, FeedbackSound, SleepTime, Calibration, TouchTest };

// A new window for the button.
QWidget* CreatePanelWindow(ControlPanel& panel, PanelWindow which);

}  // namespace ctlpanel::shell
