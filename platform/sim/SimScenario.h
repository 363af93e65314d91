#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/SimBus.h"
#include "platform/sim/SimDevice.h"

namespace platform::sim {

// What a simulated bus starts with: its devices in bus order and its faults.
struct SimScenario {
    std::vector<SimDevice> Devices;
    int EnumerationError = 0;
};

// The scenario format (documented in the README): sections [controller] and
// [device], "key = value" lines, "#" comments. False with a message naming
// the line on anything it does not understand.
bool ParseSimScenario(const std::string& text, SimScenario& scenario, std::string& error);

// One of the scenario's flaw keys (offset, tilt, edge-compression, noise,
// lift-bounce) applied to flaws; false with what was expected in why.
bool ApplyPanelFlaw(PanelFlaws& flaws, const std::string& key, const std::string& value,
                    std::string& why);

// One controller and a keyboard of another vendor: what a newcomer's bus looks like.
const std::string& DefaultSimScenarioText();

// The bus of TOUCHSCREEN_SIM (a scenario file) or the default scenario, with
// every report its controllers receive appended to TOUCHSCREEN_SIM_LOG and
// their settings kept in TOUCHSCREEN_SIM_STATE when those are set; the same
// goes for controllers plugged in later. A state file that cannot be parsed
// fails it, with the file and line in error.
std::unique_ptr<SimBus> MakeSimBusFromEnvironment(std::string& error);

}  // namespace platform::sim
