/*
 * Maps a touchscreen to an output both in the running KWin, over D-Bus, and in kcminputrc, where
 * the choice lasts. Devices asks KWin for its input devices, keeps the touch ones with the
 * controller's ids and stores their bus paths in paths_. Map calls Devices, sets "outputName" on
 * each path, then writes the same output to the file under each device's name, or under
 * absentName_ when there is none. An error from Devices does not stop Map from writing the file,
 * but still makes it return false.
 */
#include "platform/desktop/sessions/KwinTouchscreen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/desktop/GioLibrary.h"
#include "platform/desktop/KdeMouse.h"
#include "platform/files/ReplaceFile.h"

namespace platform::desktop {

namespace {

constexpr const char* Service = "org.kde.KWin";
constexpr const char* ManagerPath = "/org/kde/KWin/InputDevice";
constexpr const char* ManagerInterface = "org.kde.KWin.InputDeviceManager";
constexpr const char* DeviceInterface = "org.kde.KWin.InputDevice";
// Applies to each call, not to the whole operation; Devices makes four such calls for each listed
// device.
constexpr int CallMilliseconds = 5000;

struct Unref {
    void operator()(gpointer object) const { Gio()->ObjectUnref(object); }
};
struct VariantUnref {
    void operator()(GVariant* v) const { Gio()->VariantUnref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// Returns the value inside the reply's outer variant, without checking its type, which is left to
// the caller. On failure it returns null and fills error, unless the caller passed null because
// the reason does not matter.
Variant Property(GDBusConnection* bus, const std::string& path, const char* interface,
                 const char* name, GError** error) {
    const GioLibrary* gio = Gio();
    Variant reply(gio->Call(bus, Service, path.c_str(), "org.freedesktop.DBus.Properties", "Get",
                            gio->NewVariant("(ss)", interface, name), VariantType("(v)"),
                            G_DBUS_CALL_FLAGS_NONE, CallMilliseconds, nullptr, error));
    if (!reply) {
        return nullptr;
    }
    GVariant* value = nullptr;
    // Unpacking "v" gives a new reference, so the value outlives the reply and the returned
    // Variant owns it.
    gio->GetVariant(reply.get(), "(v)", &value);
    return Variant(value);
}

// A file that does not exist reads as empty text, so a first mapping starts from an empty
// configuration.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Ids 16fd:5453 give "[Libinput][5885][21587][" followed by the name and "]".
std::string KwinDeviceGroup(std::uint16_t vendor, std::uint16_t product, const std::string& name) {
    return "[Libinput][" + std::to_string(vendor) + "][" + std::to_string(product) + "][" + name +
           "]";
}

KwinTouchscreenMapper::KwinTouchscreenMapper(std::string absentName, std::string configFolder)
    : absentName_(std::move(absentName)) {
    if (configFolder.empty()) {
        // A variable that is set but empty is treated like one that is unset.
        if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config) {
            configFolder = config;
        } else if (const char* home = std::getenv("HOME"); home != nullptr && *home) {
            configFolder = std::string(home) + "/.config";
        }
    }
    kcminputrc_ = configFolder + "/kcminputrc";
}

std::vector<MappedDevice> KwinTouchscreenMapper::Devices(const ControllerDevice& controller) {
    // An empty result has two meanings: KWin has no such device, or it could not be asked. Only
    // the second sets error_, and Map relies on that.
    std::vector<MappedDevice> found;
    const GioLibrary* gio = Gio();
    if (gio == nullptr) {
        error_ = "GIO cannot be loaded to reach KWin (package libglib2.0-0)";
        return found;
    }
    GError* error = nullptr;
    std::unique_ptr<GDBusConnection, Unref> bus(gio->Bus(G_BUS_TYPE_SESSION, nullptr, &error));
    if (!bus) {
        error_ = std::string("no session bus to reach KWin: ") + error->message;
        gio->ErrorFree(error);
        return found;
    }
    const Variant names =
        Property(bus.get(), ManagerPath, ManagerInterface, "devicesSysNames", &error);
    if (!names) {
        error_ = std::string("KWin's input devices cannot be read: ") + error->message;
        gio->ErrorFree(error);
        return found;
    }
    gsize count = 0;
    // Only the array is newly allocated; the strings still belong to names. So names has to stay
    // alive while they are used, and the array alone is freed at the end.
    const gchar** sysNames = gio->GetStrv(names.get(), &count);
    for (gsize i = 0; i < count; ++i) {
        const std::string path = std::string(ManagerPath) + "/" + sysNames[i];
        // Errors are dropped here: a device may vanish between the listing and these calls, and is
        // then skipped like one that does not match.
        const Variant vendor = Property(bus.get(), path, DeviceInterface, "vendor", nullptr);
        const Variant product = Property(bus.get(), path, DeviceInterface, "product", nullptr);
        const Variant name = Property(bus.get(), path, DeviceInterface, "name", nullptr);
        const Variant touch = Property(bus.get(), path, DeviceInterface, "touch", nullptr);
        // The order matters: null is ruled out first, then the types, and only then are the values
        // read with getters that need exactly that type.
        if (!vendor || !product || !name || !touch ||
            !gio->IsOfType(vendor.get(), VariantType("u")) ||
            !gio->IsOfType(product.get(), VariantType("u")) ||
            !gio->IsOfType(name.get(), VariantType("s")) ||
            !gio->IsOfType(touch.get(), VariantType("b")) ||
            gio->GetUint32(vendor.get()) != controller.VendorID ||
            gio->GetUint32(product.get()) != controller.ProductID ||
            gio->GetBoolean(touch.get()) == FALSE) {
            continue;
        }
        MappedDevice device;
        device.Name = gio->GetString(name.get(), nullptr);
        // The index in KWin's list, not in found: if only the third listed device matches, Id is
        // 2. The loop below uses it to find the device's bus name again.
        device.Id = static_cast<int>(i);
        device.MatchedBy = "ids";
        found.push_back(std::move(device));
    }
    // The device's path goes with it, by its place in the list.
    paths_.clear();
    // Has to run before sysNames is freed. It keeps paths_[i] in step with found[i], which Map
    // indexes side by side.
    for (const MappedDevice& device : found) {
        paths_.push_back(std::string(ManagerPath) + "/" + sysNames[device.Id]);
    }
    gio->Free(static_cast<gpointer>(sysNames));
    return found;
}

bool KwinTouchscreenMapper::Map(const ControllerDevice& controller, const Monitor* monitor,
                                const DesktopLayout& /*layout*/) {
    error_.clear();
    // No monitor becomes an empty output name, which is written to KWin and to the file the same
    // way as a real one.
    const std::string output = monitor != nullptr ? monitor->Connector : std::string();
    // Called for its side effect as well: it refreshes paths_, used in the loop below. Its error
    // is set aside, as the file is written even when KWin cannot be reached.
    std::vector<MappedDevice> devices = Devices(controller);
    const std::string unreachable = error_;
    std::vector<std::string> names;
    GError* error = nullptr;
    const GioLibrary* gio = Gio();
    std::unique_ptr<GDBusConnection, Unref> bus(
        devices.empty() ? nullptr : gio->Bus(G_BUS_TYPE_SESSION, nullptr, nullptr));
    for (std::size_t i = 0; i < devices.size() && bus; ++i) {
        // The new variants are floating and the call takes them over, so they are not released
        // here. The "v" in the format wraps the string, as the Set method expects a variant.
        Variant reply(gio->Call(
            bus.get(), Service, paths_[i].c_str(), "org.freedesktop.DBus.Properties", "Set",
            gio->NewVariant("(ssv)", DeviceInterface, "outputName", gio->NewString(output.c_str())),
            nullptr, G_DBUS_CALL_FLAGS_NONE, CallMilliseconds, nullptr, &error));
        if (!reply) {
            // Returns before the file is touched, so a refused output is not stored. Devices
            // handled earlier in the loop keep the output they were just given.
            error_ = "KWin refused the output of " + devices[i].Name + ": " + error->message;
            gio->ErrorFree(error);
            return false;
        }
        names.push_back(devices[i].Name);
    }
    // Kept for the device that comes later, and across a new login.
    if (names.empty()) {
        names.push_back(absentName_);
    }
    // Starts from the present contents, and each pass builds on the result of the last, so two
    // devices give two groups in a single write.
    std::string text = ReadFile(kcminputrc_);
    for (const std::string& name : names) {
        text =
            WithKdeConfigKey(text, KwinDeviceGroup(controller.VendorID, controller.ProductID, name),
                             "OutputName", output);
    }
    // A failure is not looked at here because it shows when the file itself cannot be written.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(kcminputrc_).parent_path(), ignored);
    files::ReplaceOptions options;
    // Readable and writable by the user alone.
    options.Mode = 0600;
    if (files::ReplaceFile(kcminputrc_, text, options) != 0) {
        error_ = kcminputrc_ + " cannot be written";
        return false;
    }
    // Without KWin on the bus the setting waits in kcminputrc alone.
    if (!unreachable.empty()) {
        // Returns false although the file was written, so that the caller learns the mapping is
        // not in effect yet. A KWin that answers but lists no matching device does not come here
        // and counts as success.
        error_ = unreachable + "; the monitor is kept in " + kcminputrc_ + " for KWin's next start";
        return false;
    }
    return true;
}

}  // namespace platform::desktop
