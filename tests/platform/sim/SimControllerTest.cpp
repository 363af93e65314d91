#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <thread>

#include "platform/sim/SimController.h"

using namespace platform::sim;

namespace {

using Report = std::array<std::uint8_t, 38>;

Report Request(std::uint8_t command) {
    Report r{};
    r[1] = command;
    return r;
}

TEST(SimControllerTest, RequestsItDoesNotKnowAreStalled) {
    SimController controller;
    Report withId = Request(0);
    withId[0] = 1;
    std::array<std::uint8_t, 12> shortConfig{0, 2};
    Report longAction = Request(129);
    Report unknownGet = Request(7);
    Report unknownSet = Request(6);
    EXPECT_EQ(controller.GetFeature(withId.data(), withId.size()), EPIPE);
    EXPECT_EQ(controller.SetFeature(shortConfig.data(), shortConfig.size()), EPIPE);
    EXPECT_EQ(controller.SetFeature(longAction.data(), longAction.size()), EPIPE);
    EXPECT_EQ(controller.GetFeature(unknownGet.data(), unknownGet.size()), EPIPE);
    EXPECT_EQ(controller.SetFeature(unknownSet.data(), unknownSet.size()), EPIPE);
    EXPECT_EQ(controller.CurrentConfiguration(), SimController::FactoryConfiguration());
    EXPECT_EQ(controller.Received().size(), 5u);
}

TEST(SimControllerTest, AScriptedTouchHoldsForItsReadsAndMovesTheCounter) {
    SimController controller;
    controller.SetTouchScript({{10, 20, true, 2, 1, 1}, {30, 40, false, 1, 3, 1}});
    std::vector<std::array<int, 4>> seen;
    for (int i = 0; i < 4; ++i) {
        Report r = Request(5);
        ASSERT_EQ(controller.GetFeature(r.data(), r.size()), 0);
        seen.push_back({r[28], r[30], r[32], r[33]});
        EXPECT_EQ(r[2], 0xa5);  // the bytes nobody should read are not zero
    }
    // The last step stays once the script has run out.
    const std::vector<std::array<int, 4>> expected = {
        {10, 20, 1, 1}, {10, 20, 1, 1}, {30, 40, 0, 4}, {30, 40, 0, 4}};
    EXPECT_EQ(seen, expected);
}

// The demo's pointer: a held touch goes on giving new samples by itself, as
// a panel does, so a steady point can be told from a repeated read.
TEST(SimControllerTest, ALiveTouchSamplesByItselfWhileDown) {
    SimController controller;
    controller.SetWiring(5);  // exchanged, X reversed
    auto counter = [&] {
        Report r = Request(5);
        EXPECT_EQ(controller.GetFeature(r.data(), r.size()), 0);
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
