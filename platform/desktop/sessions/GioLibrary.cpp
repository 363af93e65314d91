/*
 * Loads GIO at run time and hands out a table of its functions, so the program also starts on
 * systems without the library. Gio resolves the table on its first call and gives the same pointer
 * from then on. The result is null if the library or one of the functions is missing, so callers
 * check it once before using the members.
 */
#include "platform/desktop/sessions/GioLibrary.h"

#include <dlfcn.h>

namespace platform::desktop {

namespace {

// The member's own type is deduced as F and cast to. dlsym knows only the name, so a wrong
// signature in the table would go unnoticed until the call.
template <typename F>
bool Find(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

const GioLibrary* Gio() {
    // A function-local static is initialised once even with several threads calling, and a null
    // result is kept as well: a failed load is not tried again.
    static const GioLibrary* const gio = []() -> const GioLibrary* {
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        // Never closed: GLib's types and threads outlive any unload.
        auto* g = new GioLibrary;
        // The chain stops at the first name not found. GLib and GObject functions are found
        // through GIO's handle too, since dlsym also searches a library's dependencies.
        if (Find(library, "g_settings_schema_source_get_default", g->DefaultSchemas) &&
            Find(library, "g_settings_schema_source_lookup", g->LookupSchema) &&
            Find(library, "g_settings_schema_unref", g->SchemaUnref) &&
            Find(library, "g_settings_new_full", g->NewSettings) &&
            Find(library, "g_settings_set_strv", g->SetStrv) &&
            Find(library, "g_settings_sync", g->Sync) && Find(library, "g_bus_get_sync", g->Bus) &&
            Find(library, "g_dbus_connection_call_sync", g->Call) &&
            Find(library, "g_variant_new", g->NewVariant) &&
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
            Find(library, "g_error_free", g->ErrorFree) && Find(library, "g_free", g->Free)) {
            return g;
        }
        delete g;
        return nullptr;
    }();
    return gio;
}

}  // namespace platform::desktop
