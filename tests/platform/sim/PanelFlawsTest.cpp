#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sim/SimBus.h"
#include "platform/sim/SimScenario.h"

using namespace platform::sim;

namespace {

struct Reading {
    int X = 0;
    int Y = 0;
    bool Down = false;
    int Counter = 0;
    bool operator==(const Reading&) const = default;
};

// One controller of a scenario on the simulated bus, read as the program
// reads it: a get of the whole report over an open handle.
class Panel {
public:
    explicit Panel(const std::string& controllerLines) {
        SimScenario scenario;
        std::string error;
        ok_ = ParseSimScenario("[controller]\nport = 1-1\ntransfer-us = 0\n" + controllerLines,
                               scenario, error);
        EXPECT_TRUE(ok_) << error;
        if (!ok_) {
            return;
        }
        bus_.Plug(std::move(scenario.Devices.at(0)));
        handle_ = bus_.Open("sim:1-1:0", platform::hid::OpenAccess::None);
    }

    SimController& Firmware() { return *bus_.Controllers().at(0); }

    Reading Read() {
        std::array<std::uint8_t, 38> report{};
        report[1] = 5;
        if (!ok_ || bus_.GetFeature(handle_, report.data(), report.size()) != report.size()) {
            ADD_FAILURE() << "the get failed";
            return {};
        }
        auto word = [&](std::size_t at) {
            return static_cast<int>(static_cast<std::int16_t>(report[at] | report[at + 1] << 8));
        };
        return {word(28), word(30), report[32] != 0, report[33]};
    }

private:
    SimBus bus_;
    platform::hid::HidHandle handle_ = platform::hid::InvalidHidHandle;
    bool ok_ = false;
};

// Each flaw on a touch scripted at a raw point, and what the program reads.
TEST(PanelFlawsTest, AFlawMovesTheReadingAndTheRawRangeHoldsIt) {
    struct Case {
        const char* flaws;
        int x, y;
        int readX, readY;
    };
    const Case cases[] = {
        {"", 512, 384, 512, 384},
        // A perfect panel passes a script's values on as they are.
        {"", 1100, -2, 1100, -2},
        {"offset = 20 -10", 512, 384, 532, 374},
        {"offset = 30 -30", 1010, 10, 1023, 0},
        {"offset = 1 1", 1100, -2, 1023, 1},
        {"tilt = 1", 1012, 512, 1012, 521},
        {"tilt = -2", 512, 100, 498, 100},
        {"tilt = 5", 1023, 1023, 976, 1023},
        {"tilt = 0.5", 0, 0, 4, 0},
        // The edge reads half the band in; the band's inner end reads true.
        {"edge-compression = 100", 0, 1023, 50, 973},
        {"edge-compression = 100", 20, 1003, 52, 971},
        {"edge-compression = 100", 60, 512, 68, 512},
        {"edge-compression = 100", 100, 923, 100, 923},
        {"edge-compression = 100\noffset = 5 -5", 0, 0, 55, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flaws) + " at " + std::to_string(c.x) + " " +
                     std::to_string(c.y));
        Panel panel(std::string(c.flaws) + "\ntouch = " + std::to_string(c.x) + " " +
                    std::to_string(c.y) + " down\n");
        const Reading r = panel.Read();
        EXPECT_EQ(r.X, c.readX);
        EXPECT_EQ(r.Y, c.readY);
        EXPECT_TRUE(r.Down);
    }
}

// The demo's pointer is flawed the same way as a script.
TEST(PanelFlawsTest, ALiveTouchReadsThroughTheFlaws) {
    Panel panel("offset = -12 7\n");
    panel.Firmware().SetScreenTouch(0.5, 0.25, true);
    const Reading r = panel.Read();
    EXPECT_EQ(r.X, 512 - 12);  // 0.5 of 1023 rounds to 512
    EXPECT_EQ(r.Y, 256 + 7);
}

// Noise changes with every sample and never between reads of one; a seed
// makes it the same in every run.
TEST(PanelFlawsTest, NoiseIsPerSampleBoundedAndRepeatable) {
    auto readings = [](const std::string& noise) {
        std::string script;
        for (int i = 0; i < 40; ++i) {
            script += "touch = 500 1022 down 2\n";
        }
        Panel panel(noise + "\n" + script);
        std::vector<Reading> seen;
        for (int i = 0; i < 40; ++i) {
            const Reading first = panel.Read();
            EXPECT_EQ(panel.Read(), first) << "two reads of one sample differ";
            seen.push_back(first);
        }
        return seen;
    };
    const std::vector<Reading> seeded = readings("noise = 3 7");
    std::set<int> xs;
    for (const Reading& r : seeded) {
        EXPECT_GE(r.X, 497);
        EXPECT_LE(r.X, 503);
        EXPECT_GE(r.Y, 1019);
        EXPECT_LE(r.Y, 1023);  // the edge's side of the noise is cut off
        xs.insert(r.X);
    }
    EXPECT_GE(xs.size(), 4u) << "the noise hardly varies";
    EXPECT_EQ(readings("noise = 3 7"), seeded);
    EXPECT_NE(readings("noise = 3 8"), seeded);
    EXPECT_EQ(readings("noise = 3"), readings("noise = 3 1"));
}

// Reads every millisecond from a lift-off until `span` has passed: each
// change of contact, with its time after the lift-off and its reading.
std::vector<std::pair<std::chrono::milliseconds, Reading>> AfterLiftOff(
    Panel& panel, std::chrono::milliseconds span) {
    using Clock = std::chrono::steady_clock;
    panel.Firmware().SetScreenTouch(0.25, 0.75, true);
    EXPECT_TRUE(panel.Read().Down);
    panel.Firmware().SetScreenTouch(0.25, 0.75, false);
    const Clock::time_point lift = Clock::now();
    std::vector<std::pair<std::chrono::milliseconds, Reading>> changes;
    bool down = true;
    while (Clock::now() - lift < span) {
        const Reading r = panel.Read();
        if (r.Down != down) {
            down = r.Down;
            changes.emplace_back(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lift), r);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return changes;
}

TEST(PanelFlawsTest, ALiftOffBouncesOnceWhereTheFingerLeft) {
    Panel bouncing("lift-bounce = 20 60\n");
    const auto changes = AfterLiftOff(bouncing, std::chrono::milliseconds(300));
    ASSERT_EQ(changes.size(), 3u) << "expected up, a false touch, up";
    const Reading& lifted = changes[0].second;
    const Reading& again = changes[1].second;
    EXPECT_FALSE(lifted.Down);
    EXPECT_TRUE(again.Down);
    EXPECT_EQ(again.X, lifted.X);
    EXPECT_EQ(again.Y, lifted.Y);
    EXPECT_NE(again.Counter, lifted.Counter) << "the false touch is a sample of its own";
    // Seen no earlier than it happens; a busy machine may see it later.
    EXPECT_GE(changes[1].first, std::chrono::milliseconds(20));
    EXPECT_GE(changes[2].first, std::chrono::milliseconds(80));
    EXPECT_FALSE(changes[2].second.Down);

    Panel clean("");
    EXPECT_EQ(AfterLiftOff(clean, std::chrono::milliseconds(100)).size(), 1u);
}

}  // namespace
