#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/Interruptions.h"

// Another program's hold on a lock file: a child process that takes flock(2)'s
// exclusive lock on it with plain system calls, as every build of the
// programs has done, and keeps it until Release or the end of this object.
class HeldLock {
public:
    explicit HeldLock(const std::string& path) {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            const char told = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            [[maybe_unused]] const ssize_t put = write(ready[1], &told, 1);
            char ignored;
            // Until the parent says so or goes.
            [[maybe_unused]] const ssize_t got = read(release[0], &ignored, 1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char told = 'n';
        holding_ = pid_ > 0 && read(ready[0], &told, 1) == 1 && told == 'y';
        close(ready[0]);
        EXPECT_TRUE(holding_) << "the other process could not take the lock on " << path;
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool Holding() const { return holding_; }

    // The child ends, and the kernel drops its lock with it.
    void Release() {
        if (release_ >= 0) {
            close(release_);
            release_ = -1;
        }
        if (pid_ > 0) {
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        holding_ = false;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

// Runs call, which is to wait for held's lock, while it is interrupted by
// signals in flock(2); then held lets go, and call may take the lock.
inline Interruptions InterruptWhileWaiting(HeldLock& held, const std::function<void()>& call,
                                           int count = 3) {
    return InterruptWhileBlocked(
        SYS_flock, call, [&] { held.Release(); }, count);
}
