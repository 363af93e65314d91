/*
 * Watches an X display for monitor and input device changes through events selected on its root
 * window. The constructor checks for both extensions and subscribes, or records an error and
 * subscribes to nothing. The caller then waits on Fd() and calls Drain() when it is readable. Only
 * Current() is used here, so a broken connection is not reopened: Fd() then gives -1 and Drain()
 * false.
 */
#include "platform/desktop/x11/X11DesktopChanges.h"

#include <xcb/randr.h>
#include <xcb/xinput.h>

#include <cstdlib>

#include "platform/desktop/x11/X11Reply.h"

namespace platform::desktop {

X11DesktopChanges::X11DesktopChanges(const std::string& display) : x_(display) {
    xcb_connection_t* c = x_.Current();
    if (c == nullptr) {
        error_ = x_.Error();
        return;
    }
    // xcb caches this data and owns it, so unlike the replies below it must not be freed.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(c, &xcb_input_id);
    Reply<xcb_randr_query_version_reply_t> randrVersion(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    Reply<xcb_input_xi_query_version_reply_t> inputVersion(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    if (randr == nullptr || randr->present == 0 || !randrVersion) {
        error_ = "The X server has no RandR to tell of monitor changes.";
    }
    // If both extensions are missing, this message replaces the one about RandR.
    if (input == nullptr || input->present == 0 || !inputVersion ||
        inputVersion->major_version < 2) {
        error_ = "The X server has no XInput 2 to tell of new input devices.";
    }
    if (!error_.empty()) {
        return;
    }
    // The server assigns these numbers at run time, so Drain() needs them to recognise the
    // extensions' events.
    randrFirstEvent_ = randr->first_event;
    inputOpcode_ = input->major_opcode;
    // Nothing is read from the connection after this: an event could
    // otherwise wait in xcb's queue, where polling the descriptor misses it.
    xcb_randr_select_input(c, x_.Root(),
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    // The request expects the mask words directly behind the header, hence one struct. The 1 is
    // the mask's length in 4-byte words.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } hierarchy = {{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_HIERARCHY};
    xcb_input_xi_select_events(c, x_.Root(), 1, &hierarchy.head);
    xcb_flush(c);
}

int X11DesktopChanges::Fd() const {
    xcb_connection_t* c = x_.Current();
    return c != nullptr && error_.empty() ? xcb_get_file_descriptor(c) : -1;
}

// False means either that nothing relevant changed or that the connection is gone; Fd() tells the
// two apart.
bool X11DesktopChanges::Drain() {
    xcb_connection_t* c = x_.Current();
    if (c == nullptr || !error_.empty()) {
        return false;
    }
    bool changed = false;
    // Runs until the queue is empty, since xcb may read several events at once and those left
    // behind would not make the descriptor readable again.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        // The top bit marks events sent by another client with SendEvent; it is masked off so that
        // they compare equal too.
        const std::uint8_t type = event->response_type & 0x7f;
        // RandR event types are offsets from its base: with a base of 89, a screen change arrives
        // as 89 and a notify as 90.
        if (type == randrFirstEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY) {
            changed = true;
        } else if (type == randrFirstEvent_ + XCB_RANDR_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_randr_notify_event_t*>(event);
            changed = changed || notify->subCode == XCB_RANDR_NOTIFY_CRTC_CHANGE ||
                      notify->subCode == XCB_RANDR_NOTIFY_OUTPUT_CHANGE;
        } else if (type == XCB_GE_GENERIC) {
            // XInput 2 events share the one generic type, so extension and event type are compared
            // first; only then do the hierarchy flags have a meaning.
            const auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
            const auto* hierarchy = reinterpret_cast<xcb_input_hierarchy_event_t*>(event);
            // A device that comes or comes back has the server's defaults,
            // not the mapping it had.
            changed =
                changed ||
                (generic->extension == inputOpcode_ && generic->event_type == XCB_INPUT_HIERARCHY &&
                 (hierarchy->flags &
                  (XCB_INPUT_HIERARCHY_MASK_SLAVE_ADDED | XCB_INPUT_HIERARCHY_MASK_SLAVE_ATTACHED |
                   XCB_INPUT_HIERARCHY_MASK_DEVICE_ENABLED)) != 0);
        }
        std::free(event);
    }
    // xcb_poll_for_event returns null for an empty queue and for a broken connection alike, so the
    // loop's end does not tell which it was.
    if (xcb_connection_has_error(c) != 0) {
        error_ = "The X server went away.";
        return false;
    }
    return changed;
}

}  // namespace platform::desktop
