#include "platform/desktop/x11/X11WindowList.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/desktop/x11/X11Atoms.h"

namespace platform::desktop {

namespace {

struct Atoms {
    xcb_atom_t clientListStacking = XCB_ATOM_NONE;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t netActiveWindow = XCB_ATOM_NONE;
    xcb_atom_t supportingWmCheck = XCB_ATOM_NONE;
    xcb_atom_t clientLeader = XCB_ATOM_NONE;
};

// Reads a whole property of the given type (any type with XCB_GET_PROPERTY_TYPE_ANY,
// which type then tells); empty when missing or of another type.
std::vector<std::uint8_t> ReadProperty(xcb_connection_t* c, xcb_window_t window,
                                       xcb_atom_t property, xcb_atom_t& type,
                                       std::uint8_t& format) {
    std::vector<std::uint8_t> bytes;
    // Large enough for any title or client list in practice; longer data is cut.
    auto cookie = xcb_get_property(c, 0, window, property, type, 0, 1u << 20);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (reply == nullptr) {
        return bytes;
    }
    if (type == XCB_GET_PROPERTY_TYPE_ANY) {
        type = reply->type;
    }
    if (reply->type == type && reply->format != 0) {
        auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply));
        int length = xcb_get_property_value_length(reply);
        bytes.assign(data, data + std::max(length, 0));
        format = reply->format;
    }
    std::free(reply);
    return bytes;
}

// The first window a property names, 0 when it names none.
xcb_window_t ReadWindow(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    std::uint8_t format = 0;
    xcb_atom_t type = XCB_ATOM_WINDOW;
    auto bytes = ReadProperty(c, window, property, type, format);
    if (format != 32 || bytes.size() < 4) {
        return 0;
    }
    xcb_window_t named = 0;
    std::memcpy(&named, bytes.data(), 4);
    return named;
}

// The group a window's WM_HINTS put it in, 0 when none.
xcb_window_t GroupLeader(xcb_connection_t* c, xcb_window_t window) {
    std::uint8_t format = 0;
    xcb_atom_t type = XCB_ATOM_WM_HINTS;
    auto bytes = ReadProperty(c, window, XCB_ATOM_WM_HINTS, type, format);
    constexpr std::uint32_t WindowGroupHint = 1u << 6;
    if (format != 32 || bytes.size() < 9 * sizeof(std::uint32_t)) {
        return 0;
    }
    std::uint32_t flags = 0;
    xcb_window_t group = 0;
    std::memcpy(&flags, bytes.data(), 4);
    std::memcpy(&group, bytes.data() + 8 * sizeof(std::uint32_t), 4);
    return (flags & WindowGroupHint) != 0 ? group : 0;
}

std::string Latin1ToUtf8(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::uint8_t b : bytes) {
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

}  // namespace

struct X11WindowList::Connection {
    std::string display;
    bool tried = false;
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    Atoms atoms;

    // Connects on first use: most starts never look at the other windows,
    // and a connection costs the program's start a round trip to the server.
    xcb_connection_t* Open() {
        if (tried) {
            return c;
        }
        tried = true;
        const char* name = display.empty() ? nullptr : display.c_str();
        if (name == nullptr && std::getenv("DISPLAY") == nullptr) {
            return nullptr;
        }
        int screenNumber = 0;
        xcb_connection_t* connection = xcb_connect(name, &screenNumber);
        if (xcb_connection_has_error(connection) != 0) {
            xcb_disconnect(connection);
            return nullptr;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && it.rem > 0; ++i) {
            xcb_screen_next(&it);
        }
        if (it.rem == 0) {
            xcb_disconnect(connection);
            return nullptr;
        }
        c = connection;
        root = it.data->root;
        atoms.clientListStacking = InternAtom(c, "_NET_CLIENT_LIST_STACKING");
        atoms.netWmName = InternAtom(c, "_NET_WM_NAME");
        atoms.utf8String = InternAtom(c, "UTF8_STRING");
        atoms.netActiveWindow = InternAtom(c, "_NET_ACTIVE_WINDOW");
        atoms.supportingWmCheck = InternAtom(c, "_NET_SUPPORTING_WM_CHECK");
        atoms.clientLeader = InternAtom(c, "WM_CLIENT_LEADER");
        return c;
    }
};

X11WindowList::X11WindowList(const std::string& display) : x_(std::make_unique<Connection>()) {
    x_->display = display;
}

X11WindowList::~X11WindowList() {
    if (x_->c != nullptr) {
        xcb_disconnect(x_->c);
    }
}

bool X11WindowList::Connected() const {
    return x_->Open() != nullptr;
}

bool X11WindowList::WindowManagerRuns() const {
    if (x_->Open() == nullptr) {
        return false;
    }
    // A window manager names a window of its own on the root, which names itself;
    // a window manager that has gone leaves the name of a window that is gone.
    const xcb_window_t check = ReadWindow(x_->c, x_->root, x_->atoms.supportingWmCheck);
    return check != 0 && ReadWindow(x_->c, check, x_->atoms.supportingWmCheck) == check;
}

std::vector<WindowId> X11WindowList::ShownFrontFirst(const std::vector<RootChild>& rootChildren) {
    std::vector<WindowId> shown;
    if (WindowManagerRuns()) {
        std::uint8_t format = 0;
        xcb_atom_t type = XCB_ATOM_WINDOW;
        auto bytes = ReadProperty(x_->c, x_->root, x_->atoms.clientListStacking, type, format);
        if (format != 32) {
            return shown;
        }
        // The window manager lists bottom first.
        for (std::size_t i = bytes.size() / 4; i-- > 0;) {
            WindowId id = 0;
            std::memcpy(&id, bytes.data() + i * 4, 4);
            shown.push_back(id);
        }
    } else {
        // Without one, the programs' windows are the root's own children; those
        // shown, and not the menus and tips that bypass management.
        for (const RootChild& child : rootChildren) {
            if (child.viewable && !child.overrideRedirect) {
                shown.push_back(child.id);
            }
        }
    }
    return shown;
}

std::vector<X11WindowList::RootChild> X11WindowList::RootChildrenFrontFirst() {
    std::vector<RootChild> found;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(x_->c, xcb_query_tree(x_->c, x_->root), nullptr);
    if (tree == nullptr) {
        return found;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        cookies.push_back(xcb_get_window_attributes(x_->c, children[i]));
    }
    // The server lists them bottom first.
    for (int i = count; i-- > 0;) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(x_->c, cookies[static_cast<std::size_t>(i)], nullptr);
        if (a != nullptr) {
            found.push_back(
                {children[i], a->map_state == XCB_MAP_STATE_VIEWABLE, a->override_redirect != 0});
        }
        std::free(a);
    }
    std::free(tree);
    return found;
}

WindowId X11WindowList::First() {
    frontFirst_.clear();
    if (x_->Open() == nullptr) {
        return 0;
    }
    const std::vector<RootChild> rootChildren = RootChildrenFrontFirst();
    frontFirst_ = ShownFrontFirst(rootChildren);
    // Then the hidden ones: a program whose main window is hidden behind a
    // window it opened under another caption is still found by the main
    // window's title. A window manager gives a withdrawn window back to the
    // root; the untitled ones, its frames among them, can never match.
    for (const RootChild& child : rootChildren) {
        if (!child.viewable && !child.overrideRedirect &&
            std::find(frontFirst_.begin(), frontFirst_.end(), child.id) == frontFirst_.end() &&
            !Title(child.id).empty()) {
            frontFirst_.push_back(child.id);
        }
    }
    return frontFirst_.empty() ? 0 : frontFirst_.front();
}

WindowId X11WindowList::Next(WindowId window) {
    auto it = std::find(frontFirst_.begin(), frontFirst_.end(), window);
    if (it == frontFirst_.end() || ++it == frontFirst_.end()) {
        return 0;
    }
    return *it;
}

WindowId X11WindowList::Parent(WindowId window) {
    if (x_->Open() == nullptr) {
        return 0;
    }
    const xcb_window_t owner = ReadWindow(x_->c, window, XCB_ATOM_WM_TRANSIENT_FOR);
    // Toolkits mark every dialog-type window transient for their program's
    // leader window, which is never shown, or for the root: the window is then
    // transient for its group, and owned by no window of its own.
    if (owner == 0 || owner == x_->root ||
        owner == ReadWindow(x_->c, window, x_->atoms.clientLeader) ||
        owner == GroupLeader(x_->c, window)) {
        return 0;
    }
    return owner;
}

std::string X11WindowList::Title(WindowId window) {
    if (x_->Open() == nullptr) {
        return {};
    }
    std::uint8_t format = 0;
    xcb_atom_t type = x_->atoms.utf8String;
    auto utf8 = ReadProperty(x_->c, window, x_->atoms.netWmName, type, format);
    if (format == 8 && !utf8.empty()) {
        return std::string(utf8.begin(), utf8.end());
    }
    format = 0;
    type = XCB_GET_PROPERTY_TYPE_ANY;
    auto name = ReadProperty(x_->c, window, XCB_ATOM_WM_NAME, type, format);
    if (format != 8) {
        return {};
    }
    // STRING is Latin-1; the other text types agree with ASCII, which is what
    // the programs' own titles are.
    return type == XCB_ATOM_STRING ? Latin1ToUtf8(name) : std::string(name.begin(), name.end());
}

std::uint32_t X11WindowList::ServerTime() {
    // A property change reports the server's time; the window is our own and
    // never shown.
    const xcb_window_t probe = xcb_generate_id(x_->c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x_->c, XCB_COPY_FROM_PARENT, probe, x_->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    xcb_change_property(x_->c, XCB_PROP_MODE_APPEND, probe, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        "");
    xcb_flush(x_->c);
    std::uint32_t time = XCB_CURRENT_TIME;
    while (xcb_generic_event_t* event = xcb_wait_for_event(x_->c)) {
        const bool found = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                           reinterpret_cast<xcb_property_notify_event_t*>(event)->window == probe;
        if (found) {
            time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        }
        std::free(event);
        if (found) {
            break;
        }
    }
    xcb_destroy_window(x_->c, probe);
    return time;
}

WindowId X11WindowList::ShownWindowOf(WindowId window) {
    const std::vector<WindowId> shown = ShownFrontFirst(RootChildrenFrontFirst());
    if (std::find(shown.begin(), shown.end(), window) != shown.end()) {
        return window;
    }
    // Every top level of a program names its program's leader window.
    const auto leaderOf = [this](WindowId w) {
        const xcb_window_t leader = ReadWindow(x_->c, w, x_->atoms.clientLeader);
        return leader != 0 ? leader : GroupLeader(x_->c, w);
    };
    const xcb_window_t leader = leaderOf(window);
    if (leader == 0) {
        return 0;
    }
    for (WindowId w : shown) {
        if (leaderOf(w) == leader) {
            return w;
        }
    }
    return 0;
}

void X11WindowList::BringToFront(WindowId hiddenOrShown) {
    if (hiddenOrShown == 0 || x_->Open() == nullptr) {
        return;
    }
    const WindowId window = ShownWindowOf(hiddenOrShown);
    if (window == 0) {
        return;
    }
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    if (WindowManagerRuns()) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = x_->atoms.netActiveWindow;
        // As a pager or taskbar asks, for the user: a window manager that
        // guards against focus stealing lets this one through.
        event.data.data32[0] = 2;
        event.data.data32[1] = ServerTime();
        xcb_send_event(x_->c, 0, x_->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_configure_window(x_->c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    } else {
        // Nobody else stacks or focuses windows here.
        xcb_configure_window(x_->c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(x_->c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    }
    // The request must reach the server before this program ends.
    std::free(xcb_get_input_focus_reply(x_->c, xcb_get_input_focus(x_->c), nullptr));
}

}  // namespace platform::desktop
