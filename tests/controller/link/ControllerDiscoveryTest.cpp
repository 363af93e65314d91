/*
 * Checks how controllers on a HID bus get into the link's device table, and how one of them is
 * opened, found again and closed. A typical case puts devices with chosen faults on the bus, lets
 * EnumerateControllers fill link.Devices, sets Connection.SelectedIndex by hand and has
 * OpenController turn that row into a handle. Table and connection are separate state: an
 * enumeration may drop a row while the handle opened from it stays open. The parameterised cases
 * run on the buses that OnEveryBus supplies, while the plain ones that need a bus build their own
 * SimBus.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"
#include "platform/sim/SimBus.h"
#include "platform/sim/SimController.h"
#include "support/BusParam.h"

using namespace controller::link;
using platform::sim::ForeignDevice;
using platform::sim::SimDevice;

namespace {

// Only port, interface and product string are set. The vendor, product and version numbers the
// tests expect (0x16fd, 0x5453, 0x0100) are the defaults of SimDevice.
SimDevice Controller(const std::string& port, int interface = 0,
                     const std::string& product = "Touch Controller") {
    SimDevice d;
    d.Port = port;
    d.Interface = interface;
    d.ProductString = product;
    return d;
}

class DiscoveryTest : public OnEveryBus {
protected:
    void SetUp() override {
        OnEveryBus::SetUp();
        // The base SetUp may skip the test, and then link_ stays empty. GoogleTest does not run
        // the body of a test skipped in SetUp, so Link() is not reached without a link.
        if (!IsSkipped()) {
            link_.emplace(Bus().Bus());
        }
    }
    ControllerLink& Link() { return *link_; }
    // ASSERT_TRUE leaves only this helper, not the calling test, so a test body goes on after a
    // failed enumeration.
    void Enumerate() {
        std::string failure;
        ASSERT_TRUE(EnumerateControllers(*link_, failure)) << failure;
    }
    // The index is not compared with DeviceCount. Rows past the count may hold entries of an
    // earlier enumeration, so check the count first.
    const HidDeviceEntry& Row(int i) { return Link().Devices.Rows[static_cast<std::size_t>(i)]; }

    // Optional because the link needs a bus, and the bus is there only after the base SetUp has
    // run.
    std::optional<ControllerLink> link_;
};

TEST_P(DiscoveryTest, NoControllerGivesAnEmptyTableReadyForReselection) {
    Bus().Add(ForeignDevice("1-3"));
    int refreshed = 0;
    Link().DevicesEnumerated = [&] { ++refreshed; };
    Enumerate();
    EXPECT_EQ(Link().Devices.DeviceCount, 0);
    EXPECT_TRUE(Link().Devices.ReselectPending);
    // The callback runs for an empty result too, so that a view can clear its list.
    EXPECT_EQ(refreshed, 1);
}

TEST_P(DiscoveryTest, ControllersComeInBusOrderWithTheirOwnNumbers) {
    SimDevice first = Controller("1-1", 0, "Touch Controller");
    SimDevice second = Controller("2-4", 0, "Panel B");
    // A version other than the default 0x0100 shows that each row carries its own device's
    // attributes.
    second.Attributes.VersionNumber = 0x0207;
    Bus().Add(first);
    // Placed between the two controllers: a foreign device must neither take a row nor leave a
    // gap, so "Panel B" is row 1.
    Bus().Add(ForeignDevice("1-2"));
    Bus().Add(second);
    Enumerate();

    ASSERT_EQ(Link().Devices.DeviceCount, 2);
    EXPECT_EQ(Row(0).ProductString, "Touch Controller");
    EXPECT_EQ(Row(0).VersionNumber, 0x0100);
    EXPECT_EQ(Row(1).ProductString, "Panel B");
    EXPECT_EQ(Row(1).VersionNumber, 0x0207);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Row(i).VendorID, 0x16fd);
        EXPECT_EQ(Row(i).ProductID, 0x5453);
        EXPECT_FALSE(Row(i).DevicePath.empty());
    }
    // Zero must stay free as a device number, because SelectedDevInst is 0 when no controller is
    // chosen.
    EXPECT_NE(Row(0).DevInst, 0u);
    EXPECT_NE(Row(0).DevInst, Row(1).DevInst);
    EXPECT_NE(Row(0).DevicePath, Row(1).DevicePath);
}

TEST_P(DiscoveryTest, TheSameDeviceKeepsItsNumberAcrossEnumerationsAndReplugs) {
    Bus().Add(Controller("1-1"));
    Bus().Add(Controller("1-5"));
    Enumerate();
    const std::uint32_t first = Row(0).DevInst;
    const std::uint32_t second = Row(1).DevInst;

    Enumerate();
    EXPECT_EQ(Row(0).DevInst, first);

    Bus().Remove("1-1", 0);
    Enumerate();
    ASSERT_EQ(Link().Devices.DeviceCount, 1);
    // The controller in 1-5 moves up from row 1 to row 0 but keeps its number. Numbers identify
    // devices, row indexes do not.
    EXPECT_EQ(Row(0).DevInst, second);

    Bus().Add(Controller("1-1"));
    Enumerate();
    ASSERT_EQ(Link().Devices.DeviceCount, 2);
    // Both numbers are searched for without fixing their rows, since the test makes no claim about
    // where a replugged device is listed.
    std::vector<std::uint32_t> numbers = {Row(0).DevInst, Row(1).DevInst};
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), first), numbers.end());
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), second), numbers.end());
}

TEST_P(DiscoveryTest, AnInterfaceThatCannotBeOpenedForWritingIsLeftOut) {
    // Both orders are tried, because a search that stopped at the first interface, or let the last
    // one win, would pass in just one of them.
    for (bool refusedFirst : {true, false}) {
        SCOPED_TRACE(refusedFirst ? "refused interface first" : "refused interface second");
        const std::string port = refusedFirst ? "3-1" : "3-2";
        // Two interfaces of one controller: they share its product string.
        SimDevice refused = Controller(port, refusedFirst ? 0 : 1);
        // Only opening for writing fails here, so being able to open the interface in some other
        // way must not be enough for a row.
        refused.Faults.OpenWriteError = EACCES;
        SimDevice usable = Controller(port, refusedFirst ? 1 : 0);
        Bus().Add(refusedFirst ? refused : usable);
        Bus().Add(refusedFirst ? usable : refused);
        Enumerate();
        ASSERT_EQ(Link().Devices.DeviceCount, 1);
        // Opening the listed path for writing tells the two interfaces apart: the refused one
        // would fail with EACCES.
        const auto handle = Bus().Bus().Open(Row(0).DevicePath, platform::hid::OpenAccess::Write);
        EXPECT_NE(handle, platform::hid::InvalidHidHandle) << "the refused interface was taken";
        Bus().Bus().Close(handle);
        // Both interfaces go, so the next pass starts from an empty bus and again expects exactly
        // one row.
        Bus().Remove(port, 0);
        Bus().Remove(port, 1);
    }
}

TEST_P(DiscoveryTest, UnreadableAttributesLeaveTheInterfaceOut) {
    SimDevice broken = Controller("1-1");
    broken.Faults.AttributesError = EIO;
    Bus().Add(broken);
    // A healthy controller after the broken one shows that the enumeration carries on past the
    // fault.
    Bus().Add(Controller("1-2", 0, "Fine"));
    Enumerate();
    ASSERT_EQ(Link().Devices.DeviceCount, 1);
    EXPECT_EQ(Row(0).ProductString, "Fine");
}

// Each row has two readings of one product string. ProductString keeps the low byte of each UTF-16
// unit, taken as Latin-1 and written as UTF-8, while ProductName decodes the string in full.
TEST_P(DiscoveryTest, ProductStrings) {
    struct Case {
        const char* label;
        std::string stored;
        int fault;
        std::string shown;  // by the device dialog
        std::string name;   // decoded whole
    };
    // The euro sign, U+20AC, keeps only AC, which is C2 AC in UTF-8. The character beyond the
    // first plane is the pair D83D DE00, whose low bytes are 3D ("=") and 00. That NUL is part of
    // the expected text, hence the explicit length of 4.
    const std::vector<Case> cases = {
        {"plain ASCII", "Touch", 0, "Touch", "Touch"},
        {"none", "", 0, "", ""},
        {"unreadable", "Touch", EIO, "", ""},
        // U+0141 is the unit 41 01: its low byte is the letter A.
        {"high byte dropped", "\xC5\x81", 0, "A", "\xC5\x81"},
        {"Latin-1 kept", "Caf\xC3\xA9", 0, "Caf\xC3\xA9", "Caf\xC3\xA9"},
        // The euro sign is the unit AC 20.
        {"euro", "\xC3\xA9\xE2\x82\xAC", 0, "\xC3\xA9\xC2\xAC", "\xC3\xA9\xE2\x82\xAC"},
        {"beyond the first plane", "a\xF0\x9F\x98\x80z", 0, std::string("a=\0z", 4),
         "a\xF0\x9F\x98\x80z"},
    };
    int port = 1;
    for (const Case& c : cases) {
        // Rising port numbers keep the rows in the order of the cases, so row i can be compared
        // with case i.
        SimDevice d = Controller("4-" + std::to_string(port++), 0, c.stored);
        d.Faults.ProductStringError = c.fault;
        Bus().Add(d);
    }
    Enumerate();
    // An empty or unreadable product string does not cost a controller its row.
    ASSERT_EQ(Link().Devices.DeviceCount, static_cast<std::int16_t>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Row(static_cast<int>(i)).ProductString, cases[i].shown) << cases[i].label;
        EXPECT_EQ(Row(static_cast<int>(i)).ProductName, cases[i].name) << cases[i].label;
    }
}

TEST(Utf16LeToUtf8, PairsJoinAndLoneHalvesAreReplaced) {
    // The bytes are little endian: 3d d8 00 de is D83D DE00, which joins to 0x10000 + (0x3D << 10)
    // + 0x200 = U+1F600. A half without its partner becomes U+FFFD, EF BF BD in UTF-8. The "A"
    // after it is a literal of its own, because \xBDA would be read as one hex escape.
    const struct {
        const char* label;
        std::vector<std::uint8_t> units;
        std::string text;
    } cases[] = {
        {"pair", {0x3d, 0xd8, 0x00, 0xde, 0, 0}, "\xF0\x9F\x98\x80"},
        {"lone high half",
         {0x3d, 0xd8, 0x41, 0x00, 0, 0},
         "\xEF\xBF\xBD"
         "A"},
        {"lone low half", {0x00, 0xde, 0, 0}, "\xEF\xBF\xBD"},
        {"high half cut off by the end", {0x41, 0x00, 0x3d, 0xd8}, "A\xEF\xBF\xBD"},
        {"no NUL, odd length", {0x41, 0x00, 0x42}, "A"},
        {"stops at the NUL", {0x41, 0x00, 0, 0, 0x42, 0x00}, "A"},
    };
    for (const auto& c : cases) {
        // The length is in bytes, not units, so it may be odd. A last single byte such as 0x42 is
        // then dropped.
        EXPECT_EQ(Utf16LeToUtf8(c.units.data(), c.units.size()), c.text) << c.label;
    }
}

// The enumeration tells where each controller is plugged in, and which
// controllers it had to leave out: refused to this user (another device
// refused is not counted), or past the table's rows.
TEST_P(DiscoveryTest, RowsKnowTheirPortAndTheLeftOutAreCounted) {
    SimDevice refused = Controller("2-1", 1);
    refused.Faults.OpenWriteError = EACCES;
    SimDevice keyboard = ForeignDevice("2-2");
    keyboard.Faults.OpenError = EACCES;
    Bus().Add(refused);
    Bus().Add(keyboard);
    // The port with a dot and the interface number 2 must both reach the row unchanged.
    Bus().Add(Controller("2-3.1", 2));
    Enumerate();
    ASSERT_EQ(Link().Devices.DeviceCount, 1);
    EXPECT_EQ(Row(0).Port, "2-3.1");
    EXPECT_EQ(Row(0).Interface, 2);
    ASSERT_EQ(Link().Devices.Refused.size(), 1u);
    EXPECT_EQ(Link().Devices.Refused[0].Port, "2-1");
    EXPECT_EQ(Link().Devices.Refused[0].Interface, 1);
    // LeftOut counts only controllers for which no row was free. Refused ones are listed in
    // Refused and not counted here.
    EXPECT_EQ(Link().Devices.LeftOut, 0u);

    // Counted afresh by each enumeration.
    Bus().Remove("2-1", 1);
    Enumerate();
    EXPECT_TRUE(Link().Devices.Refused.empty());
}

TEST(DiscoveryCapacity, ControllersPastTheRowsAreCounted) {
    platform::sim::SimBus bus;
    const std::size_t extra = 3;
    // With the 256 rows of the table this plugs 259 controllers, so LeftOut must be 3.
    for (std::size_t i = 0; i < DeviceTable::Capacity + extra; ++i) {
        bus.Plug(Controller("5-" + std::to_string(i + 1)));
    }
    ControllerLink link(bus);
    std::string failure;
    ASSERT_TRUE(EnumerateControllers(link, failure));
    EXPECT_EQ(static_cast<std::size_t>(link.Devices.DeviceCount), DeviceTable::Capacity);
    EXPECT_EQ(link.Devices.LeftOut, extra);
}

TEST_P(DiscoveryTest, OpenAndCloseTheSelectedController) {
    Bus().Add(Controller("1-1"));
    Enumerate();
    // OpenController takes its row from SelectedIndex, so this has to be set after the enumeration
    // that filled the table.
    Link().Connection.SelectedIndex = 0;
    ASSERT_TRUE(OpenController(Link()));
    EXPECT_NE(Link().Connection.ControllerHandle, platform::hid::InvalidHidHandle);
    EXPECT_TRUE(CloseController(Link()));
    EXPECT_EQ(Link().Connection.ControllerHandle, platform::hid::InvalidHidHandle);
    // Closing with no connection open returns false and leaves the handle invalid.
    EXPECT_FALSE(CloseController(Link()));
}

TEST_P(DiscoveryTest, AControllerGoneBeforeTheOpenLeavesNoHandleAndItsError) {
    Bus().Add(Controller("1-1"));
    Enumerate();
    Bus().Remove("1-1", 0);
    // The table still lists the unplugged controller, as no enumeration ran since. The open itself
    // has to find out that it is gone.
    Link().Connection.SelectedIndex = 0;
    EXPECT_FALSE(OpenController(Link()));
    EXPECT_EQ(Link().Connection.ControllerHandle, platform::hid::InvalidHidHandle);
    EXPECT_EQ(LastErrorText(Bus().Bus()), "Error: 2h");  // ENOENT
}

TEST_P(DiscoveryTest, TheConnectionOutlivesAnEnumerationWithoutItsDevice) {
    Bus().Add(Controller("1-1"));
    Enumerate();
    Link().Connection.SelectedIndex = 0;
    ASSERT_TRUE(OpenController(Link()));
    const auto handle = Link().Connection.ControllerHandle;
    Bus().Remove("1-1", 0);
    Enumerate();
    EXPECT_EQ(Link().Devices.DeviceCount, 0);
    // Enumerating never closes the connection. Whoever opened it still has to call
    // CloseController, even when the device has left the table.
    EXPECT_EQ(Link().Connection.ControllerHandle, handle);
    EXPECT_TRUE(CloseController(Link()));
}

TEST_P(DiscoveryTest, AReconnectFindsTheSameControllerBackAndReadsItAfresh) {
    SimDevice controller = Controller("1-1");
    Bus().Add(Controller("1-0"));
    Bus().Add(controller);
    Enumerate();
    Link().Connection.SelectedIndex = 1;
    // The number is what leads back to the controller: with 1-0 gone it sits in row 0, so the old
    // index 1 would be wrong.
    Link().Connection.SelectedDevInst = Row(1).DevInst;
    ASSERT_TRUE(OpenController(Link()));
    Bus().Remove("1-0", 0);
    Bus().Remove("1-1", 0);
    // Back in its port, and changed meanwhile.
    auto settings = platform::sim::SimController::FactoryConfiguration();
    settings[15] = 27;
    // The device on the bus and this local one share the firmware object, so the reports it
    // receives can be read here afterwards.
    controller.Firmware = std::make_shared<platform::sim::SimController>(settings);
    Bus().Add(controller);

    // No Enumerate() comes first: ReconnectController renews the table, corrects SelectedIndex and
    // reads the configuration itself.
    ASSERT_TRUE(ReconnectController(Link())) << LastErrorText(Link());
    EXPECT_EQ(Link().Connection.SelectedIndex, 0);
    EXPECT_EQ(Link().Config.PowerDownTime, 27);
    // A write that reaches the new firmware shows that the handle belongs to the replugged device,
    // not to the one removed.
    EXPECT_TRUE(WritePowerSave(Link()));
    EXPECT_EQ(controller.Firmware->Received().back().bytes[1], 2);

    // Gone for good: no connection, and why.
    Bus().Remove("1-1", 0);
    EXPECT_FALSE(ReconnectController(Link()));
    EXPECT_EQ(Link().Connection.ControllerHandle, platform::hid::InvalidHidHandle);
    EXPECT_EQ(LastErrorText(Link()), ErrorCodeText(platform::hid::DeviceGoneError));
}

TEST_P(DiscoveryTest, TheTableHoldsTheOpenControllerUntilItsDeviceGoes) {
    Bus().Add(Controller("1-0"));
    Bus().Add(Controller("1-1"));
    Enumerate();
    EXPECT_FALSE(OpenControllerListed(Link()));  // none open
    Link().Connection.SelectedIndex = 1;
    ASSERT_TRUE(OpenController(Link()));
    EXPECT_TRUE(OpenControllerListed(Link()));
    // Another one goes: the open controller moves up a row and is still there.
    Bus().Remove("1-0", 0);
    Enumerate();
    EXPECT_TRUE(OpenControllerListed(Link()));
    Bus().Remove("1-1", 0);
    Enumerate();
    // The handle is still open here, yet its device has no row any more, and that alone makes the
    // answer false.
    EXPECT_FALSE(OpenControllerListed(Link()));
    CloseController(Link());
    EXPECT_FALSE(OpenControllerListed(Link()));
}

// Parameterised tests run only once they are instantiated. The bus tests below use SimBus
// directly, for controls such as SetEnumerationError and OpenHandleCount.
ON_EVERY_BUS(DiscoveryTest);

TEST(DiscoveryOnSimBusTest, AFailedListingKeepsTheTableAndSaysWhy) {
    platform::sim::SimBus bus;
    bus.Plug(Controller("1-1"));
    ControllerLink link(bus);
    std::string failure;
    ASSERT_TRUE(EnumerateControllers(link, failure));
    // The first enumeration may have set the flag, so it is cleared to show that a failed one does
    // not set it.
    link.Devices.ReselectPending = false;
    int refreshed = 0;
    link.DevicesEnumerated = [&] { ++refreshed; };

    bus.SetEnumerationError(EACCES);
    EXPECT_FALSE(EnumerateControllers(link, failure));
    // The number in brackets is the error in decimal, EACCES being 13, whereas LastErrorText
    // writes hexadecimal.
    EXPECT_EQ(failure, "Fail to get device information set! (13)");
    EXPECT_EQ(link.Devices.DeviceCount, 1);
    EXPECT_FALSE(link.Devices.ReselectPending);
    EXPECT_EQ(refreshed, 0);
}

TEST(DiscoveryOnSimBusTest, ARefusedOpenReportsTheDevicesOwnError) {
    platform::sim::SimBus bus;
    SimDevice d = Controller("1-1");
    bus.Plug(d);
    ControllerLink link(bus);
    std::string failure;
    ASSERT_TRUE(EnumerateControllers(link, failure));
    // Taken by another program after the enumeration saw it.
    d.Faults.OpenError = EBUSY;
    // Plugging the same port and interface again replaces the device there. The table keeps its
    // row, and the fault shows only at the open.
    bus.Plug(d);
    link.Connection.SelectedIndex = 0;
    EXPECT_FALSE(OpenController(link));
    EXPECT_EQ(link.Connection.ControllerHandle, platform::hid::InvalidHidHandle);
    EXPECT_EQ(LastErrorText(bus), "Error: 10h");  // EBUSY is 16
}

// The three devices leave the examination in different ways: listed, foreign, and failed while
// reading attributes. A handle left open on one of these ways would show in the count.
TEST(DiscoveryOnSimBusTest, EveryInterfaceExaminedIsClosedAgain) {
    platform::sim::SimBus bus;
    bus.Plug(Controller("1-1"));
    bus.Plug(ForeignDevice("1-2"));
    SimDevice noAttributes = Controller("1-3");
    noAttributes.Faults.AttributesError = EIO;
    bus.Plug(noAttributes);
    ControllerLink link(bus);
    std::string failure;
    ASSERT_TRUE(EnumerateControllers(link, failure));
    EXPECT_EQ(link.Devices.DeviceCount, 1);
    EXPECT_EQ(bus.OpenHandleCount(), 0u);
}

TEST(DiscoveryOnSimBusTest, OpeningAgainClosesTheConnectionItReplaces) {
    platform::sim::SimBus bus;
    bus.Plug(Controller("1-1"));
    bus.Plug(Controller("1-2"));
    ControllerLink link(bus);
    std::string failure;
    ASSERT_TRUE(EnumerateControllers(link, failure));
    link.Connection.SelectedIndex = 0;
    ASSERT_TRUE(OpenController(link));
    // Kept to show below that this very handle was closed: closing it a second time must fail.
    const auto first = link.Connection.ControllerHandle;
    link.Connection.SelectedIndex = 1;
    ASSERT_TRUE(OpenController(link));
    EXPECT_EQ(bus.OpenHandleCount(), 1u);
    EXPECT_EQ(link.Connection.OpenPath, "sim:1-2:0");
    EXPECT_FALSE(bus.Close(first));  // closed already
    // An open that fails leaves nothing open either.
    bus.Unplug("1-1", 0);
    // Row 0 still names 1-1, since nothing was enumerated after the unplug. The open fails with
    // ENOENT, but the connection to 1-2 has been given up by then.
    link.Connection.SelectedIndex = 0;
    EXPECT_FALSE(OpenController(link));
    EXPECT_EQ(bus.OpenHandleCount(), 0u);
    EXPECT_EQ(link.Connection.ControllerHandle, platform::hid::InvalidHidHandle);
    EXPECT_EQ(LastErrorText(link), "Error: 2h");
}

TEST(DiscoveryOnSimBusTest, ControllersBeyondTheTableAreLeftOut) {
    platform::sim::SimBus bus;
    // Ports run from 5-0 to 5-257, so row 255 holds 5-255 and the last two get no row. Rows follow
    // the order of plugging; sorted as text, 5-10 would come before 5-2.
    for (int i = 0; i < 258; ++i) {
        bus.Plug(Controller("5-" + std::to_string(i)));
    }
    ControllerLink link(bus);
    std::string failure;
    ASSERT_TRUE(EnumerateControllers(link, failure));
    EXPECT_EQ(link.Devices.DeviceCount, 256);
    EXPECT_EQ(link.Devices.Rows[255].DevicePath, "sim:5-255:0");
    EXPECT_EQ(bus.OpenHandleCount(), 0u);
}

TEST(LastErrorTextTest, UpperCaseHexadecimalWithoutLeadingZeros) {
    // 1167 is 4 * 256 + 8 * 16 + 15, hence 48F. The code with its top bit set must be printed as
    // unsigned, and zero still gets one digit.
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {2, "Error: 2h"},
        {1167, "Error: 48Fh"},
        {0, "Error: 0h"},
        {0x80000005u, "Error: 80000005h"}};
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(ErrorCodeText(code), text);
    }
}

// A row counts only when both its path and its device number are those of
// the connection: a path handed to another device, or a device met under
// another path, is not the controller that was opened.
TEST(OpenControllerListedTest, BothThePathAndTheNumberMustMatch) {
    platform::sim::SimBus bus;
    ControllerLink link(bus);
    // The table and the connection are filled in by hand with no device on the bus, so the answer
    // can come only from these fields. The handle 7 merely has to differ from InvalidHidHandle.
    link.Devices.DeviceCount = 2;
    link.Devices.Rows[0].DevicePath = "sim:1-0:0";
    link.Devices.Rows[0].DevInst = 1;
    link.Devices.Rows[1].DevicePath = "sim:1-1:0";
    link.Devices.Rows[1].DevInst = 2;
    link.Connection.ControllerHandle = 7;
    const struct {
        const char* name;
        std::string path;
        std::uint32_t devInst;
        bool listed;
    } cases[] = {
        {"second row", "sim:1-1:0", 2, true},
        {"first row", "sim:1-0:0", 1, true},
        {"path of one, number of the other", "sim:1-1:0", 1, false},
        {"number known, path not", "sim:1-9:0", 2, false},
        {"neither", "sim:1-9:0", 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link.Connection.OpenPath = c.path;
        link.Connection.OpenDevInst = c.devInst;
        EXPECT_EQ(OpenControllerListed(link), c.listed);
    }
    // Rows past the count are old and never read.
    link.Connection.OpenPath = "sim:1-1:0";
    link.Connection.OpenDevInst = 2;
    link.Devices.DeviceCount = 1;
    EXPECT_FALSE(OpenControllerListed(link));
    // Row 1 matches in path and number again, so the invalid handle is the only reason left for
    // false.
    link.Connection.ControllerHandle = platform::hid::InvalidHidHandle;
    link.Devices.DeviceCount = 2;
    EXPECT_FALSE(OpenControllerListed(link));
}

}  // namespace
