#include "platform/desktop/Monitor.h"

namespace platform::desktop {
namespace {

bool SameEdid(const Monitor& monitor, const MonitorIdentity& identity) {
    return monitor.EdidVendor == identity.EdidVendor &&
           monitor.EdidProduct == identity.EdidProduct && monitor.EdidSerial == identity.EdidSerial;
}

}  // namespace

MonitorIdentity IdentityOf(const Monitor& monitor) {
    return MonitorIdentity{monitor.Connector, monitor.EdidVendor, monitor.EdidProduct,
                           monitor.EdidSerial};
}

const Monitor* FindMonitor(const DesktopLayout& layout, const MonitorIdentity& identity) {
    const Monitor* only = nullptr;
    int alike = 0;
    for (const Monitor& monitor : layout.Monitors) {
        if (!SameEdid(monitor, identity)) {
            continue;
        }
        if (monitor.Connector == identity.Connector) {
            return &monitor;
        }
        only = &monitor;
        ++alike;
    }
    // A monitor moved to another connector is still known by its EDID, as
    // long as nothing else on the desk looks the same. Without an EDID the
    // connector is all there is to go by.
    const bool hasEdid =
        !identity.EdidVendor.empty() || identity.EdidProduct != 0 || identity.EdidSerial != 0;
    return hasEdid && alike == 1 ? only : nullptr;
}

}  // namespace platform::desktop
