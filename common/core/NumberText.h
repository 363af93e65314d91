#pragma once

#include <cstdint>
#include <string_view>

namespace common {

// The number a text begins with, the way the installation's codes have always
// been read: blanks anywhere are skipped, then an optional sign, digits, an
// optional fraction and exponent; reading stops at the first other character,
// and a text that does not begin with a number is 0.
double NumberAtStart(std::string_view text);

// Nearest integer, halves to the even neighbour; clamped to the type's range.
std::int16_t RoundToInt16(double value);
std::int32_t RoundToInt32(double value);

}  // namespace common
