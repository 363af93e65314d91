/*
 * Asks mutter for its display state over D-Bus and turns the reply into a DesktopLayout. Layout
 * first records where each logical monitor places its members, keyed by their four names, then
 * goes through the physical monitors and joins each to its placement. Sizes come from the current
 * mode, positions from the placement, and the rotation is applied last, before the monitor extends
 * the desktop's bounds. On failure it returns nullopt and leaves the reason in error_, which each
 * call clears first.
 */
#include "platform/desktop/sessions/GnomeMonitors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/desktop/GioLibrary.h"

namespace platform::desktop {

namespace {

constexpr const char* Service = "org.gnome.Mutter.DisplayConfig";
constexpr const char* ObjectPath = "/org/gnome/Mutter/DisplayConfig";
// The child indexes in Layout rest on this shape: 1 the monitors, 2 the logical monitors, 3 the
// properties. GDBus fails the call if the reply has another type, so the typed getters below need
// no checks of their own.
constexpr const char* StateType = "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})";
constexpr int CallMilliseconds = 5000;
// The "layout-mode" of a logical layout; physical (2) is in device pixels.
constexpr std::uint32_t LogicalLayout = 1;

// The deleters call through Gio() unchecked: an object to release can only exist once the table
// was loaded, and unique_ptr skips null.
struct Unref {
    void operator()(gpointer object) const { Gio()->ObjectUnref(object); }
};
struct VariantUnref {
    void operator()(GVariant* v) const { Gio()->VariantUnref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;
using Names = std::tuple<std::string, std::string, std::string, std::string>;

// The child comes with a reference of its own, which the returned Variant drops. It stays valid
// even when the parent goes first.
Variant Child(GVariant* parent, gsize index) {
    return Variant(Gio()->Child(parent, index));
}

// The characters belong to the child, so they are copied into the returned string before the child
// is released.
std::string Text(GVariant* tuple, gsize index) {
    const Variant child = Child(tuple, index);
    return Gio()->GetString(child.get(), nullptr);
}

Names NamesOf(GVariant* identity) {
    return {Text(identity, 0), Text(identity, 1), Text(identity, 2), Text(identity, 3)};
}

// A value of a{sv}, null when absent or of another type.
Variant Property(GVariant* dictionary, const char* key, const char* type) {
    return Variant(Gio()->Lookup(dictionary, key, VariantType(type)));
}

// mutter's names of an EDID without text descriptors are the codes in hex.
unsigned long Code(const std::string& name) {
    // "0x5453" gives 21587. A plain text name, a bare "0x" or trailing characters as in "0x12G"
    // give 0, so 0 also stands for no code.
    if (name.size() < 3 || name.compare(0, 2, "0x") != 0) {
        return 0;
    }
    char* end = nullptr;
    const unsigned long code = std::strtoul(name.c_str() + 2, &end, 16);
    return *end == '\0' ? code : 0;
}

// What the logical monitor a monitor belongs to gives it.
struct Placement {
    int X = 0;
    int Y = 0;
    double Scale = 1;
    std::uint32_t Transform = 0;
    bool Primary = false;
};

// wl_output's transforms: turned counter-clockwise, 4..7 flipped first.
void Turn(Monitor& m, std::uint32_t transform) {
    static const Rotation turns[] = {Rotation::Normal, Rotation::Left, Rotation::Inverted,
                                     Rotation::Right};
    // Transform 5 gives index 1, Left, with ReflectX set, and being odd it swaps the sides:
    // 1920x1080 becomes 1080x1920. The millimetres swap along with the pixels, so they must be
    // filled in before this is called.
    m.Turn = turns[transform % 4];
    m.ReflectX = transform >= 4;
    if (transform % 2 == 1) {
        std::swap(m.Width, m.Height);
        std::swap(m.WidthMm, m.HeightMm);
    }
}

}  // namespace

std::optional<DesktopLayout> GnomeMonitors::Layout() {
    error_.clear();
    const GioLibrary* gio = Gio();
    if (gio == nullptr) {
        error_ = "GIO cannot be loaded to reach mutter (package libglib2.0-0)";
        return std::nullopt;
    }
    GError* error = nullptr;
    std::unique_ptr<GDBusConnection, Unref> bus(gio->Bus(G_BUS_TYPE_SESSION, nullptr, &error));
    if (!bus) {
        error_ = std::string("no session bus to reach GNOME's monitors: ") + error->message;
        gio->ErrorFree(error);
        return std::nullopt;
    }
    // The service name is also the name of the interface, hence it is passed twice. The call
    // blocks for up to CallMilliseconds.
    const Variant state(gio->Call(bus.get(), Service, ObjectPath, Service, "GetCurrentState",
                                  nullptr, VariantType(StateType), G_DBUS_CALL_FLAGS_NONE,
                                  CallMilliseconds, nullptr, &error));
    if (!state) {
        error_ = std::string("GNOME's monitors cannot be read from mutter: ") + error->message;
        gio->ErrorFree(error);
        return std::nullopt;
    }
    const Variant properties = Child(state.get(), 3);
    const Variant mode = Property(properties.get(), "layout-mode", "u");
    // mutter's default where it does not say is the logical layout.
    const bool logical = !mode || gio->GetUint32(mode.get()) == LogicalLayout;

    // Keyed by all four names, connector included, so two monitors of the same model stay apart.
    std::map<Names, Placement> placements;
    const Variant logicals = Child(state.get(), 2);
    for (gsize i = 0; i < gio->Children(logicals.get()); ++i) {
        const Variant lm = Child(logicals.get(), i);
        Placement p;
        // The temporary Child lives until the end of the statement, which is enough because the
        // number is returned by value.
        p.X = gio->GetInt32(Child(lm.get(), 0).get());
        p.Y = gio->GetInt32(Child(lm.get(), 1).get());
        p.Scale = gio->GetDouble(Child(lm.get(), 2).get());
        p.Transform = gio->GetUint32(Child(lm.get(), 3).get());
        p.Primary = gio->GetBoolean(Child(lm.get(), 4).get()) != FALSE;
        const Variant identities = Child(lm.get(), 5);
        // Mirrored monitors share one logical monitor, so each of them gets the same placement.
        for (gsize j = 0; j < gio->Children(identities.get()); ++j) {
            placements[NamesOf(Child(identities.get(), j).get())] = p;
        }
    }

    DesktopLayout layout;
    const Variant monitors = Child(state.get(), 1);
    for (gsize i = 0; i < gio->Children(monitors.get()); ++i) {
        const Variant monitor = Child(monitors.get(), i);
        const Names names = NamesOf(Child(monitor.get(), 0).get());
        const auto placed = placements.find(names);
        // Off: in no logical monitor.
        if (placed == placements.end()) {
            continue;
        }
        Monitor m;
        const Variant modes = Child(monitor.get(), 1);
        for (gsize j = 0; j < gio->Children(modes.get()); ++j) {
            const Variant candidate = Child(modes.get(), j);
            // Only the mode in use carries a true "is-current"; an absent property counts as not
            // current. Fields 1 and 2 of a mode are its width and height in pixels, before any
            // rotation.
            const Variant current = Property(Child(candidate.get(), 6).get(), "is-current", "b");
            if (current && gio->GetBoolean(current.get()) != FALSE) {
                m.Width = gio->GetInt32(Child(candidate.get(), 1).get());
                m.Height = gio->GetInt32(Child(candidate.get(), 2).get());
            }
        }
        // Without a current mode both sizes are still unset, and the monitor is left out of the
        // layout.
        if (m.Width <= 0 || m.Height <= 0) {
            continue;
        }
        const Placement& p = placed->second;
        // The order has to match the identity's fields as NamesOf reads them: connector, vendor,
        // product, serial.
        std::tie(m.Connector, m.EdidVendor, m.EdidProductName, m.EdidSerialName) = names;
        // The numeric ids are only known where mutter gave hex codes; for a text name they become
        // 0 and the name itself identifies the monitor.
        m.EdidProduct = static_cast<std::uint16_t>(Code(m.EdidProductName));
        m.EdidSerial = static_cast<std::uint32_t>(Code(m.EdidSerialName));
        // In a logical layout an X of 1280 at scale 1.5 becomes 1920 device pixels; in a physical
        // one the position is used as it is. The mode's size is in device pixels already and is
        // never scaled.
        const double scale = logical ? p.Scale : 1.0;
        m.X = static_cast<int>(std::lround(p.X * scale));
        m.Y = static_cast<int>(std::lround(p.Y * scale));
        m.Primary = p.Primary;
        const Variant props = Child(monitor.get(), 2);
        if (const Variant mm = Property(props.get(), "width-mm", "i")) {
            m.WidthMm = gio->GetInt32(mm.get());
        }
        if (const Variant mm = Property(props.get(), "height-mm", "i")) {
            m.HeightMm = gio->GetInt32(mm.get());
        }
        Turn(m, p.Transform);
        // The bounds are measured from the origin to the farthest right and bottom edges. After
        // turning, a monitor at X 1920 and 1080 wide gives 3000, so Turn has to come first.
        layout.Width = std::max(layout.Width, m.X + m.Width);
        layout.Height = std::max(layout.Height, m.Y + m.Height);
        layout.Monitors.push_back(std::move(m));
    }
    // A layout without monitors is still a value, distinct from the nullopt of a failed read.
    return layout;
}

}  // namespace platform::desktop
