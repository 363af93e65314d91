// The Linux hidraw backend against emulated nodes (FUSE) and a fake sysfs tree.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/hid/LinuxHidBus.h"
#include "platform/sim/SimController.h"
#include "support/TempDir.h"
#include "support/TestBus.h"

namespace {

using platform::hid::HidAttributes;
using platform::hid::HidBus;
using platform::hid::HidHandle;
using platform::hid::HidInterface;
using platform::hid::InvalidHidHandle;
using platform::hid::OpenAccess;
using platform::sim::SimController;
using platform::sim::SimDevice;

// Drives the bus through whole sequences of listing, opening, reading and closing, and checks both
// the results and the errno left in LastError. A test describes a SimDevice, sets its faults, adds
// it to the emulated bus and then reaches it by the DevicePath that an enumeration returned. Tests
// that look at the firmware do so through the SimDevice they kept, whose Firmware pointer still
// leads to the one behind the node. The error has to be read straight after the failing call,
// before another call can replace it. The last tests do without the fixture and manage the mount
// or the folders themselves.
SimDevice Controller(const std::string& port, int interface = 0) {
    SimDevice device;
    device.Port = port;
    device.Interface = interface;
    return device;
}

// Joins the bytes low one first, so 0x13 0x27 becomes 0x2713, and stops at the first zero unit,
// which is not returned. A buffer without such a unit records a test failure but still gives back
// what was read, so the caller's comparison shows the text.
std::u16string ReadUtf16Le(const std::vector<std::uint8_t>& buffer) {
    std::u16string text;
    // Testing i + 1 keeps the second byte of the pair inside the buffer; an odd last byte is
    // ignored, and an empty buffer goes straight to the failure below.
    for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
        const auto unit = static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8));
        if (unit == 0) {
            return text;
        }
        text.push_back(unit);
    }
    ADD_FAILURE() << "no NUL in the buffer";
    return text;
}

// Drops the folder, which differs with the place of the mount, so that tests can compare plain
// names such as hidraw3.
std::string NodeName(const HidInterface& interface) {
    return std::filesystem::path(interface.DevicePath).filename().string();
}

class LinuxHidBusTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests and helpers can use bus_
    // without checking it for null.
    void SetUp() override {
        std::string reason;
        bus_ = MakeHidrawTestBus(reason);
        if (!bus_) {
            GTEST_SKIP() << reason;
        }
    }

    HidBus& Bus() { return bus_->Bus(); }

    std::vector<HidInterface> Enumerate() {
        std::vector<HidInterface> interfaces;
        // An ASSERT cannot stand in a function that returns a value. A failed listing is therefore
        // recorded and the vector returned as it is, and callers check its size before they index
        // it.
        EXPECT_TRUE(Bus().EnumerateInterfaces(interfaces)) << "errno " << Bus().LastError();
        return interfaces;
    }

    // The single device on the bus, opened.
    HidHandle OpenOnly(const SimDevice& device, OpenAccess access = OpenAccess::None) {
        bus_->Add(device);
        const auto interfaces = Enumerate();
        // Requires the bus to have been empty before the Add. A test that calls this in a loop
        // must remove its device at the end of each round, or the second round finds two
        // interfaces and gets InvalidHidHandle.
        if (interfaces.size() != 1) {
            ADD_FAILURE() << interfaces.size() << " interfaces listed";
            return InvalidHidHandle;
        }
        const HidHandle handle = Bus().Open(interfaces[0].DevicePath, access);
        EXPECT_NE(handle, InvalidHidHandle) << "errno " << Bus().LastError();
        return handle;
    }

    std::unique_ptr<TestBus> bus_;
};

TEST_F(LinuxHidBusTest, ListsEveryNodeInNumberOrder) {
    // Eleven nodes, so that hidraw10 must come after hidraw9, not after hidraw1.
    for (int i = 1; i <= 11; ++i) {
        bus_->Add(platform::sim::ForeignDevice("1-" + std::to_string(i)));
    }
    const auto interfaces = Enumerate();
    ASSERT_EQ(interfaces.size(), 11u);
    // The fixture makes a new bus for each test and its nodes count from zero, so the index in the
    // list is also the number in the name. Sorting by text would put hidraw10 at index 2.
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        EXPECT_EQ(NodeName(interfaces[i]), "hidraw" + std::to_string(i));
        EXPECT_EQ(access(interfaces[i].DevicePath.c_str(), F_OK), 0) << interfaces[i].DevicePath;
    }
}

TEST_F(LinuxHidBusTest, EmptyBusListsNothing) {
    // The made-up entry shows that a listing replaces the vector's contents: were results
    // appended, it would still be there after an empty listing.
    std::vector<HidInterface> interfaces{{7, "stale", {}, {}}};
    EXPECT_TRUE(Bus().EnumerateInterfaces(interfaces));
    EXPECT_TRUE(interfaces.empty());
}

TEST_F(LinuxHidBusTest, DevInstFollowsThePhysicalLocation) {
    bus_->Add(Controller("1-1"));
    bus_->Add(Controller("1-1", 1));
    bus_->Add(Controller("1-2"));
    // Adding order gives the indices used below: 0 is port 1-1 interface 0, 1 is port 1-1
    // interface 1, and 2 is port 1-2.
    const auto first = Enumerate();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first[0].DevInst, 0u);
    EXPECT_NE(first[0].DevInst, first[1].DevInst) << "another interface of the same device";
    EXPECT_NE(first[0].DevInst, first[2].DevInst) << "another port";
    EXPECT_NE(first[1].DevInst, first[2].DevInst);

    // A second listing with nothing changed in between must give the same values, so DevInst
    // cannot be a counter that moves on with each enumeration.
    const auto again = Enumerate();
    ASSERT_EQ(again.size(), 3u);
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].DevInst, first[i].DevInst);
        EXPECT_EQ(again[i].DevicePath, first[i].DevicePath);
    }

    // A replug gives the port a new node and a new HID device name.
    bus_->Remove("1-1", 0);
    bus_->Add(Controller("1-1"));
    // Number 0 is not used again, so the nodes are now hidraw1, hidraw2 and hidraw3. The two that
    // stayed move up to indices 0 and 1, and the replugged interface comes last at index 2, yet
    // with the DevInst it had at index 0.
    const auto replugged = Enumerate();
    ASSERT_EQ(replugged.size(), 3u);
    EXPECT_EQ(NodeName(replugged[2]), "hidraw3");
    EXPECT_EQ(replugged[2].DevInst, first[0].DevInst);
    EXPECT_EQ(replugged[0].DevInst, first[1].DevInst);
    EXPECT_EQ(replugged[1].DevInst, first[2].DevInst);
}

TEST_F(LinuxHidBusTest, AttributesComeFromTheNodeAndTheUsbDevice) {
    // The second row has the high bit set in all three values, so a sign extension on the way
    // would turn 0x8086 into 0xffff8086 or a negative number. The third has a version of zero,
    // which must be read as a value and not taken for a failure.
    const HidAttributes cases[] = {
        {0x16fd, 0x5453, 0x0100},
        {0x8086, 0xffff, 0xabcd},  // above 0x7fff, where the kernel's fields are signed
        {0x0001, 0x0002, 0x0000},
    };
    int port = 1;
    for (const auto& expected : cases) {
        SimDevice device = Controller("2-" + std::to_string(port++));
        device.Attributes = expected;
        bus_->Add(device);
    }
    const auto interfaces = Enumerate();
    ASSERT_EQ(interfaces.size(), std::size(cases));
    // Interfaces come back in the order the devices were added, which is what allows index i to
    // pair each one with its expected values.
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        const HidHandle handle = Bus().Open(interfaces[i].DevicePath, OpenAccess::Write);
        ASSERT_NE(handle, InvalidHidHandle) << "errno " << Bus().LastError();
        HidAttributes read{};
        ASSERT_TRUE(Bus().GetAttributes(handle, read)) << "errno " << Bus().LastError();
        EXPECT_EQ(read.VendorID, cases[i].VendorID) << i;
        EXPECT_EQ(read.ProductID, cases[i].ProductID) << i;
        EXPECT_EQ(read.VersionNumber, cases[i].VersionNumber) << i;
        EXPECT_TRUE(Bus().Close(handle));
    }
}

TEST_F(LinuxHidBusTest, UnreadableAttributesFailWithTheDevicesError) {
    SimDevice device = Controller("1-1");
    device.Faults.AttributesError = EIO;
    // The fault leaves listing and opening alone: OpenOnly expects both to succeed, and the error
    // appears only once the attributes are asked for.
    const HidHandle handle = OpenOnly(device);
    HidAttributes read{};
    EXPECT_FALSE(Bus().GetAttributes(handle, read));
    EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(EIO));
}

TEST_F(LinuxHidBusTest, ProductStringIsUtf16Le) {
    // The length is in bytes. The last row's 10 bytes hold five units, four letters and the NUL,
    // so the name is cut to "Touc" and the call still succeeds. The emoji lies above U+FFFF: its
    // four UTF-8 bytes become two units, 0xd83d and 0xde00, which a conversion of one unit per
    // character would lose.
    const struct {
        const char* utf8;
        std::u16string expected;
        std::size_t length;
    } cases[] = {
        {"Touch Controller", u"Touch Controller", 512},
        {"\xc3\x89"
         "cran tactile \xe2\x9c\x93",
         u"\u00c9cran tactile \u2713", 512},
        {"Panel \xf0\x9f\x98\x80", u"Panel \U0001F600", 512},
        {"Touch Controller", u"Touc", 10},
    };
    int port = 1;
    for (const auto& c : cases) {
        SimDevice device = Controller("1-" + std::to_string(port++));
        device.ProductString = c.utf8;
        bus_->Add(device);
    }
    const auto interfaces = Enumerate();
    ASSERT_EQ(interfaces.size(), std::size(cases));
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        const HidHandle handle = Bus().Open(interfaces[i].DevicePath, OpenAccess::None);
        ASSERT_NE(handle, InvalidHidHandle);
        // Filled with 0xee so that the NUL that ReadUtf16Le finds must have been written by the
        // call; in a zeroed buffer a missing terminator would go unnoticed.
        std::vector<std::uint8_t> buffer(cases[i].length, 0xee);
        ASSERT_TRUE(Bus().GetProductString(handle, buffer.data(), buffer.size()))
            << "errno " << Bus().LastError();
        EXPECT_EQ(ReadUtf16Le(buffer), cases[i].expected) << cases[i].utf8;
        Bus().Close(handle);
    }
}

TEST_F(LinuxHidBusTest, ProductStringFailsWhenItCannotBeRead) {
    // The second row sets no fault: an empty name is itself reported as a failure, with ENOENT,
    // and not as a success with an empty string.
    const struct {
        const char* label;
        int fault;
        const char* product;
        int expected;
    } cases[] = {
        {"read error", EIO, "Touch Controller", EIO},
        {"device without a name", 0, "", ENOENT},
    };
    int port = 1;
    for (const auto& c : cases) {
        SimDevice device = Controller("1-" + std::to_string(port++));
        device.ProductString = c.product;
        device.Faults.ProductStringError = c.fault;
        bus_->Add(device);
    }
    const auto interfaces = Enumerate();
    ASSERT_EQ(interfaces.size(), std::size(cases));
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        const HidHandle handle = Bus().Open(interfaces[i].DevicePath, OpenAccess::None);
        ASSERT_NE(handle, InvalidHidHandle);
        std::uint8_t buffer[64] = {};
        EXPECT_FALSE(Bus().GetProductString(handle, buffer, sizeof buffer)) << cases[i].label;
        EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(cases[i].expected))
            << cases[i].label;
        Bus().Close(handle);
    }
}

TEST_F(LinuxHidBusTest, OpenRefusedWithTheDevicesError) {
    // Three different errors on three devices show that LastError follows the device being opened
    // and is not one fixed code for a refused open.
    const int errors[] = {EACCES, EBUSY, ENXIO};
    int port = 1;
    for (int error : errors) {
        SimDevice device = Controller("1-" + std::to_string(port++));
        device.Faults.OpenError = error;
        bus_->Add(device);
    }
    const auto interfaces = Enumerate();
    ASSERT_EQ(interfaces.size(), std::size(errors));
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        // OpenError applies whatever access is asked for, unlike OpenWriteError in the next test,
        // which leaves an open without access possible.
        for (OpenAccess access : {OpenAccess::None, OpenAccess::Write}) {
            EXPECT_EQ(Bus().Open(interfaces[i].DevicePath, access), InvalidHidHandle);
            EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(errors[i]));
        }
    }
}

TEST_F(LinuxHidBusTest, WriteRefusalLeavesOpenWithoutAccess) {
    SimDevice device = Controller("1-1");
    device.Faults.OpenWriteError = EACCES;
    bus_->Add(device);
    const auto interfaces = Enumerate();
    ASSERT_EQ(interfaces.size(), 1u);
    // The refused open must not fall back to a lesser access by itself: it returns
    // InvalidHidHandle, and the caller has to ask again with OpenAccess::None.
    EXPECT_EQ(Bus().Open(interfaces[0].DevicePath, OpenAccess::Write), InvalidHidHandle);
    EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(EACCES));

    const HidHandle handle = Bus().Open(interfaces[0].DevicePath, OpenAccess::None);
    ASSERT_NE(handle, InvalidHidHandle) << "errno " << Bus().LastError();
    std::uint8_t report[SimController::ReportLength] = {};
    // A handle opened without access is still good for a feature report, so a caller refused write
    // access can go on to question the controller.
    EXPECT_TRUE(Bus().GetFeature(handle, report, sizeof report)) << "errno " << Bus().LastError();
    EXPECT_TRUE(Bus().Close(handle));
}

TEST_F(LinuxHidBusTest, FeatureReportsReachTheFirmware) {
    const SimDevice device = Controller("1-1");
    const HidHandle handle = OpenOnly(device);
    ASSERT_NE(handle, InvalidHidHandle);
    // Refers to the firmware that `device` points to, the same one the node talks to. Received()
    // therefore grows with each report below, and the counts checked later depend on the order of
    // the calls.
    const auto& firmware = *device.Firmware;

    std::uint8_t report[SimController::ReportLength] = {};
    report[1] = 5;      // as a kernel does, the node passes on only the report ID
    report[37] = 0x77;  // overwritten by the answer
    ASSERT_EQ(Bus().GetFeature(handle, report, sizeof report), sizeof report)
        << "errno " << Bus().LastError();
    ASSERT_EQ(firmware.Received().size(), 1u);
    EXPECT_EQ(firmware.Received()[0].kind, platform::sim::ReceivedReport::Kind::Get);
    EXPECT_EQ(firmware.Received()[0].bytes, std::vector<std::uint8_t>(sizeof report, 0));
    EXPECT_EQ(report[0], 0);
    EXPECT_EQ(report[1], 0);
    // The half-open range covers bytes 2 to 27; byte 37, the last of the report, is compared on
    // its own. Bytes 28 to 36 are not checked here.
    EXPECT_EQ(std::vector<std::uint8_t>(report + 2, report + 28),
              std::vector<std::uint8_t>(firmware.CurrentConfiguration().begin() + 2,
                                        firmware.CurrentConfiguration().begin() + 28));
    EXPECT_EQ(report[37], firmware.CurrentConfiguration()[37]);

    // Asked for more than the report, the node answers the report's length
    // and leaves the rest of the buffer alone, as hidraw does.
    std::vector<std::uint8_t> wide(64, 0xee);
    wide[0] = 0;
    // Goes past the bus and uses the handle as the file descriptor it is, to see the node's own
    // answer. The report is 38 bytes long, so index 37 is the last one written and 38 to 63 keep
    // their 0xee.
    EXPECT_EQ(ioctl(handle, HIDIOCGFEATURE(wide.size()), wide.data()),
              static_cast<int>(SimController::ReportLength));
    EXPECT_EQ(wide[37], firmware.CurrentConfiguration()[37]);
    EXPECT_EQ(wide[38], 0xee);
    EXPECT_EQ(wide[63], 0xee);

    // The buffer still holds the configuration read above, so setting it back changes only the
    // byte altered here, number 15.
    report[1] = 2;  // power-down time
    report[15] = 9;
    ASSERT_TRUE(Bus().SetFeature(handle, report, sizeof report)) << "errno " << Bus().LastError();
    // The three are the GetFeature, the direct ioctl and this SetFeature, which makes the last one
    // index 2.
    ASSERT_EQ(firmware.Received().size(), 3u);
    EXPECT_EQ(firmware.Received()[2].kind, platform::sim::ReceivedReport::Kind::Set);
    EXPECT_EQ(firmware.Received()[2].bytes,
              std::vector<std::uint8_t>(report, report + sizeof report));
    EXPECT_EQ(firmware.CurrentConfiguration()[15], 9);

    // The firmware's refusal is the call's error.
    report[1] = 99;
    EXPECT_FALSE(Bus().SetFeature(handle, report, sizeof report));
    EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(EPIPE));
    report[0] = 3;  // a report ID the controller does not have
    EXPECT_FALSE(Bus().GetFeature(handle, report, sizeof report));
    EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(EPIPE));
    // Both refused reports were recorded too, three before and two now: the refusals came from the
    // firmware and not from a check in front of it.
    EXPECT_EQ(firmware.Received().size(), 5u);
}

TEST_F(LinuxHidBusTest, FeatureFaultsFailBeforeTheFirmware) {
    const struct {
        const char* label;
        int fault;
        bool firmware;
        int expected;
    } cases[] = {
        {"feature error", EIO, true, EIO},
        {"device that answers no reports", 0, false, EPIPE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The same port serves both rounds, which works because the device is removed at the end
        // of each; OpenOnly wants exactly one interface.
        SimDevice device = Controller("3-1");
        device.Faults.FeatureError = c.fault;
        if (!c.firmware) {
            device.Firmware = nullptr;
        }
        // Taken before the device is handed over, and null in the second case, where there is no
        // firmware whose record could be looked at.
        const auto firmware = device.Firmware;
        const HidHandle handle = OpenOnly(device);
        ASSERT_NE(handle, InvalidHidHandle);
        std::uint8_t report[SimController::ReportLength] = {};
        EXPECT_FALSE(Bus().GetFeature(handle, report, sizeof report));
        EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(c.expected));
        EXPECT_FALSE(Bus().SetFeature(handle, report, sizeof report));
        EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(c.expected));
        if (firmware) {
            // The injected error has to stop the report at the node. A recorded one would mean
            // that the firmware had acted on a call reported as failed.
            EXPECT_TRUE(firmware->Received().empty());
        }
        Bus().Close(handle);
        bus_->Remove("3-1", 0);
    }
}

TEST_F(LinuxHidBusTest, UnpluggedDeviceFailsWithEnodevOnItsOpenHandle) {
    const SimDevice device = Controller("1-1");
    const HidHandle handle = OpenOnly(device);
    ASSERT_NE(handle, InvalidHidHandle);
    // The path must be asked for while the device is still plugged in, since it is used after the
    // removal to show that the old node is gone.
    const std::string path = Enumerate().at(0).DevicePath;
    bus_->Remove("1-1", 0);
    // Even with a successor in the same port, the old handle stays dead.
    const SimDevice successor = Controller("1-1");
    // The successor has firmware of its own, so a report that strayed from the old handle to the
    // new device would show up in its record.
    bus_->Add(successor);

    std::uint8_t report[SimController::ReportLength] = {};
    HidAttributes attributes{};
    std::uint8_t name[64] = {};
    // Takes any callable because the bus methods differ in their arguments. The failed open puts
    // an error other than ENODEV into LastError first, so the ENODEV found afterwards must come
    // from the call under test.
    const auto check = [&](const char* call, auto invoke) {
        Bus().Open("/nonexistent/hidraw0", OpenAccess::None);  // a stale error must not pass
        EXPECT_FALSE(invoke()) << call;
        EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(ENODEV)) << call;
    };
    check("GetFeature", [&] { return Bus().GetFeature(handle, report, sizeof report); });
    check("SetFeature", [&] { return Bus().SetFeature(handle, report, sizeof report); });
    check("GetAttributes", [&] { return Bus().GetAttributes(handle, attributes); });
    check("GetProductString", [&] { return Bus().GetProductString(handle, name, sizeof name); });
    EXPECT_TRUE(device.Firmware->Received().empty());
    EXPECT_TRUE(successor.Firmware->Received().empty());

    // The handle is dead for reports but still open, so closing it succeeds and is still the
    // caller's task.
    EXPECT_TRUE(Bus().Close(handle));
    // The successor sits in the same port but has a node of its own, so the old path leads
    // nowhere. A caller has to enumerate again to reach it.
    EXPECT_EQ(Bus().Open(path, OpenAccess::None), InvalidHidHandle);
    EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(ENOENT));
}

TEST_F(LinuxHidBusTest, HandlesNotOpenAreRefused) {
    const HidHandle handle = OpenOnly(Controller("1-1"));
    ASSERT_NE(handle, InvalidHidHandle);
    ASSERT_TRUE(Bus().Close(handle));
    std::uint8_t report[SimController::ReportLength] = {};
    HidAttributes attributes{};
    // Two kinds of bad handle: one that was valid until its Close, and one that never was. Nothing
    // is opened on the bus after that Close, so the number cannot belong to a newer handle.
    for (HidHandle stale : {handle, InvalidHidHandle}) {
        EXPECT_FALSE(Bus().Close(stale));
        EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(EBADF));
        EXPECT_FALSE(Bus().GetFeature(stale, report, sizeof report));
        EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(EBADF));
        EXPECT_FALSE(Bus().GetAttributes(stale, attributes));
        EXPECT_EQ(Bus().LastError(), static_cast<std::uint32_t>(EBADF));
    }
}

// The emulation itself: it lists its nodes, and a test that leaves a node
// open must not hang the unmount, nor leave the mount behind.
TEST(HidrawTestBus, ListsNodesAndUnmountsWithOneStillOpen) {
    std::string reason;
    auto bus = MakeHidrawTestBus(reason);
    if (!bus) {
        GTEST_SKIP() << reason;
    }
    bus->Add(Controller("1-1"));
    std::vector<HidInterface> interfaces;
    ASSERT_TRUE(bus->Bus().EnumerateInterfaces(interfaces));
    ASSERT_EQ(interfaces.size(), 1u);
    // The nodes lie directly in the mounted folder, so the parent of the node's path is the mount
    // point. It has to be taken now, as the bus is gone when it is looked up below.
    const std::string mount = std::filesystem::path(interfaces[0].DevicePath).parent_path();
    std::vector<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(mount)) {
        listed.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(listed, std::vector<std::string>{"hidraw0"});
    // Opened with the system call and not through the bus, so the bus does not know this
    // descriptor and cannot close it before it unmounts.
    const int fd = open(interfaces[0].DevicePath.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);

    // Destroying the bus takes the mount down while fd is still open; a teardown that waited for
    // the last open file would hang here.
    bus.reset();

    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        // Fields in this table are separated by spaces. With a space on both sides the path
        // matches only as a whole, so /tmp/ab is not taken for /tmp/a.
        EXPECT_EQ(line.find(" " + mount + " "), std::string::npos) << line;
    }
    std::uint8_t report[SimController::ReportLength] = {};
    // The old descriptor stays valid as a number, but nothing serves it any more: the call has to
    // come back with an error and not block.
    EXPECT_LT(ioctl(fd, HIDIOCGFEATURE(sizeof report), report), 0);
    close(fd);
}

// Sysfs without any hidraw node, or without a class folder at all.
TEST(LinuxHidBus, MissingClassFolder) {
    TempDir root;
    std::filesystem::create_directories(root.Path() / "sys");
    auto bus = platform::hid::MakeLinuxHidBus({root.File("sys"), root.File("dev")});
    std::vector<HidInterface> interfaces{{7, "stale", {}, {}}};
    // Without a class folder the listing fails and leaves the vector alone, so a caller keeps what
    // it had and can tell this from an empty bus.
    EXPECT_FALSE(bus->EnumerateInterfaces(interfaces));
    EXPECT_EQ(bus->LastError(), static_cast<std::uint32_t>(ENOENT));
    EXPECT_EQ(interfaces.size(), 1u) << "left as it was";

    // Now sys/class exists but has no hidraw folder in it. That counts as a bus without devices:
    // the call succeeds and clears the stale entry.
    std::filesystem::create_directories(root.Path() / "sys/class");
    EXPECT_TRUE(bus->EnumerateInterfaces(interfaces)) << "hidraw driver not loaded";
    EXPECT_TRUE(interfaces.empty());
}

TEST(LinuxHidBus, RootsFromEnvironment) {
    // The environment belongs to the whole process, so both variables are removed again before the
    // test ends; a later FromEnvironment would otherwise see these roots.
    setenv("TOUCHSCREEN_SYSFS_ROOT", "/tmp/fake-sys", 1);
    setenv("TOUCHSCREEN_DEV_ROOT", "/tmp/fake-dev", 1);
    const auto set = platform::hid::LinuxHidRoots::FromEnvironment();
    EXPECT_EQ(set.Sysfs, "/tmp/fake-sys");
    EXPECT_EQ(set.Dev, "/tmp/fake-dev");
    unsetenv("TOUCHSCREEN_SYSFS_ROOT");
    // One variable is removed and the other set to an empty string, and both must lead to the
    // default: an empty value counts as none.
    setenv("TOUCHSCREEN_DEV_ROOT", "", 1);
    const auto unset = platform::hid::LinuxHidRoots::FromEnvironment();
    EXPECT_EQ(unset.Sysfs, "/sys");
    EXPECT_EQ(unset.Dev, "/dev");
    unsetenv("TOUCHSCREEN_DEV_ROOT");
}

}  // namespace
