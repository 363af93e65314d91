#pragma once

#include <string>
#include <vector>

#include "controller/monitor/PanelMonitors.h"
#include "platform/desktop/Monitor.h"
#include "platform/desktop/PanelMapping.h"

namespace controller::monitor {

// What mapping one controller came to.
struct MappingOutcome {
    bool Ok = false;
    // The monitor the panel is mapped onto; empty for the whole desktop.
    std::string Connector;
    // For the user: why the whole desktop (one monitor, none kept, kept one
    // gone), a desktop calibration that applies twice and what to remove, or
    // what failed.
    std::vector<std::string> Notes;
};

// Maps the controller's pointer onto its kept monitor, or onto the whole
// desktop where it has none here. On a desk of one monitor that is the
// identity, as before any monitor was kept. A monitor turned since the panel
// was calibrated is mapped with that turn only.
MappingOutcome MapController(const platform::desktop::ControllerDevice& controller,
                             PanelMonitors& kept, platform::desktop::MonitorSource& monitors,
                             platform::desktop::PanelMapper& mapper);

}  // namespace controller::monitor
