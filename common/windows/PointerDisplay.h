#pragma once

#include "platform/desktop/CursorCounter.h"

namespace common {

// While the counter is negative the program's pointer is blank.
void DrivePointerFrom(platform::desktop::CursorCounter& counter);

}  // namespace common
