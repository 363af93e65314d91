/*
 * Checks the model behind the device dialog: how table rows become list lines, how a chosen
 * controller survives enumerations, and what confirming the choice does. Control runs from Load,
 * which fills the table, through Activate, which draws the list, and Click, which records the
 * choice, to Validate, which opens the controller and reads its configuration. The list, the table
 * and the connection all hang on one ControllerLink, whose DevicesEnumerated callback redraws the
 * list while the dialog counts as visible.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "controller/link/ControllerDiscovery.h"
#include "controller/link/DeviceSelection.h"
#include "platform/sim/SimBus.h"

using namespace controller::link;
using platform::sim::SimDevice;

namespace {

TEST(ListLineTest, DecimalNumberAndFourHexDigitsEach) {
    // The version 256 is 0x0100 and prints as 0100, while the device number stays decimal.
    HidDeviceEntry row{3, "sim:1-1:0", 0x16fd, 0x5453, 256, "Touch Controller", "", "", -1};
    EXPECT_EQ(ListLine(row), "Device #3 Touch Controller ( 16FD-5453-0100 )");
    row.VersionNumber = 0x8001;
    row.DevInst = 12;
    // An empty product string leaves both of its surrounding spaces in the line.
    row.ProductString = "";
    EXPECT_EQ(ListLine(row), "Device #12  ( 16FD-5453-8001 )");
    // PadHex keeps the last digits when the value is too wide: 0xABCDE in four digits loses its
    // leading A.
    EXPECT_EQ(PadHex(0xabcde, 4), "BCDE");
    EXPECT_EQ(PadHex(0, 4), "0000");
}

SimDevice Controller(const std::string& port) {
    SimDevice d;
    d.Port = port;
    return d;
}

// The dialog's model on a simulated bus, redrawn after each enumeration as
// the visible dialog is.
class DeviceSelectionTest : public testing::Test {
protected:
    DeviceSelectionTest() : link(bus), selection(link) {
        link.DevicesEnumerated = [this] {
            // Load and Changed enumerate, which ends up here. While hidden, the list stays as it
            // was until Activate draws it again.
            if (visible)
                selection.ShowHidDevices();
        };
    }
    void Start() {
        std::string failure;
        ASSERT_TRUE(selection.Load(failure)) << failure;
        // Set only after Load, so the first list is drawn by Activate and not by the callback.
        visible = true;
        selection.Activate();
    }
    // A device notification: the table is rebuilt.
    void Changed() {
        std::string failure;
        ASSERT_TRUE(EnumerateControllers(link, failure));
    }
    const DeviceListState& List() { return selection.List(); }

    // Members are built in this order and destroyed in reverse: the link needs the bus, and the
    // selection needs the link.
    platform::sim::SimBus bus;
    ControllerLink link;
    DeviceSelection selection;
    bool visible = false;
};

TEST_F(DeviceSelectionTest, FirstStartShowsTheLineUnselectedUntilClicked) {
    bus.Plug(Controller("1-1"));
    Start();
    ASSERT_EQ(List().Lines.size(), 1u);
    EXPECT_EQ(List().Lines[0], "Device #1 Touch Controller ( 16FD-5453-0100 )");
    // -1 means no line is selected. A single controller is not chosen automatically.
    EXPECT_EQ(List().SelectedLine, -1);
    EXPECT_FALSE(List().OkEnabled);

    selection.Click(0);
    EXPECT_TRUE(List().OkEnabled);
    const auto v = selection.Validate();
    EXPECT_TRUE(v.Ok) << v.Message;
    // A successful validation leaves the controller open, with its configuration already read into
    // link.Config.
    EXPECT_NE(link.Connection.ControllerHandle, platform::hid::InvalidHidHandle);
    EXPECT_EQ(link.Config.FeedbackTone, 1000);
    EXPECT_EQ(selection.SelectedLine(), List().Lines[0]);
}

TEST_F(DeviceSelectionTest, AReplugOfTheChosenControllerSelectsItAgainWhileAnotherStays) {
    bus.Plug(Controller("1-1"));
    bus.Plug(Controller("1-2"));
    Start();
    selection.Click(1);
    const std::uint32_t chosen = link.Connection.SelectedDevInst;

    bus.Unplug("1-2", 0);
    Changed();
    ASSERT_EQ(List().Lines.size(), 1u);
    // The selected line is gone and OK is disabled, but the chosen number is kept as long as
    // another controller remains in the table. That is what selects the line again on return.
    EXPECT_EQ(List().SelectedLine, -1);
    EXPECT_FALSE(List().OkEnabled);

    bus.Plug(Controller("1-2"));
    Changed();
    ASSERT_EQ(List().Lines.size(), 2u);
    EXPECT_EQ(List().SelectedLine, 1);
    EXPECT_EQ(link.Connection.SelectedDevInst, chosen);
    EXPECT_TRUE(List().OkEnabled);
}

TEST_F(DeviceSelectionTest, TheOnlyControllerUnpluggedIsForgotten) {
    bus.Plug(Controller("1-1"));
    Start();
    selection.Click(0);
    bus.Unplug("1-1", 0);
    Changed();
    EXPECT_TRUE(List().Lines.empty());
    EXPECT_FALSE(List().OkEnabled);
    // An empty table resets the choice to 0, so the same controller comes back unselected, unlike
    // in the test above.
    EXPECT_EQ(link.Connection.SelectedDevInst, 0u);

    bus.Plug(Controller("1-1"));
    Changed();
    EXPECT_EQ(List().Lines.size(), 1u);
    EXPECT_EQ(List().SelectedLine, -1);
}

TEST_F(DeviceSelectionTest, ReopeningClosesTheConnectionAndKeepsTheChoice) {
    bus.Plug(Controller("1-1"));
    bus.Plug(Controller("1-2"));
    Start();
    selection.Click(1);
    ASSERT_TRUE(selection.Validate().Ok);
    visible = false;
    Changed();  // while hidden the table is rebuilt, the list is not
    visible = true;
    selection.Activate();
    // Activate closes the connection but keeps the chosen number, so the line is selected again
    // and OK can open it anew.
    EXPECT_EQ(link.Connection.ControllerHandle, platform::hid::InvalidHidHandle);
    EXPECT_EQ(List().SelectedLine, 1);
    EXPECT_TRUE(List().OkEnabled);
    EXPECT_EQ(bus.OpenHandleCount(), 0u);
}

TEST_F(DeviceSelectionTest, FailedValidationsSayWhyAndCloseTheConnection) {
    SimDevice refusesOpen = Controller("2-1");
    refusesOpen.Faults.OpenError = EACCES;
    SimDevice refusesRead = Controller("2-2");
    refusesRead.Faults.FeatureError = EPIPE;
    SimDevice answersShort = Controller("2-3");
    answersShort.Faults.ShortGet = 0;
    bus.Plug(Controller("2-0"));
    Start();
    // The devices change their behaviour after they were listed.
    bus.Unplug("2-0", 0);
    visible = false;

    // The system errors are shown in hexadecimal: EACCES is 13, Dh, and EPIPE is 32, 20h. An
    // answer that is too short is a failure as well, reported as 5h.
    const std::vector<std::pair<SimDevice, std::string>> cases = {
        {refusesOpen, "Fail to Open USB Device! ( Error: Dh )"},
        {refusesRead, "Fail to Read From USB Device! ( Error: 20h )"},
        {answersShort, "Fail to Read From USB Device! ( Error: 5h )"},
    };
    for (const auto& [device, message] : cases) {
        SCOPED_TRACE(message);
        // The device is listed in working order first, because one that refuses to be opened would
        // not get a row to click.
        SimDevice healthy = device;
        healthy.Faults = {};
        bus.Plug(healthy);
        Changed();
        visible = true;
        selection.Activate();
        selection.Click(0);
        bus.Plug(device);  // same location, now failing
        const auto v = selection.Validate();
        EXPECT_FALSE(v.Ok);
        EXPECT_EQ(v.Message, message);
        // Two of the cases fail after a successful open, so Validate has to close the handle again
        // before it returns.
        EXPECT_EQ(link.Connection.ControllerHandle, platform::hid::InvalidHidHandle);
        EXPECT_EQ(bus.OpenHandleCount(), 0u);
        bus.Unplug(device.Port, 0);
        visible = false;
    }
}

TEST_F(DeviceSelectionTest, OkWithoutASelectionAsksForOne) {
    bus.Plug(Controller("1-1"));
    Start();
    const auto v = selection.Validate();
    EXPECT_FALSE(v.Ok);
    EXPECT_EQ(v.Message, "Please Select a USB Device!");

    // A line chosen, then the selection undone: OK stays, the earlier choice
    // is not validated.
    selection.Click(0);
    // OK stays enabled after this, so Validate has to check for a selected line itself instead of
    // relying on the button or the earlier choice.
    selection.Click(-1);
    EXPECT_TRUE(List().OkEnabled);
    EXPECT_EQ(List().SelectedLine, -1);
    const auto again = selection.Validate();
    EXPECT_FALSE(again.Ok);
    EXPECT_EQ(again.Message, "Please Select a USB Device!");
    EXPECT_EQ(bus.OpenHandleCount(), 0u);
}

}  // namespace
