/*
 * Hands an activation token to the compositor over the toolkit's own Wayland connection. Qt's
 * native interface supplies the display and the window's surface, a registry on a separate event
 * queue reports the xdg_activation_v1 global through Announced, and the request goes out on that
 * global. True means that the global was found and the request sent, not that the compositor
 * raised the window.
 */
#include "platform/desktop/wayland/WindowActivation.h"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstring>

#include "xdg-activation-v1-client-protocol.h"

namespace platform::desktop {

namespace {

// data is the address of the caller's activation pointer, which must start as null: the first
// matching global is bound into it and later ones are ignored.
void Announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t /*version*/) {
    auto** activation = static_cast<xdg_activation_v1**>(data);
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 && *activation == nullptr) {
        *activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }
}

void Removed(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener RegistryListener = {Announced, Removed};

}  // namespace

bool ActivateWithToken(QWindow& window, const std::string& token) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr || QGuiApplication::platformName() != QLatin1String("wayland") ||
        token.empty()) {
        return false;
    }
    auto* display = static_cast<wl_display*>(
        native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
    auto* surface = static_cast<wl_surface*>(
        native->nativeResourceForWindow(QByteArrayLiteral("surface"), &window));
    if (display == nullptr || surface == nullptr) {
        return false;
    }
    // A queue of our own, so that the toolkit's queue never sees these
    // objects' events and this roundtrip dispatches none of its.
    wl_event_queue* queue = wl_display_create_queue(display);
    // Proxies inherit the queue of the object that creates them. Setting the queue on a wrapper
    // puts the registry on it while the display itself stays on the toolkit's.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    xdg_activation_v1* activation = nullptr;
    wl_registry_add_listener(registry, &RegistryListener, &activation);
    // When this returns, the server has handled the registry request, so Announced has run for the
    // globals that existed then.
    wl_display_roundtrip_queue(display, queue);
    if (activation != nullptr) {
        xdg_activation_v1_activate(activation, token.c_str(), surface);
        xdg_activation_v1_destroy(activation);
    }
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapped);
    // Sends the requests queued above and waits until the server has processed them, before the
    // queue goes.
    wl_display_roundtrip_queue(display, queue);
    wl_event_queue_destroy(queue);
    return activation != nullptr;
}

}  // namespace platform::desktop
