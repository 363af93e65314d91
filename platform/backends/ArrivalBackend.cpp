/*
 * Picks the arrival watch by the bus's runtime type: a SimBus gets the simulated watch, which can
 * fail through error, and another bus the hidraw watch.
 */
#include "platform/backends/ArrivalBackend.h"

#include "platform/hid/LinuxHidBus.h"
#include "platform/notify/HidrawNodeWatch.h"
#include "platform/sim/SimArrivalWatch.h"

namespace platform::notify {

std::unique_ptr<ArrivalWatch> CreateArrivalWatch(hid::HidBus& bus, std::string& error) {
    if (auto* sim = dynamic_cast<sim::SimBus*>(&bus)) {
        return SimArrivalWatch::FromEnvironment(*sim, error);
    }
    return HidrawNodeWatch::Open(hid::LinuxHidRoots::FromEnvironment().Dev, error);
}

}  // namespace platform::notify
