/*
 * Tests the calls that read a descriptor or a named file to its end into a string, using real
 * files, a folder and a pipe. ReadAll adds to the string it is given and reports failure through
 * its result and errno. ReadWholeFile replaces the string and returns the errno itself, with 0 for
 * a missing file as well as for a good read.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/files/FileDescriptor.h"
#include "platform/files/ReadAll.h"
#include "support/Interruptions.h"
#include "support/TempDir.h"

using platform::files::FileDescriptor;
using platform::files::ReadAll;

TEST(ReadAll, AppendsAFileOfManyBuffersToWhatTheTextHeld) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 30000; ++i) {
        bytes += static_cast<char>('a' + i % 26);
    }
    // The NUL as last of 30001 bytes shows that the content is taken by length, not as a C string.
    bytes += '\0';
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before it is opened for reading.
    std::ofstream(dir.File("big"), std::ios::binary) << bytes;
    const FileDescriptor fd(open(dir.File("big").c_str(), O_RDONLY | O_CLOEXEC));
    std::string text = "before:";
    ASSERT_TRUE(ReadAll(fd.Get(), text));
    EXPECT_EQ(text, "before:" + bytes);
}

// The handler has no SA_RESTART, so each signal ends read(2) with EINTR.
TEST(ReadAll, AReadGoesOnThroughSignals) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const FileDescriptor reader(ends[0]);
    // Not const, because the reader meets the end of the pipe only after Reset closes this last
    // write end.
    FileDescriptor writer(ends[1]);
    ASSERT_EQ(write(writer.Get(), "first ", 6), 6);
    std::string text;
    bool read = false;
    const Interruptions interruptions = InterruptWhileBlocked(
        SYS_read, [&] { read = ReadAll(reader.Get(), text); },
        [&] {
            [[maybe_unused]] const ssize_t put = write(writer.Get(), "second", 6);
            writer.Reset();
        });
    EXPECT_EQ(interruptions.Sent, 3);
    EXPECT_TRUE(interruptions.WaitedAgain) << "the read ended at a signal";
    EXPECT_TRUE(read);
    EXPECT_EQ(text, "first second");
}

TEST(ReadAll, AReadErrorIsSaidWithItsErrno) {
    TempDir dir;
    const FileDescriptor folder(open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string text = "kept";
    errno = 0;
    EXPECT_FALSE(ReadAll(folder.Get(), text));
    EXPECT_EQ(errno, EISDIR);
    // What the string held before must survive a read that fails at once.
    EXPECT_EQ(text, "kept");
}

TEST(ReadWholeFile, AMissingFileIsEmptyAndAFailedOpenOrReadIsItsErrno) {
    TempDir dir;
    // Without the length 4 the string would end at the NUL and hold just "a".
    std::ofstream(dir.File("file"), std::ios::binary) << std::string("a\0b\n", 4);
    const struct {
        const char* what;
        std::string path;
        int error;
        std::string text;
    } cases[] = {
        {"a file", dir.File("file"), 0, std::string("a\0b\n", 4)},
        {"no file", dir.File("missing"), 0, ""},
        {"a folder", dir.Path().string(), EISDIR, ""},
        {"below a file", dir.File("file/below"), ENOTDIR, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "what was there before";
        EXPECT_EQ(platform::files::ReadWholeFile(c.path, text), c.error);
        EXPECT_EQ(text, c.text);
    }
}
