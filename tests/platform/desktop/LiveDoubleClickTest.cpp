#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/desktop/LiveDoubleClick.h"
#include "support/TempDir.h"

namespace {

using namespace platform::desktop;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A desktop with a place for the time that takes what lies in its range.
class FakeDesktop : public DesktopMouse {
public:
    bool HasDoubleClickTime() const override { return true; }
    std::optional<std::int32_t> DoubleClickTime() const override { return time; }
    bool SetDoubleClickTime(std::int32_t milliseconds) override {
        ++sets;
        if (milliseconds < lowest || milliseconds > highest) {
            return false;
        }
        time = milliseconds;
        return true;
    }
    std::int32_t time = 400;
    std::int32_t lowest = 100;
    std::int32_t highest = 2500;
    int sets = 0;
};

class SessionStoreTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(ReadText(file), "A=6\nB=-7\n");

    // Another program's line, and one of ours spoilt by hand.
    std::ofstream(file, std::ios::app) << "Other=text\nC=12abc\n";
    EXPECT_FALSE(store.Read("C").has_value());
    ASSERT_TRUE(store.Write("C", 3));
    EXPECT_EQ(ReadText(file), "A=6\nB=-7\nOther=text\nC=3\n");
    // Only the file itself is left behind, no temporary.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "run")) {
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
    const std::string oldSession = session != nullptr ? session : "";
    const std::string oldRuntime = runtime != nullptr ? runtime : "";
    setenv("TOUCHSCREEN_SESSION_DIR", "/s", 1);
    setenv("XDG_RUNTIME_DIR", "/r", 1);
    EXPECT_EQ(SessionStore::DefaultFile("f"), "/s/f");
    unsetenv("TOUCHSCREEN_SESSION_DIR");
    EXPECT_EQ(SessionStore::DefaultFile("f"), "/r/f");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SessionStore::DefaultFile("f"), "");
    if (session != nullptr)
        setenv("TOUCHSCREEN_SESSION_DIR", oldSession.c_str(), 1);
    if (runtime != nullptr)
        setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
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
        EXPECT_EQ(live.GetDoubleClickTime(), 500);
        EXPECT_EQ(live.GetSystemMetrics(SM_CXDOUBLECLK), 4);
        EXPECT_EQ(live.GetSystemMetrics(SM_CYDOUBLECLK), 4);
        ASSERT_TRUE(Set(live, SPI_SETDOUBLECLKWIDTH, 10));
        ASSERT_TRUE(Set(live, SPI_SETDOUBLECLKHEIGHT, 12));
        ASSERT_TRUE(Set(live, SPI_SETDOUBLECLICKTIME, 400));
    }
    SessionDoubleClick later(SessionStore(file), nullptr);
    EXPECT_EQ(later.GetDoubleClickTime(), 400);
    EXPECT_EQ(later.GetSystemMetrics(SM_CXDOUBLECLK), 10);
    EXPECT_EQ(later.GetSystemMetrics(SM_CYDOUBLECLK), 12);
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
        const std::int32_t width = live.GetSystemMetrics(SM_CXDOUBLECLK);
        const std::int32_t time = live.GetDoubleClickTime();
        EXPECT_EQ(Set(live, c.action, c.value), c.taken);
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
    EXPECT_TRUE(Set(withDesktop, SPI_SETDOUBLECLICKTIME, 600));
    EXPECT_EQ(withDesktop.GetDoubleClickTime(), 600);

    SessionDoubleClick nowhere(SessionStore(""), nullptr);
    EXPECT_FALSE(Set(nowhere, SPI_SETDOUBLECLICKTIME, 600));
    EXPECT_EQ(nowhere.GetDoubleClickTime(), 500);
}

TEST_F(LiveDoubleClickTest, TheDesktopsRefusalFailsTheCallAndKeepsTheSessionsTime) {
    FakeDesktop desktop;
    SessionDoubleClick live(SessionStore(file), &desktop);
    ASSERT_TRUE(Set(live, SPI_SETDOUBLECLICKTIME, 300));
    EXPECT_EQ(desktop.time, 300);
    EXPECT_EQ(SessionStore(file).Read("DoubleClickTime"), 300);

    EXPECT_FALSE(Set(live, SPI_SETDOUBLECLICKTIME, 3000));
    EXPECT_EQ(desktop.time, 300);
    EXPECT_EQ(SessionStore(file).Read("DoubleClickTime"), 300);

    // The desktop's own change is what is live.
    desktop.time = 800;
    EXPECT_EQ(live.GetDoubleClickTime(), 800);
    // Width and height never reach a desktop that keeps only the time.
    const int sets = desktop.sets;
    ASSERT_TRUE(Set(live, SPI_SETDOUBLECLKWIDTH, 9));
    EXPECT_EQ(desktop.sets, sets);
}

}  // namespace
