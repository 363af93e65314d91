/*
 * Steps the counter first, then calls the listener only on a crossing between -1 and 0; 0 to 1 is
 * silent.
 */
#include "platform/desktop/CursorCounter.h"

namespace platform::desktop {

int CursorCounter::ShowCursor(bool show) {
    const bool wasVisible = Visible();
    counter_ += show ? 1 : -1;
    if (Visible() != wasVisible && listener_) {
        listener_(Visible());
    }
    return counter_;
}

}  // namespace platform::desktop
