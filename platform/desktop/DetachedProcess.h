#pragma once

#include <string>
#include <vector>

namespace platform::desktop {

// Starts program with the arguments so that it outlives its starter: a
// session of its own, no controlling terminal, no descriptor of ours but
// /dev/null on 0, 1 and 2, and init (or the session's reaper) for a parent.
// False when it could not be forked; an exec that fails ends the child
// unseen, so the caller checks the program is there first.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace platform::desktop
