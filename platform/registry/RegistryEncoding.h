#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::registry {

// How a registry file's bytes carry its text. regedit exports UTF-16LE with a
// byte-order mark; files written by hand are mostly UTF-8, some with a mark.
struct FileEncoding {
    bool Utf16 = false;
    bool ByteOrderMark = false;

    bool operator==(const FileEncoding&) const = default;
};

// The file's text as UTF-8, without the mark. Null when the bytes are not
// text in the encoding they announce; `line` then says where (from 1).
std::optional<std::string> DecodeFileText(std::string_view bytes, FileEncoding& encoding,
                                          std::size_t& line);

// UTF-8 text back to the file's bytes, in `encoding`.
std::string EncodeFileText(std::string_view text, const FileEncoding& encoding);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace platform::registry
