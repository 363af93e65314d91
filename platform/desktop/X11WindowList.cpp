/*
 * Talks to an X server over xcb to walk, title, parent and raise the windows a window manager has
 * listed. The connection is made lazily by Open, which each server-bound method calls first, and
 * it also fills in the root window and the atoms. First takes a snapshot of the stacking list into
 * frontFirst_, and Next only walks that snapshot, so First has to run before Next gives anything.
 * Parent, Title and BringToFront take a window id directly and need no snapshot.
 */
#include "platform/desktop/X11WindowList.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::desktop {

namespace {

// Atoms are numbers the server hands out for names, so these hold only for the connection they
// were interned on. XCB_ATOM_NONE stays where interning failed.
struct Atoms {
    xcb_atom_t clientListStacking = XCB_ATOM_NONE;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t netActiveWindow = XCB_ATOM_NONE;
};

// Waits for the server's reply, so each call costs a round trip. The 0 for only-if-exists makes
// the server create an unknown name instead of answering with none.
xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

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
    // Taking over the type found lets the test below pass for any property that exists, and tells
    // the caller how to decode the bytes.
    if (type == XCB_GET_PROPERTY_TYPE_ANY) {
        type = reply->type;
    }
    // A missing property comes back with format 0. In that case, or on another type, the caller's
    // format is left as it was, so callers set it to 0 first and test it to tell failure from an
    // empty value.
    if (reply->type == type && reply->format != 0) {
        auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply));
        // The length is in bytes whatever the format, so a list of three 32-bit ids gives 12.
        int length = xcb_get_property_value_length(reply);
        bytes.assign(data, data + std::max(length, 0));
        format = reply->format;
    }
    std::free(reply);
    return bytes;
}

// Latin-1 bytes equal the first 256 code points, so one byte becomes at most two. 0xE9 (e acute)
// gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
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
        // There is one attempt per object: after a failure c stays null and later calls return
        // null at once instead of connecting again.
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
        // xcb_connect gives a connection object even when it fails, so the error has to be asked
        // for, and the failed object still has to be released with xcb_disconnect.
        if (xcb_connection_has_error(connection) != 0) {
            xcb_disconnect(connection);
            return nullptr;
        }
        // The display name may select a screen, as in ":0.1", which gives screenNumber 1. The
        // roots come as a list, so the iterator is stepped that many times; rem reaches 0 if the
        // server has no such screen.
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && it.rem > 0; ++i) {
            xcb_screen_next(&it);
        }
        if (it.rem == 0) {
            xcb_disconnect(connection);
            return nullptr;
        }
        // Set only once the screen is known, so a non-null c means root is valid too. Intern needs
        // the connection, hence the atoms come after it.
        c = connection;
        root = it.data->root;
        atoms.clientListStacking = Intern(c, "_NET_CLIENT_LIST_STACKING");
        atoms.netWmName = Intern(c, "_NET_WM_NAME");
        atoms.utf8String = Intern(c, "UTF8_STRING");
        atoms.netActiveWindow = Intern(c, "_NET_ACTIVE_WINDOW");
        return c;
    }
};

X11WindowList::X11WindowList(const std::string& display) : x_(std::make_unique<Connection>()) {
    x_->display = display;
}

X11WindowList::~X11WindowList() {
    // Looks at c directly instead of calling Open, which would connect just to disconnect again.
    if (x_->c != nullptr) {
        xcb_disconnect(x_->c);
    }
}

bool X11WindowList::Connected() const {
    return x_->Open() != nullptr;
}

WindowId X11WindowList::First() {
    // Cleared before anything can fail, so that Next cannot go on walking an older snapshot after
    // a failed First.
    frontFirst_.clear();
    if (x_->Open() == nullptr) {
        return 0;
    }
    std::uint8_t format = 0;
    xcb_atom_t type = XCB_ATOM_WINDOW;
    auto bytes = ReadProperty(x_->c, x_->root, x_->atoms.clientListStacking, type, format);
    if (format != 32) {
        return 0;
    }
    // The window manager lists bottom first.
    for (std::size_t i = bytes.size() / 4; i-- > 0;) {
        // Ids are copied out with memcpy because the byte buffer promises no alignment for them.
        // With 12 bytes i runs 2, 1, 0, so the last id listed, the topmost window, comes first.
        WindowId id = 0;
        std::memcpy(&id, bytes.data() + i * 4, 4);
        frontFirst_.push_back(id);
    }
    return frontFirst_.empty() ? 0 : frontFirst_.front();
}

WindowId X11WindowList::Next(WindowId window) {
    // Asks nothing of the server: an id that is not in the snapshot, 0 included, ends the walk
    // just as the last one does.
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
    std::uint8_t format = 0;
    xcb_atom_t type = XCB_ATOM_WINDOW;
    auto bytes = ReadProperty(x_->c, window, XCB_ATOM_WM_TRANSIENT_FOR, type, format);
    // The size test guards the 4-byte copy below against a property that is present but empty.
    if (format != 32 || bytes.size() < 4) {
        return 0;
    }
    WindowId parent = 0;
    std::memcpy(&parent, bytes.data(), 4);
    return parent;
}

std::string X11WindowList::Title(WindowId window) {
    if (x_->Open() == nullptr) {
        return {};
    }
    std::uint8_t format = 0;
    // Asking for UTF8_STRING alone means that a _NET_WM_NAME of another type reads as empty and
    // the older WM_NAME is tried.
    xcb_atom_t type = x_->atoms.utf8String;
    auto utf8 = ReadProperty(x_->c, window, x_->atoms.netWmName, type, format);
    if (format == 8 && !utf8.empty()) {
        return std::string(utf8.begin(), utf8.end());
    }
    // An empty _NET_WM_NAME leaves 8 here, which would pass for a successful read of WM_NAME if
    // that one is missing.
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

void X11WindowList::BringToFront(WindowId window) {
    if (window == 0 || x_->Open() == nullptr) {
        return;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = x_->atoms.netActiveWindow;
    event.data.data32[0] = 1;  // from an application
    event.data.data32[1] = XCB_CURRENT_TIME;
    // The request goes to the root window with the substructure masks because that is where a
    // window manager listens; sent to the window itself it would reach the program instead.
    xcb_send_event(x_->c, 0, x_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(x_->c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // xcb only queues requests, and nothing here waits for a reply, so without the flush both
    // could sit in the buffer.
    xcb_flush(x_->c);
}

}  // namespace platform::desktop
