/*
 * Reaches the session's desktop, reads its monitors, and turns monitors, kept identities and
 * mapping results into text or JSON. ReadDesktop builds on OpenDesktop, and both report trouble
 * through the caller's Failure while returning nothing. The rest is conversion without state: the
 * EdidText and EdidJson helpers share one rule for a monitor that gives no identity, so that text
 * and JSON agree on it. Strings bound for a person go through Printable, while those bound for
 * JSON are handed over as they are.
 */
#include "tools/touchscreenctl/DesktopView.h"

#include <ostream>

namespace touchscreenctl {

using namespace platform::desktop;

std::unique_ptr<Desktop> OpenDesktop(const Context& c, Failure& failure) {
    // This text stands as the reason when the context has no function for opening a desktop.
    std::string error = "no desktop to reach from here";
    std::unique_ptr<Desktop> desktop = c.Reach.OpenDesktop ? c.Reach.OpenDesktop(error) : nullptr;
    if (!desktop) {
        // Written only on this path; on success the caller's failure stays as it was.
        failure = {status::Failed, error};
    }
    return desktop;
}

std::optional<DesktopNow> ReadDesktop(const Context& c, Failure& failure) {
    DesktopNow now;
    now.Desktop = OpenDesktop(c, failure);
    if (!now.Desktop) {
        return std::nullopt;
    }
    std::optional<DesktopLayout> layout = now.Desktop->Monitors->Layout();
    if (!layout) {
        // The reason is fetched while the desktop still exists: returning destroys now, and the
        // Monitors object with it.
        failure = {status::Failed, now.Desktop->Monitors->Error()};
        return std::nullopt;
    }
    now.Layout = std::move(*layout);
    return now;
}

std::string RotationText(Rotation turn) {
    switch (turn) {
        case Rotation::Normal:
            return "normal";
        case Rotation::Left:
            return "left";
        case Rotation::Inverted:
            return "inverted";
        case Rotation::Right:
            return "right";
    }
    // Reached only by a value outside the four enumerators. The switch has no default, so a
    // compiler can still warn about an enumerator added later.
    return "normal";
}

std::string EdidText(const std::string& vendor, std::uint16_t product, std::uint32_t serial) {
    // All three must be missing. With an empty vendor but product 5, the result is still a text, "
    // 5 serial 0".
    if (vendor.empty() && product == 0 && serial == 0) {
        return "no EDID";
    }
    return Printable(vendor) + " " + std::to_string(product) + " serial " + std::to_string(serial);
}

std::string EdidText(const Monitor& m) {
    // The desktop's own names, where it has them, are what its setting holds.
    if (!m.EdidProductName.empty() || !m.EdidSerialName.empty()) {
        // One name is enough to choose this form; the other then prints as empty, and the numbers
        // are not mixed in.
        return Printable(m.EdidVendor) + " " + Printable(m.EdidProductName) + " serial " +
               Printable(m.EdidSerialName);
    }
    return EdidText(m.EdidVendor, m.EdidProduct, m.EdidSerial);
}

namespace {

Json EdidJson(const std::string& vendor, std::uint16_t product, std::uint32_t serial) {
    if (vendor.empty() && product == 0 && serial == 0) {
        return nullptr;
    }
    return {{"vendor", vendor}, {"product", product}, {"serial", serial}};
}

}  // namespace

// The edid object carries the numeric product and serial even where EdidText would show the
// desktop's names.
Json MonitorJson(const Monitor& m) {
    return {{"connector", m.Connector},
            {"x", m.X},
            {"y", m.Y},
            {"width", m.Width},
            {"height", m.Height},
            {"rotation", RotationText(m.Turn)},
            {"reflect_x", m.ReflectX},
            {"reflect_y", m.ReflectY},
            {"primary", m.Primary},
            {"edid", EdidJson(m.EdidVendor, m.EdidProduct, m.EdidSerial)},
            {"width_mm", m.WidthMm},
            {"height_mm", m.HeightMm}};
}

// A kept monitor without identity still gives an object, with edid null, so it stays distinct from
// nothing kept.
Json KeptJson(const std::optional<MonitorIdentity>& kept) {
    if (!kept) {
        return nullptr;
    }
    return {{"connector", kept->Connector},
            {"edid", EdidJson(kept->EdidVendor, kept->EdidProduct, kept->EdidSerial)}};
}

ControllerDevice DeviceOf(const controller::link::HidDeviceEntry& row) {
    return {row.Port, row.VendorID, row.ProductID};
}

void WriteNotes(std::ostream& err, const controller::monitor::MappingOutcome& outcome) {
    for (const std::string& note : outcome.Notes) {
        err << "touchscreenctl: " << Printable(note) << "\n";
    }
}

}  // namespace touchscreenctl
