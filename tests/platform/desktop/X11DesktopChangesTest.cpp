/*
 * Holds the X change watcher against a display nobody serves, a live Xorg server and one that
 * stops during the wait, and checks when its descriptor wakes a waiter. The helper polls Fd() and
 * then asks Drain() whether what arrived counts as a change, so a readable descriptor alone proves
 * nothing. The live test runs its steps in order on one watcher, and what one step caused has to
 * be read off before the next, or an old event would pass for a new one.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xinput.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "XorgDeskFixture.h"
#include "platform/desktop/x11/X11DesktopChanges.h"

using platform::desktop::X11DesktopChanges;

namespace {

// Whether the watcher's descriptor turns readable within the time, and
// what a drain then says; as a watcher waits on it.
bool WokenWithin(X11DesktopChanges& changes, std::chrono::milliseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    // Traffic that Drain() does not count as a change only leads back to the poll, with what is
    // left of the one deadline, so it cannot stretch the wait.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        pollfd ready{changes.Fd(), POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        if (changes.Drain()) {
            return true;
        }
    }
}

// A new master device, and with it the XTEST slave pointer the server
// gives every master: a pointer device added, as a plug-in adds one.
bool AddMasterDevice(xcb_connection_t* c, const std::string& name) {
    // The name is padded to whole 4-byte units: "Plugged" has 7 bytes and takes (7 + 3) / 4 * 4 =
    // 8, while name_len still says 7.
    std::vector<std::uint8_t> change(sizeof(xcb_input_add_master_t) + (name.size() + 3) / 4 * 4);
    auto* add = reinterpret_cast<xcb_input_add_master_t*>(change.data());
    add->type = XCB_INPUT_HIERARCHY_CHANGE_TYPE_ADD_MASTER;
    // Counted in 4-byte units, header and padded name together.
    add->len = static_cast<std::uint16_t>(change.size() / 4);
    add->name_len = static_cast<std::uint16_t>(name.size());
    add->send_core = 1;
    add->enable = 1;
    std::memcpy(change.data() + sizeof(xcb_input_add_master_t), name.data(), name.size());
    // The checked form waits for the server's verdict, so on return the device has been added or
    // the call has failed.
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_input_xi_change_hierarchy_checked(
               c, 1, reinterpret_cast<const xcb_input_hierarchy_change_t*>(change.data())));
    std::free(error);
    return error == nullptr;
}

constexpr auto Second = std::chrono::seconds(1);

}  // namespace

TEST(X11DesktopChanges, WithoutADisplayHasNothingToWaitOn) {
    X11DesktopChanges changes(":97");
    EXPECT_EQ(changes.Fd(), -1);
    EXPECT_FALSE(changes.Drain());
    EXPECT_EQ(changes.Error(), "Cannot reach the X display :97.");
}

TEST_F(XorgDesk, ChangesWakeOnAMonitorChangeAndOnAPointerAddedWithinASecond) {
    if (!ready_) {
        return;
    }
    ASSERT_TRUE(SideBySide()) << xorg_.Error();
    X11DesktopChanges changes(xorg_.Display());
    ASSERT_GE(changes.Fd(), 0) << changes.Error();
    EXPECT_FALSE(changes.Drain()) << "nothing has changed yet";

    struct Case {
        const char* what;
        std::vector<XorgDummy::Output> outputs;
    };
    const Case cases[] = {
        {"moved left of the other", {{.Connector = "DUMMY0", .X = 1024}, {.Connector = "DUMMY1"}}},
        {"another size",
         {{.Connector = "DUMMY0"},
          {.Connector = "DUMMY1", .Width = 1280, .Height = 1024, .X = 1024}}},
        {"turned off", {{.Connector = "DUMMY0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(xorg_.SetOutputs(c.outputs)) << xorg_.Error();
        EXPECT_TRUE(WokenWithin(changes, Second));
        EXPECT_FALSE(changes.Drain()) << "what came was all read";
    }

    ASSERT_TRUE(AddMasterDevice(xorg_.Connection(), "Plugged"));
    EXPECT_TRUE(WokenWithin(changes, Second));

    // A device's property changed, as the watcher's own mapping changes
    // it, must not wake the watcher again.
    ASSERT_NE(xorg_.PoseAsLibinputDevice({"/dev/input/event5", 0x16fd, 0x5453, {}}), 0);
    EXPECT_FALSE(WokenWithin(changes, std::chrono::milliseconds(200)));
}

TEST_F(XorgDesk, ChangesOfAServerThatWentAwayEndTheWait) {
    if (!ready_) {
        return;
    }
    X11DesktopChanges changes(xorg_.Display());
    ASSERT_GE(changes.Fd(), 0) << changes.Error();
    // The descriptor is taken while the server still runs, as Fd() gives -1 once Drain() has met
    // the lost connection. The poll below reports a hang-up too, though only POLLIN is asked for.
    pollfd ready{changes.Fd(), POLLIN, 0};
    xorg_.Stop();
    ASSERT_EQ(poll(&ready, 1, 10000), 1);
    EXPECT_FALSE(changes.Drain());
    EXPECT_EQ(changes.Fd(), -1);
}
