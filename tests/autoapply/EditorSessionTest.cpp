// The real editor ("autoapply /SDC") on a private X server, driven by real
// clicks and keys: the double-click test area, the bars and the keyboard
// focus at start.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "AutoapplyFixture.h"
#include "support/BothSessions.h"
#include "support/DesktopRequired.h"
#include "support/KeySyms.h"
#include "support/Processes.h"
#include "support/XClient.h"
#include "support/Xvfb.h"

namespace {

using namespace std::chrono_literals;

using namespace keysym;

// Twips to this server's pixels (15 a pixel).
constexpr int Px(int twips) {
    return twips / 15;
}

// The live settings of the session the editor runs in: 400 ms, 8 × 8 pixels.
constexpr int LiveTime = 400;

// Runs once on a bare X server and once under openbox.
class EditorSessionTest : public AutoapplyTest, public testing::WithParamInterface<SessionKind> {
protected:
    void SetUp() override {
        session = std::make_unique<DesktopSession>(GetParam());
        if (!HaveDesktop(*session)) {
            return;
        }
        client = std::make_unique<XClient>(session->Display());
        StoreSettings(500, 32, 32);
        std::filesystem::create_directories(dir.File("session"));
        // A runtime folder as the session gives it.
        std::filesystem::permissions(dir.File("session"), std::filesystem::perms::owner_all);
        std::ofstream(dir.File("session/double-click"))
            << "DoubleClickTime=" << LiveTime << "\nDoubleClickWidth=8\nDoubleClickHeight=8\n";
    }
    // The editor goes before its X server does.
    void TearDown() override { processes.KillAll(); }

    // The editor on the test's display, once its window shows.
    std::optional<XClient::Window> Launch() {
        std::vector<std::string> env = {
            "PATH=/usr/bin:/bin",
            "HOME=" + dir.File("home"),
            "DISPLAY=" + session->Display(),
            "TOUCHSCREEN_MACHINE_REGISTRY=" + registry.Locations().MachineFile,
            "TOUCHSCREEN_USER_REGISTRY=" + registry.Locations().UserFile,
            "TOUCHSCREEN_SESSION_DIR=" + dir.File("session"),
            "TOUCHSCREEN_BOXES=" + dir.File("boxes"),
            "XDG_RUNTIME_DIR=" + dir.File("session"),
            "XDG_CONFIG_HOME=" + dir.File("config"),
            "XDG_DATA_DIRS=" + dir.File("no-data"),
        };
        editor = processes.Start(AUTOAPPLY_BINARY, {"/SDC"}, env);

        std::optional<XClient::Window> window;
        XClient::WaitUntil(
            [&] {
                for (const XClient::Window& w : client->Shown()) {
                    if (w.title == "Tactilis Autoload" && w.width == Px(6495) &&
                        w.height == Px(5295)) {
                        window = w;
                    }
                }
                return window.has_value();
            },
            20s);
        return window;
    }

    // The test picture's frame, inside the frame around it, in the window.
    static constexpr int PictureLeft = Px(4215 + 630), PictureTop = Px(2880 + 330),
                         PictureSize = Px(780);

    void ClickPicture(const XClient::Window& w) {
        client->Click(w, PictureLeft + PictureSize / 2, PictureTop + PictureSize / 2);
    }
    void DoubleClickPicture(const XClient::Window& w) {
        client->DoubleClick(w, PictureLeft + PictureSize / 2, PictureTop + PictureSize / 2);
    }
    // The test area's background, just inside its border: blue when on,
    // near-white when off, anything else while it is drawn.
    std::optional<bool> TestAreaOn(const XClient::Window& w) {
        const XClient::Pixels corner = client->Grab(w, PictureLeft + 4, PictureTop + 4, 4, 4);
        const auto all = [&](std::uint32_t colour) {
            return !corner.empty() && std::all_of(corner.begin(), corner.end(),
                                                  [&](std::uint32_t p) { return p == colour; });
        };
        if (all(0x0000ff)) {
            return true;
        }
        if (all(0xfafafa)) {
            return false;
        }
        return std::nullopt;
    }
    // The state once it shows the one expected, after any repaint; else the
    // last one seen when the time is up.
    std::optional<bool> TestArea(const XClient::Window& w, bool expected) {
        std::optional<bool> on;
        XClient::WaitUntil([&] { return (on = TestAreaOn(w)) == expected; });
        return on;
    }
    // Clicks further apart than this are no double-click. Their time is
    // the subject here, so this wait is on the clock.
    static void PauseLongerThanTheLiveTime() {
        std::this_thread::sleep_for(LiveTime * 1ms + 400ms);
    }

    // Waits for the window to have the keyboard; no focus is given here.
    bool TakesTheKeyboard(const XClient::Window& w) {
        return XClient::WaitUntil([&] { return client->Active() == w.id; });
    }

    std::unique_ptr<DesktopSession> session;
    std::unique_ptr<XClient> client;
    Processes processes;
    pid_t editor = -1;
};

TEST_P(EditorSessionTest, TwoClicksWithinTheLiveTimeToggleTheTestAreaOnceSlowerOnesDoNot) {
    const std::optional<XClient::Window> w = Launch();
    ASSERT_TRUE(w) << "the editor did not show";
    ASSERT_EQ(TestArea(*w, false), false);

    // Further apart than the live time: two single clicks. Nothing shows
    // that a click made no toggle, so the state is read once the second
    // click would have had the time to make one; a toggle that came later
    // still shows in the state after the next double-click.
    ClickPicture(*w);
    PauseLongerThanTheLiveTime();
    ClickPicture(*w);
    PauseLongerThanTheLiveTime();
    EXPECT_EQ(TestArea(*w, false), false);

    // Within it: one double-click, one toggle.
    DoubleClickPicture(*w);
    EXPECT_EQ(TestArea(*w, true), true);
    PauseLongerThanTheLiveTime();
    DoubleClickPicture(*w);
    EXPECT_EQ(TestArea(*w, false), false);

    EXPECT_EQ(ReadText(dir.File("boxes")), "");
}

TEST_P(EditorSessionTest, TabGoesFromBarToBarAndUpAndPageUpLowerThem) {
    XClient& x = *client;
    const std::optional<XClient::Window> w = Launch();
    ASSERT_TRUE(w) << "the editor did not show";
    x.Focus(*w);
    // A click on the speed bar's thumb gives it the focus and leaves it at 500.
    const int barLeft = Px(240 + 120), barWidth = Px(3615), speedTop = Px(1380 + 300 + 255);
    x.Click(*w, barLeft + barWidth / 2, speedTop + Px(255) / 2);

    ASSERT_TRUE(x.Type(Tab));  // the width bar, 32
    for (std::uint32_t key : {PageUp, Up, Left}) {
        ASSERT_TRUE(x.Type(key));
    }
    ASSERT_TRUE(x.Type(Tab));  // the height bar, 32
    for (std::uint32_t key : {PageDown, Down, Right}) {
        ASSERT_TRUE(x.Type(key));
    }
    ASSERT_TRUE(x.Type(Tab, {Shift}));
    ASSERT_TRUE(x.Type(Tab, {Shift}));  // the speed bar again
    for (std::uint32_t key : {End, Home, PageDown, Right}) {
        ASSERT_TRUE(x.Type(key));
    }
    // OK applies what the bars show, and ends the program.
    ASSERT_TRUE(x.Type('o', {Alt}));
    ASSERT_EQ(processes.WaitFor(editor, 10s), 0) << "OK did not end the editor";
    EXPECT_EQ(StoredSettings(), (std::vector<std::optional<std::int32_t>>{
                                    100 + 50 + 1, 32 - 5 - 1 - 1, 32 + 5 + 1 + 1}));
    const std::string stored = ReadText(dir.File("session/double-click"));
    EXPECT_NE(stored.find("DoubleClickTime=151\n"), std::string::npos) << stored;
    EXPECT_EQ(ReadText(dir.File("boxes")), "");
}

TEST_P(EditorSessionTest, TheEditorTakesTheKeyboardFromTheWindowThatHadIt) {
    XClient& x = *client;
    ASSERT_NE(x.OpenOther("Another program", 200, 200), 0u) << "no other window had the keyboard";
    const std::optional<XClient::Window> w = Launch();
    ASSERT_TRUE(w) << "the editor did not show";
    // Esc, the editor's Cancel, reaches it only if the editor took the
    // keyboard itself.
    EXPECT_TRUE(TakesTheKeyboard(*w)) << "the window with the keyboard is " << x.Active();
    ASSERT_TRUE(x.Type(Escape));
    EXPECT_EQ(processes.WaitFor(editor, 10s), 0) << "Esc did not reach the editor";
    EXPECT_EQ(ReadText(dir.File("boxes")), "");
}

TEST_P(EditorSessionTest, AboutTakesTheKeyboardAndGivesItBack) {
    XClient& x = *client;
    const std::optional<XClient::Window> w = Launch();
    ASSERT_TRUE(w) << "the editor did not show";
    x.Focus(*w);
    const int iconX = Px(5220 + 780 / 2), iconY = Px(360 + 780 / 2);
    x.DoubleClick(*w, iconX, iconY);
    std::optional<XClient::Window> about;
    ASSERT_TRUE(XClient::WaitUntil([&] {
        for (const XClient::Window& shown : x.Shown()) {
            if (shown.title == " About") {
                about = shown;
            }
        }
        return about.has_value();
    })) << "no About";
    // Enter, the About's OK, and then Esc, the editor's Cancel, reach them
    // only if each window took the keyboard.
    EXPECT_TRUE(TakesTheKeyboard(*about)) << "the window with the keyboard is " << x.Active();
    ASSERT_TRUE(x.Type(Return));
    ASSERT_TRUE(XClient::WaitUntil([&] {
        const std::vector<XClient::Window> shown = x.Shown();
        return shown.size() == 1 && shown[0].title == "Tactilis Autoload";
    })) << "Enter did not close the About";
    EXPECT_TRUE(TakesTheKeyboard(*w)) << "the window with the keyboard is " << x.Active();
    ASSERT_TRUE(x.Type(Escape));
    EXPECT_EQ(processes.WaitFor(editor, 10s), 0) << "Esc did not reach the editor";
    EXPECT_EQ(ReadText(dir.File("boxes")), "");
}

INSTANTIATE_TEST_SUITE_P(Sessions, EditorSessionTest, BothSessions, SessionParamName);

}  // namespace
