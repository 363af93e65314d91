#pragma once

#include <string>
#include <vector>

#include "platform/desktop/PanelMapping.h"

namespace platform::desktop {

// KDE Plasma maps a touchscreen onto an output by KWin's input device
// property "outputName" (org.kde.KWin.InputDevice on the session bus), and
// keeps it in kcminputrc's group for the device, which KWin reads when the
// device comes again or the user logs in.
class KwinTouchscreenMapper : public PanelMapper {
public:
    // absentName: the input device's name the kernel gives the controller,
    // for a controller that KWin lists no device of. configFolder: empty for
    // $XDG_CONFIG_HOME, else ~/.config.
    explicit KwinTouchscreenMapper(std::string absentName, std::string configFolder = {});

    std::vector<MappedDevice> Devices(const ControllerDevice& controller) override;
    bool Map(const ControllerDevice& controller, const Monitor* monitor,
             const DesktopLayout& layout) override;
    std::string Error() const override { return error_; }

private:
    std::string absentName_;
    std::string kcminputrc_;
    std::string error_;
    // The bus paths of the devices Devices() last gave, in their order.
    std::vector<std::string> paths_;
};

// kcminputrc's group of a device: "[Libinput][<vendor>][<product>][<name>]", ids in decimal.
std::string KwinDeviceGroup(std::uint16_t vendor, std::uint16_t product, const std::string& name);

}  // namespace platform::desktop
