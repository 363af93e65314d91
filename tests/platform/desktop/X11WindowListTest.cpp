/*
 * Checks the list of top-level windows: their order, titles and owners, and how one is brought to
 * the front, with and without a window manager. The fixture opens a second connection to a display
 * without a window manager and makes windows there, writing the root properties a window manager
 * would keep whenever a test needs one. The code under test has its own connection, so the helpers
 * that change something end with Sync(), without which it might read the server too early. The
 * activation test goes further and receives the requests a window manager would get.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/x11/X11Atoms.h"
#include "platform/desktop/x11/X11WindowList.h"
#include "support/DesktopRequired.h"
#include "support/Xvfb.h"

using platform::desktop::InternAtom;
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
    // Returns nothing to check; the call only has to come back when there is no connection.
    windows.BringToFront(42);
}

namespace {

// A display on which the test may stand in for the window manager.
class X11Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a desktop c_ stays null, which is what TearDown() looks for.
        if (!HaveDesktop(session_)) {
            return;
        }
        // xcb_connect() never returns null, so a failure shows only in the connection's error
        // state, and even a failed connection has to be disconnected.
        c_ = xcb_connect(session_.Display().c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(c_), 0);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    void TearDown() override {
        if (c_ != nullptr) {
            xcb_disconnect(c_);
        }
    }

    // What a test window is made with. A null string or a zero id leaves the property off the
    // window altogether, which is not the same as an empty one. The defaults give a plain shown
    // window without title, owner or program.
    struct Properties {
        const char* wmName = nullptr;
        const char* netWmName = nullptr;
        WindowId transientFor = 0;
        WindowId clientLeader = 0;
        WindowId group = 0;
        bool mapped = true;
        bool overrideRedirect = false;
    };

    // Makes a 50 x 50 child of the root, writes its properties, and maps it last, so that it is
    // never shown without them. A new window is stacked above its siblings, so the order of these
    // calls is the server's stacking, bottom first.
    WindowId Window(const Properties& properties) {
        xcb_window_t w = xcb_generate_id(c_);
        const std::uint32_t overrideRedirect = properties.overrideRedirect ? 1 : 0;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        if (properties.wmName != nullptr) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                static_cast<std::uint32_t>(std::strlen(properties.wmName)),
                                properties.wmName);
        }
        if (properties.netWmName != nullptr) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, InternAtom(c_, "_NET_WM_NAME"),
                                InternAtom(c_, "UTF8_STRING"), 8,
                                static_cast<std::uint32_t>(std::strlen(properties.netWmName)),
                                properties.netWmName);
        }
        if (properties.transientFor != 0) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR,
                                XCB_ATOM_WINDOW, 32, 1, &properties.transientFor);
        }
        if (properties.clientLeader != 0) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, InternAtom(c_, "WM_CLIENT_LEADER"),
                                XCB_ATOM_WINDOW, 32, 1, &properties.clientLeader);
        }
        if (properties.group != 0) {
            // flags (WindowGroupHint), input, state, pixmap, window, x, y, mask, group
            const std::uint32_t hints[9] = {1u << 6, 0, 0, 0, 0, 0, 0, 0, properties.group};
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                                32, 9, hints);
        }
        if (properties.mapped) {
            xcb_map_window(c_, w);
        }
        Sync();
        return w;
    }
    WindowId Window(const char* wmName) { return Window(Properties{.wmName = wmName}); }

    // Announces a window manager as one does: a window of its own on the root,
    // which names itself.
    void AnnounceWindowManager(bool selfNamed = true) {
        // Left unmapped and untitled, so that the walks do not list the check window itself.
        const xcb_window_t check = Window(Properties{.mapped = false});
        const xcb_atom_t atom = InternAtom(c_, "_NET_SUPPORTING_WM_CHECK");
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atom, XCB_ATOM_WINDOW, 32, 1, &check);
        // The root and the check window must both name the check window. With selfNamed false only
        // the root does, as when the property outlives its window manager.
        if (selfNamed) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, check, atom, XCB_ATOM_WINDOW, 32, 1,
                                &check);
        }
        Sync();
    }

    // Replaces the whole list, bottom window first; the walk goes through it from the other end.
    void Stacking(const std::vector<WindowId>& bottomFirst) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_,
                            InternAtom(c_, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 32,
                            static_cast<std::uint32_t>(bottomFirst.size()), bottomFirst.data());
        Sync();
    }

    // A round trip: the server handles one connection's requests in order, so once this reply is
    // here all earlier requests have been carried out. The reply itself is of no interest.
    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    // The next event that comes to the test's connection, or null when none
    // has come by then.
    xcb_generic_event_t* NextEvent(std::chrono::steady_clock::time_point until) {
        for (;;) {
            // The queue is asked before the socket: xcb may have read the event along with an
            // earlier reply, and then the descriptor would stay silent while the event waits. The
            // caller frees what is returned.
            if (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                return event;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(c_) != 0) {
                return nullptr;
            }
            pollfd ready{xcb_get_file_descriptor(c_), POLLIN, 0};
            // The result can be ignored, since after data, a timeout or an interruption the loop
            // looks at the queue and the clock again.
            poll(&ready, 1, static_cast<int>(left.count()));
        }
    }

    // Follows First() and Next() until 0, which ends the list and is no window's id.
    static std::vector<WindowId> Walk(X11WindowList& windows) {
        std::vector<WindowId> order;
        for (WindowId w = windows.First(); w != 0; w = windows.Next(w)) {
            order.push_back(w);
        }
        return order;
    }

    // Gives 0 when no reply comes. That is also the protocol's value for no focus, so neither can
    // equal a window of the test.
    WindowId Focus() {
        auto* focus = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const WindowId id = focus != nullptr ? focus->focus : 0;
        std::free(focus);
        return id;
    }

    // Viewable means mapped with all its ancestors mapped. A window that is gone gives no reply
    // and counts as not shown.
    bool Viewable(WindowId w) {
        auto* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool viewable = a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return viewable;
    }

    // The root's children, bottom first, as the server stacks them.
    std::vector<WindowId> ServerStacking() {
        std::vector<WindowId> order;
        auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
        const xcb_window_t* children = xcb_query_tree_children(tree);
        // The children lie inside the reply, so they are copied out before it is freed.
        order.assign(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
        return order;
    }

    // Outlives the connection: TearDown() disconnects c_ before the fixture's members are
    // destroyed.
    DesktopSession session_{SessionKind::NoWindowManager};
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
};

}  // namespace

TEST_F(X11Desktop, UnderAWindowManagerWalksItsListFrontMostFirstWithTitles) {
    AnnounceWindowManager();
    const WindowId back = Window("Back");
    // Two names that differ, to show which property is preferred.
    const WindowId main =
        Window(Properties{.wmName = "Other name", .netWmName = "Tactilis \xC3\xA9"});
    const WindowId untitled = Window(Properties{});
    // A STRING property is Latin-1: the single byte E9 has to come out as the two UTF-8 bytes C3
    // A9.
    const WindowId latin1 = Window("Caf\xE9");
    const WindowId compound = Window(Properties{});
    // Written by hand, because Window() gives WM_NAME the type STRING and this title needs
    // another.
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, compound, XCB_ATOM_WM_NAME,
                        InternAtom(c_, "COMPOUND_TEXT"), 8, 8, "Compound");
    // Mapped and titled but not in the list, so the walk leaves it out, while Title() can still
    // read it.
    const WindowId unlisted = Window("Not managed");
    // Not the order of the root's children.
    Stacking({latin1, back, compound, main, untitled});

    X11WindowList windows(session_.Display());
    ASSERT_TRUE(windows.Connected());
    EXPECT_TRUE(windows.WindowManagerRuns());
    // The list read backwards: untitled was put last, so it is the front-most and comes first. A
    // window without a title keeps its place here, since the window manager lists it.
    EXPECT_EQ(Walk(windows), (std::vector<WindowId>{untitled, main, compound, back, latin1}));
    EXPECT_EQ(windows.Title(main), "Tactilis \xC3\xA9");  // _NET_WM_NAME wins
    EXPECT_EQ(windows.Title(back), "Back");
    EXPECT_EQ(windows.Title(latin1), "Caf\xC3\xA9");
    EXPECT_EQ(windows.Title(compound), "Compound");
    EXPECT_EQ(windows.Title(untitled), "");
    EXPECT_EQ(windows.Title(unlisted), "Not managed");
}

TEST_F(X11Desktop, WithoutAWindowManagerWalksTheShownTopLevelsFrontMostFirstThenTheHidden) {
    const WindowId back = Window("Back");
    const WindowId hiddenBack = Window(Properties{.wmName = "Hidden back", .mapped = false});
    // None of these three may turn up in the walk: a hidden window without a title, and two that
    // override redirection, one shown and one hidden.
    Window(Properties{.mapped = false});
    Window(Properties{.wmName = "Menu", .overrideRedirect = true});
    Window(Properties{.wmName = "Hidden menu", .mapped = false, .overrideRedirect = true});
    const WindowId front = Window("Front");
    const WindowId hiddenFront = Window(Properties{.netWmName = "Hidden front", .mapped = false});
    // A list left behind by a window manager that has gone is not read.
    Stacking({front, back});
    // The second round adds the check window to the same display, so both rounds see the same
    // windows and the same stale list.
    for (bool staleCheck : {false, true}) {
        SCOPED_TRACE(staleCheck ? "a check window that does not name itself" : "no check window");
        if (staleCheck) {
            AnnounceWindowManager(false);
        }
        X11WindowList windows(session_.Display());
        EXPECT_FALSE(windows.WindowManagerRuns());
        // The stacking from the bottom is back, hiddenBack, front, hiddenFront. Each half is
        // walked from the top, the shown windows first, so hiddenFront comes after back although
        // it is stacked higher.
        EXPECT_EQ(Walk(windows), (std::vector<WindowId>{front, back, hiddenFront, hiddenBack}));
    }
}

TEST_F(X11Desktop, UnderAWindowManagerTheWithdrawnTitledWindowsComeAfterItsList) {
    AnnounceWindowManager();
    // A withdrawn window is the root's child again, as the window manager
    // gives it back; a minimised one stays in its list, unmapped.
    const WindowId withdrawn = Window(Properties{.wmName = "Withdrawn", .mapped = false});
    const WindowId minimised = Window(Properties{.wmName = "Minimised", .mapped = false});
    // Hidden and untitled: not added behind the list.
    Window(Properties{.mapped = false});
    const WindowId shown = Window("Shown");
    Stacking({minimised, shown});
    X11WindowList windows(session_.Display());
    // The minimised window is unmapped and titled too, but being in the list already it keeps its
    // place there and is not repeated among the withdrawn.
    EXPECT_EQ(Walk(windows), (std::vector<WindowId>{shown, minimised, withdrawn}));
}

TEST_F(X11Desktop, OnlyAnOwnerOfItsOwnIsAParent) {
    AnnounceWindowManager();
    // As a toolkit makes them: a leader window never shown, named by each window
    // of the program as its leader and its group.
    const WindowId leader = Window(Properties{.mapped = false});
    // Names the leader both ways, so it belongs to the program whether its leader or its group is
    // looked at.
    const WindowId main =
        Window(Properties{.wmName = "Main", .clientLeader = leader, .group = leader});
    struct Case {
        const char* what;
        Properties properties;
        WindowId parent;
    };
    // A transient window has a parent only if it points at a real owner. Its own leader, its own
    // group and the root stand for a whole program or for none, and give 0. The last case points
    // at the same leader window as the second, but names another leader for itself, so there the
    // window does count as its parent.
    const Case cases[] = {
        {"not transient", Properties{.wmName = "A"}, 0},
        {"transient for its program's leader",
         Properties{.wmName = "B", .transientFor = leader, .clientLeader = leader}, 0},
        {"transient for its group",
         Properties{.wmName = "C", .transientFor = leader, .group = leader}, 0},
        {"transient for the root", Properties{.wmName = "D", .transientFor = root_}, 0},
        {"transient for a window of its program",
         Properties{.wmName = "E", .transientFor = main, .clientLeader = leader, .group = leader},
         main},
        {"transient for another program's leader",
         Properties{.wmName = "F", .transientFor = leader, .clientLeader = main}, leader},
    };
    X11WindowList windows(session_.Display());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each window is made after the list object, so Parent() has to work for windows that did
        // not exist when it connected.
        EXPECT_EQ(windows.Parent(Window(c.properties)), c.parent);
    }
    EXPECT_EQ(windows.Parent(main), 0u);
}

TEST_F(X11Desktop, AWindowGoneSinceTheListWasReadIsUntitled) {
    AnnounceWindowManager();
    const WindowId a = Window("A");
    const WindowId b = Window(Properties{.wmName = "B", .transientFor = a});
    Stacking({a, b});
    X11WindowList windows(session_.Display());
    // The first call reads the list while b still exists; the window is destroyed only after that.
    ASSERT_EQ(windows.First(), b);
    xcb_destroy_window(c_, b);
    Sync();
    EXPECT_EQ(windows.Title(b), "");
    EXPECT_EQ(windows.Parent(b), 0u);
    // Nobody rewrites the root's list, so b still has its place in it and the walk can go on from
    // there to a.
    EXPECT_EQ(windows.Next(b), a);
}

TEST_F(X11Desktop, UnderAWindowManagerBringToFrontAsksForActivationAsAPagerDoes) {
    AnnounceWindowManager();
    const WindowId leader = Window(Properties{.mapped = false});
    const WindowId a = Window(Properties{.wmName = "A", .clientLeader = leader});
    const WindowId b = Window("B");
    // The program's main window, hidden behind its window a.
    const WindowId hidden =
        Window(Properties{.wmName = "Main", .clientLeader = leader, .mapped = false});
    // The hidden window is left out of the list, as a withdrawn one is.
    Stacking({a, b});
    // From here on the test is the window manager: requests come to it.
    const std::uint32_t mask =
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // With redirection selected, the server turns other clients' attempts to restack the root's
    // children into events for this connection and does not carry them out. Only one client at a
    // time may select it on a window, so this needs a display without a window manager.
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    Sync();

    X11WindowList windows(session_.Display());
    const xcb_atom_t active = InternAtom(c_, "_NET_ACTIVE_WINDOW");
    // Both rounds must end at a: the first asks for it directly, and in the second the hidden
    // window shares its leader with a, the only window its program shows.
    for (const WindowId asked : {a, hidden}) {
        SCOPED_TRACE(asked == a ? "a shown window" : "a hidden window of its program");
        windows.BringToFront(asked);

        std::optional<xcb_client_message_event_t> activation;
        bool raise = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The activation message and the request to raise may come in either order and among other
        // events, so the loop runs until both are here or ten seconds are over.
        while (!(activation && raise)) {
            xcb_generic_event_t* event = NextEvent(until);
            if (event == nullptr) {
                break;
            }
            // The top bit marks an event sent by another client, as the activation message is: it
            // arrives as 33 + 128 = 161, and the mask gives 33 again, the client message.
            switch (event->response_type & 0x7f) {
                case XCB_CLIENT_MESSAGE: {
                    auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
                    EXPECT_EQ(m->window, a) << "activation asked for another window";
                    if (m->type == active && m->window == a) {
                        // Copied, because the event is freed at the end of this pass and the
                        // checks come after the loop.
                        activation = *m;
                    }
                    break;
                }
                case XCB_CONFIGURE_REQUEST: {
                    auto* r = reinterpret_cast<xcb_configure_request_event_t*>(event);
                    EXPECT_EQ(r->window, a) << "another window to be raised";
                    // The stacking mode means something only if its bit is set in the value mask.
                    // An earlier match is kept when further requests follow.
                    raise = raise ||
                            (r->window == a && (r->value_mask & XCB_CONFIG_WINDOW_STACK_MODE) &&
                             r->stack_mode == XCB_STACK_MODE_ABOVE);
                    break;
                }
                default:
                    break;
            }
            std::free(event);
        }
        ASSERT_TRUE(activation);
        EXPECT_EQ(activation->format, 32);
        // In the window manager hints 1 stands for an ordinary application and 2 for a pager,
        // whose requests are those of the user.
        EXPECT_EQ(activation->data.data32[0], 2u) << "source indication";
        EXPECT_NE(activation->data.data32[1], 0u) << "a real time, not CurrentTime";
        EXPECT_TRUE(raise);
    }
}

TEST_F(X11Desktop, WithoutAWindowManagerBringToFrontRaisesAndFocuses) {
    const WindowId a = Window("A");
    const WindowId b = Window("B");
    // b starts both on top and with the keyboard, so the checks on a can only hold if the window
    // was raised and also given the focus.
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, b, XCB_CURRENT_TIME);
    Sync();
    ASSERT_EQ(ServerStacking().back(), b);

    X11WindowList windows(session_.Display());
    windows.BringToFront(a);
    EXPECT_EQ(ServerStacking().back(), a);
    EXPECT_EQ(Focus(), a);
}

TEST_F(X11Desktop, BringToFrontOfAHiddenWindowBringsTheFrontMostWindowItsProgramShows) {
    struct Case {
        const char* what;
        // The program's windows: the hidden one asked for, and those shown, bottom first.
        Properties hidden;
        std::vector<Properties> shown;
        // Which of the shown comes to the front; -1 for none.
        int comes;
    };
    // Leaders of their own for each case, never shown, as a toolkit makes them.
    const WindowId leaders[] = {
        Window(Properties{.mapped = false}), Window(Properties{.mapped = false}),
        Window(Properties{.mapped = false}), Window(Properties{.mapped = false}),
        Window(Properties{.mapped = false})};
    // In the first case the later of the two shown windows lies on top, so index 1 is expected;
    // that it has no title does not rule it out. Where nothing comes, the window already in front
    // has to stay there.
    const Case cases[] = {
        {"named by its client leader",
         Properties{.wmName = "Main", .clientLeader = leaders[0], .mapped = false},
         {Properties{.wmName = "Settings", .clientLeader = leaders[0]},
          Properties{.clientLeader = leaders[0]}},
         1},
        {"named by its group",
         Properties{.wmName = "Main", .group = leaders[1], .mapped = false},
         {Properties{.wmName = "About", .group = leaders[1]}},
         0},
        {"a program that shows nothing",
         Properties{.wmName = "Main", .clientLeader = leaders[2], .mapped = false},
         {Properties{.wmName = "Another program's", .clientLeader = leaders[3]}},
         -1},
        // Windows without a leader are no program's.
        {"without a leader",
         Properties{.wmName = "Main", .mapped = false},
         {Properties{.wmName = "Other"}},
         -1},
    };
    X11WindowList windows(session_.Display());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowId hidden = Window(c.hidden);
        std::vector<WindowId> shown;
        for (const Properties& properties : c.shown) {
            // Made in order, each above the one before, so the vector runs bottom first and its
            // indexes are those of comes.
            shown.push_back(Window(properties));
        }
        // Another program's window is in front, with the keyboard.
        const WindowId other =
            Window(Properties{.wmName = "Another program", .clientLeader = leaders[4]});
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, other, XCB_CURRENT_TIME);
        Sync();

        windows.BringToFront(hidden);
        // The index is converted only once -1 has been ruled out; as an unsigned number it would
        // point far beyond the vector.
        const WindowId expected = c.comes < 0 ? other : shown[static_cast<std::size_t>(c.comes)];
        EXPECT_EQ(ServerStacking().back(), expected);
        EXPECT_EQ(Focus(), expected);
        // Asking for a hidden window may bring another one forward, but must not map the hidden
        // one.
        EXPECT_FALSE(Viewable(hidden)) << "the hidden window was shown";
    }
}
