/*
 * Turns a value line of a registry file into a name, a type and raw bytes, and back.
 * ParseValueLine takes the name and the equals sign, then tries quoted text, dword and hex in
 * turn. FormatValueLine picks the readable form where it keeps type and bytes, and falls back to
 * hex with the type in brackets. Data stays in its stored form: text includes its closing zero
 * byte and a dword is four bytes, low byte first. Only hex lists span lines: FormatHex folds them,
 * and the parser asks its caller to join them.
 */
#include "platform/registry/RegistryValue.h"

#include <cstdio>

#include "platform/HexDigits.h"
#include "platform/files/Trim.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryEncoding.h"
#include "platform/registry/RegistryFile.h"

namespace platform::registry {

namespace {

// regedit keeps its lines under 80 columns.
constexpr std::size_t MaxLineLength = 79;

// regedit takes the type words in any letter case.
bool StartsWithWord(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && EqualsIgnoringCase(text.substr(0, word.size()), word);
}

// 1 to 8 hex digits, nothing else.
bool ParseHexNumber(std::string_view text, std::uint32_t& number) {
    const std::optional<std::uint32_t> value = ParseHexDigits(text, 8);
    if (value) {
        number = *value;
    }
    return value.has_value();
}

// A quoted text with \\ and \" as its only escapes; consumes it from `text`.
bool ParseQuoted(std::string_view& text, std::string& out) {
    if (text.empty() || text.front() != '"') {
        return false;
    }
    out.clear();
    std::size_t i = 1;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            text.remove_prefix(i + 1);
            return true;
        }
        if (c == '\\') {
            if (i + 1 >= text.size() || (text[i + 1] != '\\' && text[i + 1] != '"')) {
                return false;
            }
            out += text[i + 1];
            i += 2;
            continue;
        }
        out += c;
        ++i;
    }
    return false;
}

// Takes one or two digits for each byte, with blanks around the commas. "1, ff," gives 01 and ff:
// a trailing comma is accepted, an empty list gives no bytes, and two commas in a row fail because
// no digit stands between them.
bool ParseHexBytes(std::string_view text, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    text = files::TrimLeft(text, RegeditBlanks);
    while (!text.empty()) {
        std::size_t digits = 0;
        unsigned byte = 0;
        while (digits < text.size() && HexDigit(text[digits]) >= 0) {
            // A long run of digits merely shifts high bits out of the unsigned value; the count
            // check below then rejects it.
            byte = byte << 4 | static_cast<unsigned>(HexDigit(text[digits]));
            ++digits;
        }
        if (digits == 0 || digits > 2) {
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(byte));
        text.remove_prefix(digits);
        text = files::TrimLeft(text, RegeditBlanks);
        if (text.empty()) {
            break;
        }
        if (text.front() != ',') {
            return false;
        }
        text.remove_prefix(1);
        text = files::TrimLeft(text, RegeditBlanks);
    }
    return true;
}

// Control characters would break the line or be lost to an editor.
bool FitsOnOneLine(std::string_view text) {
    for (char c : text) {
        // Where char is signed, the bytes of a non-ASCII character are negative and would pass for
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7F) {
            return false;
        }
    }
    return true;
}

bool StorableAsText(const RegistryValue& value) {
    // The parser adds exactly one zero, so data without one cannot be written as text. With two,
    // the first counts as a control character below and the value goes out as hex.
    if (value.Data.empty() || value.Data.back() != 0) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(value.Data.data()),
                                value.Data.size() - 1);
    return FitsOnOneLine(text) && IsValidUtf8(text);
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    return out;
}

// Each comma stays with the byte before it, so a folded line ends in ",\". A full continuation
// line is two blanks and 25 bytes, 77 columns, plus the backslash. After a very long name the
// first break comes before the first byte.
std::string FormatHex(std::string prefix, const std::vector<std::uint8_t>& bytes) {
    std::string out;
    std::string line = std::move(prefix);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char token[4];
        std::snprintf(token, sizeof token, "%02x", bytes[i]);
        std::string piece = token;
        if (i + 1 < bytes.size()) {
            piece += ',';
        }
        // Room for the backslash that continues the line.
        if (line.size() + piece.size() + 1 > MaxLineLength && line.size() > 2) {
            out += line;
            out += "\\\n";
            line = "  ";
        }
        line += piece;
    }
    out += line;
    return out;
}

}  // namespace

bool IsStorableName(std::string_view name) {
    return FitsOnOneLine(name) && IsValidUtf8(name);
}

// The outputs count only on Parsed: a failed line may already have changed `name` or part of
// value.Data. On NeedsContinuation `value` is still untouched, and the joined line is parsed from
// its start.
ValueLineResult ParseValueLine(std::string_view line, std::string& name, RegistryValue& value) {
    std::string_view rest = files::TrimRight(line, RegeditBlanks);
    if (!rest.empty() && rest.front() == '@') {
        name.clear();
        rest.remove_prefix(1);
    } else if (!ParseQuoted(rest, name)) {
        return ValueLineResult::Invalid;
    }
    rest = files::TrimLeft(rest, RegeditBlanks);
    if (rest.empty() || rest.front() != '=') {
        return ValueLineResult::Invalid;
    }
    rest.remove_prefix(1);
    rest = files::TrimLeft(rest, RegeditBlanks);

    if (!rest.empty() && rest.front() == '"') {
        std::string text;
        // Anything left after the closing quote makes the line invalid; blanks there were trimmed
        // at the start.
        if (!ParseQuoted(rest, text) || !rest.empty()) {
            return ValueLineResult::Invalid;
        }
        value.Type = REG_SZ;
        value.Data.assign(text.begin(), text.end());
        value.Data.push_back(0);
        return ValueLineResult::Parsed;
    }
    if (StartsWithWord(rest, "dword:")) {
        std::uint32_t number = 0;
        if (!ParseHexNumber(rest.substr(6), number)) {
            return ValueLineResult::Invalid;
        }
        value.Type = REG_DWORD;
        // Low byte first: "dword:0000012c" becomes 2c 01 00 00.
        value.Data = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                      static_cast<std::uint8_t>(number >> 16),
                      static_cast<std::uint8_t>(number >> 24)};
        return ValueLineResult::Parsed;
    }
    if (StartsWithWord(rest, "hex")) {
        rest.remove_prefix(3);
        // Plain "hex:" means binary. The number in brackets is itself hex, so "hex(10):" is type
        // 16, and empty brackets are invalid.
        std::uint32_t type = REG_BINARY;
        if (!rest.empty() && rest.front() == '(') {
            const std::size_t close = rest.find(')');
            if (close == std::string_view::npos ||
                !ParseHexNumber(rest.substr(1, close - 1), type)) {
                return ValueLineResult::Invalid;
            }
            rest.remove_prefix(close + 1);
        }
        if (rest.empty() || rest.front() != ':') {
            return ValueLineResult::Invalid;
        }
        rest.remove_prefix(1);
        // Tested before the bytes are read, because ParseHexBytes would reject the backslash.
        // Blanks after it do not matter, as the line's right end was trimmed.
        if (!rest.empty() && rest.back() == '\\') {
            return ValueLineResult::NeedsContinuation;
        }
        if (!ParseHexBytes(rest, value.Data)) {
            return ValueLineResult::Invalid;
        }
        value.Type = type;
        return ValueLineResult::Parsed;
    }
    return ValueLineResult::Invalid;
}

std::string FormatValueLine(std::string_view name, const RegistryValue& value) {
    std::string prefix = name.empty() ? std::string("@") : Quote(name);
    prefix += '=';
    // A REG_SZ that cannot go out as text falls through to the bracketed form at the end, which
    // keeps both its type and its bytes.
    if (value.Type == REG_SZ && StorableAsText(value)) {
        const std::string_view text(reinterpret_cast<const char*>(value.Data.data()),
                                    value.Data.size() - 1);
        return prefix + Quote(text);
    }
    // A dword of another length cannot use the number form, as that reads back as four bytes; it
    // is written as typed hex instead.
    if (value.Type == REG_DWORD && value.Data.size() == 4) {
        // The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24
        // does not fit a signed int.
        const std::uint32_t number = value.Data[0] | value.Data[1] << 8 | value.Data[2] << 16 |
                                     static_cast<std::uint32_t>(value.Data[3]) << 24;
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x", number);
        return prefix + digits;
    }
    if (value.Type == REG_BINARY) {
        return FormatHex(prefix + "hex:", value.Data);
    }
    char type[24];
    // Written in hex because the parser reads the brackets as hex.
    std::snprintf(type, sizeof type, "hex(%x):", value.Type);
    return FormatHex(prefix + type, value.Data);
}

const char* ValueTypeName(std::uint32_t type) {
    switch (type) {
        case REG_SZ:
            return "text";
        case REG_EXPAND_SZ:
            return "expandable text";
        case REG_BINARY:
            return "binary";
        case REG_DWORD:
            return "dword";
        // Types without a name here still survive a rewrite through the hex form.
        default:
            return "an unknown type";
    }
}

}  // namespace platform::registry
