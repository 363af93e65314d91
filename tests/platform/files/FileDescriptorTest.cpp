/*
 * Checks that an owner of a file descriptor closes it once, and leaves it open after ownership has
 * been given away. The tests keep the raw number and ask the kernel whether it is still open,
 * which holds only while nothing else in the process opens a file in between.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

#include "platform/files/FileDescriptor.h"

using platform::files::FileDescriptor;

namespace {

// F_GETFD changes nothing and fails with EBADF when the number is not open.
bool IsOpen(int fd) {
    return fcntl(fd, F_GETFD) != -1;
}

int OpenNull() {
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

}  // namespace

TEST(FileDescriptor, ClosesWhatItOwnsWhenItGoes) {
    int fd = -1;
    {
        const FileDescriptor owner(OpenNull());
        fd = owner.Get();
        ASSERT_TRUE(owner.Valid());
        EXPECT_TRUE(IsOpen(fd));
    }
    EXPECT_FALSE(IsOpen(fd));
    const FileDescriptor none;
    EXPECT_FALSE(none.Valid());
    EXPECT_EQ(none.Get(), -1);
}

// The number of a closed descriptor is the next open's, so a second close of
// it would close that newer file.
TEST(FileDescriptor, AMovedDescriptorClosesOnceAndTheSourceNever) {
    // The optional lets reset() below run the source's destructor at a chosen moment, after the
    // number is in use again.
    std::optional<FileDescriptor> source(std::in_place, OpenNull());
    const int fd = source->Get();
    {
        const FileDescriptor target(std::move(*source));
        EXPECT_EQ(target.Get(), fd);
        EXPECT_FALSE(source->Valid());
    }
    EXPECT_FALSE(IsOpen(fd));
    // open gives the lowest free number, so this gets the one just closed.
    const FileDescriptor newer(OpenNull());
    ASSERT_EQ(newer.Get(), fd) << "the number was not handed out again";
    source.reset();
    EXPECT_TRUE(IsOpen(newer.Get()));
}

TEST(FileDescriptor, AssignmentClosesTheOldOneAndTakesTheNew) {
    FileDescriptor target(OpenNull());
    FileDescriptor source(OpenNull());
    const int old = target.Get();
    const int taken = source.Get();
    target = std::move(source);
    EXPECT_FALSE(IsOpen(old));
    EXPECT_EQ(target.Get(), taken);
    EXPECT_FALSE(source.Valid());
    EXPECT_TRUE(IsOpen(taken));

    // Moving an owner onto itself must neither close the descriptor nor lose it.
    FileDescriptor& self = target;
    target = std::move(self);
    EXPECT_EQ(target.Get(), taken);
    EXPECT_TRUE(IsOpen(taken));
}

TEST(FileDescriptor, ReleaseAndResetHandTheDescriptorOver) {
    int released = -1;
    {
        FileDescriptor owner(OpenNull());
        released = owner.Release();
        EXPECT_FALSE(owner.Valid());
    }
    EXPECT_TRUE(IsOpen(released)) << "a released descriptor is the caller's to close";

    FileDescriptor owner(released);
    owner.Reset(released);
    EXPECT_TRUE(IsOpen(released)) << "taking the same descriptor again must not close it";
    const int other = OpenNull();
    owner.Reset(other);
    EXPECT_FALSE(IsOpen(released));
    EXPECT_EQ(owner.Get(), other);
    // Without an argument Reset closes the descriptor and leaves the owner empty.
    owner.Reset();
    EXPECT_FALSE(IsOpen(other));
    EXPECT_FALSE(owner.Valid());
}
