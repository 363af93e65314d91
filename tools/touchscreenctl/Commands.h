#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/hid/HidBus.h"
#include "tools/touchscreenctl/Command.h"

namespace touchscreenctl {

// One run of the command line (arguments without the program's name) on a
// bus; returns the exit status (status::Done ... status::WouldChange).
int Run(const std::vector<std::string>& arguments, platform::hid::HidBus& bus, std::ostream& out,
        std::ostream& err);
// The same with the clock --wait goes by.
int Run(const std::vector<std::string>& arguments, platform::hid::HidBus& bus, std::ostream& out,
        std::ostream& err, const Clock& time);
// The same with the desktop, the arrivals and the store it reaches.
int Run(const std::vector<std::string>& arguments, platform::hid::HidBus& bus, std::ostream& out,
        std::ostream& err, const Clock& time, const Session& session);

}  // namespace touchscreenctl
