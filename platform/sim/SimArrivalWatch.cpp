/*
 * Hands out a watch over the simulator's control pipe only when the environment names a path and
 * the pipe opens.
 */
#include "platform/sim/SimArrivalWatch.h"

#include <cstdlib>

namespace platform::notify {

std::unique_ptr<SimArrivalWatch> SimArrivalWatch::FromEnvironment(sim::SimBus& bus,
                                                                  std::string& error) {
    const char* path = std::getenv("TOUCHSCREEN_SIM_CONTROL");
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    // The constructor is private, which puts it out of make_unique's reach.
    std::unique_ptr<SimArrivalWatch> watch(new SimArrivalWatch(bus, path));
    if (!watch->pipe_.Open(error)) {
        return nullptr;
    }
    return watch;
}

}  // namespace platform::notify
