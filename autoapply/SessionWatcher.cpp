/*
 * Finds the touchscreenctl program and starts it detached; the folder of the running executable is
 * tried before a path compiled in, and an empty result means nothing is started.
 */
#include "autoapply/SessionWatcher.h"

#include <unistd.h>

#include <filesystem>

#include "platform/desktop/DetachedProcess.h"

namespace autoapply {

namespace {

bool Runnable(const std::filesystem::path& path) {
    // A folder that may be searched also passes access with X_OK, so the regular-file test is
    // needed too.
    return ::access(path.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(path);
}

}  // namespace

std::string FindTouchscreenctl() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && Runnable(self.parent_path() / "touchscreenctl")) {
        return (self.parent_path() / "touchscreenctl").string();
    }
#ifdef TOUCHSCREENCTL_BUILD_PATH
    if (Runnable(TOUCHSCREENCTL_BUILD_PATH)) {
        return TOUCHSCREENCTL_BUILD_PATH;
    }
#endif
    return {};
}

bool StartSessionWatcher() {
    const std::string program = FindTouchscreenctl();
    return !program.empty() && platform::desktop::StartDetached(program, {"keep-mapped"});
}

}  // namespace autoapply
