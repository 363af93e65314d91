#pragma once

#include "platform/desktop/CursorCounter.h"

namespace common {

// Each hides or shows the pointer whatever the counter was, moving it at
// least one step.
void HideCursor(platform::desktop::CursorCounter& counter);
void ShowCursorAgain(platform::desktop::CursorCounter& counter);

}  // namespace common
