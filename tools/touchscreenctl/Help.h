#pragma once

#include <string>

namespace touchscreenctl {

// The overview, or one command's help; empty for a command that does not exist.
std::string HelpText(const std::string& command);

}  // namespace touchscreenctl
