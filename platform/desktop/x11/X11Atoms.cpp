/*
 * Turns a name into an X atom with one request and a blocking wait for its reply.
 */
#include "platform/desktop/x11/X11Atoms.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform::desktop {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    // With no place given for an error, xcb discards it, and the failure shows as a null reply.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace platform::desktop
