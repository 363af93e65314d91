#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/desktop/DesktopMouse.h"
#include "platform/desktop/GioLibrary.h"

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
bool ReachesTheDesktop(const GioLibrary& gio, GSettingsBackend* backend) {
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
    const GioLibrary* gio = nullptr;
    GSettingsSchemaSource* source = nullptr;  // owned only when from a folder
    GSettingsSchema* schema = nullptr;
    GSettingsBackend* backend = nullptr;

    ~Schema() {
        if (schema != nullptr) {
            gio->SchemaUnref(schema);
        }
        if (source != nullptr) {
            gio->SchemasUnref(source);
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
        gio = Gio();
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
            source = gio->SchemasFromDirectory(folder.c_str(), nullptr, FALSE, nullptr);
            lookIn = source;
        } else {
            lookIn = gio->DefaultSchemas();
        }
        if (lookIn == nullptr) {
            return nullptr;
        }
        GSettingsSchema* found = gio->LookupSchema(lookIn, GnomeMouseSchema, TRUE);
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
    const GioLibrary& gio = *schema_->gio;
    GSettings* settings = schema_->Open();
    const gint value = gio.GetInt(settings, GnomeDoubleClickKey);
    gio.ObjectUnref(settings);
    return value;
}

bool GnomeMouse::SetDoubleClickTime(std::int32_t milliseconds) {
    if (!HasDoubleClickTime()) {
        return false;
    }
    const GioLibrary& gio = *schema_->gio;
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
