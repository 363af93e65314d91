#pragma once

#include <string>
#include <vector>

#include "platform/desktop/Monitor.h"
#include "platform/desktop/PanelMapping.h"

namespace platform::desktop {

inline constexpr const char* GnomeTouchscreenSchema = "org.gnome.desktop.peripherals.touchscreen";

// Where GNOME keeps a touchscreen's monitor: a path per device,
// "/org/gnome/desktop/peripherals/touchscreens/16fd:5453/".
std::string GnomeTouchscreenPath(std::uint16_t vendor, std::uint16_t product);

// The key "output" for a monitor: the EDID's vendor, product and serial as
// mutter names them, and the connector as fourth value where another monitor
// of the layout is alike; ["", "", ""] (GNOME's own mapping) for none.
std::vector<std::string> GnomeOutputValue(const Monitor* monitor, const DesktopLayout& layout);

// GNOME keeps the mapping in GSettings (dconf in a GNOME session), so that
// it holds across replug and relogin. It lists no devices: mutter applies
// the key to each device of those ids when it comes.
class GnomeTouchscreenMapper : public PanelMapper {
public:
    std::vector<MappedDevice> Devices(const ControllerDevice& controller) override;
    bool Map(const ControllerDevice& controller, const Monitor* monitor,
             const DesktopLayout& layout) override;
    std::string Error() const override { return error_; }
    bool ListsDevices() const override { return false; }

private:
    std::string error_;
};

}  // namespace platform::desktop
