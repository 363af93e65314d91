#include "platform/desktop/sessions/KwinTouchscreen.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/desktop/KdeMouse.h"
#include "platform/files/ReplaceFile.h"

namespace platform::desktop {

namespace {

constexpr const char* Service = "org.kde.KWin";
constexpr const char* ManagerPath = "/org/kde/KWin/InputDevice";
constexpr const char* ManagerInterface = "org.kde.KWin.InputDeviceManager";
constexpr const char* DeviceInterface = "org.kde.KWin.InputDevice";
constexpr int CallMilliseconds = 5000;

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

Variant Property(GDBusConnection* bus, const std::string& path, const char* interface,
                 const char* name, GError** error) {
    Variant reply(g_dbus_connection_call_sync(
        bus, Service, path.c_str(), "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", interface, name), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
        CallMilliseconds, nullptr, error));
    if (!reply) {
        return nullptr;
    }
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    return Variant(value);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string KwinDeviceGroup(std::uint16_t vendor, std::uint16_t product, const std::string& name) {
    return "[Libinput][" + std::to_string(vendor) + "][" + std::to_string(product) + "][" + name +
           "]";
}

KwinTouchscreenMapper::KwinTouchscreenMapper(std::string absentName, std::string configFolder)
    : absentName_(std::move(absentName)) {
    if (configFolder.empty()) {
        if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config) {
            configFolder = config;
        } else if (const char* home = std::getenv("HOME"); home != nullptr && *home) {
            configFolder = std::string(home) + "/.config";
        }
    }
    kcminputrc_ = configFolder + "/kcminputrc";
}

std::vector<MappedDevice> KwinTouchscreenMapper::Devices(const ControllerDevice& controller) {
    std::vector<MappedDevice> found;
    GError* error = nullptr;
    std::unique_ptr<GDBusConnection, Unref> bus(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    if (!bus) {
        error_ = std::string("no session bus to reach KWin: ") + error->message;
        g_error_free(error);
        return found;
    }
    const Variant names =
        Property(bus.get(), ManagerPath, ManagerInterface, "devicesSysNames", &error);
    if (!names) {
        error_ = std::string("KWin's input devices cannot be read: ") + error->message;
        g_error_free(error);
        return found;
    }
    gsize count = 0;
    const gchar** sysNames = g_variant_get_strv(names.get(), &count);
    for (gsize i = 0; i < count; ++i) {
        const std::string path = std::string(ManagerPath) + "/" + sysNames[i];
        const Variant vendor = Property(bus.get(), path, DeviceInterface, "vendor", nullptr);
        const Variant product = Property(bus.get(), path, DeviceInterface, "product", nullptr);
        const Variant name = Property(bus.get(), path, DeviceInterface, "name", nullptr);
        const Variant touch = Property(bus.get(), path, DeviceInterface, "touch", nullptr);
        if (!vendor || !product || !name || !touch ||
            !g_variant_is_of_type(vendor.get(), G_VARIANT_TYPE_UINT32) ||
            !g_variant_is_of_type(product.get(), G_VARIANT_TYPE_UINT32) ||
            g_variant_get_uint32(vendor.get()) != controller.VendorID ||
            g_variant_get_uint32(product.get()) != controller.ProductID ||
            g_variant_get_boolean(touch.get()) == FALSE) {
            continue;
        }
        MappedDevice device;
        device.Name = g_variant_get_string(name.get(), nullptr);
        device.Id = static_cast<int>(i);
        device.MatchedBy = "ids";
        found.push_back(std::move(device));
    }
    // The device's path goes with it, by its place in the list.
    paths_.clear();
    for (const MappedDevice& device : found) {
        paths_.push_back(std::string(ManagerPath) + "/" + sysNames[device.Id]);
    }
    g_free(sysNames);
    return found;
}

bool KwinTouchscreenMapper::Map(const ControllerDevice& controller, const Monitor* monitor,
                                const DesktopLayout& /*layout*/) {
    error_.clear();
    const std::string output = monitor != nullptr ? monitor->Connector : std::string();
    std::vector<MappedDevice> devices = Devices(controller);
    const std::string unreachable = error_;
    std::vector<std::string> names;
    GError* error = nullptr;
    std::unique_ptr<GDBusConnection, Unref> bus(
        devices.empty() ? nullptr : g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    for (std::size_t i = 0; i < devices.size(); ++i) {
        Variant reply(g_dbus_connection_call_sync(
            bus.get(), Service, paths_[i].c_str(), "org.freedesktop.DBus.Properties", "Set",
            g_variant_new("(ssv)", DeviceInterface, "outputName",
                          g_variant_new_string(output.c_str())),
            nullptr, G_DBUS_CALL_FLAGS_NONE, CallMilliseconds, nullptr, &error));
        if (!reply) {
            error_ = "KWin refused the output of " + devices[i].Name + ": " + error->message;
            g_error_free(error);
            return false;
        }
        names.push_back(devices[i].Name);
    }
    // Kept for the device that comes later, and across a new login.
    if (names.empty()) {
        names.push_back(absentName_);
    }
    std::string text = ReadFile(kcminputrc_);
    for (const std::string& name : names) {
        text =
            WithKdeConfigKey(text, KwinDeviceGroup(controller.VendorID, controller.ProductID, name),
                             "OutputName", output);
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(kcminputrc_).parent_path(), ignored);
    files::ReplaceOptions options;
    options.Mode = 0600;
    if (files::ReplaceFile(kcminputrc_, text, options) != 0) {
        error_ = kcminputrc_ + " cannot be written";
        return false;
    }
    // Without KWin on the bus the setting waits in kcminputrc alone.
    if (!unreachable.empty()) {
        error_ = unreachable + "; the monitor is kept in " + kcminputrc_ + " for KWin's next start";
        return false;
    }
    return true;
}

}  // namespace platform::desktop
