#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop/X11WindowList.h"
#include "support/Xvfb.h"

using platform::desktop::WindowId;
using platform::desktop::X11WindowList;

TEST(X11WindowList, WithoutADisplayIsEmpty) {
    // A display number nobody serves.
    X11WindowList windows(":97");
    EXPECT_FALSE(windows.Connected());
    EXPECT_EQ(windows.First(), 0u);
    EXPECT_EQ(windows.Next(42), 0u);
    EXPECT_EQ(windows.Parent(42), 0u);
    EXPECT_EQ(windows.Title(42), "");
    windows.BringToFront(42);
}

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Stands in for the window manager: owns the root's client list.
class X11Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (server_.Display().empty()) {
            GTEST_SKIP() << "Xvfb could not be started here";
        }
        c_ = xcb_connect(server_.Display().c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(c_), 0);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    void TearDown() override {
        if (c_ != nullptr) {
            xcb_disconnect(c_);
        }
    }

    WindowId Window(const char* wmName, const char* netWmName = nullptr,
                    WindowId transientFor = 0) {
        xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (wmName != nullptr) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                static_cast<std::uint32_t>(std::strlen(wmName)), wmName);
        }
        if (netWmName != nullptr) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, Atom(c_, "_NET_WM_NAME"),
                                Atom(c_, "UTF8_STRING"), 8,
                                static_cast<std::uint32_t>(std::strlen(netWmName)), netWmName);
        }
        if (transientFor != 0) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR,
                                XCB_ATOM_WINDOW, 32, 1, &transientFor);
        }
        xcb_map_window(c_, w);
        return w;
    }

    void Stacking(const std::vector<WindowId>& bottomFirst) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, Atom(c_, "_NET_CLIENT_LIST_STACKING"),
                            XCB_ATOM_WINDOW, 32, static_cast<std::uint32_t>(bottomFirst.size()),
                            bottomFirst.data());
        Sync();
    }

    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    Xvfb server_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
};

}  // namespace

TEST_F(X11Desktop, WalksFrontMostFirstWithTitlesAndParents) {
    const WindowId back = Window("Back");
    const WindowId main = Window("Other name", "Tactilis \xC3\xA9");
    const WindowId dialog = Window("Dialog", nullptr, main);
    const WindowId untitled = Window(nullptr);
    const WindowId latin1 = Window("Caf\xE9");
    const WindowId compound = Window(nullptr);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, compound, XCB_ATOM_WM_NAME,
                        Atom(c_, "COMPOUND_TEXT"), 8, 8, "Compound");
    Stacking({back, main, dialog, untitled, latin1, compound});

    X11WindowList windows(server_.Display());
    ASSERT_TRUE(windows.Connected());
    std::vector<WindowId> order;
    for (WindowId w = windows.First(); w != 0; w = windows.Next(w)) {
        order.push_back(w);
    }
    EXPECT_EQ(order, (std::vector<WindowId>{compound, latin1, untitled, dialog, main, back}));
    EXPECT_EQ(windows.Title(main), "Tactilis \xC3\xA9");  // _NET_WM_NAME wins
    EXPECT_EQ(windows.Title(back), "Back");
    EXPECT_EQ(windows.Title(latin1), "Caf\xC3\xA9");
    EXPECT_EQ(windows.Title(compound), "Compound");
    EXPECT_EQ(windows.Title(untitled), "");
    EXPECT_EQ(windows.Parent(dialog), main);
    EXPECT_EQ(windows.Parent(main), 0u);
}

TEST_F(X11Desktop, AWindowGoneSinceTheListWasReadIsUntitled) {
    const WindowId a = Window("A");
    const WindowId b = Window("B");
    Stacking({a, b});
    X11WindowList windows(server_.Display());
    ASSERT_EQ(windows.First(), b);
    xcb_destroy_window(c_, b);
    Sync();
    EXPECT_EQ(windows.Title(b), "");
    EXPECT_EQ(windows.Parent(b), 0u);
    EXPECT_EQ(windows.Next(b), a);
}

TEST_F(X11Desktop, BringToFrontAsksForActivationAndRaises) {
    const WindowId a = Window("A");
    const WindowId b = Window("B");
    Stacking({a, b});
    // From here on the test is the window manager: requests come to it.
    const std::uint32_t mask =
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    Sync();

    X11WindowList windows(server_.Display());
    windows.BringToFront(a);

    bool activation = false;
    bool raise = false;
    const xcb_atom_t active = Atom(c_, "_NET_ACTIVE_WINDOW");
    for (int i = 0; i < 100 && !(activation && raise); ++i) {
        xcb_generic_event_t* event = xcb_poll_for_event(c_);
        if (event == nullptr) {
            usleep(10000);
            continue;
        }
        switch (event->response_type & 0x7f) {
            case XCB_CLIENT_MESSAGE: {
                auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
                activation = activation || (m->type == active && m->window == a);
                break;
            }
            case XCB_CONFIGURE_REQUEST: {
                auto* r = reinterpret_cast<xcb_configure_request_event_t*>(event);
                raise =
                    raise || (r->window == a && (r->value_mask & XCB_CONFIG_WINDOW_STACK_MODE) &&
                              r->stack_mode == XCB_STACK_MODE_ABOVE);
                break;
            }
            default:
                break;
        }
        std::free(event);
    }
    EXPECT_TRUE(activation);
    EXPECT_TRUE(raise);
}
