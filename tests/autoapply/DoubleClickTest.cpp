/*
 * Tests the double-click program from its command line to its complete start. The early tests take
 * the pieces singly: the switch, loading and saving, and applying with chosen failures, where the
 * letters in the message box tell which steps failed. The pause and the judge of two presses are
 * tested with made-up times, so no test has to wait. The AutoapplyNormalStart tests then run Start
 * as a whole on a SteppingClock and look at the live settings, both registries, the boxes and the
 * exit code.
 */
#include <sys/stat.h>

#include "AutoapplyFixture.h"
#include "autoapply/Entry.h"

namespace {

using namespace autoapply;
using namespace platform::desktop;
using Stored = std::vector<std::optional<std::int32_t>>;

// Covers both steps: ArgumentText joins the arguments after the program name with spaces, and
// IsEditMode accepts the joined text only if it is the switch and nothing else. A leading space or
// a further word is enough to make it a normal start.
TEST(AutoapplyEditMode, IsTheSwitchAloneInAnyLetterCase) {
    struct Case {
        std::vector<const char*> argv;
        const char* text;
        bool edit;
    };
    const Case cases[] = {
        {{"autoapply"}, "", false},
        {{"autoapply", "/SDC"}, "/SDC", true},
        {{"autoapply", "/sdc"}, "/sdc", true},
        {{"autoapply", "/Sdc"}, "/Sdc", true},
        {{"autoapply", "/SDC", "more"}, "/SDC more", false},
        {{"autoapply", "/SDC more"}, "/SDC more", false},
        {{"autoapply", " /SDC"}, " /SDC", false},
        {{"autoapply", "SDC"}, "SDC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = ArgumentText(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(IsEditMode(text), c.edit);
    }
}

// Loads the installation record first, because loading and saving the settings fail without it.
class AutoapplySettings : public AutoapplyTest {
protected:
    void SetUp() override { ASSERT_TRUE(common::LoadInstallRecord(installation)); }
};

// A value that cannot be read makes the result false but does not hold back the others.
TEST_F(AutoapplySettings, LoadReadsEachValueOnItsOwn) {
    // Nothing is stored yet, so these are the values a new program starts with.
    EXPECT_EQ(program.Settings, (DoubleClickSettings{500, 32, 32}));
    StoreSettings(400, 10, 12);
    EXPECT_TRUE(LoadDoubleClick(program));
    EXPECT_EQ(program.Settings, (DoubleClickSettings{400, 10, 12}));

    // A text where a number belongs: that one keeps what it had.
    program.Settings = {};
    PutText(platform::registry::HKEY_LOCAL_MACHINE, InstallPath, "DoubleClickWidth", "10");
    // Minus one is loaded like any other number; loading checks no range.
    PutDword("DoubleClickSpeed", -1);
    EXPECT_FALSE(LoadDoubleClick(program));
    // The width is the default 32 because its value is now a text, the speed is the new -1, and
    // the height is the 12 stored further up.
    EXPECT_EQ(program.Settings, (DoubleClickSettings{-1, 32, 12}));
}

TEST_F(AutoapplySettings, SaveAndLoadNeedTheInstallKeyRemembered) {
    // The same registry files, but LoadInstallRecord was never called on this object, so it does
    // not know the key to use.
    common::Installation fresh(registry);
    Autoapply before(fresh, context, live, "t");
    before.Settings = {1, 2, 3};
    EXPECT_FALSE(SaveDoubleClick(before));
    EXPECT_FALSE(LoadDoubleClick(before));
    EXPECT_EQ(before.Settings, (DoubleClickSettings{1, 2, 3}));
    // The refused save wrote none of the three values.
    EXPECT_EQ(StoredSettings(), (Stored{std::nullopt, std::nullopt, std::nullopt}));

    // The ends of the 32-bit range must survive the round trip. The smallest is written as a
    // subtraction because 2147483648 alone does not fit an int.
    program.Settings = {2147483647, -2147483647 - 1, 0};
    EXPECT_TRUE(SaveDoubleClick(program));
    program.Settings = {};
    EXPECT_TRUE(LoadDoubleClick(program));
    EXPECT_EQ(program.Settings, (DoubleClickSettings{2147483647, -2147483647 - 1, 0}));
}

// The state of the user's registry file before applying: usable, impossible to parse so that the
// key cannot be opened, or with an existing key that opens but takes no writes.
enum class UserFile { Fine, Unparseable, ReadOnlyWithKey };

// One row of the table: which live actions and which user file fail, then the letters expected in
// the box and what should have been stored.
struct ApplyCase {
    const char* name;
    std::set<std::uint32_t> failingLive;
    UserFile user;
    const char* letters;
    bool textsWritten;
    bool installKeyWritten;
};

// GoogleTest finds this by argument lookup and prints the case's name on a failure instead of its
// raw bytes.
void PrintTo(const ApplyCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoapplyApply : public AutoapplySettings, public ::testing::WithParamInterface<ApplyCase> {};

// Capital W, H and T stand for failed live calls, R for a mouse key that does not open, and small
// w, h and t for failed text writes. The letters appear in the order of the steps, all in one box.
TEST_P(AutoapplyApply, LettersInTheirOrderAndWhatIsStored) {
    const ApplyCase& c = GetParam();
    StoreSettings(400, 10, 12);
    const std::string userFile = registry.Locations().UserFile;
    if (c.user == UserFile::Unparseable) {
        std::filesystem::create_directories(std::filesystem::path(userFile).parent_path());
        std::ofstream(userFile) << "this is no registry file\n";
    } else if (c.user == UserFile::ReadOnlyWithKey) {
        // The key has to exist before the file loses its write bits, or opening it would fail
        // first and give R.
        PutText(platform::registry::HKEY_CURRENT_USER, MousePath, "DoubleClickSpeed", "900");
        ::chmod(userFile.c_str(), 0444);
    }
    // Taken after the preparation, so it holds the text of the broken or read-only file that must
    // come through unchanged.
    const std::string userBefore = ReadText(userFile);
    live.failing = c.failingLive;
    program.Settings = {300, 20, 24};

    ApplyDoubleClick(program);

    // The live calls come first, each with its value and the broadcast flag.
    const std::vector<FakeLive::Call> calls{{SPI_SETDOUBLECLKWIDTH, 20, 2},
                                            {SPI_SETDOUBLECLKHEIGHT, 24, 2},
                                            {SPI_SETDOUBLECLICKTIME, 300, 2}};
    // All three calls are expected in every case: a refused one does not stop the next.
    EXPECT_EQ(live.calls, calls);
    if (std::string(c.letters).empty()) {
        EXPECT_TRUE(boxes.empty());
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, std::string("Fail to SetDoubleClock (") + c.letters + ")!");
        EXPECT_EQ(boxes[0].Title, "Tactilis Autoload");
        EXPECT_EQ(boxes[0].Style, 4112);
    }
    if (c.textsWritten) {
        // The length of 3 takes in the literal's closing NUL, which belongs to the stored text.
        EXPECT_EQ(MouseText("DoubleClickWidth"), std::string("20", 3));
        EXPECT_EQ(MouseText("DoubleClickHeight"), std::string("24", 3));
        EXPECT_EQ(MouseText("DoubleClickSpeed"), std::string("300", 4));
    } else {
        EXPECT_EQ(ReadText(userFile), userBefore);
    }
    // The old 400, 10, 12 remain only when the mouse key could not be opened, as that ends the
    // work before the installation key is saved. Failed live calls or text writes do not.
    const Stored expected = c.installKeyWritten ? Stored{300, 20, 24} : Stored{400, 10, 12};
    EXPECT_EQ(StoredSettings(), expected);
}

// The rows show that failures are independent up to R: live failures alone still store everything,
// R stops both registries, and failed text writes stop only the user's texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoapplyApply,
    ::testing::Values(
        ApplyCase{"AllSucceed", {}, UserFile::Fine, "", true, true},
        ApplyCase{"OnlyTheHeightFails", {SPI_SETDOUBLECLKHEIGHT}, UserFile::Fine, "H", true, true},
        ApplyCase{"AllLiveCallsFail",
                  {SPI_SETDOUBLECLKWIDTH, SPI_SETDOUBLECLKHEIGHT, SPI_SETDOUBLECLICKTIME},
                  UserFile::Fine,
                  "WHT",
                  true,
                  true},
        ApplyCase{"MouseKeyCannotBeOpened", {}, UserFile::Unparseable, "R", false, false},
        ApplyCase{"EverythingFails",
                  {SPI_SETDOUBLECLKWIDTH, SPI_SETDOUBLECLKHEIGHT, SPI_SETDOUBLECLICKTIME},
                  UserFile::Unparseable,
                  "WHTR",
                  false,
                  false},
        ApplyCase{"TimeFailsAndKeyCannotBeOpened",
                  {SPI_SETDOUBLECLICKTIME},
                  UserFile::Unparseable,
                  "TR",
                  false,
                  false},
        ApplyCase{"AllThreeTextWritesFail", {}, UserFile::ReadOnlyWithKey, "wht", false, true},
        ApplyCase{"WidthAndTextsFail",
                  {SPI_SETDOUBLECLKWIDTH},
                  UserFile::ReadOnlyWithKey,
                  "Wwht",
                  false,
                  true}),
    [](const ::testing::TestParamInfo<ApplyCase>& param) { return std::string(param.param.name); });

// A second way to R: here the file cannot be created at all, whereas the table uses one with
// broken content.
TEST_F(AutoapplySettings, TheUsersFolderThatCannotBeWrittenIsR) {
    // A file where the user's registry folder should be.
    const std::string userFolder =
        std::filesystem::path(registry.Locations().UserFile).parent_path();
    // The user file lies in a subfolder that does not exist yet; a plain file takes its name, so
    // the folder cannot be made.
    std::ofstream(userFolder) << "in the way";
    StoreSettings(400, 10, 12);
    ApplyDoubleClick(program);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Fail to SetDoubleClock (R)!");
    EXPECT_EQ(StoredSettings(), (Stored{400, 10, 12}));
    EXPECT_EQ(ReadText(userFolder), "in the way");
}

// The installation key is saved last and its failure has no letter. The live settings and the
// user's texts keep the new values while the old 400, 10, 12 stay stored.
TEST_F(AutoapplySettings, AnInstallationKeyThePlainUserMayNotWriteIsSkippedSilently) {
    StoreSettings(400, 10, 12);
    ::chmod(registry.Locations().MachineFile.c_str(), 0444);
    program.Settings = {300, 20, 24};
    ApplyDoubleClick(program);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(live.Live(), (DoubleClickSettings{300, 20, 24}));
    EXPECT_EQ(MouseText("DoubleClickSpeed"), std::string("300", 4));
    EXPECT_EQ(StoredSettings(), (Stored{400, 10, 12}));
}

// Uses SessionDoubleClick in place of the fake, so the refusal comes from its own check of the
// value and not from a list of failing actions.
TEST_F(AutoapplySettings, TheRealLiveSettingsRefuseANegativeHeightAndTheRestIsStillStored) {
    SessionDoubleClick session(SessionStore(dir.File("session/double-click")), nullptr);
    Autoapply real(installation, context, session, "Tactilis Autoload");
    real.Settings = {400, 10, -3};
    ApplyDoubleClick(real);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Fail to SetDoubleClock (H)!");
    EXPECT_EQ(session.GetDoubleClickTime(), 400);
    EXPECT_EQ(session.GetSystemMetrics(SM_CXDOUBLECLK), 10);
    // The refused height leaves the session at 4, while time and width have moved to 400 and 10.
    EXPECT_EQ(session.GetSystemMetrics(SM_CYDOUBLECLK), 4);
    // What was asked for is in both registries, as text without a sign's trouble.
    EXPECT_EQ(MouseText("DoubleClickHeight"), std::string("-3", 3));
    EXPECT_EQ(StoredSettings(), (Stored{400, 10, -3}));
}

// A clock that moves only while events are processed.
struct SteppingClock {
    double now;
    double step;
    int processed = 0;
    TimeOfDayClock Clock() {
        return [this] { return now; };
    }
    std::function<void()> Process() {
        return [this] {
            ++processed;
            now += step;
            // The time of day starts again at 0 after 86400 seconds, which lets a test cross
            // midnight.
            if (now >= 86400) {
                now -= 86400;
            }
        };
    }
};

// The start is rounded to a full second and the pause ends once the clock has reached the second
// after it. From 10.4 that is 10 and then 11, a wait of 0.6 s; from 10.6 it is 11 and then 12, a
// wait of 1.4 s.
TEST(AutoapplyPause, EndsAtTheSecondAfterTheRoundedStart) {
    struct Case {
        const char* name;
        double start;
        double endsAt;  // the first reading at or past which it ends
    };
    // Halves go to the even neighbour: 10.5 becomes 10 and ends at 11, 11.5 becomes 12 and ends at
    // 13. The midnight row counts on past 86400 so that the difference is the 1.3 s waited,
    // although the clock itself then reads 1.
    const Case cases[] = {
        {"0.4 after a second: the next second", 10.4, 11.0},
        {"0.6 after a second: the second after the next", 10.6, 12.0},
        {"a half rounds to even, down", 10.5, 11.0},
        {"a half rounds to even, up", 11.5, 13.0},
        {"on a full second", 10.0, 11.0},
        {"across midnight", 86399.7, 86401.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteppingClock clock{c.start, 0.01};
        PauseOneSecond(clock.Clock(), clock.Process());
        const double waited = clock.processed * clock.step;
        // The end is noticed only after a whole step, so the wait may run over by one step of 0.01
        // s but may not fall short. The 1e-9 absorbs rounding in the sums.
        EXPECT_NEAR(waited, c.endsAt - c.start, clock.step + 1e-9);
        EXPECT_GE(waited, c.endsAt - c.start - 1e-9);
    }
}

// Waiting for the clock to climb from 1000 back to 5001 would take over an hour; a reading that
// jumps backwards has to end the pause at once.
TEST(AutoapplyPause, AClockSetBackEndsThePauseInsteadOfWaitingADay) {
    int processed = 0;
    double now = 5000.2;
    PauseOneSecond([&] { return now; },
                   [&] {
                       ++processed;
                       now = 1000;  // set back an hour and more
                   });
    EXPECT_EQ(processed, 1);
}

// Pins down the limits. A gap equal to the time still counts, 1500 - 1000 = 500, and one more does
// not. Movement is measured against half the rectangle: 3 is too far for a width of 4, while 16 is
// still inside a width of 32.
TEST(AutoapplyDoubleClickJudge, TheLiveSettingsDecide) {
    struct Press {
        std::int64_t time;
        int x;
        int y;
    };
    struct Case {
        const char* name;
        DoubleClickSettings live;  // time, width, height
        Press first;
        Press second;
        bool doubleClick;
    };
    const Case cases[] = {
        {"quick and still", {500, 4, 4}, {1000, 10, 10}, {1200, 10, 10}, true},
        {"just in time", {500, 4, 4}, {1000, 10, 10}, {1500, 10, 10}, true},
        {"too slow", {500, 4, 4}, {1000, 10, 10}, {1501, 10, 10}, false},
        {"slow but the time is long", {900, 4, 4}, {1000, 10, 10}, {1800, 10, 10}, true},
        {"moved across the rectangle", {500, 4, 4}, {1000, 10, 10}, {1100, 13, 10}, false},
        {"moved within a wide rectangle", {500, 32, 4}, {1000, 10, 10}, {1100, 26, 10}, true},
        {"moved up out of a flat rectangle", {500, 32, 0}, {1000, 10, 10}, {1100, 10, 11}, false},
        {"clock going back", {500, 4, 4}, {1000, 10, 10}, {900, 10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLive live;
        live.Preset(c.live.Speed, c.live.Width, c.live.Height);
        DoubleClickJudge judge;
        // The first press has nothing to pair with, so it is never a double click.
        EXPECT_FALSE(judge.Press(c.first.time, c.first.x, c.first.y, live));
        EXPECT_EQ(judge.Press(c.second.time, c.second.x, c.second.y, live), c.doubleClick);
    }
}

// A recognised pair is used up: the press at 200 is only 100 after the last one, yet it counts as
// a first press, and the one at 300 completes the next pair.
TEST(AutoapplyDoubleClickJudge, AThirdPressStartsANewPair) {
    FakeLive live;
    live.Preset(500, 4, 4);
    DoubleClickJudge judge;
    EXPECT_FALSE(judge.Press(0, 0, 0, live));
    EXPECT_TRUE(judge.Press(100, 0, 0, live));
    EXPECT_FALSE(judge.Press(200, 0, 0, live));
    EXPECT_TRUE(judge.Press(300, 0, 0, live));
}

// The whole normal start on an injected clock.
class AutoapplyNormalStart : public AutoapplyTest {
protected:
    Started Run(const std::string& arguments) {
        // Rounds to 3600, so the pause should end at 3601, some 14 steps of 0.05 s later.
        clock.now = 3600.3;
        return Start(program, windows, false, arguments, clock.Clock(), clock.Process());
    }
    SteppingClock clock{0, 0.05};
    platform::desktop::FakeWindowList windows;
};

TEST_F(AutoapplyNormalStart, AppliesTheStoredValuesWaitsAndEnds) {
    StoreSettings(400, 10, 12);
    // The settings are applied before the pause, with the window up.
    int processedAtApply = -1;
    bool shownAtApply = false;
    live.onCall = [&] {
        // onCall runs for each live call; the -1 lets only the first one record the state.
        if (processedAtApply < 0) {
            processedAtApply = clock.processed;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                shownAtApply = shownAtApply || (top->objectName() == "frmMain" && top->isVisible());
            }
        }
    };
    // Text after the switch means this is not edit mode, so the normal start runs.
    const Started started = Run("/SDC more");
    // At most one round of events may pass before the settings are applied, which puts the pause
    // after them.
    EXPECT_LE(processedAtApply, 1);
    EXPECT_TRUE(shownAtApply);
    // Shows that the pause really ran; 0.7 s in steps of 0.05 needs about 14 rounds.
    EXPECT_GE(clock.processed, 10);
    // Unloaded after the pause.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(top->objectName() == "frmMain" && top->isVisible());
    }
    EXPECT_EQ(started.Window, nullptr);
    EXPECT_EQ(started.ExitCode, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(live.Live(), (DoubleClickSettings{400, 10, 12}));
    EXPECT_EQ(MouseText("DoubleClickSpeed"), std::string("400", 4));
    EXPECT_EQ(MouseText("DoubleClickWidth"), std::string("10", 3));
    EXPECT_EQ(MouseText("DoubleClickHeight"), std::string("12", 3));
    EXPECT_NEAR(clock.now, 3601.0, 0.05 + 1e-9);
    // The fake never touches Qt, so this value shows that the program hands the time to its own
    // application as well.
    EXPECT_EQ(QApplication::doubleClickInterval(), 400);
}

// An incomplete set is not mixed with defaults: the stored 7 is dropped, and 500, 32, 32 go to the
// live settings and both registries.
TEST_F(AutoapplyNormalStart, WithoutStoredValuesTheDefaultsAreAppliedAndSaved) {
    // Only the width stored: the defaults replace all three.
    PutDword("DoubleClickWidth", 7);
    Run("");
    EXPECT_EQ(live.Live(), (DoubleClickSettings{500, 32, 32}));
    EXPECT_EQ(StoredSettings(), (Stored{500, 32, 32}));
    EXPECT_EQ(MouseText("DoubleClickSpeed"), std::string("500", 4));
}

// The refusals of the real session, a negative width and the largest possible time, give W and T
// in one box. The height of 40 is still applied, and the installation key keeps all three values
// as asked.
TEST_F(AutoapplyNormalStart, ValuesTheDesktopRefusesAreReportedAndStillStored) {
    StoreSettings(2147483647, -1, 40);
    SessionDoubleClick session(SessionStore(dir.File("session/double-click")), nullptr);
    Autoapply real(installation, context, session, "Tactilis Autoload");
    // Start is called directly because Run always passes the program that is built on the fake.
    clock.now = 10;
    Start(real, windows, false, "", clock.Clock(), clock.Process());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Fail to SetDoubleClock (WT)!");
    EXPECT_EQ(session.GetSystemMetrics(SM_CYDOUBLECLK), 40);
    EXPECT_EQ(StoredSettings(), (Stored{2147483647, -1, 40}));
    EXPECT_EQ(MouseText("DoubleClickSpeed"), std::string("2147483647", 11));
}

// This fixture does not load the record beforehand, so Start meets the broken file itself. It must
// end with code 1 before any live call, any user file and any pause.
TEST_F(AutoapplyNormalStart, WithoutTheInstallationRecordNothingIsApplied) {
    // Opening the stream empties the file that the fixture's constructor had filled.
    std::ofstream(registry.Locations().MachineFile)
        << "Windows Registry Editor Version 5.00\n[broken\n";
    const Started started = Run("");
    EXPECT_EQ(started.ExitCode, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Fail to load data from Register File!");
    EXPECT_EQ(boxes[0].Title, "Tactilis Autoload");
    EXPECT_TRUE(live.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(registry.Locations().UserFile));
    EXPECT_EQ(clock.processed, 0);
}

}  // namespace
