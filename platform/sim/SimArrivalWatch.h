#pragma once

#include <memory>
#include <string>

#include "platform/notify/ArrivalWatch.h"
#include "platform/sim/SimBus.h"
#include "platform/sim/SimControlPipe.h"

namespace platform::notify {

// Plugging on the simulated bus without an event loop: the commands of the
// TOUCHSCREEN_SIM_CONTROL pipe, applied to the bus as they arrive.
class SimArrivalWatch : public ArrivalWatch {
public:
    // Null with the reason when the pipe cannot be opened; null without one
    // when TOUCHSCREEN_SIM_CONTROL names none (nothing plugs then).
    static std::unique_ptr<SimArrivalWatch> FromEnvironment(sim::SimBus& bus, std::string& error);

    int Fd() const override { return pipe_.Fd(); }
    bool Drain() override { return pipe_.ReadAvailable(); }

private:
    SimArrivalWatch(sim::SimBus& bus, const std::string& path) : pipe_(bus, path) {}
    sim::SimControlPipe pipe_;
};

}  // namespace platform::notify
