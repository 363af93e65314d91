#include "platform/backends/DesktopBackend.h"

#include <cstdlib>

#include "platform/desktop/sessions/GnomeMonitors.h"
#include "platform/desktop/sessions/GnomeTouchscreen.h"
#include "platform/desktop/sessions/KwinTouchscreen.h"
#include "platform/desktop/sessions/SessionDesktop.h"
#include "platform/desktop/sessions/SwayDesktop.h"
#include "platform/desktop/sessions/SwayDesktopChanges.h"
#include "platform/desktop/x11/X11DesktopChanges.h"
#include "platform/desktop/x11/X11Monitors.h"
#include "platform/desktop/x11/X11PanelMapper.h"
#include "platform/hid/LinuxHidBus.h"

namespace platform::desktop {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::unique_ptr<Desktop> OpenX11(const std::string& display, std::string& error) {
    auto monitors = std::make_unique<X11Monitors>(display);
    // Asked once here, so that a display that is set but gone says so now.
    if (!monitors->Layout()) {
        error = monitors->Error();
        return nullptr;
    }
    auto desktop = std::make_unique<Desktop>();
    desktop->Monitors = std::move(monitors);
    // Device nodes are looked up in the tree the HID bus reads.
    desktop->Mapper =
        std::make_unique<X11PanelMapper>(display, hid::LinuxHidRoots::FromEnvironment().Sysfs);
    desktop->Changes = std::make_unique<X11DesktopChanges>(display);
    return desktop;
}

// KWin names Xwayland's outputs after its own, so the monitors and their
// changes come from Xwayland; the mapping is KWin's.
std::unique_ptr<Desktop> OpenPlasma(std::string& error) {
    const std::string display = Variable("DISPLAY");
    if (display.empty()) {
        error =
            "On KDE Plasma's Wayland session without Xwayland the monitors cannot be read from "
            "here: choose the panel's monitor in System Settings, Touchscreen.";
        return nullptr;
    }
    std::unique_ptr<Desktop> desktop = OpenX11(display, error);
    if (desktop) {
        // The name the kernel gives the controller's input device, for a
        // panel KWin lists no device of yet.
        desktop->Mapper = std::make_unique<KwinTouchscreenMapper>("Touch Controller");
    }
    return desktop;
}

// mutter's own monitors, for the EDID names its setting compares. No
// changes: MonitorsChanged would need a GLib main loop behind a descriptor.
std::unique_ptr<Desktop> OpenGnome(std::string& error) {
    auto monitors = std::make_unique<GnomeMonitors>();
    if (!monitors->Layout()) {
        error = monitors->Error();
        return nullptr;
    }
    auto desktop = std::make_unique<Desktop>();
    desktop->Monitors = std::move(monitors);
    desktop->Mapper = std::make_unique<GnomeTouchscreenMapper>();
    return desktop;
}

// The compositor keeps the mapping in a setting of its own.
std::unique_ptr<Desktop> OpenWayland(std::string& error) {
    const EnvironmentLookup environment = [](const char* name) { return std::getenv(name); };
    switch (DetectSessionDesktop(environment)) {
        case SessionDesktop::Sway:
            break;
        case SessionDesktop::Gnome:
            return OpenGnome(error);
        case SessionDesktop::Plasma:
            return OpenPlasma(error);
        case SessionDesktop::Unknown:
            error = NoKnownMappingMessage(environment);
            return nullptr;
    }
    auto monitors = std::make_unique<SwayMonitors>();
    if (!monitors->Layout()) {
        error = monitors->Error();
        return nullptr;
    }
    auto desktop = std::make_unique<Desktop>();
    desktop->Monitors = std::move(monitors);
    // The name the kernel gives the controller's input device, for a panel
    // sway lists no device of yet.
    desktop->Mapper = std::make_unique<SwayPanelMapper>("Touch Controller");
    desktop->Changes = std::make_unique<SwayDesktopChanges>();
    return desktop;
}

}  // namespace

std::unique_ptr<Desktop> OpenDesktopFromEnvironment(std::string& error) {
    // One branch per kind of session, the most particular first: a Wayland
    // session sets DISPLAY too, for its X clients.
    if (!Variable("WAYLAND_DISPLAY").empty()) {
        return OpenWayland(error);
    }
    if (const std::string display = Variable("DISPLAY"); !display.empty()) {
        return OpenX11(display, error);
    }
    error = "No desktop to reach: DISPLAY is not set.";
    return nullptr;
}

}  // namespace platform::desktop
