/*
 * Checks double-click settings kept in a session file and, for the time alone, also in the
 * desktop's own settings. SessionStore holds named integers in one text file; SessionDoubleClick
 * writes through it and passes the time on to a DesktopMouse if one is given and reachable. That
 * desktop then decides whether the time is live and what is read back, while the store takes the
 * value either way. An empty path makes a store that keeps nothing. Fresh objects on the same path
 * play the part of programs started later.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/desktop/LiveDoubleClick.h"
#include "support/HeldLock.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

namespace {

using namespace platform::desktop;

// A desktop with a place for the time that takes what lies in its range.
class FakeDesktop : public DesktopMouse {
public:
    bool HasDoubleClickTime() const override { return reachable; }
    std::optional<std::int32_t> DoubleClickTime() const override { return time; }
    bool SetDoubleClickTime(std::int32_t milliseconds) override {
        // Counted ahead of the range check, so refused values are counted too.
        ++sets;
        if (milliseconds < lowest || milliseconds > highest) {
            return false;
        }
        time = milliseconds;
        return true;
    }
    std::int32_t time = 400;
    std::int32_t lowest = 100;
    // Lower than the 5000 that SessionDoubleClick accepts, so a time such as 3000 passes there and
    // is refused here.
    std::int32_t highest = 2500;
    int sets = 0;
    // When false, the time is expected to go to the session store alone, with no call to
    // SetDoubleClickTime.
    bool reachable = true;
};

class SessionStoreTest : public ::testing::Test {
protected:
    // Must be declared before file, whose path is built from it: members are initialised in the
    // order of their declaration.
    TempDir dir;
    std::string file = dir.File("run/double-click");
};

TEST_F(SessionStoreTest, WritesReadBackAndKeepOtherLines) {
    SessionStore store(file);
    EXPECT_FALSE(store.Read("A").has_value());
    ASSERT_TRUE(store.Write("A", 5));
    ASSERT_TRUE(store.Write("B", -7));
    ASSERT_TRUE(store.Write("A", 6));
    EXPECT_EQ(store.Read("A"), 6);
    EXPECT_EQ(store.Read("B"), -7);
    // The second write of A changes its line where it stands, so A stays above B and appears once.
    EXPECT_EQ(ReadText(file), "A=6\nB=-7\n");

    // Another program's line, and one of ours spoilt by hand.
    std::ofstream(file, std::ios::app) << "Other=text\nC=12abc\n";
    // A number with text after it is no value at all, not 12. Writing C then replaces that line
    // and leaves Other=text alone.
    EXPECT_FALSE(store.Read("C").has_value());
    ASSERT_TRUE(store.Write("C", 3));
    EXPECT_EQ(ReadText(file), "A=6\nB=-7\nOther=text\nC=3\n");
    // Only the file itself is left behind, no temporary.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "run")) {
        // The store's lock file may stay in the folder, so it is left out; a forgotten temporary
        // would bring the count to 2.
        files += entry.path().filename() != "double-click.lock" ? 1 : 0;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(SessionStoreTest, WithoutAPlaceNothingIsKept) {
    // Unset, and a folder that cannot be made because a file is in the way.
    std::ofstream(dir.File("plain")) << "x";
    for (const std::string& path : {std::string(), dir.File("plain/sub/double-click")}) {
        SCOPED_TRACE(path);
        SessionStore store(path);
        EXPECT_FALSE(store.Write("A", 1));
        EXPECT_FALSE(store.Read("A").has_value());
    }
    EXPECT_EQ(ReadText(dir.File("plain")), "x");
}

TEST_F(SessionStoreTest, DefaultFileFollowsTheSessionVariables) {
    const char* session = std::getenv("TOUCHSCREEN_SESSION_DIR");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Copied because the pointer from getenv may no longer be valid once the variable is changed.
    const std::string oldSession = session != nullptr ? session : "";
    const std::string oldRuntime = runtime != nullptr ? runtime : "";
    setenv("TOUCHSCREEN_SESSION_DIR", "/s", 1);
    setenv("XDG_RUNTIME_DIR", "/r", 1);
    // The session folder wins while both variables are set, the runtime folder comes next, and
    // with neither the path is empty, which a store treats as having no place.
    EXPECT_EQ(SessionStore::DefaultFile("f"), "/s/f");
    unsetenv("TOUCHSCREEN_SESSION_DIR");
    EXPECT_EQ(SessionStore::DefaultFile("f"), "/r/f");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SessionStore::DefaultFile("f"), "");
    // Only what was set before is put back; a variable that was missing stays unset.
    if (session != nullptr)
        setenv("TOUCHSCREEN_SESSION_DIR", oldSession.c_str(), 1);
    if (runtime != nullptr)
        setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
}

// Another program of the session is writing; signals while this one waits
// for its turn must not cost the change.
TEST_F(SessionStoreTest, AWriterWaitingForItsTurnGoesOnThroughSignals) {
    // The lock file needs its folder, and no store has written yet that could have made it.
    std::filesystem::create_directories(dir.Path() / "run");
    // This has to be the very name the store locks, its own path plus .lock, or the write would
    // not have to wait.
    HeldLock other(file + ".lock");
    ASSERT_TRUE(other.Holding());
    SessionStore store(file);
    bool written = false;
    const Interruptions interruptions =
        InterruptWhileWaiting(other, [&] { written = store.Write("A", 5); });
    EXPECT_TRUE(interruptions.WaitedAgain) << "the wait ended at a signal";
    EXPECT_TRUE(written);
    EXPECT_EQ(store.Read("A"), 5);
}

class LiveDoubleClickTest : public SessionStoreTest {
protected:
    bool Set(LiveDoubleClick& live, std::uint32_t action, std::int32_t value) {
        return live.SystemParametersInfoA(action, value, SPIF_SENDCHANGE);
    }
};

TEST_F(LiveDoubleClickTest, WhatIsSetIsReadBackAndOutlivesTheProgram) {
    {
        SessionDoubleClick live(SessionStore(file), nullptr);
        // With nothing stored the usual Windows defaults apply: 500 milliseconds and 4 by 4
        // pixels.
        EXPECT_EQ(live.GetDoubleClickTime(), 500);
        EXPECT_EQ(live.GetSystemMetrics(SM_CXDOUBLECLK), 4);
        EXPECT_EQ(live.GetSystemMetrics(SM_CYDOUBLECLK), 4);
        ASSERT_TRUE(Set(live, SPI_SETDOUBLECLKWIDTH, 10));
        ASSERT_TRUE(Set(live, SPI_SETDOUBLECLKHEIGHT, 12));
        ASSERT_TRUE(Set(live, SPI_SETDOUBLECLICKTIME, 400));
    }
    // The first object is gone by now, so these values can only have come through the file.
    SessionDoubleClick later(SessionStore(file), nullptr);
    EXPECT_EQ(later.GetDoubleClickTime(), 400);
    EXPECT_EQ(later.GetSystemMetrics(SM_CXDOUBLECLK), 10);
    EXPECT_EQ(later.GetSystemMetrics(SM_CYDOUBLECLK), 12);
    // An index that is neither of the two double-click metrics gives 0.
    EXPECT_EQ(later.GetSystemMetrics(0), 0);
}

TEST_F(LiveDoubleClickTest, ValuesNoDesktopCouldUseAreRefusedAndTheOldOnesStay) {
    SessionDoubleClick live(SessionStore(file), nullptr);
    ASSERT_TRUE(Set(live, SPI_SETDOUBLECLKWIDTH, 8));
    ASSERT_TRUE(Set(live, SPI_SETDOUBLECLICKTIME, 600));
    struct Case {
        std::uint32_t action;
        std::int32_t value;
        bool taken;
    };
    // The width is taken from 0 to 32767; the time may go up to 5000, but 0 and below are refused.
    // The cases build on each other: once 32767 is taken, the refused 32768 must leave 32767, not
    // the 8 set at the start.
    const Case cases[] = {
        {SPI_SETDOUBLECLKWIDTH, -1, false},
        {SPI_SETDOUBLECLKWIDTH, 0, true},
        {SPI_SETDOUBLECLKWIDTH, 32767, true},
        {SPI_SETDOUBLECLKWIDTH, 32768, false},
        {SPI_SETDOUBLECLKHEIGHT, -2147483647 - 1, false},
        {SPI_SETDOUBLECLICKTIME, 0, false},
        {SPI_SETDOUBLECLICKTIME, -500, false},
        {SPI_SETDOUBLECLICKTIME, 5000, true},
        {SPI_SETDOUBLECLICKTIME, 5001, false},
        {SPI_SETDOUBLECLICKTIME, 2147483647, false},
        {31, 5, false},  // not a double-click action
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + " " + std::to_string(c.value));
        // Read anew for each case, because the old value to be kept moves on whenever one is
        // taken.
        const std::int32_t width = live.GetSystemMetrics(SM_CXDOUBLECLK);
        const std::int32_t time = live.GetDoubleClickTime();
        EXPECT_EQ(Set(live, c.action, c.value), c.taken);
        // An accepted action may change only its own value, so a new time must leave the width as
        // it was.
        const std::int32_t expectedWidth =
            c.taken && c.action == SPI_SETDOUBLECLKWIDTH ? c.value : width;
        const std::int32_t expectedTime =
            c.taken && c.action == SPI_SETDOUBLECLICKTIME ? c.value : time;
        EXPECT_EQ(live.GetSystemMetrics(SM_CXDOUBLECLK), expectedWidth);
        EXPECT_EQ(live.GetDoubleClickTime(), expectedTime);
    }
}

TEST_F(LiveDoubleClickTest, WithoutASessionFolderOnlyTheDesktopsTimeCanBeLive) {
    FakeDesktop desktop;
    SessionDoubleClick withDesktop(SessionStore(""), &desktop);
    EXPECT_FALSE(Set(withDesktop, SPI_SETDOUBLECLKWIDTH, 10));
    EXPECT_FALSE(Set(withDesktop, SPI_SETDOUBLECLKHEIGHT, 10));
    // The desktop's consent is enough for success, though the store behind it can keep nothing.
    EXPECT_TRUE(Set(withDesktop, SPI_SETDOUBLECLICKTIME, 600));
    EXPECT_EQ(withDesktop.GetDoubleClickTime(), 600);

    SessionDoubleClick nowhere(SessionStore(""), nullptr);
    EXPECT_FALSE(Set(nowhere, SPI_SETDOUBLECLICKTIME, 600));
    // A failed set must not linger in the object: the default is still read, not 600.
    EXPECT_EQ(nowhere.GetDoubleClickTime(), 500);
}

// Under a desktop with a place for the time, that place decides whether the
// time is live; the session store takes it all the same.
TEST_F(LiveDoubleClickTest, TheDesktopsRefusalFailsTheTimeAndTheSessionStoreStillTakesIt) {
    FakeDesktop desktop;
    SessionDoubleClick live(SessionStore(file), &desktop);
    ASSERT_TRUE(Set(live, SPI_SETDOUBLECLICKTIME, 300));
    EXPECT_EQ(desktop.time, 300);
    EXPECT_EQ(SessionStore(file).Read("DoubleClickTime"), 300);

    // 3000 is within the general limit, so the store takes it, but above the desktop's 2500, so
    // the call fails. File and live value now differ on purpose: 3000 is stored and the desktop's
    // 300 is read back.
    EXPECT_FALSE(Set(live, SPI_SETDOUBLECLICKTIME, 3000));
    EXPECT_EQ(desktop.time, 300);
    EXPECT_EQ(SessionStore(file).Read("DoubleClickTime"), 3000);
    EXPECT_EQ(live.GetDoubleClickTime(), 300);

    // The desktop's own change is what is live.
    desktop.time = 800;
    // Nothing was set through the object here, so it has to ask the desktop again instead of
    // remembering 300.
    EXPECT_EQ(live.GetDoubleClickTime(), 800);
    // Width and height never reach a desktop that keeps only the time.
    const int sets = desktop.sets;
    ASSERT_TRUE(Set(live, SPI_SETDOUBLECLKWIDTH, 9));
    EXPECT_EQ(desktop.sets, sets);
}

// Where the running desktop has no place for the time, the session store is
// the place, also when a desktop's settings are installed.
TEST_F(LiveDoubleClickTest, WithoutADesktopPlaceTheSessionStoreMakesTheTimeLive) {
    FakeDesktop unreachable;
    unreachable.reachable = false;
    SessionDoubleClick live(SessionStore(file), &unreachable);
    ASSERT_TRUE(Set(live, SPI_SETDOUBLECLICKTIME, 700));
    EXPECT_EQ(live.GetDoubleClickTime(), 700);
    EXPECT_EQ(unreachable.sets, 0);
    // The braces hold width, height and time in that order. The combined call follows the same
    // rule as the single one: with the desktop out of reach, the store alone makes 650 live.
    EXPECT_EQ(live.SetDoubleClick({1, 2, 650}, SPIF_SENDCHANGE).Time, true);
    EXPECT_EQ(live.GetDoubleClickTime(), 650);
}

// The renames of the session file into its folder, as a watching program sees them.
class FileReplacements {
public:
    explicit FileReplacements(const std::filesystem::path& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // A watch can only be put on a path that exists, so the folder is made first.
        std::filesystem::create_directories(folder);
        // Only renames into the folder are reported. The store puts its file in place by a rename,
        // so one event stands for one complete write, and locking or reading adds nothing.
        inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
    }
    ~FileReplacements() { close(fd_); }
    // How many times `name` appeared since the last call.
    int Count(const std::string& name) {
        int count = 0;
        // The records are read in place through an inotify_event pointer, which needs a buffer
        // aligned for that type.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            // The descriptor does not block, so an empty queue makes read fail and ends the count
            // instead of hanging the test.
            if (got <= 0) {
                return count;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                count += event->len > 0 && name == event->name ? 1 : 0;
                // Records differ in length, and len covers the name with its zero padding. For
                // double-click the 12 letters are padded to 16, which after the 16-byte header
                // puts the next record 32 bytes on.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
};

TEST_F(LiveDoubleClickTest, AChangeOfAllThreeIsOneNewSessionFile) {
    FakeDesktop desktop;
    SessionDoubleClick live(SessionStore(file), &desktop);
    // Set up before the first write, since inotify reports nothing that happened earlier.
    FileReplacements replacements(dir.Path() / "run");

    DoubleClickTaken taken = live.SetDoubleClick({10, 12, 450}, SPIF_SENDCHANGE);
    EXPECT_TRUE(taken.Width && taken.Height && taken.Time);
    // Three separate writes would show as three renames. With one, no reader can find a file that
    // holds only some of the new values.
    EXPECT_EQ(replacements.Count("double-click"), 1);
    // The new lines stand in the order of their names, not in the order the values were passed.
    EXPECT_EQ(ReadText(file), "DoubleClickHeight=12\nDoubleClickTime=450\nDoubleClickWidth=10\n");
    EXPECT_EQ(desktop.time, 450);

    // What no desktop could use stays out; the rest still goes in one write.
    taken = live.SetDoubleClick({-1, 7, 3000}, SPIF_SENDCHANGE);
    EXPECT_FALSE(taken.Width);
    EXPECT_TRUE(taken.Height);
    EXPECT_FALSE(taken.Time);  // the desktop refuses 3000
    // Again 1 and not 2, because the earlier Count has already drained the first rename from the
    // queue.
    EXPECT_EQ(replacements.Count("double-click"), 1);
    EXPECT_EQ(live.GetSystemMetrics(SM_CXDOUBLECLK), 10);
    EXPECT_EQ(live.GetSystemMetrics(SM_CYDOUBLECLK), 7);
    EXPECT_EQ(SessionStore(file).Read("DoubleClickTime"), 3000);

    // Without a session folder only the desktop's time can be live.
    SessionDoubleClick nowhere(SessionStore(""), &desktop);
    taken = nowhere.SetDoubleClick({10, 12, 600}, SPIF_SENDCHANGE);
    EXPECT_FALSE(taken.Width || taken.Height);
    EXPECT_TRUE(taken.Time);
}

}  // namespace
