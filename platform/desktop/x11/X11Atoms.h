#pragma once

#include <xcb/xcb.h>

namespace platform::desktop {

// The atom the server has for the name, made there when it has none yet;
// XCB_ATOM_NONE when the server does not answer. One round trip.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

}  // namespace platform::desktop
