#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

// Only spaces and tabs are blanks in a registry file: its line ends, CRLF
// too, are cut off before, and a stray CR is content that a rewrite keeps.
inline constexpr std::string_view RegeditBlanks = " \t";

struct RegistryValue {
    std::uint32_t Type = 0;
    std::vector<std::uint8_t> Data;

    bool operator==(const RegistryValue&) const = default;
};

enum class ValueLineResult { Parsed, NeedsContinuation, Invalid };

// One `"Name"=data` or `@=data` line of a registry file. A hex list that ends
// in '\' goes on in the next line: the caller appends that line, without the
// backslash and the indent, and asks again.
ValueLineResult ParseValueLine(std::string_view line, std::string& name, RegistryValue& value);

// Text goes out as text only when it reads back to the same bytes; anything
// else is written as hex so that it survives exactly.
std::string FormatValueLine(std::string_view name, const RegistryValue& value);

// Names and texts in the file are UTF-8; a name must also fit on one line.
bool IsStorableName(std::string_view name);

// How a value's type reads in a message: "text", "dword", ...
const char* ValueTypeName(std::uint32_t type);

}  // namespace platform::registry
