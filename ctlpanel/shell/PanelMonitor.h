#pragma once

#include <string>
#include <vector>

#include "platform/desktop/PanelMapping.h"

class QScreen;

namespace ctlpanel {
struct ControlPanel;
}

namespace ctlpanel::shell {

// The controller in use as the desktop's pointer devices are matched to it.
platform::desktop::ControllerDevice ControllerInUse(const ControlPanel& panel);

// Where the panel's full-screen windows go.
struct PanelScreen {
    // Null: the primary monitor, as on a desk of one.
    QScreen* Screen = nullptr;
    // Several monitors and none known to be the panel's: the ones to touch
    // in turn, left to right.
    std::vector<QScreen*> ToTouch;
};

PanelScreen LookUpPanelScreen(ControlPanel& panel);

// Keeps the monitor the screen shows as the panel's.
void KeepPanelScreen(ControlPanel& panel, const QScreen& screen);

// After a calibration is kept: the panel's pointer mapped onto its monitor.
// Tells the user when the desktop calibrates the device a second time, or,
// on a desk of several monitors, when the mapping failed.
void MapPanel(ControlPanel& panel);

// The accuracy check's offer: the panel's pointer mapped onto its kept
// monitor as it is now; what was done and the mapping's notes, line by line.
std::vector<std::string> MapPanelNow(ControlPanel& panel);

}  // namespace ctlpanel::shell
