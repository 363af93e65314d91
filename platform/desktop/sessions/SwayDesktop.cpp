/*
 * Turns sway's JSON replies into monitors and input devices, and sends the commands that tie a
 * touch panel to an output. SwayMonitors asks for the outputs and leaves the parsing to
 * SwayLayoutOf; SwayPanelMapper lists the controller's devices first, then sends one command for
 * each. Every step opens a short-lived SwayIpc connection of its own, and a connection failure is
 * kept in error_ for the caller. Malformed JSON does not throw here: it parses to a value that is
 * not an array, which the array checks catch.
 */
#include "platform/desktop/sessions/SwayDesktop.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/desktop/sessions/SwayIpc.h"

namespace platform::desktop {

namespace {

using nlohmann::json;

void TurnOf(const std::string& transform, Monitor& monitor) {
    // wl_output counts its turns counter-clockwise, as RandR does.
    const bool flipped = transform.rfind("flipped", 0) == 0;
    // "flipped-90" leaves "90" once 8 characters are cut off. Plain "flipped" has only 7, so the
    // min keeps substr from throwing; the empty turn that is left reads as Normal.
    const std::string turn =
        flipped ? transform.substr(std::min<std::size_t>(8, transform.size())) : transform;
    monitor.ReflectX = flipped;
    monitor.Turn = turn == "90"    ? Rotation::Left
                   : turn == "180" ? Rotation::Inverted
                   : turn == "270" ? Rotation::Right
                                   : Rotation::Normal;
}

// The reply of a command: one result per command, each with "success".
bool Succeeded(const std::string& reply, std::string& error) {
    const json results = json::parse(reply, nullptr, false);
    if (!results.is_array() || results.empty()) {
        error = "sway's reply is not a command's: " + reply;
        return false;
    }
    // One refused command fails the whole reply. On success error is left as it was.
    for (const json& result : results) {
        if (!result.is_object() || !result.value("success", false)) {
            error = result.is_object() ? result.value("error", "refused") : "refused";
            return false;
        }
    }
    return true;
}

}  // namespace

// 1234, 5 and "Touch Panel" give "1234:5:Touch_Panel". It has to equal the identifier sway builds
// itself, or a command for a device not yet plugged in would never apply to it.
std::string SwayInputIdentifier(std::uint16_t vendor, std::uint16_t product,
                                const std::string& name) {
    std::string underscored = name;
    std::replace(underscored.begin(), underscored.end(), ' ', '_');
    return std::to_string(vendor) + ":" + std::to_string(product) + ":" + underscored;
}

std::optional<DesktopLayout> SwayLayoutOf(const std::string& outputs) {
    const json list = json::parse(outputs, nullptr, false);
    if (!list.is_array()) {
        return std::nullopt;
    }
    DesktopLayout layout;
    for (const json& output : list) {
        // An output that is off has no place in the layout; one without the "active" key counts as
        // off.
        if (!output.is_object() || !output.value("active", false)) {
            continue;
        }
        Monitor m;
        m.Connector = output.value("name", "");
        const json rect = output.value("rect", json::object());
        m.X = rect.value("x", 0);
        m.Y = rect.value("y", 0);
        const json mode = output.value("current_mode", json::object());
        TurnOf(output.value("transform", "normal"), m);
        // The mode gives the size before the turn, so a quarter turn swaps it: 3840x2160 at "90"
        // gives Width 2160 and Height 3840.
        const bool sideways = m.Turn == Rotation::Left || m.Turn == Rotation::Right;
        m.Width = sideways ? mode.value("height", 0) : mode.value("width", 0);
        m.Height = sideways ? mode.value("width", 0) : mode.value("height", 0);
        m.Primary = output.value("focused", false);
        // sway names the maker, model and serial as text; a three-letter maker
        // is the EDID's own code.
        if (const std::string make = output.value("make", ""); make.size() == 3) {
            m.EdidVendor = make;
        }
        // The layout's size comes from rect, in sway's layout units, and not from the mode's
        // pixels; with scaling the two differ. The farthest edge counts: outputs 1920 wide at x 0
        // and 1280 wide at x 1920 reach to 3200.
        layout.Width = std::max(layout.Width, rect.value("x", 0) + rect.value("width", 0));
        layout.Height = std::max(layout.Height, rect.value("y", 0) + rect.value("height", 0));
        layout.Monitors.push_back(std::move(m));
    }
    return layout;
}

SwayMonitors::SwayMonitors(std::string socket) : socket_(std::move(socket)) {}

std::optional<DesktopLayout> SwayMonitors::Layout() {
    SwayIpc ipc(socket_);
    const std::optional<std::string> reply = ipc.Ask(SwayIpc::GetOutputs);
    if (!reply) {
        error_ = ipc.Error();
        return std::nullopt;
    }
    std::optional<DesktopLayout> layout = SwayLayoutOf(*reply);
    if (!layout) {
        error_ = "sway's outputs could not be read: " + *reply;
    }
    return layout;
}

SwayPanelMapper::SwayPanelMapper(std::string absentName, std::string socket)
    : absentName_(std::move(absentName)), socket_(std::move(socket)) {}

std::vector<MappedDevice> SwayPanelMapper::Devices(const ControllerDevice& controller) {
    std::vector<MappedDevice> found;
    SwayIpc ipc(socket_);
    const std::optional<std::string> reply = ipc.Ask(SwayIpc::GetInputs);
    if (!reply) {
        error_ = ipc.Error();
        return found;
    }
    const json inputs = json::parse(*reply, nullptr, false);
    if (!inputs.is_array()) {
        return found;
    }
    for (const json& input : inputs) {
        const std::string type = input.value("type", "");
        // A missing id becomes -1, which no 16-bit id equals, so such entries drop out. The type
        // check keeps out other devices with the same ids, such as a keyboard.
        if (input.value("vendor", -1) != controller.VendorID ||
            input.value("product", -1) != controller.ProductID ||
            (type != "touch" && type != "pointer" && type != "tablet_tool")) {
            continue;
        }
        MappedDevice device;
        device.Name = input.value("identifier", "");
        device.MatchedBy = "ids";
        found.push_back(std::move(device));
    }
    return found;
}

bool SwayPanelMapper::Map(const ControllerDevice& controller, const Monitor* monitor,
                          const DesktopLayout& /*layout*/) {
    configLines_.clear();
    // Devices returns an empty list both when the query fails and when nothing matches, and Map
    // tells the two apart by error_ alone. A text left from an earlier call would make this one
    // fail.
    error_.clear();
    std::vector<std::string> identifiers;
    for (const MappedDevice& device : Devices(controller)) {
        identifiers.push_back(device.Name);
    }
    if (!error_.empty()) {
        return false;
    }
    // Kept by sway for a device that comes later, so that the mapping is
    // there when the panel is plugged in.
    if (identifiers.empty()) {
        identifiers.push_back(
            SwayInputIdentifier(controller.VendorID, controller.ProductID, absentName_));
    }
    SwayIpc ipc(socket_);
    for (const std::string& identifier : identifiers) {
        // Without a monitor, "*" spreads the device over the whole layout again.
        const std::string line = "input " + identifier + " map_to_output " +
                                 (monitor != nullptr ? monitor->Connector : std::string("*"));
        const std::optional<std::string> reply = ipc.Ask(SwayIpc::RunCommand, line);
        if (!reply) {
            error_ = ipc.Error();
            return false;
        }
        // Succeeded puts sway's bare reason into error_, and the line below wraps it with the
        // command it belongs to.
        if (!Succeeded(*reply, error_)) {
            error_ = "sway refused \"" + line + "\": " + error_;
            return false;
        }
        // Added only once sway has accepted the line, so a failure halfway leaves just the
        // accepted ones.
        configLines_.push_back(line);
    }
    return true;
}

}  // namespace platform::desktop
