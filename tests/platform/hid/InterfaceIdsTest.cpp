// The vendor and product an enumeration gives before any open, on both
// backends alike: what lets a caller tell a refused controller from a
// refused keyboard.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/BusParam.h"

namespace {

using platform::hid::HidInterface;
using platform::sim::SimDevice;

// Adds four simulated devices with different open and attribute faults to one bus and lists the
// interfaces once, opening none. Entry i of the list must carry the vendor and product of the
// device added i-th, so the check also rests on the list keeping the order of adding.
class InterfaceIds : public OnEveryBus {};

TEST_P(InterfaceIds, ComeWithTheListAlsoForInterfacesThatCannotBeOpened) {
    const struct {
        const char* label;
        SimDevice device;
        int openError;
        int attributesError;
    } cases[] = {
        {"controller", SimDevice{}, 0, 0},
        {"controller refused", SimDevice{}, EACCES, 0},
        {"keyboard refused", platform::sim::ForeignDevice("1-1"), EACCES, 0},
        {"controller that cannot tell its attributes", SimDevice{}, 0, EIO},
    };
    int port = 1;
    // Each case is copied, so the port and faults change the copy while `cases` keeps the
    // attributes compared below. Ports run from 2-1 to 2-4, which also replaces the keyboard's
    // 1-1.
    for (auto c : cases) {
        c.device.Port = "2-" + std::to_string(port++);
        c.device.Faults.OpenError = c.openError;
        c.device.Faults.AttributesError = c.attributesError;
        Bus().Add(c.device);
    }
    std::vector<HidInterface> interfaces;
    ASSERT_TRUE(Bus().Bus().EnumerateInterfaces(interfaces));
    ASSERT_EQ(interfaces.size(), std::size(cases));
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_EQ(interfaces[i].VendorID, cases[i].device.Attributes.VendorID);
        EXPECT_EQ(interfaces[i].ProductID, cases[i].device.Attributes.ProductID);
    }
}

ON_EVERY_BUS(InterfaceIds);

}  // namespace
