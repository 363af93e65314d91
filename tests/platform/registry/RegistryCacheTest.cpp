#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "RegistryFixture.h"

namespace registry_test {
namespace {

namespace fs = std::filesystem;

const std::string Key = "SOFTWARE\\Morvane";

std::string FileWith(const std::string& values) {
    return "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane]\n" +
           values + "\n";
}

// Rewrites the file in place and gives it back the modification time it had,
// as an editor could within one tick of the clock; `nanoseconds` then moves it.
void RewriteInPlace(const std::string& path, const std::string& text, long nanoseconds = 0) {
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    WriteText(path, text);
    timespec times[2] = {before.st_atim, before.st_mtim};
    times[1].tv_nsec = (times[1].tv_nsec + nanoseconds) % 1000000000;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class RegistryCache : public RegistryTest {
protected:
    std::string Text(HKEY key, const std::string& name) {
        const Read read = Get(key, name);
        return read.Result == ERROR_SUCCESS ? std::string(read.Data.begin(), read.Data.end())
                                            : "error " + std::to_string(read.Result);
    }
};

// The parsed file is kept for as long as the file on disk is the same one:
// same device, inode, size and modification time to the nanosecond.
TEST_F(RegistryCache, TheFileIsReadAgainExactlyWhenItsIdentityChanged) {
    WriteText(MachineFile(), FileWith("\"a\"=\"1\""));
    const HKEY key = Open(Key);
    EXPECT_EQ(Text(key, "a"), std::string("1\0", 2));

    RewriteInPlace(MachineFile(), FileWith("\"a\"=\"2\""));
    EXPECT_EQ(Text(key, "a"), std::string("1\0", 2)) << "read again although nothing told it apart";

    RewriteInPlace(MachineFile(), FileWith("\"a\"=\"3\""), 1);
    EXPECT_EQ(Text(key, "a"), std::string("3\0", 2));

    // Another program's write replaces the file: a new inode.
    Registry other(registry_.Locations());
    HKEY theirs = 0;
    ASSERT_EQ(other.RegCreateKey(HKEY_LOCAL_MACHINE, Key, theirs), ERROR_SUCCESS);
    const std::string four("4\0", 2);
    ASSERT_EQ(other.RegSetValueEx(theirs, "a", REG_SZ,
                                  reinterpret_cast<const std::uint8_t*>(four.data()), 2),
              ERROR_SUCCESS);
    EXPECT_EQ(Text(key, "a"), four);

    // A change of size alone, and the file's removal.
    RewriteInPlace(MachineFile(), FileWith("\"a\"=\"55\""));
    EXPECT_EQ(Text(key, "a"), std::string("55\0", 3));
    fs::remove(MachineFile());
    EXPECT_EQ(Text(key, "a"), "error " + std::to_string(ERROR_KEY_DELETED));
}

// A write does not trust what it kept: it reads the file again under its lock.
TEST_F(RegistryCache, AWriteStartsFromTheFileOnDisk) {
    WriteText(MachineFile(), FileWith("\"a\"=\"1\""));
    const HKEY key = Open(Key);
    EXPECT_EQ(Text(key, "a"), std::string("1\0", 2));
    RewriteInPlace(MachineFile(), FileWith("\"a\"=\"2\""));

    ASSERT_EQ(Set(key, "b", REG_DWORD, {7, 0, 0, 0}), ERROR_SUCCESS);
    EXPECT_EQ(ReadText(MachineFile()), FileWith("\"a\"=\"2\"\n\"b\"=dword:00000007"));
    EXPECT_EQ(Text(key, "a"), std::string("2\0", 2));
}

// The programs only say that the record cannot be loaded; whoever looks into
// it learns from standard error which file and which line, once per damage.
TEST_F(RegistryCache, AnUnreadableFileIsNamedOnStandardErrorOnce) {
    WriteText(MachineFile(), FileWith("\"a\"=\"1\"\n\"b\"=dwrd:1"));
    ::testing::internal::CaptureStderr();
    HKEY key = 0;
    EXPECT_EQ(registry_.RegCreateKey(HKEY_LOCAL_MACHINE, Key, key), ERROR_BADDB);
    EXPECT_EQ(registry_.RegCreateKey(HKEY_LOCAL_MACHINE, Key, key), ERROR_BADDB);
    EXPECT_EQ(Set(HKEY_LOCAL_MACHINE, "x", REG_DWORD, {1, 0, 0, 0}), ERROR_BADDB);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string where = MachineFile() + ": line 5: ";
    ASSERT_NE(said.find(where), std::string::npos) << said;
    EXPECT_EQ(said.find(where, said.find(where) + 1), std::string::npos) << said;
}

}  // namespace
}  // namespace registry_test
