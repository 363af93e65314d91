#include "platform/hid/HidrawText.h"

#include <limits>

#include "platform/HexDigits.h"
#include "platform/files/Trim.h"

namespace platform::hid::hidraw {
namespace {

constexpr char32_t Replacement = 0xfffd;

// One code point from the front of text; consumes at least one byte.
char32_t NextCodePoint(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t extra = 0;
    char32_t value = 0;
    char32_t least = 0;  // shortest forms are the only valid ones
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    } else if ((lead & 0xe0) == 0xc0) {
        extra = 1;
        value = lead & 0x1fu;
        least = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2;
        value = lead & 0x0fu;
        least = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3;
        value = lead & 0x07u;
        least = 0x10000;
    } else {
        text.remove_prefix(1);
        return Replacement;
    }
    std::size_t used = 1;
    for (; used <= extra; ++used) {
        if (used >= text.size() || (static_cast<unsigned char>(text[used]) & 0xc0) != 0x80) {
            text.remove_prefix(used);
            return Replacement;
        }
        value = (value << 6) | (static_cast<unsigned char>(text[used]) & 0x3fu);
    }
    text.remove_prefix(used);
    if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
        return Replacement;
    }
    return value;
}

void PutUnit(std::uint8_t* at, char16_t unit) {
    at[0] = static_cast<std::uint8_t>(unit & 0xff);
    at[1] = static_cast<std::uint8_t>(unit >> 8);
}

}  // namespace

std::optional<unsigned> NodeNumber(std::string_view name) {
    constexpr std::string_view prefix = "hidraw";
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(prefix.size());
    // The kernel writes no leading zeros: "hidraw00" is not its node 0.
    if (digits.size() > 1 && digits[0] == '0') {
        return std::nullopt;
    }
    unsigned number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto digit = static_cast<unsigned>(c - '0');
        if (number > (std::numeric_limits<unsigned>::max() - digit) / 10) {
            return std::nullopt;
        }
        number = number * 10 + digit;
    }
    return number;
}

std::optional<HidIds> ParseHidDeviceName(std::string_view name) {
    // Bus, vendor, product and counter, each at least four hex digits.
    std::uint32_t fields[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t end = i == 3 ? name.size() : name.find(i == 2 ? '.' : ':');
        const auto value = end == std::string_view::npos || end < 4
                               ? std::nullopt
                               : ParseHexDigits(name.substr(0, end), 8);
        if (!value) {
            return std::nullopt;
        }
        fields[i] = *value;
        name.remove_prefix(i == 3 ? end : end + 1);
    }
    if (fields[1] > 0xffff || fields[2] > 0xffff) {
        return std::nullopt;
    }
    return HidIds{static_cast<std::uint16_t>(fields[1]), static_cast<std::uint16_t>(fields[2])};
}

std::optional<UsbInterfaceName> ParseUsbInterfaceName(std::string_view name) {
    const auto colon = name.find(':');
    const auto dot = name.find('.', colon == std::string_view::npos ? colon : colon + 1);
    if (colon == 0 || colon == std::string_view::npos || dot == std::string_view::npos) {
        return std::nullopt;
    }
    const auto decimal = [](std::string_view text) -> std::optional<int> {
        if (text.empty() || text.size() > 3) {
            return std::nullopt;
        }
        int value = 0;
        for (const char c : text) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        return value;
    };
    // A port is the bus number, a dash, and hub ports joined by dots.
    const std::string_view port = name.substr(0, colon);
    const auto dash = port.find('-');
    if (dash == std::string_view::npos || !decimal(port.substr(0, dash))) {
        return std::nullopt;
    }
    for (std::string_view rest = port.substr(dash + 1);;) {
        const auto next = rest.find('.');
        if (!decimal(rest.substr(0, next))) {
            return std::nullopt;
        }
        if (next == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(next + 1);
    }
    const auto interface = decimal(name.substr(dot + 1));
    if (!decimal(name.substr(colon + 1, dot - colon - 1)) || !interface) {
        return std::nullopt;
    }
    return UsbInterfaceName{port, *interface};
}

std::optional<std::uint16_t> ParseHex16(std::string_view text) {
    // sysfs ends the digits with a newline, and trailing spaces are harmless.
    text = files::TrimRight(text, "\n ");
    const std::optional<std::uint32_t> value = ParseHexDigits(text, 4);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*value);
}

std::string_view AttributeValue(std::string_view text) {
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::string> ResolveLink(std::string_view folder, std::string_view target) {
    if (target.empty() || target.front() == '/') {
        return std::nullopt;
    }
    std::string path(folder);
    const auto climb = [&path] {
        if (path.empty()) {
            return false;
        }
        const auto slash = path.find_last_of('/');
        path.erase(slash == std::string::npos ? 0 : slash);
        return true;
    };
    while (!target.empty()) {
        const auto slash = target.find('/');
        const std::string_view name = target.substr(0, slash);
        target.remove_prefix(slash == std::string_view::npos ? target.size() : slash + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        if (name == "..") {
            if (!climb()) {
                return std::nullopt;
            }
            continue;
        }
        if (!path.empty()) {
            path += '/';
        }
        path += name;
    }
    if (path.empty()) {
        return std::nullopt;
    }
    return path;
}

bool EncodeUtf16Le(std::string_view utf8, std::uint8_t* buffer, std::size_t length) {
    if (buffer == nullptr || length < 2) {
        return false;
    }
    const std::size_t capacity = length / 2 - 1;  // units before the NUL
    std::size_t used = 0;
    while (!utf8.empty()) {
        const char32_t code = NextCodePoint(utf8);
        if (code < 0x10000) {
            if (used + 1 > capacity) {
                break;
            }
            PutUnit(buffer + 2 * used++, static_cast<char16_t>(code));
        } else {
            if (used + 2 > capacity) {
                break;
            }
            const char32_t offset = code - 0x10000;
            PutUnit(buffer + 2 * used++, static_cast<char16_t>(0xd800 + (offset >> 10)));
            PutUnit(buffer + 2 * used++, static_cast<char16_t>(0xdc00 + (offset & 0x3ff)));
        }
    }
    PutUnit(buffer + 2 * used, 0);
    return true;
}

}  // namespace platform::hid::hidraw
