/*
 * Finds the controller an address means, opens it and reads its configuration, trying again where
 * that can help. Open repeats TryOpen, which lists the devices, lets Choose pick a row, opens it,
 * checks that the path still belongs to the same device and reads the configuration. Each try ends
 * in an Attempt value that tells Open whether to return, retry at once or wait. The methods share
 * link_: the selected row, the last error and the configuration read are all kept there, and the
 * messages are made from them.
 */
#include "tools/touchscreenctl/Controller.h"

#include <cstring>
#include <vector>

#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"
#include "tools/touchscreenctl/Output.h"

namespace touchscreenctl {

namespace {

using namespace controller::link;
using platform::hid::HidInterface;

constexpr std::chrono::milliseconds PollInterval{200};
// A path taken over between the listing and the open is looked up again at
// once, a few times, before the command gives up.
constexpr int ReplacedTries = 3;

bool IsPermission(std::uint32_t error) {
    return error == EACCES || error == EPERM;
}

// These errors mean the node or device has vanished, so TryOpen reports Replaced and the devices
// are listed afresh. Other errors, apart from a refused permission on opening, are final.
bool IsGone(std::uint32_t error) {
    return error == ENOENT || error == ENODEV || error == ENXIO;
}

std::string Described(const Address& address) {
    switch (address.Of) {
        case Address::Kind::Number:
            return "device #" + std::to_string(address.Number);
        case Address::Kind::Port:
            return "port " + address.Text;
        case Address::Kind::Path:
            return Printable(address.Text);
    }
    return {};
}

}  // namespace

std::optional<Address> ParseAddress(const std::string& text) {
    return ParseDeviceAddress(text);
}

// Port "1-1" with interface 0 gives "1-1:0"; a negative interface is left out, and an empty port
// gives "?".
std::string PortText(const std::string& port, int interface) {
    if (port.empty()) {
        return "?";
    }
    return Printable(port) + (interface >= 0 ? ":" + std::to_string(interface) : "");
}

Controller::~Controller() {
    // The link must outlive this object. This also runs when nothing was opened, as after a failed
    // Open.
    CloseController(link_);
}

Failure Controller::Enumerate() {
    std::string text;
    if (!EnumerateControllers(link_, text)) {
        return {status::Failed, "cannot list the HID devices: " + text};
    }
    return {};
}

// Returns an index into the table's rows, or -1 with attempt and failure set; on success both are
// left untouched. Absent and Refused may still change while Open waits, whereas Final ends the
// wait at once.
std::int16_t Controller::Choose(const std::optional<Address>& address, bool forWriting,
                                Attempt& attempt, Failure& failure) const {
    const DeviceTable& table = link_.Devices;
    const auto refused = [&](const std::string& what) {
        attempt = Attempt::Refused;
        failure = {status::Failed,
                   what + " could not be opened (permission denied): " + std::string(UdevHint)};
        return std::int16_t{-1};
    };
    if (!address) {
        // Refused interfaces matter only when no usable controller is listed. They give status 1
        // with the permission hint instead of status 3, since a controller is there.
        if (table.DeviceCount == 0) {
            if (!table.Refused.empty()) {
                return refused("no touch-screen controller found; " +
                               std::to_string(table.Refused.size()) + " controller(s)");
            }
            attempt = Attempt::Absent;
            failure = {status::NoController, "no touch-screen controller found (USB 16FD:5453)"};
            return -1;
        }
        // Reading may fall back to the first of several controllers, but writing needs an explicit
        // choice.
        if (forWriting && table.DeviceCount > 1) {
            attempt = Attempt::Final;
            failure = {status::Usage, std::to_string(table.DeviceCount) +
                                          " controllers are connected: choose one with -d (see "
                                          "touchscreenctl list)"};
            return -1;
        }
        return 0;
    }
    std::vector<std::int16_t> matches;
    for (std::int16_t i = 0; i < table.DeviceCount; ++i) {
        if (AddressNames(*address, table.Rows[static_cast<std::size_t>(i)])) {
            matches.push_back(i);
        }
    }
    // One port can carry several interfaces. For "1-1" the message may then offer "1-1:0, 1-1:1",
    // either of which names a single one.
    if (matches.size() > 1) {
        std::string choices;
        for (const std::int16_t i : matches) {
            const HidDeviceEntry& row = table.Rows[static_cast<std::size_t>(i)];
            choices += (choices.empty() ? "" : ", ") + PortText(row.Port, row.Interface);
        }
        attempt = Attempt::Final;
        failure = {status::Usage, Described(*address) + " has " + std::to_string(matches.size()) +
                                      " controller interfaces: choose one of " + choices};
        return -1;
    }
    if (matches.empty()) {
        // Looked up only after the usable rows gave no match, so a device without permission is
        // not reported as missing.
        for (const HidInterface& interface : table.Refused) {
            if (AddressNames(*address, interface)) {
                return refused("the controller at " + Described(*address));
            }
        }
        attempt = Attempt::Absent;
        failure = {
            status::NoController,
            address->Of == Address::Kind::Number
                ? "no device #" + std::to_string(address->Number) + " (see touchscreenctl list)"
                : "no touch-screen controller at " + Described(*address) +
                      " (see touchscreenctl list)"};
        return -1;
    }
    return matches[0];
}

bool Controller::StillListedAtItsPath() {
    std::vector<HidInterface> interfaces;
    // A listing that fails counts as no longer listed, so the caller drops the handle instead of
    // trusting it.
    if (!link_.Bus.EnumerateInterfaces(interfaces)) {
        return false;
    }
    for (const HidInterface& interface : interfaces) {
        // The path alone proves nothing, as another device may have taken it; DevInst must match
        // too.
        if (interface.DevicePath == link_.Connection.OpenPath) {
            return interface.DevInst == link_.Connection.OpenDevInst;
        }
    }
    return false;
}

Controller::Attempt Controller::TryOpen(const std::optional<Address>& address, bool forWriting,
                                        Failure& failure) {
    // The assignment is meant: failure converts to true when its status is not Done.
    if ((failure = Enumerate())) {
        return Attempt::Final;
    }
    // Choose sets this only when it finds nothing, so it needs a starting value.
    Attempt attempt = Attempt::Opened;
    const std::int16_t index = Choose(address, forWriting, attempt, failure);
    if (index < 0) {
        return attempt;
    }
    // The index goes first, because Row() reads it.
    link_.Connection.SelectedIndex = index;
    link_.Connection.SelectedDevInst = Row().DevInst;
    if (!OpenController(link_)) {
        failure = Failed("cannot open");
        // Reported apart from other errors, so that a wait can go on until access is granted.
        if (IsPermission(link_.LastError)) {
            failure.Message += ": " + std::string(UdevHint);
            return Attempt::Refused;
        }
        return IsGone(link_.LastError) ? Attempt::Replaced : Attempt::Final;
    }
    // A node's name is given to the next device plugged in once its own
    // has gone: the handle must be the device that was listed there. Had it
    // gone after the open, the handle would answer nothing at all.
    if (!StillListedAtItsPath()) {
        failure = {status::NoController, Name() + " was replaced while it was being opened"};
        CloseController(link_);
        return Attempt::Replaced;
    }
    if (!ReadConfig(link_)) {
        failure = Failed("cannot read the configuration");
        return IsGone(link_.LastError) ? Attempt::Replaced : Attempt::Final;
    }
    return Attempt::Opened;
}

Failure Controller::Open(const std::optional<Address>& address, bool forWriting,
                         std::optional<std::chrono::milliseconds> wait) {
    // Without a wait the deadline is now, but the missing wait itself is what ends the loop below.
    const auto deadline = time_.Now() + wait.value_or(std::chrono::milliseconds(0));
    int replaced = 0;
    for (;;) {
        Failure failure;
        const Attempt attempt = TryOpen(address, forWriting, failure);
        if (attempt == Attempt::Opened) {
            return {};
        }
        // Drops whatever the failed try left open before the next one or the return.
        CloseController(link_);
        if (attempt == Attempt::Final) {
            return failure;
        }
        // The first two replacements are retried without a pause. The third is treated like any
        // other failure: it ends the command, or sleeps if time is left.
        if (attempt == Attempt::Replaced && ++replaced < ReplacedTries) {
            continue;
        }
        const auto now = time_.Now();
        if (!wait || now >= deadline) {
            if (wait) {
                failure.Message += " (waited " + SecondsText(*wait) + ")";
            }
            return failure;
        }
        replaced = 0;
        // Sleeps no longer than the time left. If the tries took no time, a wait of 500 ms would
        // sleep 200, 200 and 100 ms, then try once more before giving up.
        time_.Sleep(std::min(
            PollInterval, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now)));
    }
}

// Needs a valid selected index and does not check it; Name() does so before calling.
const HidDeviceEntry& Controller::Row() const {
    return link_.Devices.Rows[static_cast<std::size_t>(link_.Connection.SelectedIndex)];
}

std::string Controller::Name() const {
    const std::int16_t index = link_.Connection.SelectedIndex;
    if (index < 0 || index >= link_.Devices.DeviceCount) {
        return "no device";
    }
    return "device #" + std::to_string(Row().DevInst) + " (" + Printable(Row().DevicePath) + ")";
}

// Reads the last error as an errno value, so call it before another use of the link can replace
// that error.
std::string Controller::Reason() const {
    const std::uint32_t error = link_.LastError;
    return std::string(std::strerror(static_cast<int>(error))) + " (" + ErrorCodeText(error) + ")";
}

Failure Controller::Failed(const std::string& what) const {
    return {status::Failed, Name() + ": " + what + ": " + Reason()};
}

// Overwrites the configuration in the link with what the controller holds, so a caller that wants
// to compare must keep its own copy of what it sent.
Failure Controller::ReadBack() {
    if (!ReadConfig(link_)) {
        return Failed("cannot read the configuration back");
    }
    return {};
}

}  // namespace touchscreenctl
