#pragma once

#include <xcb/xcb.h>

#include <string>

namespace platform::desktop {

// A connection of one's own to an X display and the root of its screen,
// opened again when the server has dropped it (a session restarted).
class X11Connection {
public:
    // display as for XOpenDisplay; empty means $DISPLAY.
    explicit X11Connection(std::string display);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    // The connection, opened again if it broke; null (and Error() says so)
    // when the display cannot be reached.
    xcb_connection_t* Get();
    // The connection as it stands, without opening it again; null when broken.
    xcb_connection_t* Current() const;
    xcb_window_t Root() const { return root_; }
    const std::string& Error() const { return error_; }

private:
    void Close();

    std::string display_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    std::string error_;
};

}  // namespace platform::desktop
