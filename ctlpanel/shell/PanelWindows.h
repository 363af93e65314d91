#pragma once

class QScreen;
class QWidget;

namespace ctlpanel {
struct ControlPanel;
}

namespace ctlpanel::shell {

// The windows the main window opens for its buttons; each is made here and
// only here.
enum class PanelWindow { VirtualButton, FeedbackSound, SleepTime, Calibration, TouchTest };

// A new window for the button; the full-screen ones on the monitor given
// (the primary one when null).
QWidget* CreatePanelWindow(ControlPanel& panel, PanelWindow which, QScreen* monitor = nullptr);

// The calibration and the drawing test cover the panel's monitor.
inline bool CoversThePanel(PanelWindow which) {
    return which == PanelWindow::Calibration || which == PanelWindow::TouchTest;
}

}  // namespace ctlpanel::shell
