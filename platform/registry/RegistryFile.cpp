/*
 * Keeps a registry text file as a list of lines, so that an edit leaves the rest of the file as it
 * was. Parse decodes the bytes and sorts the lines into leading lines and sections, holding each
 * value's raw text beside its decoded form. CreateKey and SetValue change that model, and
 * Serialise writes the raw text back except for changed values, which it formats anew. Names
 * compare without regard to ASCII case, and where a key or value occurs more than once, the last
 * occurrence counts.
 */
#include "platform/registry/RegistryFile.h"

#include "platform/files/Trim.h"

namespace platform::registry {

namespace {

using files::TrimLeft;
using files::TrimRight;

// Folds ASCII letters only; the bytes of other UTF-8 characters must match exactly.
char FoldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Is `path` a key below `ancestor`?
bool IsBelow(std::string_view path, std::string_view ancestor) {
    // The backslash test keeps "A\Bc" from counting as below "A\B", and the size test ahead of it
    // keeps the index in range.
    return path.size() > ancestor.size() && path[ancestor.size()] == '\\' &&
           EqualsIgnoringCase(path.substr(0, ancestor.size()), ancestor);
}

// Views into the text given to SplitLines, so that text must outlive them.
struct RawLine {
    std::string_view Text;
    std::string_view End;  // "\r\n", "\n", or empty at the end of the text
};

std::vector<RawLine> SplitLines(std::string_view text) {
    std::vector<RawLine> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back({text, {}});
            break;
        }
        // "a\r\nb" gives "a" with end "\r\n", then "b" with an empty end. Keeping each line's own
        // end lets files with mixed ends survive a rewrite.
        const std::size_t cut = end > 0 && text[end - 1] == '\r' ? end - 1 : end;
        lines.push_back({text.substr(0, cut), text.substr(cut, end + 1 - cut)});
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

std::optional<RegistryFile> RegistryFile::Parse(std::string_view bytes, std::string* error) {
    auto fail = [&](std::size_t lineNumber, const char* why) -> std::optional<RegistryFile> {
        if (error != nullptr) {
            *error = "line " + std::to_string(lineNumber) + ": " + why;
        }
        return std::nullopt;
    };

    RegistryFile file;
    std::size_t badLine = 0;
    const std::optional<std::string> decoded = DecodeFileText(bytes, file.encoding_, badLine);
    if (!decoded) {
        return fail(badLine, "not text in the file's encoding");
    }
    const std::vector<RawLine> lines = SplitLines(*decoded);
    auto lineOf = [](const RawLine& raw) {
        Line line;
        line.Text = raw.Text;
        line.End = raw.End;
        return line;
    };
    // Blank lines ahead of the header are skipped, not kept: leading_ is cleared below and from
    // then on holds what stands between the header and the first key.
    std::size_t i = 0;
    while (i < lines.size() && TrimLeft(lines[i].Text, RegeditBlanks).empty()) {
        file.leading_.push_back(lineOf(lines[i]));
        ++i;
    }
    if (i == lines.size()) {
        // An empty file is an empty registry.
        file.leading_.clear();
        // hasHeader_ is not set here, so Serialise supplies the header and a blank line itself.
        return file;
    }
    if (TrimRight(lines[i].Text, RegeditBlanks) != RegistryFileHeader) {
        return fail(i + 1, "not a registry file");
    }
    file.hasHeader_ = true;
    file.header_ = lineOf(lines[i]);
    // The header's line end becomes the one used for lines added later.
    if (!lines[i].End.empty()) {
        file.end_ = lines[i].End;
    }
    file.leading_.clear();
    ++i;

    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i].Text;
        const std::string_view trimmed = TrimLeft(line, RegeditBlanks);
        Line entry = lineOf(lines[i]);
        // Comments and blank lines belong to the section above them, so they keep their place when
        // it is written back.
        if (trimmed.empty() || trimmed.front() == ';') {
            if (file.sections_.empty()) {
                file.leading_.push_back(std::move(entry));
            } else {
                file.sections_.back().Lines.push_back(std::move(entry));
            }
            continue;
        }
        if (trimmed.front() == '[') {
            const std::string_view header = TrimRight(trimmed, RegeditBlanks);
            // At least one character must stand between the brackets, which also makes
            // path.front() valid below.
            if (header.size() < 3 || header.back() != ']') {
                return fail(i + 1, "unclosed key name");
            }
            const std::string_view path = header.substr(1, header.size() - 2);
            if (path.front() == '-') {
                return fail(i + 1, "key removal has no place in a stored registry");
            }
            file.sections_.push_back(Section{std::string(path), std::move(entry), {}});
            continue;
        }
        if (trimmed.front() != '"' && trimmed.front() != '@') {
            return fail(i + 1, "neither a key nor a value");
        }
        if (file.sections_.empty()) {
            return fail(i + 1, "value outside a key");
        }
        // Remembered because a value may span several lines, and an error names the one it starts
        // on.
        const std::size_t first = i;
        std::string logical(trimmed);
        for (;;) {
            const ValueLineResult result = ParseValueLine(logical, entry.Name, entry.Value);
            if (result == ValueLineResult::Parsed) {
                break;
            }
            // A value that still asks for another line at the end of the file is an error too.
            if (result == ValueLineResult::Invalid || i + 1 == lines.size()) {
                return fail(first + 1, "unreadable value");
            }
            ++i;
            // Joins the next line on: `"A"=hex:01,\` followed by `  02` becomes `"A"=hex:01,02`.
            // pop_back drops the continuation backslash, which trimming has made the last
            // character.
            logical = std::string(TrimRight(logical, RegeditBlanks));
            logical.pop_back();
            logical += TrimLeft(lines[i].Text, RegeditBlanks);
            // The raw text keeps the inner line ends and indentation, so an unchanged value is
            // written back exactly as it was split.
            entry.Text += entry.End;
            entry.Text += lines[i].Text;
            entry.End = lines[i].End;
        }
        entry.IsValue = true;
        file.sections_.back().Lines.push_back(std::move(entry));
    }
    return file;
}

std::string RegistryFile::Serialise() const {
    std::string out;
    // A line that ended the file without an end gets one when more follows.
    bool owesEnd = false;
    auto emit = [&](std::string_view text, std::string_view end) {
        // If the file stopped at a value without a line end, a line added after it would otherwise
        // run into it. When nothing follows, the last line stays without an end.
        if (owesEnd) {
            out += end_;
        }
        out += text;
        out += end;
        owesEnd = end.empty();
    };
    if (hasHeader_) {
        emit(header_.Text, header_.End);
    } else {
        // A file that had no header starts with one and a blank line.
        emit(RegistryFileHeader, end_);
        emit("", end_);
    }
    for (const Line& line : leading_) {
        emit(line.Text, line.End);
    }
    for (const Section& section : sections_) {
        emit(section.Header.Text, section.Header.End);
        for (const Line& line : section.Lines) {
            // Values nobody changed go out as their raw text, so their spelling and line breaks
            // survive.
            if (!line.IsValue || !line.Changed) {
                emit(line.Text, line.End);
                continue;
            }
            std::string text = FormatValueLine(line.Name, line.Value);
            if (end_ != "\n") {
                // FormatValueLine breaks long values with "\n". The search resumes past the
                // inserted end, because "\r\n" itself contains a "\n" that would be found again
                // without end.
                for (std::size_t at = text.find('\n'); at != std::string::npos;
                     at = text.find('\n', at + end_.size())) {
                    text.replace(at, 1, end_);
                }
            }
            emit(text, line.End);
        }
    }
    return EncodeFileText(out, encoding_);
}

// A key also exists when only a key below it has a section: "[R\A\B]" alone makes "R\A" present.
bool RegistryFile::HasKey(std::string_view keyPath) const {
    for (const Section& section : sections_) {
        if (EqualsIgnoringCase(section.Path, keyPath) || IsBelow(section.Path, keyPath)) {
            return true;
        }
    }
    return false;
}

// Searched from the back, so additions go to the key's last section. The pointer holds only until
// sections_ grows.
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
    // With no section yet, the lines after the header decide. Without a header there is nothing to
    // add, as Serialise puts a blank line after the one it writes.
    const bool blankBefore =
        before != nullptr ? !before->empty() && TrimLeft(before->back().Text, RegeditBlanks).empty()
        : hasHeader_ ? !leading_.empty() && TrimLeft(leading_.back().Text, RegeditBlanks).empty()
                     : true;
    if (!blankBefore) {
        (before != nullptr ? *before : leading_).push_back(NewLine());
    }
    Section section;
    section.Path = keyPath;
    section.Header = NewLine("[" + section.Path + "]");
    // The closing blank line already separates this section from the next one appended.
    section.Lines.push_back(NewLine());
    sections_.push_back(std::move(section));
    return sections_.back();
}

// For "R\A\B" this looks for "R\A" and then "R\A\B", parents first. A parent known only through a
// key below it gains a section of its own.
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

// Scans to the end instead of stopping at the first match, so the last of several lines wins. The
// pointer leads into this object and holds only while its sections stay unchanged.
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

// Changes the same line FindValue would return, so a later read sees the new value even when the
// name occurs twice. False means the value was already equal and nothing changed.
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
        // Only the value is replaced; the name keeps the spelling it has in the file.
        existing->Value = std::move(value);
        // Makes Serialise format this line anew instead of repeating its old raw text.
        existing->Changed = true;
        return true;
    }
    Section* section = LastSection(keyPath);
    if (section == nullptr) {
        section = &AppendSection(keyPath);
    }
    Line line = NewLine();
    line.IsValue = true;
    line.Changed = true;
    line.Name = name;
    line.Value = std::move(value);
    // After the key's last value, ahead of the blank line that ends it.
    auto at = section->Lines.begin();
    // In a section without values, `at` stays at the front and the new line lands right under the
    // key's header.
    for (auto it = section->Lines.begin(); it != section->Lines.end(); ++it) {
        if (it->IsValue) {
            at = it + 1;
        }
    }
    section->Lines.insert(at, std::move(line));
    return true;
}

}  // namespace platform::registry
