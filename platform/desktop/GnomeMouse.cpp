#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/desktop/DesktopMouse.h"

namespace platform::desktop {

namespace {

// Where GLib finds the session bus without starting one.
bool SessionBusKnown() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status {};
    return runtime != nullptr && *runtime != '\0' &&
           stat((std::string(runtime) + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// Whether what is stored through `backend` reaches other programs.
bool ReachesTheDesktop(GSettingsBackend* backend) {
    const char* type = G_OBJECT_TYPE_NAME(backend);
    if (std::strcmp(type, "GMemorySettingsBackend") == 0 ||
        std::strcmp(type, "GNullSettingsBackend") == 0) {
        return false;
    }
    // dconf takes its writes over the session bus; without one they are lost.
    return std::strcmp(type, "DConfSettingsBackend") != 0 || SessionBusKnown();
}

}  // namespace

struct GnomeMouse::Schema {
    GSettingsSchemaSource* source = nullptr;  // owned only when from a folder
    GSettingsSchema* schema = nullptr;
    GSettingsBackend* backend = nullptr;

    ~Schema() {
        if (schema != nullptr) {
            g_settings_schema_unref(schema);
        }
        if (source != nullptr) {
            g_settings_schema_source_unref(source);
        }
        if (backend != nullptr) {
            g_object_unref(backend);
        }
    }

    GSettings* Open() const { return g_settings_new_full(schema, backend, nullptr); }
};

GnomeMouse::GnomeMouse(const std::string& schemaFolder, const std::string& keyfile)
    : schema_(std::make_unique<Schema>()) {
    schema_->backend = keyfile.empty()
                           ? g_settings_backend_get_default()
                           : g_keyfile_settings_backend_new(keyfile.c_str(), "/", nullptr);
    if (!ReachesTheDesktop(schema_->backend)) {
        return;
    }
    GSettingsSchemaSource* lookIn = nullptr;
    if (!schemaFolder.empty()) {
        schema_->source = g_settings_schema_source_new_from_directory(schemaFolder.c_str(), nullptr,
                                                                      FALSE, nullptr);
        lookIn = schema_->source;
    } else {
        lookIn = g_settings_schema_source_get_default();
    }
    if (lookIn == nullptr) {
        return;
    }
    GSettingsSchema* schema = g_settings_schema_source_lookup(lookIn, GnomeMouseSchema, TRUE);
    if (schema == nullptr) {
        return;
    }
    // A schema of that name without the key (an old or foreign one) is no place either.
    if (!g_settings_schema_has_key(schema, GnomeDoubleClickKey)) {
        g_settings_schema_unref(schema);
        return;
    }
    GSettingsSchemaKey* key = g_settings_schema_get_key(schema, GnomeDoubleClickKey);
    const bool integer =
        g_variant_type_equal(g_settings_schema_key_get_value_type(key), G_VARIANT_TYPE_INT32);
    g_settings_schema_key_unref(key);
    if (!integer) {
        g_settings_schema_unref(schema);
        return;
    }
    schema_->schema = schema;
}

GnomeMouse::~GnomeMouse() = default;

bool GnomeMouse::HasDoubleClickTime() const {
    return schema_->schema != nullptr;
}

std::optional<std::int32_t> GnomeMouse::DoubleClickTime() const {
    if (!HasDoubleClickTime()) {
        return std::nullopt;
    }
    GSettings* settings = schema_->Open();
    const gint value = g_settings_get_int(settings, GnomeDoubleClickKey);
    g_object_unref(settings);
    return value;
}

bool GnomeMouse::SetDoubleClickTime(std::int32_t milliseconds) {
    if (!HasDoubleClickTime()) {
        return false;
    }
    // Checked here so that a refused value is a plain false, not a GLib warning.
    GSettingsSchemaKey* key = g_settings_schema_get_key(schema_->schema, GnomeDoubleClickKey);
    GVariant* value = g_variant_ref_sink(g_variant_new_int32(milliseconds));
    const bool inRange = g_settings_schema_key_range_check(key, value);
    g_settings_schema_key_unref(key);

    bool stored = false;
    if (inRange) {
        GSettings* settings = schema_->Open();
        stored = g_settings_is_writable(settings, GnomeDoubleClickKey) &&
                 g_settings_set_value(settings, GnomeDoubleClickKey, value);
        g_settings_sync();
        // A backend that dropped the write shows it on reading back.
        stored = stored && g_settings_get_int(settings, GnomeDoubleClickKey) == milliseconds;
        g_object_unref(settings);
    }
    g_variant_unref(value);
    return stored;
}

}  // namespace platform::desktop
