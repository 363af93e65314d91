#include "platform/registry/RegistryFile.h"

namespace platform::registry {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char FoldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Is `path` a key below `ancestor`?
bool IsBelow(std::string_view path, std::string_view ancestor) {
    return path.size() > ancestor.size() && path[ancestor.size()] == '\\' &&
           EqualsIgnoringCase(path.substr(0, ancestor.size()), ancestor);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<RegistryFile> RegistryFile::Parse(std::string_view text, std::string* error) {
    auto fail = [&](std::size_t lineIndex, const char* why) -> std::optional<RegistryFile> {
        if (error != nullptr) {
            *error = "line " + std::to_string(lineIndex + 1) + ": " + why;
        }
        return std::nullopt;
    };

    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const std::vector<std::string_view> lines = SplitLines(text);
    RegistryFile file;
    std::size_t i = 0;
    while (i < lines.size() && TrimLeft(lines[i]).empty()) {
        file.leading_.emplace_back(lines[i]);
        ++i;
    }
    if (i == lines.size()) {
        // An empty file is an empty registry.
        file.leading_.clear();
        return file;
    }
    if (TrimRight(lines[i]) != RegistryFileHeader) {
        return fail(i, "not a registry file");
    }
    file.hasHeader_ = true;
    file.headerText_ = lines[i];
    file.leading_.clear();
    ++i;

    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::string_view trimmed = TrimLeft(line);
        Line entry;
        entry.Text = line;
        if (trimmed.empty() || trimmed.front() == ';') {
            if (file.sections_.empty()) {
                file.leading_.emplace_back(line);
            } else {
                file.sections_.back().Lines.push_back(std::move(entry));
            }
            continue;
        }
        if (trimmed.front() == '[') {
            const std::string_view header = TrimRight(trimmed);
            if (header.size() < 3 || header.back() != ']') {
                return fail(i, "unclosed key name");
            }
            const std::string_view path = header.substr(1, header.size() - 2);
            if (path.front() == '-') {
                return fail(i, "key removal has no place in a stored registry");
            }
            file.sections_.push_back(Section{std::string(path), std::string(line), {}});
            continue;
        }
        if (trimmed.front() != '"' && trimmed.front() != '@') {
            return fail(i, "neither a key nor a value");
        }
        if (file.sections_.empty()) {
            return fail(i, "value outside a key");
        }
        std::string logical(trimmed);
        for (;;) {
            const ValueLineResult result = ParseValueLine(logical, entry.Name, entry.Value);
            if (result == ValueLineResult::Parsed) {
                break;
            }
            if (result == ValueLineResult::Invalid || i + 1 == lines.size()) {
                return fail(i, "unreadable value");
            }
            ++i;
            logical = std::string(TrimRight(logical));
            logical.pop_back();
            logical += TrimLeft(lines[i]);
            entry.Text += '\n';
            entry.Text += lines[i];
        }
        entry.IsValue = true;
        file.sections_.back().Lines.push_back(std::move(entry));
    }
    return file;
}

std::string RegistryFile::Serialise() const {
    std::string out;
    out += hasHeader_ ? headerText_ : std::string(RegistryFileHeader);
    out += '\n';
    if (!hasHeader_) {
        out += '\n';
    }
    for (const std::string& line : leading_) {
        out += line;
        out += '\n';
    }
    for (const Section& section : sections_) {
        out += section.HeaderText;
        out += '\n';
        for (const Line& line : section.Lines) {
            out +=
                line.IsValue && line.Changed ? FormatValueLine(line.Name, line.Value) : line.Text;
            out += '\n';
        }
    }
    return out;
}

bool RegistryFile::HasKey(std::string_view keyPath) const {
    for (const Section& section : sections_) {
        if (EqualsIgnoringCase(section.Path, keyPath) || IsBelow(section.Path, keyPath)) {
            return true;
        }
    }
    return false;
}

RegistryFile::Section* RegistryFile::LastSection(std::string_view keyPath) {
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
        if (EqualsIgnoringCase(it->Path, keyPath)) {
            return &*it;
        }
    }
    return nullptr;
}

RegistryFile::Section& RegistryFile::AppendSection(std::string_view keyPath) {
    // Sections stand apart by a blank line, as regedit writes them.
    std::vector<Line>* before = sections_.empty() ? nullptr : &sections_.back().Lines;
    const bool blankBefore = before != nullptr
                                 ? !before->empty() && TrimLeft(before->back().Text).empty()
                             : hasHeader_ ? !leading_.empty() && TrimLeft(leading_.back()).empty()
                                          : true;
    if (!blankBefore) {
        if (before != nullptr) {
            before->push_back(Line{});
        } else {
            leading_.emplace_back();
        }
    }
    Section section;
    section.Path = keyPath;
    section.HeaderText = "[" + section.Path + "]";
    section.Lines.push_back(Line{});
    sections_.push_back(std::move(section));
    return sections_.back();
}

void RegistryFile::CreateKey(std::string_view keyPath) {
    // The root alone has no section; each key below it gets one.
    std::size_t end = keyPath.find('\\');
    while (end != std::string_view::npos) {
        const std::size_t next = keyPath.find('\\', end + 1);
        const std::string_view prefix = keyPath.substr(0, next);
        if (LastSection(prefix) == nullptr) {
            AppendSection(prefix);
        }
        end = next;
    }
}

const RegistryValue* RegistryFile::FindValue(std::string_view keyPath,
                                             std::string_view name) const {
    const RegistryValue* found = nullptr;
    for (const Section& section : sections_) {
        if (!EqualsIgnoringCase(section.Path, keyPath)) {
            continue;
        }
        for (const Line& line : section.Lines) {
            if (line.IsValue && EqualsIgnoringCase(line.Name, name)) {
                found = &line.Value;
            }
        }
    }
    return found;
}

bool RegistryFile::SetValue(std::string_view keyPath, std::string_view name, RegistryValue value) {
    Line* existing = nullptr;
    for (Section& section : sections_) {
        if (!EqualsIgnoringCase(section.Path, keyPath)) {
            continue;
        }
        for (Line& line : section.Lines) {
            if (line.IsValue && EqualsIgnoringCase(line.Name, name)) {
                existing = &line;
            }
        }
    }
    if (existing != nullptr) {
        if (existing->Value == value) {
            return false;
        }
        existing->Value = std::move(value);
        existing->Changed = true;
        return true;
    }
    Section* section = LastSection(keyPath);
    if (section == nullptr) {
        section = &AppendSection(keyPath);
    }
    Line line;
    line.IsValue = true;
    line.Changed = true;
    line.Name = name;
    line.Value = std::move(value);
    // After the key's last value, ahead of the blank line that ends it.
    auto at = section->Lines.begin();
    for (auto it = section->Lines.begin(); it != section->Lines.end(); ++it) {
        if (it->IsValue) {
            at = it + 1;
        }
    }
    section->Lines.insert(at, std::move(line));
    return true;
}

}  // namespace platform::registry
