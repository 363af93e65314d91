#pragma once

#include <string>

namespace autoapply {

// touchscreenctl beside this program when installed, else the build tree's;
// empty when neither is there.
std::string FindTouchscreenctl();

// Starts `touchscreenctl keep-mapped` for the rest of the session, detached
// from this program, which ends as it always has. False when it could not.
bool StartSessionWatcher();

}  // namespace autoapply
