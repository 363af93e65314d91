/*
 * Builds a lock path from a folder and a program name, tries the lock once without waiting, and
 * keeps whether it failed because someone else held it.
 */
#include "platform/desktop/InstanceLock.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace platform::desktop {

namespace {

std::string LockPath(const std::string& folder, const std::string& program) {
    std::error_code ignored;
    // With the error code overload a folder that cannot be created does not throw; the path is
    // returned either way.
    std::filesystem::create_directories(folder, ignored);
    return (std::filesystem::path(folder) / (program + ".lock")).string();
}

}  // namespace

// Without a place for the lock we cannot know; running twice beats not running.
InstanceLock::InstanceLock(const std::string& folder, const std::string& program)
    : lock_(LockPath(folder, program), files::LockOptions{.Mode = 0600, .Wait = false}),
      previous_(lock_.Error() == EWOULDBLOCK) {}

std::string InstanceLock::DefaultFolder() {
    for (const char* name : {"TOUCHSCREEN_SESSION_DIR", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset.
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "/tmp/touchscreen-" + std::to_string(::getuid());
}

}  // namespace platform::desktop
