#include "platform/hid/OpenBeneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace platform::hid::hidraw {
namespace {

bool PlainNames(std::string_view path) {
    while (true) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (name.empty() || name == "." || name == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        path.remove_prefix(slash + 1);
    }
}

// Cleared when the kernel turns out not to know openat2.
std::atomic<bool> kernelResolves{true};

}  // namespace

int OpenBeneathByWalk(int root, std::string_view path, int flags) {
    if (!PlainNames(path)) {
        errno = EINVAL;
        return -1;
    }
    int folder = root;
    while (true) {
        const auto slash = path.find('/');
        const bool last = slash == std::string_view::npos;
        const std::string name(path.substr(0, slash));
        const int next =
            openat(folder, name.c_str(),
                   last ? flags | O_NOFOLLOW : O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        if (folder != root) {
            close(folder);
        }
        if (next < 0 || last) {
            errno = error;
            return next;
        }
        folder = next;
        path.remove_prefix(slash + 1);
    }
}

int OpenBeneath(int root, std::string_view path, int flags) {
    if (!PlainNames(path)) {
        errno = EINVAL;
        return -1;
    }
    if (kernelResolves.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = static_cast<std::uint64_t>(flags);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
        const std::string name(path);
        const long fd = syscall(SYS_openat2, root, name.c_str(), &how, sizeof how);
        // A sandbox that does not know the call may refuse it as not permitted.
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) {
            return static_cast<int>(fd);
        }
        if (errno == ENOSYS) {
            kernelResolves.store(false, std::memory_order_relaxed);
        }
    }
    return OpenBeneathByWalk(root, path, flags);
}

}  // namespace platform::hid::hidraw
