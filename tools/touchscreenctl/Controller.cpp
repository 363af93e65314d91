#include "tools/touchscreenctl/Controller.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"

namespace touchscreenctl {

namespace {

using namespace controller::link;
using platform::hid::HidInterface;
using platform::hid::InvalidHidHandle;
using platform::hid::OpenAccess;

bool IsPermission(std::uint32_t error) {
    return error == EACCES || error == EPERM;
}

}  // namespace

int RefusedInterfaces(platform::hid::HidBus& bus) {
    std::vector<HidInterface> interfaces;
    if (!bus.EnumerateInterfaces(interfaces)) {
        return 0;
    }
    int refused = 0;
    for (const HidInterface& interface : interfaces) {
        const auto handle = bus.Open(interface.DevicePath, OpenAccess::Write);
        if (handle == InvalidHidHandle) {
            refused += IsPermission(bus.LastError()) ? 1 : 0;
        } else {
            bus.Close(handle);
        }
    }
    return refused;
}

Controller::~Controller() {
    CloseController(link_);
}

Failure Controller::Enumerate() {
    std::string text;
    if (!EnumerateControllers(link_, text)) {
        return {1, "cannot list the HID devices: " + text};
    }
    if (link_.Devices.DeviceCount > 0) {
        return {};
    }
    const int refused = RefusedInterfaces(link_.Bus);
    if (refused > 0) {
        return {1, "no touch-screen controller found; " + std::to_string(refused) +
                       " HID device(s) could not be opened (permission denied): " + UdevHint};
    }
    Failure none{1, "no touch-screen controller found (USB 16FD:5453)"};
    none.NoneFound = true;
    return none;
}

Failure Controller::Open(std::uint32_t number, bool forWriting) {
    if (Failure f = Enumerate()) {
        return f;
    }
    const DeviceTable& table = link_.Devices;
    std::int16_t index = -1;
    if (number == 0) {
        if (forWriting && table.DeviceCount > 1) {
            return {2, std::to_string(table.DeviceCount) +
                           " controllers are connected: choose one with -d N (see "
                           "touchscreenctl list)"};
        }
        index = 0;
    } else {
        for (std::int16_t i = 0; i < table.DeviceCount; ++i) {
            if (table.Rows[static_cast<std::size_t>(i)].DevInst == number) {
                index = i;
            }
        }
        if (index < 0) {
            return {1, "no device #" + std::to_string(number) + " (see touchscreenctl list)"};
        }
    }
    link_.Connection.SelectedIndex = index;
    link_.Connection.SelectedDevInst = table.Rows[static_cast<std::size_t>(index)].DevInst;
    if (!OpenController(link_)) {
        Failure f = Failed("cannot open");
        if (IsPermission(link_.LastError)) {
            f.Message += ": " + std::string(UdevHint);
        }
        return f;
    }
    if (!ReadConfig(link_)) {
        return Failed("cannot read the configuration");
    }
    return {};
}

std::string Controller::Name() const {
    const std::int16_t index = link_.Connection.SelectedIndex;
    if (index < 0 || index >= link_.Devices.DeviceCount) {
        return "no device";
    }
    const HidDeviceEntry& row = link_.Devices.Rows[static_cast<std::size_t>(index)];
    return "device #" + std::to_string(row.DevInst) + " (" + row.DevicePath + ")";
}

std::string Controller::Reason() const {
    const std::uint32_t error = link_.LastError;
    return std::string(std::strerror(static_cast<int>(error))) + " (" + ErrorCodeText(error) + ")";
}

Failure Controller::Failed(const std::string& what) const {
    return {1, Name() + ": " + what + ": " + Reason()};
}

Failure Controller::ReadBack() {
    if (!ReadConfig(link_)) {
        return Failed("cannot read the configuration back");
    }
    return {};
}

}  // namespace touchscreenctl
