#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace platform::desktop {

// Numbers kept for the login session: one file "name=value" a line in the
// session folder, which the session's end clears. Every change is a locked
// read-modify-write that replaces the file atomically, so another program's
// values survive; lines this code does not understand are kept as they are.
// Each change is one new file, so a program that watches the file sees it
// once. The file dies with the session, so it is not flushed to a disk.
class SessionStore {
public:
    // file is the store's path; an empty path means there is no session folder.
    explicit SessionStore(std::string file) : file_(std::move(file)) {}

    // "<folder>/<name>" in TOUCHSCREEN_SESSION_DIR, else $XDG_RUNTIME_DIR;
    // empty when neither is set.
    static std::string DefaultFile(const std::string& name);

    bool HasPlace() const { return !file_.empty(); }
    const std::string& File() const { return file_; }

    // Empty when missing, unreadable or not a whole number.
    std::optional<std::int32_t> Read(const std::string& name) const;
    // False when nothing could be stored; the file is then as it was.
    bool Write(const std::string& name, std::int32_t value);
    // Several values in one change.
    bool Write(const std::map<std::string, std::int32_t>& values);

private:
    std::string file_;
};

}  // namespace platform::desktop
