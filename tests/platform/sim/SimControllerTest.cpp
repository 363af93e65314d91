#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sim/SimController.h"

using namespace platform::sim;

namespace {

using Report = std::array<std::uint8_t, 38>;

Report Request(std::uint8_t command) {
    Report r{};
    r[1] = command;
    return r;
}

int Get(SimController& controller, Report& r) {
    std::size_t answered = 0;
    const int error = controller.GetFeature(r.data(), r.size(), answered);
    EXPECT_EQ(answered, error == 0 ? r.size() : 0u);
    return error;
}

TEST(SimControllerTest, RequestsItDoesNotKnowAreStalled) {
    SimController controller;
    Report withId = Request(0);
    withId[0] = 1;
    std::array<std::uint8_t, 12> shortConfig{0, 2};
    Report longAction = Request(129);
    Report unknownSet = Request(6);
    EXPECT_EQ(Get(controller, withId), EPIPE);
    EXPECT_EQ(controller.SetFeature(shortConfig.data(), shortConfig.size()), EPIPE);
    EXPECT_EQ(controller.SetFeature(longAction.data(), longAction.size()), EPIPE);
    EXPECT_EQ(controller.SetFeature(unknownSet.data(), unknownSet.size()), EPIPE);
    EXPECT_EQ(controller.CurrentConfiguration(), SimController::FactoryConfiguration());
    EXPECT_EQ(controller.Received().size(), 4u);
}

// A kernel passes on only the report ID of a get: whatever the rest of the
// request holds, the answer is the one report, configuration and status.
TEST(SimControllerTest, EveryGetHasTheOneReportWhateverItsCommandByte) {
    SimController controller;
    controller.SetTouchScript({{0x123, -2, true, 100, 1, 0x40}});
    const Report factory = SimController::FactoryConfiguration();
    for (int command : {0, 5, 7, 0xff}) {
        SCOPED_TRACE(command);
        Report r = Request(static_cast<std::uint8_t>(command));
        r[20] = 0x99;  // a stale byte from an earlier use of the buffer
        ASSERT_EQ(Get(controller, r), 0);
        EXPECT_EQ(r[0], 0);
        EXPECT_EQ(r[1], 0);
        EXPECT_TRUE(std::equal(r.begin() + 2, r.begin() + 28, factory.begin() + 2));
        EXPECT_EQ((std::array<int, 6>{r[28], r[29], r[30], r[31], r[32], r[33]}),
                  (std::array<int, 6>{0x23, 0x01, 0xfe, 0xff, 0x40, 1}));
        EXPECT_TRUE(std::equal(r.begin() + 34, r.end(), factory.begin() + 34));
        // What reached the controller: the report ID and the length.
        EXPECT_EQ(controller.Received().back().bytes, std::vector<std::uint8_t>(38, 0));
    }
}

TEST(SimControllerTest, AnAnswerIsCutToTheLengthAskedAndNeverLonger) {
    SimController controller;
    const Report factory = SimController::FactoryConfiguration();
    std::array<std::uint8_t, 64> wide{};
    wide.fill(0xee);
    wide[0] = 0;
    std::size_t answered = 0;
    ASSERT_EQ(controller.GetFeature(wide.data(), wide.size(), answered), 0);
    EXPECT_EQ(answered, 38u);
    EXPECT_EQ(wide[27], factory[27]);
    EXPECT_EQ(wide[38], 0xee);  // past the answer: the caller's own bytes

    std::array<std::uint8_t, 16> narrow{};
    narrow.fill(0xee);
    narrow[0] = 0;
    ASSERT_EQ(controller.GetFeature(narrow.data(), narrow.size(), answered), 0);
    EXPECT_EQ(answered, 16u);
    EXPECT_TRUE(std::equal(narrow.begin() + 2, narrow.end(), factory.begin() + 2));
}

TEST(SimControllerTest, WritesChangeOnlyTheirSectionAndAResetGoesBackToTheShippedSettings) {
    struct Recorder : SettingsKeeper {
        std::vector<std::string> seen;
        int Written(const std::array<std::uint8_t, 38>& held, std::size_t first,
                    std::size_t last) override {
            seen.push_back(std::to_string(first) + "-" + std::to_string(last) + ":" +
                           std::to_string(held[first]));
            return 0;
        }
        void BackToFactory() override { seen.push_back("factory"); }
        // What another program did, told at the next get.
        Since next = Since::Nothing;
        Report other{};
        Since Check(std::array<std::uint8_t, 38>& kept) override {
            kept = other;
            return std::exchange(next, Since::Nothing);
        }
    };
    Report shipped = SimController::FactoryConfiguration();
    shipped[15] = 12;
    shipped[30] = 0x77;  // where the status goes: a controller keeps nothing there
    SimController controller(shipped);
    auto keeper = std::make_shared<Recorder>();
    controller.SetSettingsKeeper(keeper);
    EXPECT_EQ(controller.CurrentConfiguration()[30], 0);

    Report write;
    write.fill(0x11);
    write[0] = 0;
    write[1] = 2;  // power-down time
    ASSERT_EQ(controller.SetFeature(write.data(), write.size()), 0);
    write[1] = 129;  // an action changes no setting
    EXPECT_EQ(controller.SetFeature(write.data(), 12), 0);
    Report expected = controller.CurrentConfiguration();
    EXPECT_EQ(expected[15], 0x11);
    expected[15] = 12;
    shipped[30] = 0;
    EXPECT_EQ(expected, shipped);

    Report kept = shipped;
    kept[16] = 1;
    controller.RestoreSettings(kept);
    EXPECT_EQ(controller.CurrentConfiguration()[16], 1);
    controller.ResetToFactory();
    EXPECT_EQ(controller.CurrentConfiguration(), shipped);
    EXPECT_EQ(keeper->seen, (std::vector<std::string>{"15-15:17", "factory"}));

    // Another program's write shows at the next get, and so does its reset.
    keeper->other = shipped;
    keeper->other[27] = 0x42;
    keeper->next = SettingsKeeper::Since::Written;
    Report read = Request(0);
    ASSERT_EQ(Get(controller, read), 0);
    EXPECT_EQ(read[27], 0x42);
    EXPECT_EQ(controller.CurrentConfiguration()[27], 0x42);
    keeper->next = SettingsKeeper::Since::BackToFactory;
    ASSERT_EQ(Get(controller, read), 0);
    EXPECT_EQ(controller.CurrentConfiguration(), shipped);
}

// A controller that cannot keep a write (its store full or read-only) refuses
// it, and answers with what it had.
TEST(SimControllerTest, AWriteTheKeeperRefusesFailsAndChangesNothing) {
    struct Refusing : SettingsKeeper {
        int Written(const std::array<std::uint8_t, 38>&, std::size_t, std::size_t) override {
            return ENOSPC;
        }
        void BackToFactory() override {}
        Since Check(std::array<std::uint8_t, 38>&) override { return Since::Nothing; }
    };
    SimController controller;
    controller.SetSettingsKeeper(std::make_shared<Refusing>());
    const Report before = controller.CurrentConfiguration();
    Report write = before;
    write[1] = 2;  // power-down time
    write[15] = 0x33;
    EXPECT_EQ(controller.SetFeature(write.data(), write.size()), EIO);
    EXPECT_EQ(controller.CurrentConfiguration(), before);
}

TEST(SimControllerTest, AScriptedTouchHoldsForItsReadsAndMovesTheCounter) {
    SimController controller;
    controller.SetTouchScript({{10, 20, true, 2, 1, 1}, {30, 40, false, 1, 3, 1}});
    std::vector<std::array<int, 4>> seen;
    for (int i = 0; i < 4; ++i) {
        Report r = Request(5);
        ASSERT_EQ(Get(controller, r), 0);
        seen.push_back({r[28], r[30], r[32], r[33]});
    }
    // The last step stays once the script has run out.
    const std::vector<std::array<int, 4>> expected = {
        {10, 20, 1, 1}, {10, 20, 1, 1}, {30, 40, 0, 4}, {30, 40, 0, 4}};
    EXPECT_EQ(seen, expected);
}

// A controller that stops answering for a while: the gets of a refused step
// fail with its errno and leave the caller's buffer alone; the next answer
// carries on from the reading before. A script that ends refusing refuses on.
TEST(SimControllerTest, ARefusedStepAnswersNoGetForItsReads) {
    SimController controller;
    controller.SetTouchScript({{10, 20, true, 1, 1, 1},
                               Refused(EPROTO, 2),
                               {30, 40, false, 1, 1, 1},
                               Refused(ETIMEDOUT)});
    std::vector<std::array<int, 5>> seen;
    for (int i = 0; i < 6; ++i) {
        Report r = Request(5);
        r[28] = 0xee;
        const int error = Get(controller, r);
        seen.push_back({error, r[28], r[30], r[32], r[33]});
    }
    const std::vector<std::array<int, 5>> expected = {
        {0, 10, 20, 1, 1}, {EPROTO, 0xee, 0, 0, 0},    {EPROTO, 0xee, 0, 0, 0},
        {0, 30, 40, 0, 2}, {ETIMEDOUT, 0xee, 0, 0, 0}, {ETIMEDOUT, 0xee, 0, 0, 0}};
    EXPECT_EQ(seen, expected);
    // Every refused get reached the controller.
    EXPECT_EQ(controller.Received().size(), 6u);
    // A live touch answers again.
    controller.SetTouch(50, 60, true);
    Report r = Request(5);
    EXPECT_EQ(Get(controller, r), 0);
    EXPECT_EQ(r[28], 50);
}

// The demo's pointer: a held touch goes on giving new samples by itself, as
// a panel does, so a steady point can be told from a repeated read.
TEST(SimControllerTest, ALiveTouchSamplesByItselfWhileDown) {
    SimController controller;
    controller.SetWiring(5);  // exchanged, X reversed
    auto counter = [&] {
        Report r = Request(5);
        EXPECT_EQ(Get(controller, r), 0);
        return std::array<int, 4>{r[28] | r[29] << 8, r[30] | r[31] << 8, r[32], r[33]};
    };
    controller.SetScreenTouch(0.1, 0.75, true);
    const auto first = counter();
    EXPECT_EQ(first[0], 767);  // the screen's Y, from the top
    EXPECT_EQ(first[1], 921);  // the screen's X (102), reversed
    EXPECT_EQ(first[2], 1);
    std::this_thread::sleep_for(SimController::LiveSamplePeriod * 3);
    const auto later = counter();
    EXPECT_GE(static_cast<std::uint8_t>(later[3] - first[3]), 2);
    EXPECT_EQ(later[0], first[0]);

    controller.SetScreenTouch(0.1, 0.75, false);
    const auto lifted = counter();
    std::this_thread::sleep_for(SimController::LiveSamplePeriod * 3);
    EXPECT_EQ(counter(), lifted);  // no contact, no new samples
    EXPECT_EQ(lifted[2], 0);
}

}  // namespace
