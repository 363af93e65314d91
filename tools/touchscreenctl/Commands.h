#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/hid/HidBus.h"

namespace touchscreenctl {

// One run of the command line (arguments without the program's name) on a
// bus; returns the exit status: 0 done, 1 failed, 2 wrong command line.
int Run(const std::vector<std::string>& arguments, platform::hid::HidBus& bus, std::ostream& out,
        std::ostream& err);

}  // namespace touchscreenctl
