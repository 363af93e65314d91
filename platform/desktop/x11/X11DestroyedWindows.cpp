#include "platform/desktop/x11/X11DestroyedWindows.h"

#include <xcb/xcb.h>
#include <QByteArray>

namespace platform::desktop {

bool X11DestroyedWindows::nativeEventFilter(const QByteArray& eventType, void* message,
                                            qintptr* /*result*/) {
    if (eventType != QByteArrayLiteral("xcb_generic_event_t") || message == nullptr ||
        !destroyed_) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
        const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
        // Selected on the window itself, not a parent's notice of a child.
        if (destroy->event == destroy->window) {
            destroyed_(destroy->window);
        }
    }
    return false;  // the toolkit sees it as before
}

}  // namespace platform::desktop
