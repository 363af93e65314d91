#include <gtest/gtest.h>
#include <time.h>

#include <array>
#include <chrono>
#include <string>

#include "platform/sim/SimBus.h"
#include "platform/sim/SimScenario.h"

using namespace platform::sim;
using namespace std::chrono_literals;

namespace {

std::chrono::nanoseconds ThreadCpuTime() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// A feature-report exchange takes a USB control transfer's time, slept away
// by the caller's thread, so a poll runs at a real panel's rate and leaves
// the processor alone.
TEST(TransferTimeTest, AnExchangeSleepsForTheScenarioTransferTime) {
    struct Case {
        const char* line;
        int exchanges;
        std::chrono::microseconds atLeast;  // for all of them
        std::chrono::microseconds below;    // 0: no upper bound
    };
    const Case cases[] = {
        {"", 20, 20 * SimController::DefaultTransferTime, 0us},
        {"transfer-us = 3000", 5, 15ms, 0us},
        // Each would take a millisecond if it waited at all.
        {"transfer-us = 0", 200, 0us, 100ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SimScenario scenario;
        std::string error;
        ASSERT_TRUE(
            ParseSimScenario(std::string("[controller]\n") + c.line + "\n", scenario, error))
            << error;
        SimBus bus;
        bus.Plug(std::move(scenario.Devices.at(0)));
        const auto handle = bus.Open("sim:1-1:0", platform::hid::OpenAccess::Write);
        std::array<std::uint8_t, 38> report{};
        std::array<std::uint8_t, 12> tone{0, 130, 0, 0, 5, 0, 0, 0, 0xe8, 0x03, 0x1e, 0x00};

        const auto cpuBefore = ThreadCpuTime();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < c.exchanges; ++i) {
            if (i % 2 == 0) {
                report[1] = 5;
                ASSERT_EQ(bus.GetFeature(handle, report.data(), report.size()), report.size());
            } else {
                ASSERT_TRUE(bus.SetFeature(handle, tone.data(), tone.size()));
            }
        }
        const auto wall = std::chrono::steady_clock::now() - start;
        const auto cpu = ThreadCpuTime() - cpuBefore;
        EXPECT_GE(wall, c.atLeast);
        if (c.below > 0us) {
            EXPECT_LT(wall, c.below);
        }
        if (c.atLeast > 0us) {
            EXPECT_LT(cpu, wall / 2) << "the thread spun instead of sleeping";
        }
    }
}

}  // namespace
