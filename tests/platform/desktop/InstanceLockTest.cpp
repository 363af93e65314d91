/*
 * Checks a lock that tells a program whether another instance of it holds the same name in the
 * same folder. The holder is tried within one process, across a fork, and in a folder that has yet
 * to be made.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/desktop/InstanceLock.h"
#include "support/TempDir.h"

using platform::desktop::InstanceLock;

TEST(InstanceLock, SecondHolderSeesTheFirstUntilItEnds) {
    TempDir dir;
    std::optional<InstanceLock> first;
    first.emplace(dir.Path().string(), "ctlpanel");
    EXPECT_FALSE(first->PreviousInstance());
    {
        // Both objects live in one process and must still conflict; classic fcntl record locks,
        // which belong to the process, would not.
        InstanceLock second(dir.Path().string(), "ctlpanel");
        EXPECT_TRUE(second.PreviousInstance());
        InstanceLock otherProgram(dir.Path().string(), "autoapply");
        EXPECT_FALSE(otherProgram.PreviousInstance());
    }
    first.reset();
    InstanceLock third(dir.Path().string(), "ctlpanel");
    EXPECT_FALSE(third.PreviousInstance());
}

TEST(InstanceLock, IsSeenFromAnotherProcessAndFreedWhenItDies) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock held(dir.Path().string(), "ctlpanel");
        char byte = held.PreviousInstance() ? 'n' : 'y';
        (void)!write(ready[1], &byte, 1);
        // The child holds the lock here until SIGKILL, which runs no destructors, so the later
        // release comes from its death alone.
        pause();
        _exit(0);
    }
    char byte = 0;
    // Blocks until the child has made its lock, so the parent cannot get there first.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    {
        InstanceLock mine(dir.Path().string(), "ctlpanel");
        EXPECT_TRUE(mine.PreviousInstance());
    }
    kill(child, SIGKILL);
    // kill can return before the child has ended, so the parent waits before it tries the lock
    // again.
    waitpid(child, nullptr, 0);
    InstanceLock after(dir.Path().string(), "ctlpanel");
    EXPECT_FALSE(after.PreviousInstance());
    close(ready[0]);
    close(ready[1]);
}

TEST(InstanceLock, CreatesAMissingFolderAndPrefersTheSessionFolder) {
    TempDir dir;
    const std::string nested = (dir.Path() / "a" / "b").string();
    InstanceLock lock(nested, "autoapply");
    EXPECT_FALSE(lock.PreviousInstance());
    EXPECT_TRUE(std::filesystem::exists(nested + "/autoapply.lock"));

    setenv("TOUCHSCREEN_SESSION_DIR", nested.c_str(), 1);
    EXPECT_EQ(InstanceLock::DefaultFolder(), nested);
    unsetenv("TOUCHSCREEN_SESSION_DIR");
}
