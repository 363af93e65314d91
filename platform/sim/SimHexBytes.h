#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/HexDigits.h"

namespace platform::sim {

// Pairs of hex digits, blanks anywhere between them; false on anything else.
inline bool ParseHexBytes(const std::string& text, std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> parsed;
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        const int digit = HexDigit(c);
        if (digit < 0) {
            return false;
        }
        if (high < 0) {
            high = digit;
        } else {
            parsed.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0) {
        return false;
    }
    bytes = std::move(parsed);
    return true;
}

// Two lower-case hex digits per byte, nothing between them.
template <typename Bytes>
std::string HexText(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0xf]);
    }
    return text;
}

}  // namespace platform::sim
