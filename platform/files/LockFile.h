#pragma once

#include <sys/types.h>

#include <string>

#include "platform/files/FileDescriptor.h"

namespace platform::files {

// flock(2)'s exclusive lock on fd. A signal while waiting does not end the
// wait. Returns 0 or the errno; EWOULDBLOCK when another holds the lock and
// wait is false.
int LockExclusive(int fd, bool wait);

struct LockOptions {
    mode_t Mode = 0644;  // of a lock file created here
    bool Wait = true;    // false: give up at once while another holds the lock
    // A lock file this user may not write (another user's) is locked through
    // a read-only open, since its lock still keeps the writers apart.
    bool ReadOnlyWhenNotOurs = false;
};

// An exclusive lock on a file kept for that alone, held for this object's
// life. Always flock(2), as every build has used, so that programs of an
// older build and of this one exclude each other on the same lock file; the
// kernel drops the lock with its holder, so a crash leaves nothing stale.
class LockFile {
public:
    // Opens path, creating it when missing, and takes the lock.
    LockFile(const std::string& path, const LockOptions& options);

    bool Held() const { return fd_.Valid(); }
    // 0 when held; else the errno of the step that failed.
    int Error() const { return error_; }

private:
    FileDescriptor fd_;
    int error_ = 0;
};

}  // namespace platform::files
