#pragma once

// The backend calls too: GNOME's double-click time is read where the
// session's own backend keeps it, or from a keyfile in tests.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

namespace platform::desktop {

// GIO's calls the desktops' settings need, loaded on first use: linked in,
// GLib would be a library of the command line's too, which runs where no
// desktop is, and would cost every start of both programs over a megabyte
// and some milliseconds, though most never reach a desktop's settings.
struct GioLibrary {
    decltype(&g_settings_schema_source_new_from_directory) SchemasFromDirectory = nullptr;
    decltype(&g_settings_schema_source_get_default) DefaultSchemas = nullptr;
    decltype(&g_settings_schema_source_lookup) LookupSchema = nullptr;
    decltype(&g_settings_schema_source_unref) SchemasUnref = nullptr;
    decltype(&g_settings_schema_unref) SchemaUnref = nullptr;
    decltype(&g_settings_schema_has_key) HasKey = nullptr;
    decltype(&g_settings_schema_get_key) GetKey = nullptr;
    decltype(&g_settings_schema_key_get_value_type) KeyValueType = nullptr;
    decltype(&g_settings_schema_key_range_check) KeyRangeCheck = nullptr;
    decltype(&g_settings_schema_key_unref) KeyUnref = nullptr;
    decltype(&g_settings_new_full) NewSettings = nullptr;
    decltype(&g_settings_get_int) GetInt = nullptr;
    decltype(&g_settings_is_writable) IsWritable = nullptr;
    decltype(&g_settings_set_value) SetValue = nullptr;
    decltype(&g_settings_set_strv) SetStrv = nullptr;
    decltype(&g_settings_sync) Sync = nullptr;
    decltype(&g_settings_backend_get_default) DefaultBackend = nullptr;
    decltype(&g_keyfile_settings_backend_new) KeyfileBackend = nullptr;
    decltype(&g_bus_get_sync) Bus = nullptr;
    decltype(&g_dbus_connection_call_sync) Call = nullptr;
    decltype(&g_dbus_connection_emit_signal) Emit = nullptr;
    decltype(&g_dbus_connection_flush_sync) Flush = nullptr;
    decltype(&g_variant_type_equal) TypeEqual = nullptr;
    decltype(&g_variant_new) NewVariant = nullptr;
    decltype(&g_variant_new_parsed) NewParsed = nullptr;
    decltype(&g_variant_new_int32) NewInt32 = nullptr;
    decltype(&g_variant_ref_sink) RefSink = nullptr;
    decltype(&g_variant_new_string) NewString = nullptr;
    decltype(&g_variant_get) GetVariant = nullptr;
    decltype(&g_variant_get_strv) GetStrv = nullptr;
    decltype(&g_variant_is_of_type) IsOfType = nullptr;
    decltype(&g_variant_get_uint32) GetUint32 = nullptr;
    decltype(&g_variant_get_boolean) GetBoolean = nullptr;
    decltype(&g_variant_get_string) GetString = nullptr;
    decltype(&g_variant_get_int32) GetInt32 = nullptr;
    decltype(&g_variant_get_double) GetDouble = nullptr;
    decltype(&g_variant_n_children) Children = nullptr;
    decltype(&g_variant_get_child_value) Child = nullptr;
    decltype(&g_variant_lookup_value) Lookup = nullptr;
    decltype(&g_variant_unref) VariantUnref = nullptr;
    decltype(&g_object_unref) ObjectUnref = nullptr;
    decltype(&g_error_free) ErrorFree = nullptr;
    decltype(&g_free) Free = nullptr;
    decltype(&g_type_name) TypeName = nullptr;
};

// Null where GIO cannot be loaded.
const GioLibrary* Gio();

// A GVariant type from its text, as G_VARIANT_TYPE gives it without checks.
inline const GVariantType* VariantType(const char* text) {
    return reinterpret_cast<const GVariantType*>(text);
}

}  // namespace platform::desktop
