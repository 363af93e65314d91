#pragma once

#include <optional>
#include <string>
#include <vector>

#include "controller/check/PassMark.h"
#include "controller/link/DeviceAddress.h"

namespace ctlpanel::shell {

// `ctlpanel --check [-d D] [--json FILE] [--pass-mark MARK]`: the accuracy
// check alone, on the controller -d names as touchscreenctl's -d does.
struct CheckCommand {
    std::optional<controller::link::DeviceAddress> Device;
    std::optional<std::string> JsonFile;
    controller::check::PassMark Mark;
};

struct CommandLine {
    // Nothing: the control panel, as a start without arguments has it.
    std::optional<CheckCommand> Check;
    // Not empty: the line is wrong, and why.
    std::string Mistake;
};

// The arguments after the program's name, once the toolkit has taken its own.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

inline constexpr const char* CheckUsage =
    "Usage: ctlpanel --check [-d DEVICE] [--json FILE] [--pass-mark MARK]\n"
    "  -d DEVICE         the controller: its number, USB port or device path\n"
    "  --json FILE       write the result there as JSON\n"
    "  --pass-mark MARK  the largest error that passes: N% of the diagonal (1%)\n"
    "                    or N pixels\n"
    "Exit status: 0 pass, 1 fail or broken off, 2 a mistake on the command line.\n";

}  // namespace ctlpanel::shell
