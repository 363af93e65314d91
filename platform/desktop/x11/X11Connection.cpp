/*
 * Owns one xcb connection and the root window of its default screen. The constructor tries to
 * connect at once, Get() tries again whenever the held connection is missing or broken, and
 * Current() only tests it. Get() may disconnect the old connection, so a pointer from an earlier
 * call must not be kept across it.
 */
#include "platform/desktop/x11/X11Connection.h"

#include <cstdlib>
#include <utility>

namespace platform::desktop {

X11Connection::X11Connection(std::string display) : display_(std::move(display)) {
    Get();
}

X11Connection::~X11Connection() {
    Close();
}

void X11Connection::Close() {
    if (c_ != nullptr) {
        xcb_disconnect(c_);
        c_ = nullptr;
        root_ = 0;
    }
}

xcb_connection_t* X11Connection::Current() const {
    return c_ != nullptr && xcb_connection_has_error(c_) == 0 ? c_ : nullptr;
}

xcb_connection_t* X11Connection::Get() {
    if (Current() != nullptr) {
        return c_;
    }
    Close();
    const char* name = display_.empty() ? nullptr : display_.c_str();
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(name, &screenNumber);
    const char* shown = name != nullptr ? name : std::getenv("DISPLAY");
    // xcb_connect reports failure through an error state, not a null pointer, and even a failed
    // connection has to be disconnected to free it.
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        error_ = std::string("Cannot reach the X display ") + (shown != nullptr ? shown : "") + ".";
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The number comes from the display name: ":0.1" gives 1, so the iterator moves one screen on.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        xcb_disconnect(c);
        error_ = std::string("The X display ") + (shown != nullptr ? shown : "") +
                 " has no such screen.";
        return nullptr;
    }
    c_ = c;
    root_ = screens.data->root;
    error_.clear();
    return c_;
}

}  // namespace platform::desktop
