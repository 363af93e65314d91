/*
 * Keeps whole numbers by name in a small text file. Reading takes no lock, since a change arrives
 * as a complete new file and not as edits in place. Writing holds the lock from before the read
 * until after the replacement, merges the new values into the existing lines, and gives up before
 * replacing anything if the lock or the read fails.
 */
#include "platform/desktop/SessionStore.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "platform/files/LockFile.h"
#include "platform/files/ReadAll.h"
#include "platform/files/ReplaceFile.h"

namespace platform::desktop {

namespace {

namespace fs = std::filesystem;

// The number must fill the text: "12" and "-3" parse, while "12x", " 12", "+12", an empty text and
// values beyond 32 bits give nothing.
std::optional<std::int32_t> Number(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::string SessionStore::DefaultFile(const std::string& name) {
    for (const char* variable : {"TOUCHSCREEN_SESSION_DIR", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return (fs::path(value) / name).string();
        }
    }
    return {};
}

std::optional<std::int32_t> SessionStore::Read(const std::string& name) const {
    std::string text;
    if (file_.empty() || files::ReadWholeFile(file_, text) != 0) {
        return std::nullopt;
    }
    const std::string prefix = name + "=";
    for (const std::string& line : Lines(text)) {
        // The first line with the name decides; if its value is no number, later lines of the same
        // name are not tried. The "=" in the prefix keeps "Time" from matching "TimeOut=5".
        if (line.starts_with(prefix)) {
            return Number(std::string_view(line).substr(prefix.size()));
        }
    }
    return std::nullopt;
}

bool SessionStore::Write(const std::string& name, std::int32_t value) {
    return Write(std::map<std::string, std::int32_t>{{name, value}});
}

bool SessionStore::Write(const std::map<std::string, std::int32_t>& values) {
    if (file_.empty()) {
        return false;
    }
    const fs::path path(file_);
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);

    // Writers of the same session take turns, so none loses another's change.
    const files::LockFile lock(file_ + ".lock", files::LockOptions{.Mode = 0600});
    if (!lock.Held()) {
        return false;
    }
    files::RemoveDeadTemporaries(file_);
    std::string text;
    // Going on with an empty text after a failed read would replace the file with only the new
    // values and lose all others.
    if (files::ReadWholeFile(file_, text) != 0) {
        return false;
    }
    std::string merged;
    std::set<std::string> written;
    for (const std::string& line : Lines(text)) {
        const std::string name = line.substr(0, line.find('='));
        // A line without "=" is kept even when its whole text equals a name being set.
        const auto value = line.find('=') != std::string::npos ? values.find(name) : values.end();
        if (value == values.end()) {
            // Set names keep the place of their first line and later duplicates vanish: setting a
            // to 7 in "a=1", "b=2", "a=3" leaves "a=7", "b=2".
            merged += line + "\n";
        } else if (written.insert(name).second) {
            merged += name + "=" + std::to_string(value->second) + "\n";
        }
    }
    // Names the file did not have yet go at the end, in the map's sorted order.
    for (const auto& [name, value] : values) {
        if (!written.contains(name)) {
            merged += name + "=" + std::to_string(value) + "\n";
        }
    }
    return files::ReplaceFile(file_, merged, files::ReplaceOptions{0600, false, false}) == 0;
}

}  // namespace platform::desktop
