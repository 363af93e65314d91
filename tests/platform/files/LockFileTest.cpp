/*
 * Checks that a file lock excludes other processes, waits through signals and reports failure as
 * an errno value. The lock under test is set against one taken by another process, either a
 * HeldLock or a forked child whose exit status brings the result back. The fixture gives each test
 * its own folder, so the locks of separate tests do not meet.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/files/LockFile.h"
#include "support/HeldLock.h"
#include "support/TempDir.h"

using platform::files::LockFile;
using platform::files::LockOptions;

namespace {

constexpr LockOptions NoWait{.Wait = false};

// Exit status of body run in a child process.
template <typename Body>
int InChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        // _exit skips the exit handlers and stream buffers copied from the parent, so the child
        // cannot print or clean up a second time. The status carries 8 bits, enough for the errno
        // values returned here.
        _exit(body());
    }
    int status = 0;
    // A failed fork or a child ended by a signal gives -1, which no exit status can be.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

class LockFileTest : public ::testing::Test {
protected:
    TempDir dir;
    const std::string path = dir.File("store.lock");
};

}  // namespace

// Another process, of this build or an older one, holds it with plain flock(2).
TEST_F(LockFileTest, AnotherProcessesLockExcludesUntilItsHolderGoes) {
    HeldLock other(path);
    ASSERT_TRUE(other.Holding());
    {
        const LockFile mine(path, NoWait);
        EXPECT_FALSE(mine.Held());
        EXPECT_EQ(mine.Error(), EWOULDBLOCK) << std::strerror(mine.Error());
    }
    other.Release();
    // With the other holder gone, the same attempt that just failed with EWOULDBLOCK must succeed
    // at once.
    const LockFile mine(path, NoWait);
    EXPECT_TRUE(mine.Held());
    EXPECT_EQ(mine.Error(), 0);
}

TEST_F(LockFileTest, ItsLockExcludesAnotherProcessUntilItGoes) {
    const auto othersTry = [&] {
        return InChild([&] {
            // flock(2) ties a lock to the open file, not to the process, so the child opens the
            // path anew. Its exit closes fd and drops the lock again.
            const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
            return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        });
    };
    {
        const LockFile mine(path, LockOptions{});
        ASSERT_TRUE(mine.Held());
        EXPECT_EQ(othersTry(), EWOULDBLOCK);
    }
    EXPECT_EQ(othersTry(), 0);
}

// The handler has no SA_RESTART, so each signal ends flock(2) with EINTR.
TEST_F(LockFileTest, AWaitGoesOnThroughSignals) {
    HeldLock other(path);
    ASSERT_TRUE(other.Holding());
    // The optional lets the lock be made inside the callback, where it blocks, and be looked at
    // after the callback has returned.
    std::optional<LockFile> mine;
    const Interruptions interruptions =
        InterruptWhileWaiting(other, [&] { mine.emplace(path, LockOptions{}); });
    EXPECT_EQ(interruptions.Sent, 3);
    EXPECT_EQ(interruptions.Delivered, 3);
    EXPECT_TRUE(interruptions.WaitedAgain) << "the wait ended at a signal";
    EXPECT_TRUE(mine->Held());
    EXPECT_EQ(mine->Error(), 0) << std::strerror(mine->Error());
}

TEST_F(LockFileTest, AMissingLockFileIsMadeWithTheModeGivenAndAMissingFolderFails) {
    // A fixed umask makes the result certain: 022 takes no bit from 0600 or 0644. The old mask is
    // put back after the loop.
    const mode_t mask = umask(022);
    for (const mode_t mode : {mode_t{0600}, mode_t{0644}}) {
        const std::string made = dir.File("lock-" + std::to_string(mode));
        const LockFile lock(made, LockOptions{.Mode = mode});
        EXPECT_TRUE(lock.Held());
        struct stat status {};
        ASSERT_EQ(stat(made.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
    }
    umask(mask);
    const LockFile nowhere(dir.File("missing/store.lock"), LockOptions{});
    EXPECT_FALSE(nowhere.Held());
    EXPECT_EQ(nowhere.Error(), ENOENT);
}

// Run as a plain user in a folder and on a lock file that root owns.
TEST_F(LockFileTest, AnotherUsersLockFileIsLockedReadOnlyOnlyWhenAsked) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    // Others may enter the folder and read the file but not write to either, so opening for
    // writing and creating both fail with EACCES.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
    std::ofstream(path).put('\0');
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    struct Case {
        const char* name;
        std::string path;
        bool readOnly;
        int error;  // 0: held
    } cases[] = {
        {"writable open refused", path, false, EACCES},
        {"read-only open taken", path, true, 0},
        // The create's refusal tells why, not the read-only open's ENOENT.
        {"no file and no right to make one", dir.File("new.lock"), true, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done in a child because giving up root cannot be undone. It returns 0 when all is well,
        // the lock's errno when it is not held, 100 when the user could not be changed and 101
        // when a second lock was not refused.
        const int status = InChild([&] {
            constexpr uid_t Nobody = 65534;
            // The group goes first: after setuid the process no longer has the right to change it.
            if (setgid(Nobody) != 0 || setuid(Nobody) != 0) {
                return 100;
            }
            const LockFile lock(c.path, LockOptions{.ReadOnlyWhenNotOurs = c.readOnly});
            if (!lock.Held()) {
                return lock.Error();
            }
            // Locked through a read-only open, it still keeps a second holder out.
            const LockFile second(c.path, LockOptions{.Wait = false, .ReadOnlyWhenNotOurs = true});
            return second.Error() == EWOULDBLOCK ? 0 : 101;
        });
        EXPECT_EQ(status, c.error) << (status > 0 ? std::strerror(status) : "");
    }
}
