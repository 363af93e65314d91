#include "platform/desktop/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace platform::desktop {

InstanceLock::InstanceLock(const std::string& folder, const std::string& program) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (std::filesystem::path(folder) / (program + ".lock")).string();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        // Without a place for the lock we cannot know; running twice beats not running.
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        previous_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string InstanceLock::DefaultFolder() {
    for (const char* name : {"TOUCHSCREEN_SESSION_DIR", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "/tmp/touchscreen-" + std::to_string(::getuid());
}

}  // namespace platform::desktop
