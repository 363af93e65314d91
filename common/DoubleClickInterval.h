#pragma once

#include "platform/desktop/LiveDoubleClick.h"

namespace common {

// Makes the live double-click time the one this program's widgets go by.
void FollowDoubleClickTime(platform::desktop::LiveDoubleClick& live);

}  // namespace common
