#include "common/core/CursorSteps.h"

namespace common {

void HideCursor(platform::desktop::CursorCounter& counter) {
    while (counter.ShowCursor(false) >= 0) {
    }
}

void ShowCursorAgain(platform::desktop::CursorCounter& counter) {
    while (counter.ShowCursor(true) < 0) {
    }
}

}  // namespace common
