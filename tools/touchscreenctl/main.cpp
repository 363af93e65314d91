// touchscreenctl: the controllers' settings from the command line, on the
// same link layer as the control panel. No display and no installation
// record are needed; the backend follows TOUCHSCREEN_HID as in the programs.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "platform/backends/HidBackend.h"
#include "platform/hid/HidBus.h"
#include "tools/touchscreenctl/Commands.h"

int main(int argc, char** argv) {
    // Past a file size limit a write is to fail with EFBIG and be reported,
    // not to end the program with the file half written.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    auto bus = platform::hid::CreateHidBusFromEnvironment(error);
    if (!bus) {
        std::cerr << "touchscreenctl: " << error << "\n";
        return 1;
    }
    return touchscreenctl::Run(arguments, *bus, std::cout, std::cerr);
}
