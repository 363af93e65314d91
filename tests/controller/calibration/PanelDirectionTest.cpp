/*
 * Checks how four captured touches show which way round a panel is, and how the readings are then
 * turned in place. Each case fills one set of slots, asks DirectionCode for eight low or high
 * digits, and lets OrientReadings match them, first as captured and then with X and Y exchanged.
 * The direction that results is a sum: 1 for X reversed, 2 for Y reversed, 4 for the exchange.
 * Refused readings and the text shown for them are covered too, and the matching of codes is
 * tested by itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controller/calibration/PanelDirection.h"

using namespace controller::calibration;

namespace {

struct Point {
    std::int16_t x, y;
    bool operator==(const Point&) const = default;
};

void Fill(Readings& r, int firstSlot, const std::vector<Point>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        r.SampleX[static_cast<std::size_t>(firstSlot) + i] = points[i].x;
        r.SampleY[static_cast<std::size_t>(firstSlot) + i] = points[i].y;
    }
}

// Reads back the four slots of one set, so that the turned readings can be compared with the table
// in a single expectation.
std::vector<Point> Slots(const Readings& r, int firstSlot) {
    std::vector<Point> points;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t s = static_cast<std::size_t>(firstSlot) + i;
        points.push_back({r.SampleX[s], r.SampleY[s]});
    }
    return points;
}

// Clockwise from the top left, an X digit then a Y digit for each point, 1 from 512 up: (40, 30)
// gives 00, (980, 35) gives 10, (985, 990) gives 11 and (45, 995) gives 01, together 00101101.
const std::vector<Point> Normal = {{40, 30}, {980, 35}, {985, 990}, {45, 995}};

struct DirectionCase {
    const char* name;
    int mode;
    std::vector<Point> captured;
    std::string first;
    std::string second;  // empty: matched as captured
    std::uint8_t direction;
    // What the slots must hold afterwards. A reversal turns v into 1023 - v, so an X of 983
    // becomes 40.
    std::vector<Point> oriented;
};

TEST(PanelDirection, RecognisesEachOrientationAndTurnsTheReadings) {
    const std::vector<DirectionCase> cases = {
        {"normal", CornerMode, Normal, "00101101", "", 0, Normal},
        {"x reversed",
         CornerMode,
         {{983, 30}, {43, 35}, {38, 990}, {978, 995}},
         "10000111",
         "",
         1,
         {{40, 30}, {980, 35}, {985, 990}, {45, 995}}},
        {"y reversed",
         CornerMode,
         {{40, 993}, {980, 988}, {985, 33}, {45, 28}},
         "01111000",
         "",
         2,
         Normal},
        {"both reversed",
         CornerMode,
         {{983, 993}, {43, 988}, {38, 33}, {978, 28}},
         "11010010",
         "",
         3,
         Normal},
        {"exchanged",
         CornerMode,
         {{30, 40}, {35, 980}, {990, 985}, {995, 45}},
         "00011110",
         "00101101",
         4,
         Normal},
        // The exchange comes first, the reversal of X works on the exchanged values.
        {"exchanged, x reversed",
         CornerMode,
         {{30, 983}, {35, 43}, {990, 38}, {995, 978}},
         "01001011",
         "10000111",
         5,
         Normal},
        {"exchanged, both reversed",
         CornerMode,
         {{993, 983}, {988, 43}, {33, 38}, {28, 978}},
         "11100001",
         "11010010",
         7,
         Normal},
        // Top, right, bottom, left: the code takes left X, top Y, right X, top Y, ...
        {"edges",
         EdgeMode,
         {{512, 30}, {990, 384}, {515, 995}, {35, 380}},
         "00101101",
         "",
         0,
         {{512, 30}, {990, 384}, {515, 995}, {35, 380}}},
        {"edges, y reversed",
         EdgeMode,
         {{512, 993}, {990, 384}, {515, 28}, {35, 380}},
         "01111000",
         "",
         2,
         {{512, 30}, {990, 639}, {515, 995}, {35, 643}}},
        // No tolerance: 511 is low and 512 high.
        {"the middle",
         CornerMode,
         {{511, 511}, {512, 511}, {512, 512}, {511, 512}},
         "00101101",
         "",
         0,
         {{511, 511}, {512, 511}, {512, 512}, {511, 512}}},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int first = c.mode == CornerMode ? 1 : 5;
        Readings r;
        Fill(r, first, c.captured);
        // The other set's slots must be left alone.
        const int other = c.mode == CornerMode ? 5 : 1;
        // A stray reversal here would show at once, as 900 would turn into 123.
        Fill(r, other, {{900, 901}, {902, 903}, {904, 905}, {906, 907}});
        EXPECT_EQ(DirectionCode(r, c.mode), c.first);

        // Changes r itself, so the code of the readings as captured has to be taken before this
        // call.
        const DirectionResult result = OrientReadings(r, c.mode);
        EXPECT_TRUE(result.Recognised);
        EXPECT_EQ(result.First, c.first);
        EXPECT_EQ(result.Second, c.second);
        EXPECT_EQ(result.Direction, c.direction);
        EXPECT_EQ(Slots(r, first), c.oriented);
        EXPECT_EQ(Slots(r, other),
                  (std::vector<Point>{{900, 901}, {902, 903}, {904, 905}, {906, 907}}));
        // Slots 0 and 9 lie just outside the two sets, which take 1 to 4 and 5 to 8. A loop
        // running one slot too far with a reversal would leave 1023 here.
        EXPECT_EQ(r.SampleX[0], 0);
        EXPECT_EQ(r.SampleX[9], 0);
    }
}

TEST(PanelDirection, RefusesReadingsThatFitNoOrientation) {
    struct Case {
        const char* name;
        std::vector<Point> captured;
        std::string first, second;
    };
    const std::vector<Case> cases = {
        {"all low", {{40, 30}, {50, 35}, {45, 60}, {45, 99}}, "00000000", "00000000"},
        // A negative reading counts as low, as signed values compare.
        {"negative", {{-40, 30}, {-980, 35}, {985, 990}, {45, 995}}, "00001101", "00001110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Readings r;
        Fill(r, 1, c.captured);
        // Both attempts fail: the negative case reads 00, 00, 11, 01 as captured and 00, 00, 11,
        // 10 after the exchange, and neither is an accepted code.
        const DirectionResult result = OrientReadings(r, CornerMode);
        EXPECT_FALSE(result.Recognised);
        EXPECT_EQ(result.First, c.first);
        EXPECT_EQ(result.Second, c.second);
        // Left exchanged.
        EXPECT_EQ(r.SampleX[1], c.captured[0].y);
        EXPECT_EQ(r.SampleY[1], c.captured[0].x);
    }
    DirectionResult refused;
    refused.First = "00000000";
    refused.Second = "00000000";
    EXPECT_EQ(IncorrectDirectionText(refused),
              "Incorrect Panel Direction! (00000000-00000000)\r\n\r\n"
              "Please checkout the pinout of your touch panel.");
}

TEST(PanelDirection, MatchesOnlyTheFourCodesExactly) {
    EXPECT_EQ(MatchDirectionCode("00101101"), 0);
    EXPECT_EQ(MatchDirectionCode("10000111"), 1);
    EXPECT_EQ(MatchDirectionCode("01111000"), 2);
    EXPECT_EQ(MatchDirectionCode("11010010"), 3);
    // A wrong last digit, one digit short, one too many, none at all, and the code of an exchanged
    // panel, which fits only after OrientReadings has swapped X and Y.
    for (const char* code : {"00101100", "0010110", "001011010", "", "00011110"}) {
        EXPECT_EQ(MatchDirectionCode(code), NoDirection) << code;
    }
}

}  // namespace
