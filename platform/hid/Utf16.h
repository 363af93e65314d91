#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::hid {

// Writes text (UTF-8) as UTF-16LE units into buffer, truncated to fit and
// always NUL-terminated, as a HID product string comes back. Malformed
// UTF-8 bytes become U+FFFD.
void WriteUtf16Le(const std::string& text, std::uint8_t* buffer, std::size_t length);

}  // namespace platform::hid
