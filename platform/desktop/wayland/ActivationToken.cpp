/*
 * Gets an activation token from the environment when the launcher left one, else from the
 * compositor over a short Wayland connection of its own. Announced binds the activation interface
 * during one roundtrip; a token request is then committed, and events are dispatched until Done
 * stores the answer. Both callbacks write through their data pointers into locals of
 * ActivationTokenForThisStart, so these must stay alive while events are dispatched.
 */
#include "platform/desktop/wayland/ActivationToken.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "xdg-activation-v1-client-protocol.h"

namespace platform::desktop {

namespace {

struct Globals {
    xdg_activation_v1* activation = nullptr;
};

void Announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t /*version*/) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 &&
        globals->activation == nullptr) {
        globals->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }
}

// Nothing to do here, but the entry must exist: libwayland aborts on an event whose listener
// function is null.
void Removed(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener RegistryListener = {Announced, Removed};

void Done(void* data, xdg_activation_token_v1* /*token*/, const char* text) {
    *static_cast<std::string*>(data) = text;
}

const xdg_activation_token_v1_listener TokenListener = {Done};

struct Disconnect {
    void operator()(wl_display* display) const { wl_display_disconnect(display); }
};

}  // namespace

std::string ActivationTokenForThisStart(const std::string& appId, std::string& error) {
    // A variable that is set but empty counts as not given.
    if (const char* given = std::getenv("XDG_ACTIVATION_TOKEN"); given != nullptr && *given) {
        return given;
    }
    const std::unique_ptr<wl_display, Disconnect> display(wl_display_connect(nullptr));
    if (!display) {
        error = "no Wayland display to ask for an activation token";
        return {};
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display.get());
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    // Once the roundtrip returns, the compositor has announced the globals it has, so a null
    // activation means that it lacks the interface.
    if (wl_display_roundtrip(display.get()) < 0 || globals.activation == nullptr) {
        wl_registry_destroy(registry);
        error = "the compositor gives no window activation (xdg-activation-v1)";
        return {};
    }
    std::string token;
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(globals.activation);
    xdg_activation_token_v1_add_listener(request, &TokenListener, &token);
    xdg_activation_token_v1_set_app_id(request, appId.c_str());
    xdg_activation_token_v1_commit(request);
    // Each dispatch blocks until events come; a negative result means the connection failed, and
    // without that check the loop would spin.
    while (token.empty() && wl_display_dispatch(display.get()) >= 0) {
    }
    if (token.empty()) {
        error = "the compositor gave no activation token";
    }
    xdg_activation_token_v1_destroy(request);
    // The proxies belong to the connection, so they go before display disconnects on return.
    xdg_activation_v1_destroy(globals.activation);
    wl_registry_destroy(registry);
    return token;
}

}  // namespace platform::desktop
