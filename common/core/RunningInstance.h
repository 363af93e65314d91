#pragma once

#include <string>

#include "platform/desktop/TopLevelWindows.h"

namespace common {

using platform::desktop::WindowId;

// Titles are read into a buffer of this many characters, the last for the
// terminator, so only the first 127 are compared.
inline constexpr std::size_t WindowTitleBuffer = 128;

// The front-most top-level window, other than own and without a parent, whose
// title (its first 127 characters) equals caption exactly; 0 when none.
WindowId FindRunningInstance(platform::desktop::TopLevelWindows& windows, WindowId own,
                             const std::string& caption);

// The first count characters of a UTF-8 text, never cutting one in half.
std::string FirstCharacters(const std::string& text, std::size_t count);

}  // namespace common
