#include <gtest/gtest.h>

#include <vector>

#include "controller/calibration/CalibrationValues.h"

using namespace controller::calibration;
using controller::link::CalibrationSection;

namespace {

struct Point {
    std::int16_t x, y;
};

// Readings for the four points of a set starting at the given slot.
Readings At(int firstSlot, std::vector<Point> points) {
    Readings r;
    for (std::size_t i = 0; i < points.size(); ++i) {
        r.SampleX[static_cast<std::size_t>(firstSlot) + i] = points[i].x;
        r.SampleY[static_cast<std::size_t>(firstSlot) + i] = points[i].y;
    }
    return r;
}

struct ValuesCase {
    const char* name;
    int mode;
    std::vector<Point> points;  // in point order of the set
    std::int16_t width, height;
    CalibrationSection expected;  // CalDirection as preset
};

TEST(CalibrationValues, ExtendTheReadingsToTheScreenEdges) {
    const std::vector<ValuesCase> cases = {
        {"corners",
         CornerMode,
         {{20, 30}, {1000, 32}, {1002, 990}, {22, 994}},
         1024,
         768,
         {5, 511, 1017, 10, 511, 1013, 0}},
        // ex is 15.5 exactly: halves go to the even neighbour.
        {"corner halves",
         CornerMode,
         {{20, 100}, {980, 100}, {980, 900}, {20, 900}},
         1024,
         768,
         {4, 500, 996, 83, 500, 917, 0}},
        {"corners bounded",
         CornerMode,
         {{5, 3}, {1015, 5}, {1017, 1019}, {7, 1021}},
         1024,
         768,
         {0, 511, 1023, 0, 512, 1023, 0}},
        {"edges",
         EdgeMode,
         {{510, 30}, {1000, 380}, {514, 990}, {22, 386}},
         1024,
         768,
         {6, 512, 1016, 15, 383, 1016, 0}},
        // The two corner means truncate: 41 / 2 is 20, and (-3 + 0) / 2 is -1, not -2.
        {"truncating means",
         CornerMode,
         {{20, -3}, {1000, 0}, {1000, 990}, {21, 990}},
         1024,
         768,
         {4, 510, 1016, 0, 494, 1012, 0}},
        // W / 2 is a real division: 50.5 - 16 for an odd width of 101.
        {"edges, odd width",
         EdgeMode,
         {{500, 30}, {600, 380}, {500, 990}, {400, 386}},
         101,
         768,
         {353, 500, 647, 15, 383, 1016, 0}},
    };
    for (const ValuesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Readings r = At(c.mode == CornerMode ? 1 : 5, c.points);
        CalibrationSection values;
        values.CalDirection = 6;
        if (c.mode == CornerMode) {
            ComputeCornerCalibration(r, c.width, c.height, values);
        } else {
            ComputeEdgeCalibration(r, c.width, c.height, values);
        }
        CalibrationSection expected = c.expected;
        expected.CalDirection = 6;  // the arithmetic leaves the direction alone
        EXPECT_EQ(values, expected);
    }
}

TEST(CalibrationValues, ReadingsOutOfRangeDoNotWrapAround) {
    // 16-bit steps would wrap 30000 + 30000; wider ones keep the sign.
    const Readings r = At(1, {{30000, 30000}, {30000, 30000}, {30000, 30000}, {30000, 30000}});
    CalibrationSection values;
    ComputeCornerCalibration(r, 1024, 768, values);
    EXPECT_EQ(values.CalCenterX, 30000);
    EXPECT_EQ(values.CalLeft, 30000);
    EXPECT_EQ(values.CalRight, 1023);
}

}  // namespace
