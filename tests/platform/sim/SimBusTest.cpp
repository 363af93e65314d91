/*
 * Runs a simulated HID bus through plugging, opening, reading and unplugging, and checks the errno
 * value that LastError gives after a refused call. Each test fills a bus of its own, so handles,
 * faults and listeners do not carry over between tests. A call is made first and LastError is read
 * straight after it, before another call can replace the value. The last test times a whole
 * discovery pass on a short and a long bus and compares the cost per device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "platform/sim/SimBus.h"

using namespace platform::sim;
using platform::hid::HidAttributes;
using platform::hid::InvalidHidHandle;
using platform::hid::OpenAccess;

namespace {

// A handle belongs to the device that was plugged in when it was opened, not to the path. The
// replug brings the same path back, yet the old handle goes on failing with ENODEV while a newly
// opened one reads normally.
TEST(SimBusTest, APulledDeviceFailsItsOpenHandlesEvenAfterAReplug) {
    SimBus bus;
    std::vector<std::string> changes;
    bus.SetChangeListener([&](SimBus::Change change, const std::string& path) {
        changes.push_back((change == SimBus::Change::Plugged ? "+" : "-") + path);
    });
    SimDevice device;
    bus.Plug(device);
    const auto handle = bus.Open(SimBus::PathOf(device), OpenAccess::None);
    ASSERT_NE(handle, InvalidHidHandle);

    ASSERT_TRUE(bus.Unplug(device.Port, device.Interface));
    std::array<std::uint8_t, 38> report{};
    EXPECT_FALSE(bus.GetFeature(handle, report.data(), report.size()));
    EXPECT_EQ(bus.LastError(), static_cast<std::uint32_t>(ENODEV));

    bus.Plug(device);  // same port: a new device behind the same path
    HidAttributes attributes;
    EXPECT_FALSE(bus.GetAttributes(handle, attributes));
    EXPECT_EQ(bus.LastError(), static_cast<std::uint32_t>(ENODEV));
    const auto fresh = bus.Open(SimBus::PathOf(device), OpenAccess::None);
    EXPECT_TRUE(bus.GetFeature(fresh, report.data(), report.size()));

    // A handle whose device is gone still has to be closed. The first close succeeds and gives the
    // handle up, so the second one finds nothing and reports EBADF.
    EXPECT_TRUE(bus.Close(handle));
    EXPECT_FALSE(bus.Close(handle));
    EXPECT_EQ(bus.LastError(), static_cast<std::uint32_t>(EBADF));
    // Nothing sits on 9-9, so the call returns false and the listener stays silent: the list below
    // holds just the plug, the unplug and the replug.
    EXPECT_FALSE(bus.Unplug("9-9", 0));
    EXPECT_EQ(changes, (std::vector<std::string>{"+sim:1-1:0", "-sim:1-1:0", "+sim:1-1:0"}));
}

TEST(SimBusTest, FaultsRefuseWithTheirOwnErrors) {
    struct Case {
        const char* name;
        SimFaults faults;
        bool withFirmware;
        int openNone, openWrite, attributes, productString, feature;
    };
    // The first five fault values refuse, in order, any open, an open for writing, the attributes,
    // the product string and the feature get; 0 leaves a step working. The expected results follow
    // the same idea, with 0 for success and -1 for a step the case never reaches.
    const Case cases[] = {
        {"healthy", {}, true, 0, 0, 0, 0, 0},
        {"open refused", {EACCES, 0, 0, 0, 0, {}}, true, EACCES, EACCES, -1, -1, -1},
        {"write refused", {0, EPERM, 0, 0, 0, {}}, true, 0, EPERM, 0, 0, 0},
        {"no attributes", {0, 0, EIO, 0, 0, {}}, true, 0, 0, EIO, 0, 0},
        {"no product string", {0, 0, 0, EPROTO, 0, {}}, true, 0, 0, 0, EPROTO, 0},
        {"feature refused", {0, 0, 0, 0, ETIMEDOUT, {}}, true, 0, 0, 0, 0, ETIMEDOUT},
        {"no firmware", {}, false, 0, 0, 0, 0, EPIPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimBus bus;
        SimDevice device;
        device.Faults = c.faults;
        // Without firmware the device still opens and gives its attributes and name; only the
        // feature get has nobody to answer it and ends in EPIPE.
        if (!c.withFirmware) {
            device.Firmware = nullptr;
        }
        bus.Plug(device);
        const std::string path = SimBus::PathOf(device);
        // LastError is compared only after a failure. In "write refused" the first open leaves
        // EPERM behind and the second succeeds, so a check after success could meet the older
        // error.
        auto expectResult = [&](bool ok, int expected) {
            EXPECT_EQ(ok, expected == 0);
            if (expected != 0) {
                EXPECT_EQ(bus.LastError(), static_cast<std::uint32_t>(expected));
            }
        };
        // The write open comes first to show that its refusal does not spoil the plain open that
        // follows on the same path.
        const auto writer = bus.Open(path, OpenAccess::Write);
        expectResult(writer != InvalidHidHandle, c.openWrite);
        const auto handle = bus.Open(path, OpenAccess::None);
        expectResult(handle != InvalidHidHandle, c.openNone);
        if (handle == InvalidHidHandle) {
            continue;
        }
        HidAttributes attributes;
        expectResult(bus.GetAttributes(handle, attributes), c.attributes);
        std::array<std::uint8_t, 512> name{};
        expectResult(bus.GetProductString(handle, name.data(), name.size()), c.productString);
        std::array<std::uint8_t, 38> report{};
        expectResult(bus.GetFeature(handle, report.data(), report.size()).has_value(), c.feature);
    }
}

TEST(SimBusTest, TheListingCanFailAsAWholeAndOpeningAMissingPathFails) {
    SimBus bus;
    bus.Plug(SimDevice{});
    std::vector<platform::hid::HidInterface> interfaces;
    bus.SetEnumerationError(EIO);
    EXPECT_FALSE(bus.EnumerateInterfaces(interfaces));
    EXPECT_EQ(bus.LastError(), static_cast<std::uint32_t>(EIO));
    // Setting 0 lifts the failure. The same vector is used again and must then hold exactly one
    // entry, so the refused listing may not leave any behind.
    bus.SetEnumerationError(0);
    ASSERT_TRUE(bus.EnumerateInterfaces(interfaces));
    ASSERT_EQ(interfaces.size(), 1u);
    EXPECT_EQ(interfaces[0].DevicePath, "sim:1-1:0");
    EXPECT_EQ(interfaces[0].Port, "1-1");
    EXPECT_EQ(interfaces[0].Interface, 0);
    EXPECT_EQ(interfaces[0].VendorID, 0x16fd);
    EXPECT_EQ(interfaces[0].ProductID, 0x5453);
    EXPECT_EQ(bus.Open("sim:7-7:0", OpenAccess::None), InvalidHidHandle);
    EXPECT_EQ(bus.LastError(), static_cast<std::uint32_t>(ENOENT));
}

// What the controller discovery does on a bus of the given length: list the
// interfaces, then open each and read its attributes. The best of a few runs,
// in microseconds per device.
double DiscoveryCostPerDevice(int devices) {
    SimBus bus;
    for (int i = 0; i < devices; ++i) {
        // Gives every device a port of its own: 0 becomes 1-0, 250 becomes 3-50 and 3199 becomes
        // 32-99.
        SimDevice device =
            ForeignDevice(std::to_string(i / 100 + 1) + "-" + std::to_string(i % 100));
        bus.Plug(device);
    }
    double best = 1e9;
    // Other work on the machine can only add time to a run, so the smallest of the five is nearest
    // to the true cost. Plugging stays outside the clock.
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<platform::hid::HidInterface> interfaces;
        EXPECT_TRUE(bus.EnumerateInterfaces(interfaces));
        for (const auto& interface : interfaces) {
            const auto handle = bus.Open(interface.DevicePath, OpenAccess::Write);
            HidAttributes attributes;
            EXPECT_TRUE(bus.GetAttributes(handle, attributes));
            // Closing inside the loop keeps open handles from piling up, which could make later
            // runs dearer than the first.
            bus.Close(handle);
        }
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / devices);
    }
    return best;
}

// A long bus (a test rig, a hub tree) must not make each device dearer:
// thirty-two times the devices may cost at most a few times as much each.
TEST(SimBusTest, DiscoveryCostsAboutTheSamePerDeviceOnALongBus) {
    const double few = DiscoveryCostPerDevice(100);
    const double many = DiscoveryCostPerDevice(3200);
    // A search through the whole list at each open would make a device about 32 times as dear
    // here. The factor of 4 leaves room for caches and timing noise: 0.5 us on the short bus
    // allows just under 2 us on the long one.
    EXPECT_LT(many, 4 * few) << few << " us per device with 100 devices, " << many
                             << " us with 3200";
}

}  // namespace
