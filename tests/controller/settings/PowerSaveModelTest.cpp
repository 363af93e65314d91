/*
 * Checks the model behind the power save dialog, whose one bar sets the idle time before power
 * down. Drag changes the labels while the thumb moves, Settle decides whether Apply is enabled,
 * and Apply or Ok sends the value. The tests follow a stored value from the simulated controller
 * to the labels and back into the sent report, including a value larger than the bar can show.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "controller/settings/PowerSaveModel.h"

using namespace controller::settings;
using namespace dialogs_test;
using controller::settings::PowerDownText;

namespace {

constexpr std::uint8_t WritePowerSaveCommand = 2;

class PowerSaveTest : public DialogTest {
protected:
    // Loading again opens the controller anew and replaces the model, so a reference from an
    // earlier call must not be used any more.
    PowerSaveModel& Load(std::uint8_t stored) {
        Open([&](ControllerConfig& c) { c.PowerDownTime = stored; });
        model_.emplace(Link());
        return *model_;
    }
    std::optional<PowerSaveModel> model_;
};

TEST_F(PowerSaveTest, LabelsShowTheStoredValueAtLoad) {
    struct Case {
        std::uint8_t stored;
        int position;
        std::string seconds, timer;
    };
    // The stored unit is ten seconds: 15 is 150 seconds, or 2 minutes 30. A part that is zero is
    // left out, so 30 gives 5 minutes and no seconds, and 0 means that power down is disabled. 200
    // is 2000 seconds: 33 minutes take 1980 and leave 20.
    const std::vector<Case> cases = {
        {15, 15, " 150", "Power Down When Idle  2 Min.  30 Sec."},
        {0, 0, " 0", "Disable Power Down Function"},
        {30, 30, " 300", "Power Down When Idle  5 Min. "},
        {1, 1, " 10", "Power Down When Idle  10 Sec."},
        // Beyond the bar: the thumb at its end, the labels tell what the controller holds.
        {200, 30, " 2000", "Power Down When Idle  33 Min.  20 Sec."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.stored));
        PowerSaveModel& m = Load(c.stored);
        EXPECT_EQ(m.SleepTime().Position(), c.position);
        EXPECT_EQ(m.SecondsLabel(), c.seconds);
        EXPECT_EQ(m.TimerLabel(), c.timer);
        EXPECT_FALSE(m.ApplyEnabled());
        // A window putting its thumb where the model says reports no change.
        m.Settle(c.position);
        EXPECT_FALSE(m.ApplyEnabled());
        EXPECT_EQ(m.Ok(), std::nullopt);
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(PowerSaveTest, ApplyIsDecidedWhenTheValueSettles) {
    PowerSaveModel& m = Load(15);
    // Labels follow every drag, but Apply keeps its state until Settle, in both directions: it is
    // neither enabled by leaving the stored value nor disabled by coming back to it.
    m.Drag(20);
    EXPECT_EQ(m.SecondsLabel(), " 200");
    EXPECT_EQ(m.TimerLabel(), "Power Down When Idle  3 Min.  20 Sec.");
    EXPECT_FALSE(m.ApplyEnabled()) << "still dragging";
    m.Drag(15);
    EXPECT_EQ(m.SecondsLabel(), " 150");
    m.Settle(15);
    EXPECT_FALSE(m.ApplyEnabled()) << "dragged away and back";

    m.Drag(3);
    m.Settle(3);
    EXPECT_TRUE(m.ApplyEnabled());
    m.Drag(15);
    EXPECT_TRUE(m.ApplyEnabled()) << "kept while the drag goes on";
    m.Settle(15);
    EXPECT_FALSE(m.ApplyEnabled());
}

TEST_F(PowerSaveTest, LargeAndSmallSteps) {
    PowerSaveModel& m = Load(15);
    // The large step is 6 and the small one 1, so 15 leads to 21, 9 and 16.
    EXPECT_EQ(m.SleepTime().Stepped(+1, true), 21);
    EXPECT_EQ(m.SleepTime().Stepped(-1, true), 9);
    EXPECT_EQ(m.SleepTime().Stepped(+1, false), 16);
    m.Settle(m.SleepTime().Stepped(+1, true));
    EXPECT_EQ(m.SecondsLabel(), " 210");
    EXPECT_EQ(m.TimerLabel(), "Power Down When Idle  3 Min.  30 Sec.");
    EXPECT_TRUE(m.ApplyEnabled());
}

TEST_F(PowerSaveTest, ApplySendsThePowerDownTimeAndEverythingElseAsRead) {
    PowerSaveModel& m = Load(15);
    m.Settle(21);
    EXPECT_EQ(Link().Config.PowerDownTime, 15) << "nothing is stored before Apply";
    const auto summary = m.Apply();
    ASSERT_EQ(Sent().size(), 1u);
    // Byte 15 holds the power down time in its stored unit, 21 for 210 seconds; the rest of the
    // report goes back as it was read.
    EXPECT_EQ(Sent()[0], AsReadWith(WritePowerSaveCommand, {{15, 21}}));
    EXPECT_EQ(Link().Config.PowerDownTime, 21);
    EXPECT_EQ(summary, PowerDownText(Sent()[0][15]));
    EXPECT_EQ(summary, m.TimerLabel());
    EXPECT_FALSE(m.ApplyEnabled());
    m.Settle(15);
    EXPECT_TRUE(m.ApplyEnabled()) << "compared with the value just applied";
}

TEST_F(PowerSaveTest, AValueBeyondTheBarIsReplacedOnlyByAMove) {
    PowerSaveModel& m = Load(200);
    // This move away from the end is what gives up the stored 200. Without it, moving to 30 would
    // be no move at all, since the thumb already stands there, and 200 would be kept.
    m.Drag(24);
    EXPECT_EQ(m.SecondsLabel(), " 240");
    m.Drag(30);
    m.Settle(30);
    // The thumb came back to its end, but the labels said 300 seconds, not 2000.
    EXPECT_TRUE(m.ApplyEnabled());
    EXPECT_EQ(m.Apply(), "Power Down When Idle  5 Min. ");
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], AsReadWith(WritePowerSaveCommand, {{15, 30}}));
}

}  // namespace
