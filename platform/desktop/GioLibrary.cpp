/*
 * Loads GIO at run time and fills one table of function pointers that callers share until the
 * process ends. The table is all or nothing: one missing symbol makes Gio() return null, so
 * whoever gets a table can call through its pointers without checking each. The first call settles
 * the outcome, and a null is not retried.
 */
#include "platform/desktop/GioLibrary.h"

#include <dlfcn.h>

namespace platform::desktop {

namespace {

// F is deduced from the table's field, so the cast gives the symbol the type the GIO headers
// declare. Nothing compares the name with that type: a name paired with the wrong field still
// compiles.
template <typename F>
bool Find(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

const GioLibrary* Gio() {
    // The static's initialisation runs once even when threads race to the first call; the others
    // wait for it.
    static const GioLibrary* const gio = []() -> const GioLibrary* {
        // RTLD_NOW makes an unresolvable reference fail here, not at some later call; RTLD_LOCAL
        // keeps the symbols from libraries loaded afterwards.
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        // Never closed: GLib's types and threads outlive any unload.
        auto* g = new GioLibrary;
        // The chain stops at the first symbol not found. The g_variant, g_object and g_free names
        // come from libraries GIO depends on, which dlsym searches through the same handle. A
        // field added to GioLibrary needs its own entry here, or it stays null in a table that is
        // handed out.
        if (Find(library, "g_settings_schema_source_new_from_directory", g->SchemasFromDirectory) &&
            Find(library, "g_settings_schema_source_get_default", g->DefaultSchemas) &&
            Find(library, "g_settings_schema_source_lookup", g->LookupSchema) &&
            Find(library, "g_settings_schema_source_unref", g->SchemasUnref) &&
            Find(library, "g_settings_schema_unref", g->SchemaUnref) &&
            Find(library, "g_settings_schema_has_key", g->HasKey) &&
            Find(library, "g_settings_schema_get_key", g->GetKey) &&
            Find(library, "g_settings_schema_key_get_value_type", g->KeyValueType) &&
            Find(library, "g_settings_schema_key_range_check", g->KeyRangeCheck) &&
            Find(library, "g_settings_schema_key_unref", g->KeyUnref) &&
            Find(library, "g_settings_new_full", g->NewSettings) &&
            Find(library, "g_settings_get_int", g->GetInt) &&
            Find(library, "g_settings_is_writable", g->IsWritable) &&
            Find(library, "g_settings_set_value", g->SetValue) &&
            Find(library, "g_settings_set_strv", g->SetStrv) &&
            Find(library, "g_settings_sync", g->Sync) &&
            Find(library, "g_settings_backend_get_default", g->DefaultBackend) &&
            Find(library, "g_keyfile_settings_backend_new", g->KeyfileBackend) &&
            Find(library, "g_bus_get_sync", g->Bus) &&
            Find(library, "g_dbus_connection_call_sync", g->Call) &&
            Find(library, "g_dbus_connection_emit_signal", g->Emit) &&
            Find(library, "g_dbus_connection_flush_sync", g->Flush) &&
            Find(library, "g_variant_type_equal", g->TypeEqual) &&
            Find(library, "g_variant_new", g->NewVariant) &&
            Find(library, "g_variant_new_parsed", g->NewParsed) &&
            Find(library, "g_variant_new_int32", g->NewInt32) &&
            Find(library, "g_variant_ref_sink", g->RefSink) &&
            Find(library, "g_variant_new_string", g->NewString) &&
            Find(library, "g_variant_get", g->GetVariant) &&
            Find(library, "g_variant_get_strv", g->GetStrv) &&
            Find(library, "g_variant_is_of_type", g->IsOfType) &&
            Find(library, "g_variant_get_uint32", g->GetUint32) &&
            Find(library, "g_variant_get_boolean", g->GetBoolean) &&
            Find(library, "g_variant_get_string", g->GetString) &&
            Find(library, "g_variant_get_int32", g->GetInt32) &&
            Find(library, "g_variant_get_double", g->GetDouble) &&
            Find(library, "g_variant_n_children", g->Children) &&
            Find(library, "g_variant_get_child_value", g->Child) &&
            Find(library, "g_variant_lookup_value", g->Lookup) &&
            Find(library, "g_variant_unref", g->VariantUnref) &&
            Find(library, "g_object_unref", g->ObjectUnref) &&
            Find(library, "g_error_free", g->ErrorFree) && Find(library, "g_free", g->Free) &&
            Find(library, "g_type_name", g->TypeName)) {
            return g;
        }
        // Only the table is freed; the library stays loaded here too.
        delete g;
        return nullptr;
    }();
    return gio;
}

}  // namespace platform::desktop
