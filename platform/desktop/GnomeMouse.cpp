#define G_SETTINGS_ENABLE_BACKEND
#include <dlfcn.h>
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/desktop/DesktopMouse.h"

namespace platform::desktop {

namespace {

// GIO, loaded on first use: linked in, it and the libraries it needs would
// cost every start of both programs over a megabyte and some milliseconds,
// though most starts never reach GNOME's settings before their window shows.
struct Gio {
    decltype(&g_settings_schema_source_new_from_directory) SourceFromDirectory = nullptr;
    decltype(&g_settings_schema_source_get_default) DefaultSource = nullptr;
    decltype(&g_settings_schema_source_lookup) Lookup = nullptr;
    decltype(&g_settings_schema_source_unref) SourceUnref = nullptr;
    decltype(&g_settings_schema_has_key) HasKey = nullptr;
    decltype(&g_settings_schema_get_key) GetKey = nullptr;
    decltype(&g_settings_schema_unref) SchemaUnref = nullptr;
    decltype(&g_settings_schema_key_get_value_type) KeyValueType = nullptr;
    decltype(&g_settings_schema_key_range_check) KeyRangeCheck = nullptr;
    decltype(&g_settings_schema_key_unref) KeyUnref = nullptr;
    decltype(&g_settings_new_full) NewSettings = nullptr;
    decltype(&g_settings_get_int) GetInt = nullptr;
    decltype(&g_settings_is_writable) IsWritable = nullptr;
    decltype(&g_settings_set_value) SetValue = nullptr;
    decltype(&g_settings_sync) Sync = nullptr;
    decltype(&g_object_unref) ObjectUnref = nullptr;
    decltype(&g_variant_type_equal) TypeEqual = nullptr;
    decltype(&g_variant_new_int32) NewInt32 = nullptr;
    decltype(&g_variant_ref_sink) RefSink = nullptr;
    decltype(&g_variant_unref) VariantUnref = nullptr;
    decltype(&g_settings_backend_get_default) DefaultBackend = nullptr;
    decltype(&g_keyfile_settings_backend_new) KeyfileBackend = nullptr;
    decltype(&g_type_name) TypeName = nullptr;
};

template <typename F>
bool Find(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// Null when GIO cannot be loaded; then GNOME has no place for the time.
const Gio* LoadedGio() {
    static const Gio* const gio = []() -> const Gio* {
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        // Never closed: GLib's types and threads outlive any unload.
        auto* g = new Gio;
        const bool all =
            Find(library, "g_settings_schema_source_new_from_directory", g->SourceFromDirectory) &&
            Find(library, "g_settings_schema_source_get_default", g->DefaultSource) &&
            Find(library, "g_settings_schema_source_lookup", g->Lookup) &&
            Find(library, "g_settings_schema_source_unref", g->SourceUnref) &&
            Find(library, "g_settings_schema_has_key", g->HasKey) &&
            Find(library, "g_settings_schema_get_key", g->GetKey) &&
            Find(library, "g_settings_schema_unref", g->SchemaUnref) &&
            Find(library, "g_settings_schema_key_get_value_type", g->KeyValueType) &&
            Find(library, "g_settings_schema_key_range_check", g->KeyRangeCheck) &&
            Find(library, "g_settings_schema_key_unref", g->KeyUnref) &&
            Find(library, "g_settings_new_full", g->NewSettings) &&
            Find(library, "g_settings_get_int", g->GetInt) &&
            Find(library, "g_settings_is_writable", g->IsWritable) &&
            Find(library, "g_settings_set_value", g->SetValue) &&
            Find(library, "g_settings_sync", g->Sync) &&
            Find(library, "g_object_unref", g->ObjectUnref) &&
            Find(library, "g_variant_type_equal", g->TypeEqual) &&
            Find(library, "g_variant_new_int32", g->NewInt32) &&
            Find(library, "g_variant_ref_sink", g->RefSink) &&
            Find(library, "g_variant_unref", g->VariantUnref) &&
            Find(library, "g_settings_backend_get_default", g->DefaultBackend) &&
            Find(library, "g_keyfile_settings_backend_new", g->KeyfileBackend) &&
            Find(library, "g_type_name", g->TypeName);
        if (!all) {
            delete g;
            return nullptr;
        }
        return g;
    }();
    return gio;
}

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
bool ReachesTheDesktop(const Gio& gio, GSettingsBackend* backend) {
    const char* type = gio.TypeName(G_TYPE_FROM_INSTANCE(backend));
    if (std::strcmp(type, "GMemorySettingsBackend") == 0 ||
        std::strcmp(type, "GNullSettingsBackend") == 0) {
        return false;
    }
    // dconf takes its writes over the session bus; without one they are lost.
    return std::strcmp(type, "DConfSettingsBackend") != 0 || SessionBusKnown();
}

}  // namespace

struct GnomeMouse::Schema {
    std::string folder;   // of compiled schemas; empty for the system's
    std::string keyfile;  // a key file in place of the desktop's own store; empty for that
    bool looked = false;
    const Gio* gio = nullptr;
    GSettingsSchemaSource* source = nullptr;  // owned only when from a folder
    GSettingsSchema* schema = nullptr;
    GSettingsBackend* backend = nullptr;

    ~Schema() {
        if (schema != nullptr) {
            gio->SchemaUnref(schema);
        }
        if (source != nullptr) {
            gio->SourceUnref(source);
        }
        if (backend != nullptr) {
            gio->ObjectUnref(backend);
        }
    }

    GSettings* Open() const { return gio->NewSettings(schema, backend, nullptr); }

    // The schema with an integer double-click key, looked up on first use;
    // null when there is none.
    GSettingsSchema* Find() {
        if (looked) {
            return schema;
        }
        looked = true;
        gio = LoadedGio();
        if (gio == nullptr) {
            return nullptr;
        }
        backend = keyfile.empty() ? gio->DefaultBackend()
                                  : gio->KeyfileBackend(keyfile.c_str(), "/", nullptr);
        if (!ReachesTheDesktop(*gio, backend)) {
            return nullptr;
        }
        GSettingsSchemaSource* lookIn = nullptr;
        if (!folder.empty()) {
            source = gio->SourceFromDirectory(folder.c_str(), nullptr, FALSE, nullptr);
            lookIn = source;
        } else {
            lookIn = gio->DefaultSource();
        }
        if (lookIn == nullptr) {
            return nullptr;
        }
        GSettingsSchema* found = gio->Lookup(lookIn, GnomeMouseSchema, TRUE);
        if (found == nullptr) {
            return nullptr;
        }
        // A schema of that name without the key (an old or foreign one) is no place either.
        if (!gio->HasKey(found, GnomeDoubleClickKey)) {
            gio->SchemaUnref(found);
            return nullptr;
        }
        GSettingsSchemaKey* key = gio->GetKey(found, GnomeDoubleClickKey);
        const bool integer = gio->TypeEqual(gio->KeyValueType(key), G_VARIANT_TYPE_INT32);
        gio->KeyUnref(key);
        if (!integer) {
            gio->SchemaUnref(found);
            return nullptr;
        }
        schema = found;
        return schema;
    }
};

GnomeMouse::GnomeMouse(const std::string& schemaFolder, const std::string& keyfile)
    : schema_(std::make_unique<Schema>()) {
    schema_->folder = schemaFolder;
    schema_->keyfile = keyfile;
}

GnomeMouse::~GnomeMouse() = default;

bool GnomeMouse::HasDoubleClickTime() const {
    return schema_->Find() != nullptr;
}

std::optional<std::int32_t> GnomeMouse::DoubleClickTime() const {
    if (!HasDoubleClickTime()) {
        return std::nullopt;
    }
    const Gio& gio = *schema_->gio;
    GSettings* settings = schema_->Open();
    const gint value = gio.GetInt(settings, GnomeDoubleClickKey);
    gio.ObjectUnref(settings);
    return value;
}

bool GnomeMouse::SetDoubleClickTime(std::int32_t milliseconds) {
    if (!HasDoubleClickTime()) {
        return false;
    }
    const Gio& gio = *schema_->gio;
    // Checked here so that a refused value is a plain false, not a GLib warning.
    GSettingsSchemaKey* key = gio.GetKey(schema_->schema, GnomeDoubleClickKey);
    GVariant* value = gio.RefSink(gio.NewInt32(milliseconds));
    const bool inRange = gio.KeyRangeCheck(key, value);
    gio.KeyUnref(key);

    bool stored = false;
    if (inRange) {
        GSettings* settings = schema_->Open();
        stored = gio.IsWritable(settings, GnomeDoubleClickKey) &&
                 gio.SetValue(settings, GnomeDoubleClickKey, value);
        gio.Sync();
        // A backend that dropped the write shows it on reading back.
        stored = stored && gio.GetInt(settings, GnomeDoubleClickKey) == milliseconds;
        gio.ObjectUnref(settings);
    }
    gio.VariantUnref(value);
    return stored;
}

}  // namespace platform::desktop
