#include "platform/files/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace platform::files {

namespace {

int OpenRetried(const std::string& path, int flags, mode_t mode) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

int LockExclusive(int fd, bool wait) {
    while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

LockFile::LockFile(const std::string& path, const LockOptions& options) {
    FileDescriptor fd(OpenRetried(path, O_RDWR | O_CREAT, options.Mode));
    if (!fd.Valid() && options.ReadOnlyWhenNotOurs) {
        const int createError = errno;
        fd.Reset(OpenRetried(path, O_RDONLY, 0));
        // With no file there the create's refusal is the one that tells why.
        if (!fd.Valid() && errno == ENOENT) {
            errno = createError;
        }
    }
    if (!fd.Valid()) {
        error_ = errno;
        return;
    }
    error_ = LockExclusive(fd.Get(), options.Wait);
    if (error_ == 0) {
        fd_ = std::move(fd);
    }
}

}  // namespace platform::files
