#pragma once

#include <string>

namespace platform::desktop {

// Where a program's running start listens for later starts that give way to
// it: "<program>.front" in the session folder of its instance lock.
std::string ComeForwardSocketPath(const std::string& folder, const std::string& program);

// What a later start says on it: one line, "activate TOKEN", the token
// empty when it got none. The earlier start first says its title, one line,
// and closes once it has acted.
inline constexpr const char* ComeForwardRequest = "activate ";

}  // namespace platform::desktop
