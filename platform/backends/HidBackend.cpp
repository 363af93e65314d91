/*
 * Reads one environment variable and builds the HID bus it names, handing ownership to the caller.
 */
#include "platform/backends/HidBackend.h"

#include <cstdlib>

#include "platform/hid/LinuxHidBus.h"
#include "platform/sim/SimScenario.h"

namespace platform::hid {

std::unique_ptr<HidBus> CreateHidBusFromEnvironment(std::string& error) {
    const char* chosen = std::getenv("TOUCHSCREEN_HID");
    // Set but empty counts as unset. The match is exact, so "Linux" is refused as unknown.
    const std::string name = chosen != nullptr && *chosen != '\0' ? chosen : "linux";
    if (name == "linux") {
        return MakeLinuxHidBus(LinuxHidRoots::FromEnvironment());
    }
    if (name == "sim") {
        std::string why;
        auto bus = sim::MakeSimBusFromEnvironment(why);
        // error is written only on failure, with a prefix that tells which backend the reason came
        // from.
        if (!bus) {
            error = "simulated bus: " + why;
        }
        return bus;
    }
    error = "TOUCHSCREEN_HID is \"" + name + "\"; expected linux or sim";
    return nullptr;
}

}  // namespace platform::hid
