#pragma once

#include <string>

namespace platform::files {

// Appends what is left to read from fd to text; a signal does not end it.
// False on a read error, with errno set; what was read before it stays.
bool ReadAll(int fd, std::string& text);

// The file at path in place of text; a missing file reads as an empty one.
// Returns 0 or the errno of the open or the read that failed.
int ReadWholeFile(const std::string& path, std::string& text);

}  // namespace platform::files
