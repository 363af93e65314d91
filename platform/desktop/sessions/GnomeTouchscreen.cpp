/*
 * Ties a touchscreen to a monitor by writing GNOME's per-device "output" setting through
 * GSettings. Map finds the schema, builds the device's path from its USB-style id pair and stores
 * the strings GnomeOutputValue makes for the monitor. Nothing is sent to mutter directly. error_
 * is cleared at the start of Map and set when it returns false.
 */
#include "platform/desktop/sessions/GnomeTouchscreen.h"

#include <cstdio>

#include "platform/desktop/GioLibrary.h"

namespace platform::desktop {

namespace {

// Pads with zeros to at least the given digits, in lower case: 0x1A with 4 digits gives "001a".
// The buffer has room for the 8 digits used at most.
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// Compares only what the EDID says and leaves out the connector, since that is what tells two such
// monitors apart.
bool Alike(const Monitor& a, const Monitor& b) {
    return a.EdidVendor == b.EdidVendor && a.EdidProduct == b.EdidProduct &&
           a.EdidSerial == b.EdidSerial && a.EdidProductName == b.EdidProductName &&
           a.EdidSerialName == b.EdidSerialName;
}

}  // namespace

std::string GnomeTouchscreenPath(std::uint16_t vendor, std::uint16_t product) {
    return "/org/gnome/desktop/peripherals/touchscreens/" + Hex(vendor, 4) + ":" + Hex(product, 4) +
           "/";
}

std::vector<std::string> GnomeOutputValue(const Monitor* monitor, const DesktopLayout& layout) {
    if (monitor == nullptr) {
        return {"", "", ""};
    }
    // mutter's own names where they were read from it; else its names of an
    // EDID without the text descriptors.
    std::vector<std::string> value = {
        monitor->EdidVendor,
        !monitor->EdidProductName.empty() ? monitor->EdidProductName
                                          : "0x" + Hex(monitor->EdidProduct, 4),
        !monitor->EdidSerialName.empty() ? monitor->EdidSerialName
                                         : "0x" + Hex(monitor->EdidSerial, 8)};
    // The monitor counts itself when it is in the layout, so only 2 or more means it has a twin
    // and the connector is needed.
    int alike = 0;
    for (const Monitor& other : layout.Monitors) {
        alike += Alike(other, *monitor) ? 1 : 0;
    }
    if (alike > 1) {
        value.push_back(monitor->Connector);
    }
    return value;
}

std::vector<MappedDevice> GnomeTouchscreenMapper::Devices(const ControllerDevice& /*controller*/) {
    return {};
}

bool GnomeTouchscreenMapper::Map(const ControllerDevice& controller, const Monitor* monitor,
                                 const DesktopLayout& layout) {
    error_.clear();
    const GioLibrary* gio = Gio();
    GSettingsSchemaSource* source = gio != nullptr ? gio->DefaultSchemas() : nullptr;
    // Looked up beforehand because GSettings aborts the process when told to open a schema that is
    // not installed.
    GSettingsSchema* schema =
        source != nullptr ? gio->LookupSchema(source, GnomeTouchscreenSchema, TRUE) : nullptr;
    if (schema == nullptr) {
        error_ = std::string("GNOME's schema ") + GnomeTouchscreenSchema +
                 " is not installed (package gsettings-desktop-schemas)";
        return false;
    }
    const std::string path = GnomeTouchscreenPath(controller.VendorID, controller.ProductID);
    GSettings* settings = gio->NewSettings(schema, nullptr, path.c_str());
    // The settings object holds its own reference to the schema, so this one can go now.
    gio->SchemaUnref(schema);
    const std::vector<std::string> value = GnomeOutputValue(monitor, layout);
    // These pointers borrow from value, which must stay unchanged until SetStrv returns. The array
    // ends with a null, as a strv has no length.
    std::vector<const char*> strings;
    strings.reserve(value.size() + 1);
    for (const std::string& s : value) {
        strings.push_back(s.c_str());
    }
    strings.push_back(nullptr);
    const bool written = gio->SetStrv(settings, "output", strings.data()) != FALSE;
    // GSettings writes asynchronously; this waits for the write, which could be lost if the
    // program ended soon after.
    gio->Sync();
    gio->ObjectUnref(settings);
    if (!written) {
        error_ = "GNOME's setting " + path + "output cannot be written";
    }
    return written;
}

}  // namespace platform::desktop
