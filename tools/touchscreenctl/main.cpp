// touchscreenctl: the controllers' settings from the command line, on the
// same link layer as the control panel. No installation record is needed,
// and a display only for the commands about monitors; the backend follows
// TOUCHSCREEN_HID as in the programs.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/backends/ArrivalBackend.h"
#include "platform/backends/DesktopBackend.h"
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
    touchscreenctl::Session session;
    session.OpenDesktop = platform::desktop::OpenDesktopFromEnvironment;
    session.WatchArrivals = platform::notify::CreateArrivalWatch;
    const char* display = std::getenv("DISPLAY");
    session.DisplayName = display != nullptr ? display : "";
    return touchscreenctl::Run(arguments, *bus, std::cout, std::cerr, touchscreenctl::Clock{},
                               session);
}
