#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::desktop {

// How a monitor's picture is turned, counter-clockwise, as RandR counts it.
enum class Rotation { Normal, Left, Inverted, Right };

// One monitor as the desktop lays it out, in device pixels.
struct Monitor {
    // The output's connector: "DUMMY1", "HDMI-1".
    std::string Connector;
    // Top left on the desktop, and the size as shown (after the rotation).
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    Rotation Turn = Rotation::Normal;
    bool ReflectX = false;
    bool ReflectY = false;
    bool Primary = false;
    // From the monitor's EDID; empty and 0 when it gives none.
    std::string EdidVendor;  // three letters, "GSM"
    std::uint16_t EdidProduct = 0;
    std::uint32_t EdidSerial = 0;
    // Physical size as shown (turned with the picture); 0 when unknown.
    int WidthMm = 0;
    int HeightMm = 0;
    // The desktop's own names of the EDID's product and serial where it reads
    // them (mutter: the EDID's texts, else the codes in hex); empty elsewhere.
    std::string EdidProductName;
    std::string EdidSerialName;
    bool operator==(const Monitor&) const = default;
};

// The whole desktop (the X screen, or the compositor's output space) and the
// monitors that show it, in no particular order.
struct DesktopLayout {
    int Width = 0;
    int Height = 0;
    std::vector<Monitor> Monitors;
    bool operator==(const DesktopLayout&) const = default;
};

// What is kept of a controller's monitor: the EDID's names, and the
// connector to tell identical monitors apart.
struct MonitorIdentity {
    std::string Connector;
    std::string EdidVendor;
    std::uint16_t EdidProduct = 0;
    std::uint32_t EdidSerial = 0;
    bool operator==(const MonitorIdentity&) const = default;
};

MonitorIdentity IdentityOf(const Monitor& monitor);

// The monitor of the layout an identity names, null when it is gone. The EDID
// decides; among monitors alike (or without an EDID) the connector does.
const Monitor* FindMonitor(const DesktopLayout& layout, const MonitorIdentity& identity);

// The desktop's monitors, read afresh on every call.
class MonitorSource {
public:
    virtual ~MonitorSource() = default;
    // Nothing when the desktop cannot be reached; Error() says why.
    virtual std::optional<DesktopLayout> Layout() = 0;
    virtual std::string Error() const = 0;
};

}  // namespace platform::desktop
