#pragma once

#include <memory>
#include <string>

#include "platform/hid/HidBus.h"
#include "platform/notify/ArrivalWatch.h"

namespace platform::notify {

// The arrival watch that belongs to the bus, for programs without an event
// loop: the simulated bus's control pipe, or the Linux device folder. Null
// when arrivals cannot be watched; error then says why, or is empty when the
// bus has no way to plug (a simulated bus without a control pipe).
std::unique_ptr<ArrivalWatch> CreateArrivalWatch(hid::HidBus& bus, std::string& error);

}  // namespace platform::notify
