#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/RegistryEncoding.h"
#include "platform/registry/RegistryValue.h"

namespace platform::registry {

inline constexpr std::string_view RegistryFileHeader = "Windows Registry Editor Version 5.00";

// One registry file in memory. Lines that are not changed are written back as
// they were read, with their own line ends, and the file keeps its encoding
// and byte-order mark, so comments, the spelling of untouched values and an
// export's form survive a rewrite. Key paths are full paths with the root
// name ("HKEY_LOCAL_MACHINE\SOFTWARE\..."), compared without regard to case.
class RegistryFile {
public:
    // The file's bytes, in any encoding a registry file comes in. Null when
    // they are not a registry file; `error` then says why, with the line.
    static std::optional<RegistryFile> Parse(std::string_view bytes, std::string* error = nullptr);
    // The bytes to store, in the encoding and with the line ends read.
    std::string Serialise() const;

    // A key exists when it has a section or a key below it has one, as an
    // import of the file would create it.
    bool HasKey(std::string_view keyPath) const;
    // Gives the key and each key above it up to the root a section of its own.
    void CreateKey(std::string_view keyPath);

    // Where the key has several sections, the last value of that name wins,
    // as on import.
    const RegistryValue* FindValue(std::string_view keyPath, std::string_view name) const;
    // False when the key already held that very value.
    bool SetValue(std::string_view keyPath, std::string_view name, RegistryValue value);

private:
    struct Line {
        std::string Text;  // as read; continuation lines joined with their own ends
        std::string End;   // empty only on a last line that had none
        bool IsValue = false;
        bool Changed = false;
        std::string Name;
        RegistryValue Value;
    };
    struct Section {
        std::string Path;
        Line Header;
        std::vector<Line> Lines;
    };

    Section* LastSection(std::string_view keyPath);
    Section& AppendSection(std::string_view keyPath);
    Line NewLine(std::string text = {}) const {
        Line line;
        line.Text = std::move(text);
        line.End = end_;
        return line;
    }

    FileEncoding encoding_;
    std::string end_ = "\n";  // for new lines: the end of the file's first line
    bool hasHeader_ = false;
    Line header_;
    std::vector<Line> leading_;  // between the header and the first section
    std::vector<Section> sections_;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform::registry
