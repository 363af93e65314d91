// Opening below the sysfs root, by openat2 and by the walk that stands in for
// it, on a small tree with links inside and out.
#include "platform/hid/OpenBeneath.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
namespace hidraw = platform::hid::hidraw;

// Builds a tree with plain files, links that stay inside and links that leave it, then opens the
// same table of paths in two ways and expects the same outcome from both. Links are refused even
// where their target lies inside the root. Paths with an empty, "." or ".." part, or with a slash
// at either end, give EINVAL, even when they would lead to an existing file.
TEST(OpenBeneath, OpensOnlyWhatLiesBelowWithoutALink) {
    TempDir folder;
    const fs::path root = folder.Path() / "root";
    fs::create_directories(root / "a/b");
    fs::create_directories(folder.Path() / "outside");
    std::ofstream(root / "a/b/file") << "inside\n";
    std::ofstream(folder.Path() / "outside/file") << "outside\n";
    fs::create_directory_symlink("b", root / "a/link");
    fs::create_directory_symlink(folder.Path() / "outside", root / "a/out");
    fs::create_directory_symlink("../../../outside", root / "a/b/up");
    fs::create_symlink("file", root / "a/b/file-link");

    const int rootFd = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(rootFd, 0) << std::strerror(errno);
    // Stands for a failure whose errno is not compared, so the two ways may refuse a link with
    // different errors. ENOENT and EINVAL must match exactly.
    const int Refused = -1;  // any errno
    const struct {
        const char* path;
        int flags;
        int error;  // 0: opened
    } cases[] = {
        {"a/b/file", O_RDONLY, 0},
        {"a/b", O_PATH | O_DIRECTORY, 0},
        {"a/link/file", O_RDONLY, Refused},
        {"a/out/file", O_RDONLY, Refused},
        {"a/b/up/file", O_RDONLY, Refused},
        {"a/b/file-link", O_RDONLY, Refused},
        {"a/link", O_PATH | O_DIRECTORY, Refused},
        {"a/b/missing", O_RDONLY, ENOENT},
        {"a/b/../b/file", O_RDONLY, EINVAL},
        {"a/./b/file", O_RDONLY, EINVAL},
        {"a//b/file", O_RDONLY, EINVAL},
        {"/a/b/file", O_RDONLY, EINVAL},
        {"a/b/", O_PATH | O_DIRECTORY, EINVAL},
        {"", O_PATH | O_DIRECTORY, EINVAL},
    };
    const struct {
        const char* label;
        int (*open)(int, std::string_view, int);
    } ways[] = {{"openat2", hidraw::OpenBeneath}, {"walk", hidraw::OpenBeneathByWalk}};
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.label) + " " + c.path);
            errno = 0;
            const int fd = way.open(rootFd, c.path, c.flags | O_CLOEXEC);
            // Saved at once, because the assertions and calls that follow may change errno.
            const int error = errno;
            if (c.error == 0) {
                ASSERT_GE(fd, 0) << std::strerror(error);
                struct stat opened {};
                struct stat expected {};
                ASSERT_EQ(fstat(fd, &opened), 0);
                ASSERT_EQ(stat((root / c.path).c_str(), &expected), 0);
                // The path given to stat has no links in these cases, so an equal inode number
                // shows that the descriptor is for the named file or folder itself.
                EXPECT_EQ(opened.st_ino, expected.st_ino);
                close(fd);
                continue;
            }
            EXPECT_LT(fd, 0);
            // Reached only when a path that should be refused was opened: the failure is already
            // recorded, and the descriptor is closed before the next case.
            if (fd >= 0) {
                close(fd);
            } else if (c.error != Refused) {
                EXPECT_EQ(error, c.error) << std::strerror(error);
            }
        }
    }
    close(rootFd);
}

}  // namespace
