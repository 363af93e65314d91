#pragma once

#include <string_view>

namespace platform::files {

// The blanks around a line read from a text file: spaces, tabs, and the CR
// that a file written with CRLF line ends leaves before getline's cut.
inline constexpr std::string_view LineBlanks = " \t\r";

// Each returns a part of text, so text must outlive what it returns.
inline std::string_view TrimLeft(std::string_view text, std::string_view blanks = LineBlanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    return text.substr(first == std::string_view::npos ? text.size() : first);
}

inline std::string_view TrimRight(std::string_view text, std::string_view blanks = LineBlanks) {
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

inline std::string_view Trim(std::string_view text, std::string_view blanks = LineBlanks) {
    return TrimRight(TrimLeft(text, blanks), blanks);
}

}  // namespace platform::files
