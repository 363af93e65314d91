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

// One controller and a keyboard of another vendor: what a newcomer's bus looks like.
const std::string& DefaultSimScenarioText();

// A device about to join a running program's bus: its firmware keeps no
// record in memory and logs to TOUCHSCREEN_SIM_LOG when that is set.
void PrepareForRun(SimDevice& device);

// The bus of TOUCHSCREEN_SIM (a scenario file) or the default scenario, with
// every report its controllers receive appended to TOUCHSCREEN_SIM_LOG when set.
std::unique_ptr<SimBus> MakeSimBusFromEnvironment(std::string& error);

}  // namespace platform::sim
