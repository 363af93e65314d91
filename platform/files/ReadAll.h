#pragma once

#include <string>

namespace platform::files {

// Appends what is left to read from fd to text; a signal does not end it.
// False on a read error, with errno set and what came before it in text.
bool ReadAll(int fd, std::string& text);

}  // namespace platform::files
