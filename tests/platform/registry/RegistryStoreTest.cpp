/*
 * Checks what happens to the files when the Registry writes them: what stays untouched, who may
 * write, and how several processes get along. A write takes its turn through a lock file beside
 * the registry file and prepares the new content in a temporary file in the same folder, so many
 * tests look at the folder's entries as well as the text. Tests that need another user, a second
 * writer or a resource limit fork; the child reports through its exit code, because failed checks
 * inside it would not reach the parent's test run.
 */
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "RegistryFixture.h"
#include "support/HeldLock.h"

namespace registry_test {
namespace {

namespace fs = std::filesystem;

// Little-endian: 0xf4 + 0x01 * 256 = 500.
const std::vector<std::uint8_t> Dword500 = {0xf4, 0x01, 0, 0};

// Holds what a writer working from parsed values alone would lose or respell: a comment, a
// one-digit dword, a wrapped value with a wider indent, a key of the other root and a default
// value.
const std::string ExistingFile =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "; kept by the administrator\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin]\n"
    "\"VenderName\"=\"Morvane\"\n"
    "\"Odd\"=dword:1\n"
    "\"Wrapped\"=hex:01,\\\n"
    "    02\n"
    "\n"
    "[HKEY_CURRENT_USER\\Elsewhere]\n"
    "\"Other\"=\"root\"\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
    "@=\"default\"\n";

using RegistryStore = RegistryTest;

TEST_F(RegistryStore, WriteKeepsEverythingElseInTheFile) {
    WriteText(MachineFile(), ExistingFile);
    const HKEY key = Open("SOFTWARE\\Morvane\\TouchScreen\\Ulvin");
    ASSERT_EQ(Set(key, "CalibrationMode", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);

    std::string expected = ExistingFile;
    // The + 1 puts the new line after the key's last value and before the blank line that follows
    // it.
    expected.insert(expected.find("\n\n[HKEY_CURRENT_USER") + 1,
                    "\"CalibrationMode\"=dword:00000001\n");
    EXPECT_EQ(ReadText(MachineFile()), expected);

    // Changing a value rewrites its line only.
    ASSERT_EQ(Set(key, "VenderName", REG_SZ, Bytes(std::string("New\0", 4))), ERROR_SUCCESS);
    // The quotes belong to the search, so it finds the value and not the same word in the key's
    // path. Nine is its length with both quotes.
    expected.replace(expected.find("\"Morvane\""), 9, "\"New\"");
    EXPECT_EQ(ReadText(MachineFile()), expected);

    // Storing what is already there leaves the file alone.
    struct stat before {};
    struct stat after {};
    ASSERT_EQ(stat(MachineFile().c_str(), &before), 0);
    ASSERT_EQ(Set(key, "VenderName", REG_SZ, Bytes(std::string("New\0", 4))), ERROR_SUCCESS);
    ASSERT_EQ(stat(MachineFile().c_str(), &after), 0);
    // A store puts a new file in the old one's place, which would give another inode number. The
    // same number shows that nothing was written.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(RegistryStore, MissingFileIsAnEmptyRegistryUntilAKeyIsCreated) {
    Registry nested(RegistryLocations{dir_.File("a/b/machine.reg"), ""});
    HKEY key = 0;
    std::uint32_t size = 0;
    // Root handles can be used without opening them. Reading finds no file, reports a missing
    // value and must not create the folder, which the next check confirms.
    EXPECT_EQ(nested.RegQueryValueEx(HKEY_LOCAL_MACHINE, "x", nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(dir_.File("a")));

    // Creating a key is what brings the file into being, together with both missing folders.
    ASSERT_EQ(nested.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE", key), ERROR_SUCCESS);
    EXPECT_EQ(ReadText(dir_.File("a/b/machine.reg")),
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n");
    // The new file has mode 0644: its owner may write it and everyone may read it.
    EXPECT_EQ(fs::status(dir_.File("a/b/machine.reg")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(RegistryStore, UnreadableFileIsNeverOverwritten) {
    const std::string damaged = ExistingFile + "garbage line\n";
    WriteText(MachineFile(), damaged);
    HKEY key = 0;
    EXPECT_EQ(registry_.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\New", key), ERROR_BADDB);
    // This key stands in the readable part of the file, yet opening it fails too: one bad line
    // makes the whole file unusable.
    EXPECT_EQ(registry_.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", key), ERROR_BADDB);
    EXPECT_EQ(key, 0u);
    std::uint32_t size = 0;
    EXPECT_EQ(registry_.RegQueryValueEx(HKEY_LOCAL_MACHINE, "", nullptr, nullptr, &size),
              ERROR_BADDB);
    EXPECT_EQ(Set(HKEY_LOCAL_MACHINE, "x", REG_DWORD, Dword500), ERROR_BADDB);
    EXPECT_EQ(ReadText(MachineFile()), damaged);
}

TEST_F(RegistryStore, KeyOpenedBeforeTheFileWasDamagedFailsToo) {
    WriteText(MachineFile(), ExistingFile);
    const HKEY key = Open("SOFTWARE\\Other");
    const std::string damaged = "not a registry\n";
    WriteText(MachineFile(), damaged);
    // The handle was given out while the file was good, but each call goes by the file as it is
    // now. Text that cannot be read gives ERROR_BADDB, not ERROR_KEY_DELETED, since nobody can
    // tell whether the key is still there.
    EXPECT_EQ(Get(key, "").Result, ERROR_BADDB);
    EXPECT_EQ(Set(key, "x", REG_DWORD, Dword500), ERROR_BADDB);
    EXPECT_EQ(ReadText(MachineFile()), damaged);
}

// Holds as root too: a file or folder nobody may write is read-only for all.
TEST_F(RegistryStore, ReadOnlyFileRefusesWritesAndKeepsItsContent) {
    WriteText(MachineFile(), ExistingFile);
    const HKEY key = Open("SOFTWARE\\Other");
    // Takes away every write bit, after the key has been opened.
    fs::permissions(MachineFile(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    EXPECT_EQ(Set(key, "x", REG_DWORD, Dword500), ERROR_ACCESS_DENIED);
    HKEY created = 0;
    EXPECT_EQ(registry_.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\New", created),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(created, 0u);
    // Reading and opening what exists still work.
    EXPECT_NE(Open("software\\morvane\\touchscreen"), 0u);
    // The name is empty, so this is the default value: seven letters and the NUL.
    EXPECT_EQ(Get(key, "").Data, Bytes(std::string("default\0", 8)));
    EXPECT_EQ(ReadText(MachineFile()), ExistingFile);
}

TEST_F(RegistryStore, ReadOnlyFolderRefusesWritesAndKeepsTheFile) {
    WriteText(MachineFile(), ExistingFile);
    const HKEY key = Open("SOFTWARE\\Other");
    fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);

    EXPECT_EQ(Set(key, "x", REG_DWORD, Dword500), ERROR_ACCESS_DENIED);
    HKEY user = 0;
    // The user file does not exist yet, so this would have to create a new file in the folder that
    // allows none.
    EXPECT_EQ(registry_.RegCreateKey(HKEY_CURRENT_USER, "Control Panel", user),
              ERROR_ACCESS_DENIED);
    // Collected while the folder is still closed for writing, and compared after its permissions
    // are back.
    const std::vector<std::string> names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    }();
    // Has to come before any check that could matter to cleaning up: without write permission on
    // the folder a plain user could not delete the files in it.
    fs::permissions(dir_.Path(), fs::perms::owner_all);

    // A refused write leaves neither a lock file nor a temporary file.
    EXPECT_EQ(names, std::vector<std::string>{"machine.reg"});
    EXPECT_EQ(ReadText(MachineFile()), ExistingFile);
}

// A plain user beside root's file: the write bits are there, but not for him.
TEST_F(RegistryStore, OtherUsersFileRefusesWrites) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    WriteText(MachineFile(), ExistingFile);
    // The other user must be able to enter the folder and read the file, so that the refusal comes
    // from the missing right to write and not from a failed open.
    fs::permissions(dir_.Path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        constexpr uid_t Nobody = 65534;
        // The group goes first: once the process has given up root, it may no longer change its
        // group. Exit code 2 tells this failure from a wrong result, which is 1.
        if (setgid(Nobody) != 0 || setuid(Nobody) != 0) {
            _exit(2);
        }
        Registry plain(registry_.Locations());
        HKEY key = 0;
        const bool opens =
            plain.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", key) == ERROR_SUCCESS;
        const std::uint8_t data[4] = {};
        const bool refused =
            plain.RegSetValueEx(key, "x", REG_DWORD, data, 4) == ERROR_ACCESS_DENIED;
        // Leaves without running destructors, since the child has a copy of the fixture and its
        // temporary folder belongs to the parent.
        _exit(opens && refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadText(MachineFile()), ExistingFile);
}

// Each writer's change is made on what the other one stored, so none is lost.
TEST_F(RegistryStore, ConcurrentWritersLoseNothing) {
    constexpr int Writes = 60;
    {
        Registry setup(registry_.Locations());
        HKEY key = 0;
        // The key is there before the writers start, so both open the same existing key and race
        // on values alone.
        ASSERT_EQ(setup.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Race", key), ERROR_SUCCESS);
    }
    std::vector<pid_t> writers;
    for (const char* prefix : {"A", "B"}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Registry mine(registry_.Locations());
            HKEY key = 0;
            int failures = mine.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Race", key) != 0;
            for (int i = 0; i < Writes; ++i) {
                const std::uint8_t data[4] = {static_cast<std::uint8_t>(i), 0, 0, 0};
                // The prefix keeps the names apart, A0 to A59 and B0 to B59. If a writer stored a
                // copy read before the other's last change, one of these 120 values would be
                // missing at the end.
                failures += mine.RegSetValueEx(key, prefix + std::to_string(i), REG_DWORD, data,
                                               4) != ERROR_SUCCESS;
            }
            _exit(failures == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        // Both writers must have ended before the values are counted.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const HKEY key = Open("SOFTWARE\\Race");
    for (const char* prefix : {"A", "B"}) {
        for (int i = 0; i < Writes; ++i) {
            const Read read = Get(key, prefix + std::to_string(i));
            ASSERT_EQ(read.Result, ERROR_SUCCESS) << prefix << i;
            EXPECT_EQ(read.Data,
                      (std::vector<std::uint8_t>{static_cast<std::uint8_t>(i), 0, 0, 0}));
        }
    }
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
        // Temporary files start with a dot, while the lock file, which may stay, does not.
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Another program is writing; signals while this one waits for its turn must
// not cost the change.
TEST_F(RegistryStore, AWriterWaitingForItsTurnGoesOnThroughSignals) {
    // Opened before the lock is taken, because creating a key is a write and would itself have to
    // wait.
    const HKEY key = Open("SOFTWARE\\Waiting");
    HeldLock other(MachineFile() + ".lock");
    ASSERT_TRUE(other.Holding());
    // Not a success code, so a Set that did not run cannot pass for one that worked.
    long result = -1;
    const Interruptions interruptions =
        InterruptWhileWaiting(other, [&] { result = Set(key, "x", REG_DWORD, Dword500); });
    EXPECT_TRUE(interruptions.WaitedAgain) << "the wait ended at a signal";
    EXPECT_EQ(result, ERROR_SUCCESS);
    EXPECT_EQ(Get(key, "x").Data, Dword500);
}

// A writer that has made its temporary file, as every writer names it, and
// holds it; killed, it leaves the file behind with no one holding it.
pid_t StartWriter(const std::string& folder, int& ready) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's own process number goes into the name. The parent gets the same number from
        // fork and can tell which file belongs to which writer. mkstemp fills in the six X.
        std::string name = folder + "/.machine.reg.tmp-" + std::to_string(getpid()) + "-XXXXXX";
        const int fd = mkstemp(name.data());
        // The lock on the temporary file is the sign that its writer is alive: the kernel drops it
        // when the process ends, however it ends. The seven bytes stand for content that was cut
        // off midway.
        const bool ok = fd >= 0 && flock(fd, LOCK_EX) == 0 && write(fd, "Windows", 7) == 7;
        [[maybe_unused]] const ssize_t told = write(pipeFds[1], ok ? "1" : "0", 1);
        pause();
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the parent's
    // read return 0 instead of waiting forever.
    close(pipeFds[1]);
    ready = pipeFds[0];
    return pid;
}

// Ends the writer however the test ends.
struct Reaped {
    pid_t Pid;
    ~Reaped() { Reap(); }
    void Reap() {
        // The check matters for a failed start: kill with -1 would signal every process the test
        // is allowed to reach.
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            // Waits until the process is really gone, and with it the lock on its file, before the
            // caller goes on.
            waitpid(Pid, nullptr, 0);
            // Reap may be called by hand and again by the destructor. After the first time the
            // number may belong to another process, so it is forgotten.
            Pid = -1;
        }
    }
};

TEST_F(RegistryStore, AWriteRemovesWhatKilledWritersLeftAndKeepsWorkingOnesFiles) {
    WriteText(MachineFile(), ExistingFile);
    // Files that only look alike are none of ours.
    for (const char* name : {".machine.reg.backup", "machine.reg.old", ".machine.reg.tmp-x-abcdef",
                             ".user.reg.tmp-1-abcdef"}) {
        WriteText(dir_.File(name), "keep");
    }
    // Taken before the writers start, so it holds the machine file and the four lookalikes.
    const std::vector<std::string> before = FolderEntries(dir_.Path());

    int readyKilled = -1;
    int readyWorking = -1;
    const pid_t killed = StartWriter(dir_.Path().string(), readyKilled);
    const pid_t working = StartWriter(dir_.Path().string(), readyWorking);
    // Set up before the checks, so both processes are ended even if one of the next lines leaves
    // the test.
    Reaped killedWriter{killed};
    Reaped workingWriter{working};
    ASSERT_GT(killed, 0);
    ASSERT_GT(working, 0);
    for (const int ready : {readyKilled, readyWorking}) {
        char ok = 0;
        // Waits for each writer's report. Only then is its temporary file in place and locked, and
        // the kill below hits a writer in the middle of its work.
        ASSERT_EQ(read(ready, &ok, 1), 1);
        ASSERT_EQ(ok, '1');
        close(ready);
    }
    killedWriter.Reap();
    // The killed writer's file is still there; nothing but a later write clears it away.
    ASSERT_EQ(FolderEntries(dir_.Path()).size(), before.size() + 2);

    const HKEY key = Open("SOFTWARE\\Other");
    ASSERT_EQ(Set(key, "x", REG_DWORD, Dword500), ERROR_SUCCESS);
    std::vector<std::string> after = FolderEntries(dir_.Path());
    std::vector<std::string> expected = before;
    // The six random characters are unknown here, so the entry is just the beginning of the name,
    // and the comparison below goes by beginnings.
    expected.push_back(".machine.reg.tmp-" + std::to_string(working) + "-");
    expected.push_back("machine.reg.lock");
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(after.size(), expected.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_TRUE(after[i].starts_with(expected[i])) << after[i] << " for " << expected[i];
    }

    workingWriter.Reap();
    // Stores a different value than before, because an unchanged one would not be written and
    // nothing would be cleared away.
    ASSERT_EQ(Set(key, "x", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    std::erase(expected, ".machine.reg.tmp-" + std::to_string(working) + "-");
    // The second writer has ended too, so its file is gone. With no random name left the lists can
    // be compared exactly.
    EXPECT_EQ(FolderEntries(dir_.Path()), expected);
}

// Under a limit on file size a write fails like any other, once the signal
// that would end the program is ignored: the file stays, no temporary is left.
TEST_F(RegistryStore, AWriteOverTheFileSizeLimitFailsAndChangesNothing) {
    std::string large = ExistingFile;
    for (int i = 0; i < 200; ++i) {
        // Each line has 50 characters, so 200 of them make 10000 bytes, well over the limit of
        // 4096 set below.
        large += "; padding padding padding padding padding padding\n";
    }
    WriteText(MachineFile(), large);
    // The limit and the ignored signal hold for a whole process, so they are confined to a child.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default this signal ends the process. Ignored, it lets the write call return an error
        // that the registry can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(2);
        }
        Registry limited(registry_.Locations());
        HKEY key = 0;
        const std::uint8_t data[4] = {1, 0, 0, 0};
        // The key exists, so opening it needs no write and works under the limit.
        const bool opened =
            limited.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", key) == ERROR_SUCCESS;
        const long written = limited.RegSetValueEx(key, "x", REG_DWORD, data, 4);
        _exit(opened && written == ERROR_REGISTRY_IO_FAILED ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadText(MachineFile()), large);
    // The lock file stays after a failed write, the half-written temporary file does not.
    EXPECT_EQ(FolderEntries(dir_.Path()),
              (std::vector<std::string>{"machine.reg", "machine.reg.lock"}));
}

}  // namespace
}  // namespace registry_test
