#include "platform/hid/Utf16.h"

#include <cstring>

namespace platform::hid {
namespace {

constexpr char32_t Replacement = 0xfffd;

// Decodes one code point at text[i] and moves i past it.
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xe0) == 0xc0) {
        extra = 1;
        cp = lead & 0x1fu;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2;
        cp = lead & 0x0fu;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3;
        cp = lead & 0x07u;
    } else {
        return Replacement;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) {
            return Replacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3fu);
    }
    return cp > 0x10ffff ? Replacement : cp;
}

}  // namespace

void WriteUtf16Le(const std::string& text, std::uint8_t* buffer, std::size_t length) {
    if (buffer == nullptr || length < 2) {
        return;
    }
    std::memset(buffer, 0, length);
    const std::size_t units = length / 2 - 1;  // room for the NUL
    std::size_t out = 0;
    auto put = [&](char32_t unit) {
        buffer[2 * out] = static_cast<std::uint8_t>(unit & 0xff);
        buffer[2 * out + 1] = static_cast<std::uint8_t>((unit >> 8) & 0xff);
        ++out;
    };
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp >= 0x10000) {
            if (out + 2 > units) {
                break;
            }
            put(0xd800 + ((cp - 0x10000) >> 10));
            put(0xdc00 + ((cp - 0x10000) & 0x3ff));
        } else {
            if (out + 1 > units) {
                break;
            }
            put(cp);
        }
    }
}

}  // namespace platform::hid
