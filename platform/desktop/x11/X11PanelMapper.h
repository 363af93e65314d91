#pragma once

#include <string>
#include <vector>

#include "platform/desktop/PanelMapping.h"
#include "platform/desktop/x11/X11Connection.h"

namespace platform::desktop {

// The X input (XInput 2) slave pointers of a controller and their
// "Coordinate Transformation Matrix". A device is the controller's when its
// "Device Node" lies on the controller's USB port; where the node tells no
// port (no such property, not on USB, a remote display), when its "Device
// Product ID" has the controller's vendor and product.
class X11PanelMapper : public PanelMapper {
public:
    // display as for XOpenDisplay, empty for $DISPLAY; sysfsRoot is where
    // the device nodes are looked up.
    explicit X11PanelMapper(const std::string& display = {}, std::string sysfsRoot = "/sys");

    std::vector<MappedDevice> Devices(const ControllerDevice& controller) override;
    bool Map(const ControllerDevice& controller, const Monitor* monitor,
             const DesktopLayout& layout) override;
    std::string Error() const override { return error_; }

private:
    bool Connect();

    X11Connection x_;
    std::string sysfsRoot_;
    std::string error_;
};

}  // namespace platform::desktop
