/*
 * Converts between a registry file's bytes and the UTF-8 text used for parsing. DecodeFileText
 * finds the encoding from the mark, or from a zero second byte, and records it in a FileEncoding;
 * EncodeFileText takes that record, so a file can go back in the form it came in. UTF-8 is copied
 * byte for byte, while UTF-16 is converted one code point at a time. The strict DecodeUtf8At
 * serves both the UTF-16 encoder and IsValidUtf8.
 */
#include "platform/registry/RegistryEncoding.h"

#include <cstdint>

namespace platform::registry {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";

// The lead byte carries the top bits and each following byte six more: U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendUtf16(std::string& out, std::uint32_t code) {
    // Low byte first, whatever the machine's own byte order.
    auto unit = [&out](std::uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    if (code < 0x10000) {
        unit(code);
        return;
    }
    // Code points past U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, whose upper ten bits
    // give D83D and lower ten DE00.
    code -= 0x10000;
    unit(0xD800 | code >> 10);
    unit(0xDC00 | (code & 0x3FF));
}

// One code point from UTF-8 at `i`, which moves past it; null, with `i`
// unmoved, where no valid sequence starts.
std::optional<std::uint32_t> DecodeUtf8At(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // C0 and C1 are left out because they could only begin overlong forms, and leads above F4
    // would pass U+10FFFF. Those and stray continuation bytes keep length 0 and are refused below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    }
    // Also refuses a sequence cut off by the end of the text, before its bytes are read.
    if (length == 0 || i + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0u) != 0x80u) {
            return std::nullopt;
        }
        code = code << 6 | (next & 0x3Fu);
    }
    // E0 80 80 would decode to 0 in three bytes and is refused here. Two-byte forms need no such
    // test, since their leads start at C2.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    i += length;
    return code;
}

// A byte that starts no valid sequence reads as U+FFFD and is skipped alone.
std::uint32_t NextUtf8(std::string_view text, std::size_t& i) {
    if (const std::optional<std::uint32_t> code = DecodeUtf8At(text, i)) {
        return *code;
    }
    // Moving on by one byte keeps the caller's loop advancing and lets a valid sequence right
    // after the bad byte still be read.
    ++i;
    return 0xFFFD;
}

// `line` goes up with each newline decoded, so on failure it names the line the bad unit stands
// in.
std::optional<std::string> DecodeUtf16Le(std::string_view bytes, std::size_t& line) {
    std::string out;
    out.reserve(bytes.size() / 2);
    line = 1;
    auto unitAt = [&bytes](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    };
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        std::uint32_t code = unitAt(i);
        i += 2;
        // A low surrogate here has no high one before it.
        if (code >= 0xDC00 && code <= 0xDFFF) {
            return std::nullopt;
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= bytes.size()) {
                return std::nullopt;
            }
            const std::uint32_t low = unitAt(i);
            if (low < 0xDC00 || low > 0xDFFF) {
                return std::nullopt;
            }
            i += 2;
            // Reverses the split in AppendUtf16: D83D DE00 gives 0xF600 plus 0x10000, which is
            // U+1F600.
            code = 0x10000 + ((code - 0xD800) << 10 | (low - 0xDC00));
        }
        AppendUtf8(out, code);
        if (code == '\n') {
            ++line;
        }
    }
    // Half a code unit at the end: the file was cut.
    if (i != bytes.size()) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<std::string> DecodeFileText(std::string_view bytes, FileEncoding& encoding,
                                          std::size_t& line) {
    line = 1;
    encoding = FileEncoding{};
    if (bytes.starts_with(Utf16LeMark)) {
        encoding = FileEncoding{true, true};
        return DecodeUtf16Le(bytes.substr(Utf16LeMark.size()), line);
    }
    if (bytes.starts_with(Utf16BeMark)) {
        return std::nullopt;
    }
    if (bytes.starts_with(Utf8Mark)) {
        encoding = FileEncoding{false, true};
        return std::string(bytes.substr(Utf8Mark.size()));
    }
    // UTF-16LE without its mark: the first character is ASCII, so its high
    // byte is zero, which no UTF-8 text has in second place.
    if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0') {
        encoding = FileEncoding{true, false};
        return DecodeUtf16Le(bytes, line);
    }
    return std::string(bytes);
}

std::string EncodeFileText(std::string_view text, const FileEncoding& encoding) {
    if (!encoding.Utf16) {
        std::string out = encoding.ByteOrderMark ? std::string(Utf8Mark) : std::string();
        out += text;
        return out;
    }
    std::string out = encoding.ByteOrderMark ? std::string(Utf16LeMark) : std::string();
    // Two bytes per input byte is an upper bound: ASCII grows from one byte to two, and a
    // four-byte sequence stays at four.
    out.reserve(out.size() + text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        AppendUtf16(out, NextUtf8(text, i));
    }
    return out;
}

// Stops at the first bad sequence; empty text counts as valid.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!DecodeUtf8At(text, i)) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::registry
