#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/RegistryValue.h"

namespace platform::registry {

inline constexpr std::string_view RegistryFileHeader = "Windows Registry Editor Version 5.00";

// One registry file in memory. Lines that are not changed are written back as
// they were read, so comments and the spelling of untouched values survive a
// rewrite. Key paths are full paths with the root name
// ("HKEY_LOCAL_MACHINE\SOFTWARE\..."), compared without regard to case.
class RegistryFile {
public:
    // Null when the text is not a registry file; `error` then says why.
    static std::optional<RegistryFile> Parse(std::string_view text, std::string* error = nullptr);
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
        std::string Text;  // as read; holds continuation lines joined by '\n'
        bool IsValue = false;
        bool Changed = false;
        std::string Name;
        RegistryValue Value;
    };
    struct Section {
        std::string Path;
        std::string HeaderText;
        std::vector<Line> Lines;
    };

    Section* LastSection(std::string_view keyPath);
    Section& AppendSection(std::string_view keyPath);

    bool hasHeader_ = false;
    std::string headerText_;
    std::vector<std::string> leading_;  // between the header and the first section
    std::vector<Section> sections_;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform::registry
