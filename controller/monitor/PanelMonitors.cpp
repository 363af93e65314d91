/*
 * Keeps each port's monitor identity and calibrated turn in the current user's registry, one key
 * per USB port under MonitorsKey. Each PanelMonitors method opens the port's key through a Key
 * object, which closes it again on return. The Connector value also marks whether an entry counts:
 * missing or empty means no monitor is kept. CalibratedTurn lies in the same key but is
 * independent of it, so Write and Clear leave it alone.
 */
#include "controller/monitor/PanelMonitors.h"

#include "common/core/InstallRecord.h"
#include "common/core/RegistryAccess.h"

namespace controller::monitor {

namespace {

using platform::desktop::MonitorIdentity;
using platform::registry::HKEY;
using platform::registry::HKEY_CURRENT_USER;

const std::string MonitorsKey = common::InstallKeyName + "\\Monitors";

// A port is one key name: a backslash in it would open another key.
bool UsablePort(const std::string& port) {
    return !port.empty() && port.find('\\') == std::string::npos;
}

// Owns one registry handle for the length of a call. A handle of 0 means there is no key, because
// the port was unusable or the opening failed, and callers must test for it before reading or
// writing.
class Key {
public:
    Key(platform::registry::Registry& registry, const std::string& port) : registry_(registry) {
        std::string subkey = port;
        if (UsablePort(port) &&
            !common::OpenRegKey(registry, HKEY_CURRENT_USER, MonitorsKey, subkey, key_)) {
            // Whatever a failed opening left in the handle is dropped, so the destructor does not
            // close a key that was never opened.
            key_ = 0;
        }
    }
    ~Key() {
        if (key_ != 0) {
            common::CloseRegKey(registry_, key_);
        }
    }
    // A copy would close the same handle a second time.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    HKEY Handle() const { return key_; }

private:
    platform::registry::Registry& registry_;
    HKEY key_ = 0;
};

}  // namespace

std::optional<MonitorIdentity> PanelMonitors::Read(const std::string& port) {
    const Key key(registry_, port);
    if (key.Handle() == 0) {
        return std::nullopt;
    }
    MonitorIdentity identity;
    std::int32_t product = 0;
    std::int32_t serial = 0;
    // An empty connector is how a cleared monitor stays behind.
    if (!common::ReadRegString(registry_, key.Handle(), "Connector", identity.Connector) ||
        identity.Connector.empty()) {
        return std::nullopt;
    }
    // The results of these three reads only decide whether a field is filled: a missing vendor,
    // product or serial keeps its default, and the connector alone is enough for an entry.
    common::ReadRegString(registry_, key.Handle(), "EdidVendor", identity.EdidVendor);
    if (common::ReadRegDword(registry_, key.Handle(), "EdidProduct", product)) {
        identity.EdidProduct = static_cast<std::uint16_t>(product);
    }
    if (common::ReadRegDword(registry_, key.Handle(), "EdidSerial", serial)) {
        // Write stores the serial as a signed 32-bit number, and this cast restores it: 4294967295
        // is written as -1 and read back as 4294967295.
        identity.EdidSerial = static_cast<std::uint32_t>(serial);
    }
    return identity;
}

bool PanelMonitors::Write(const std::string& port, const MonitorIdentity& monitor) {
    const Key key(registry_, port);
    // An empty connector is refused because the entry would read as none kept; Clear is the way to
    // get that. Below, && stops at the first failed write, so a failure after the first one leaves
    // the connector empty.
    if (key.Handle() == 0 || monitor.Connector.empty()) {
        return false;
    }
    // Each value is its own write: the connector goes first and comes back
    // last, so a write cut short leaves no monitor, never a mix of two.
    return common::WriteRegString(registry_, key.Handle(), "Connector", "") &&
           common::WriteRegString(registry_, key.Handle(), "EdidVendor", monitor.EdidVendor) &&
           common::WriteRegDword(registry_, key.Handle(), "EdidProduct", monitor.EdidProduct) &&
           common::WriteRegDword(registry_, key.Handle(), "EdidSerial",
                                 static_cast<std::int32_t>(monitor.EdidSerial)) &&
           common::WriteRegString(registry_, key.Handle(), "Connector", monitor.Connector);
}

// Only the connector is emptied. The EDID values stay in the key, but Read gives up before it
// reaches them.
bool PanelMonitors::Clear(const std::string& port) {
    const Key key(registry_, port);
    // The store deletes no values; an empty connector reads as none kept.
    return key.Handle() != 0 && common::WriteRegString(registry_, key.Handle(), "Connector", "");
}

platform::desktop::Rotation PanelMonitors::CalibratedTurn(const std::string& port) {
    const Key key(registry_, port);
    std::int32_t quarters = 0;
    // No key, no value and a number outside 0 to 3 all end as Normal, so the cast below sees only
    // quarter turns; a stored 4 or -1 counts as never kept.
    if (key.Handle() == 0 ||
        !common::ReadRegDword(registry_, key.Handle(), "CalibratedTurn", quarters) ||
        quarters < 0 || quarters > 3) {
        return platform::desktop::Rotation::Normal;
    }
    return static_cast<platform::desktop::Rotation>(quarters);
}

// Stores the enumerator's number, the form CalibratedTurn reads back. It needs no kept monitor,
// only a key that opens.
bool PanelMonitors::KeepCalibratedTurn(const std::string& port, platform::desktop::Rotation turn) {
    const Key key(registry_, port);
    return key.Handle() != 0 && common::WriteRegDword(registry_, key.Handle(), "CalibratedTurn",
                                                      static_cast<std::int32_t>(turn));
}

}  // namespace controller::monitor
