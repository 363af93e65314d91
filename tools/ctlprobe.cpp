// Lists the touch-screen controllers on the bus and prints the settings read
// from one of them: a quick check of the bus, the permissions and the
// controller, without the control panel's windows.
//
//   ctlprobe [device-number]
//
// The backend follows TOUCHSCREEN_HID (linux or sim), as in the programs.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/InstallRecord.h"
#include "ctlpanel/link/ControllerCommands.h"
#include "ctlpanel/link/ControllerDiscovery.h"

using namespace ctlpanel::link;

namespace {

// Prints the numbers as the controller stores them, without turning them into names or seconds;
// only the right button is shown as a word.
void PrintConfig(const ControllerConfig& c) {
    const ctlpanel::link::CalibrationSection& cal = c.CalibrationData;
    std::printf(
        "  calibration   left %d, centre %d, right %d; top %d, centre %d, bottom %d; direction "
        "%u\n",
        cal.CalLeft, cal.CalCenterX, cal.CalRight, cal.CalTop, cal.CalCenterY, cal.CalBottom,
        cal.CalDirection);
    std::printf("  power down    %u (x 10 s, 0 = never)\n", c.PowerDownTime);
    // RightButtonAuto holds four separate values in a fixed order: automatic mode, on, off and
    // beep.
    std::printf("  button mode   %u, right button %s, auto %u, on %u, off %u, beep %u\n",
                c.ButtonMode, c.RightButtonFunction ? "on" : "off", c.RightButtonAuto[0],
                c.RightButtonAuto[1], c.RightButtonAuto[2], c.RightButtonAuto[3]);
    std::printf("  feedback      sound %u, tone %d, duration %d\n", c.FeedbackSound, c.FeedbackTone,
                c.FeedbackDuration);
}

// For information only: a missing or incomplete record is reported, and the probe still goes on to
// the bus.
void PrintInstallation() {
    platform::registry::Registry registry(platform::registry::RegistryLocations::FromEnvironment());
    common::Installation installation(registry);
    if (common::LoadInstallRecord(installation)) {
        std::printf("Installation record of %s, installed in %s (%s)\n",
                    installation.Record.VenderName.c_str(), installation.Record.InstallPath.c_str(),
                    registry.Locations().MachineFile.c_str());
    } else {
        std::printf(
            "No complete installation record in %s: the control panel will refuse to start.\n",
            registry.Locations().MachineFile.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    int chosen = 0;
    // atoi gives 0 for text that is no number, so "x", "0" and "-1" all end in the usage line with
    // status 2. Without an argument chosen stays 0, which later means the first controller listed.
    if (argc > 2 || (argc == 2 && (chosen = std::atoi(argv[1])) <= 0)) {
        std::fprintf(stderr, "usage: %s [device-number]\n", argv[0]);
        return 2;
    }
    PrintInstallation();

    std::string error;
    auto bus = platform::hid::CreateHidBusFromEnvironment(error);
    if (!bus) {
        std::fprintf(stderr, "ctlprobe: %s\n", error.c_str());
        return 1;
    }
    ControllerLink link(*bus);
    if (!EnumerateControllers(link, error)) {
        std::fprintf(stderr, "ctlprobe: %s\n", error.c_str());
        return 1;
    }
    if (link.Devices.DeviceCount == 0) {
        std::printf("No touch-screen controller found (vendor 16FD, product 5453).\n");
        return 1;
    }
    // -1 means that no row has matched yet, since 0 is a valid index.
    std::int16_t selected = -1;
    for (std::int16_t i = 0; i < link.Devices.DeviceCount; ++i) {
        const HidDeviceEntry& row = link.Devices.Rows[static_cast<std::size_t>(i)];
        std::printf("Device #%u %s ( %04X-%04X-%04X )  %s\n", row.DevInst,
                    row.ProductString.c_str(), row.VendorID, row.ProductID, row.VersionNumber,
                    row.DevicePath.c_str());
        // The loop goes on after a match, so the whole list is printed whatever was chosen.
        // Testing selected first keeps the earliest match: with devices #1 and #2, the argument 2
        // selects index 1 and no argument selects index 0.
        if (selected < 0 && (chosen == 0 || row.DevInst == static_cast<std::uint32_t>(chosen))) {
            selected = i;
        }
    }
    if (selected < 0) {
        std::fprintf(stderr, "ctlprobe: no device #%d\n", chosen);
        return 1;
    }
    // OpenController receives nothing but the link, so the choice has to be stored there before
    // the call.
    link.Connection.SelectedIndex = selected;
    link.Connection.SelectedDevInst = link.Devices.Rows[static_cast<std::size_t>(selected)].DevInst;
    if (!OpenController(link)) {
        std::fprintf(stderr, "Fail to Open USB Device! ( %s )\n", LastErrorText(link).c_str());
        return 1;
    }
    // The result is kept instead of returning at once, so that the controller is closed after a
    // failed read as well. The error text is fetched before the closing call.
    const bool read = ReadConfig(link);
    if (!read) {
        std::fprintf(stderr, "Fail to read the configuration of device #%u ( %s )\n",
                     link.Connection.SelectedDevInst, LastErrorText(link).c_str());
    } else {
        std::printf("Settings of device #%u:\n", link.Connection.SelectedDevInst);
        PrintConfig(link.Config);
    }
    CloseController(link);
    return read ? 0 : 1;
}
