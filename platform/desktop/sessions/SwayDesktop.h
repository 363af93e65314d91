#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/Monitor.h"
#include "platform/desktop/PanelMapping.h"

namespace platform::desktop {

// sway's outputs as monitors: the connector is sway's output name, the
// size the mode's pixels as shown (after the transform).
class SwayMonitors : public MonitorSource {
public:
    explicit SwayMonitors(std::string socket = {});
    std::optional<DesktopLayout> Layout() override;
    std::string Error() const override { return error_; }

private:
    std::string socket_;
    std::string error_;
};

// The layout get_outputs' reply describes; nothing when it is not one.
std::optional<DesktopLayout> SwayLayoutOf(const std::string& outputs);

// sway maps a pointing device onto an output by its own input setting,
// `input <vendor>:<product>:<name> map_to_output <output>`, which it keeps
// for the running session only and applies also to a device that comes
// later. The user's config keeps it across a new login: ConfigLines() are
// what goes there.
class SwayPanelMapper : public PanelMapper {
public:
    // absentName: the input device's name the kernel gives the controller,
    // for a controller that sway lists no device of (not plugged in).
    explicit SwayPanelMapper(std::string absentName, std::string socket = {});

    std::vector<MappedDevice> Devices(const ControllerDevice& controller) override;
    bool Map(const ControllerDevice& controller, const Monitor* monitor,
             const DesktopLayout& layout) override;
    std::string Error() const override { return error_; }

    // The lines of the last Map for the user's sway config.
    const std::vector<std::string>& ConfigLines() const { return configLines_; }

private:
    std::string absentName_;
    std::string socket_;
    std::string error_;
    std::vector<std::string> configLines_;
};

// sway's identifier of an input device: "<vendor>:<product>:<name>", in
// decimal, the name's blanks as underscores.
std::string SwayInputIdentifier(std::uint16_t vendor, std::uint16_t product,
                                const std::string& name);

}  // namespace platform::desktop
