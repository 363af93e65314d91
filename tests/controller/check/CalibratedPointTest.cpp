#include <gtest/gtest.h>

#include <cmath>

#include "controller/calibration/CalibrationValues.h"
#include "controller/calibration/PanelDirection.h"
#include "controller/calibration/SteadyTouch.h"
#include "controller/check/CalibratedPoint.h"
#include "controller/check/CheckTargets.h"

using namespace controller::check;
using controller::link::CalibrationSection;

namespace {

struct PointCase {
    const char* name;
    CalibrationSection values;
    int width, height;
    std::int16_t rawX, rawY;
    ScreenPoint expected;
};

// Axes of 801 x 501 pixels. The calibration measures from edges at pixel -1
// and at the last pixel but one (799, 499), so the centres are 399 and 249.
constexpr CalibrationSection Even{100, 500, 900, 23, 523, 1023, 0};

TEST(CalibratedPoint, EachHalfOfAnAxisIsAStraightLineBetweenItsValues) {
    const PointCase cases[] = {
        {"the near edges", Even, 801, 501, 100, 23, {-1, -1}},
        {"the centre", Even, 801, 501, 500, 523, {399, 249}},
        {"the far edges", Even, 801, 501, 900, 1023, {799, 499}},
        {"halfway into each half", Even, 801, 501, 300, 773, {199, 374}},
        {"past the edges, on the same lines", Even, 801, 501, 50, 0, {-51, -12.5}},
        {"a centre off the middle: each half its own scale",
         {0, 400, 1000, 0, 400, 1000, 0},
         1001,
         1001,
         200,
         700,
         {249, 749}},
        {"X reversed", {100, 500, 900, 23, 523, 1023, 1}, 801, 501, 1023 - 300, 773, {199, 374}},
        {"Y reversed", {100, 500, 900, 23, 523, 1023, 2}, 801, 501, 300, 1023 - 773, {199, 374}},
        // The panel's X follows the screen's vertical: the reading comes exchanged.
        {"exchanged", {100, 500, 900, 23, 523, 1023, 4}, 801, 501, 773, 300, {199, 374}},
        // The reversals are of the axes after the exchange.
        {"exchanged, then both reversed",
         {100, 500, 900, 23, 523, 1023, 7},
         801,
         501,
         1023 - 773,
         1023 - 300,
         {199, 374}},
        {"a half without raw extent puts every reading in the middle",
         {500, 500, 900, 23, 523, 1023, 0},
         801,
         501,
         400,
         523,
         {399, 249}},
    };
    for (const PointCase& c : cases) {
        const ScreenPoint p = CalibratedPoint(c.rawX, c.rawY, c.values, c.width, c.height);
        EXPECT_DOUBLE_EQ(p.X, c.expected.X) << c.name;
        EXPECT_DOUBLE_EQ(p.Y, c.expected.Y) << c.name;
    }
}

// A panel that reads the screen linearly, with some of its range beyond each
// edge, calibrated by either run on readings taken at the cross marks, gives
// the targets back within the pixel that a raw step and the integer steps of
// the calibration leave.
TEST(CalibratedPoint, ACalibrationOfALinearPanelGivesTheTargetsBack) {
    struct Case {
        int width, height;
        std::int32_t mode;
    };
    for (const Case c : {Case{1024, 768, controller::calibration::CornerMode},
                         Case{1024, 768, controller::calibration::EdgeMode},
                         Case{640, 480, controller::calibration::EdgeMode}}) {
        const int W = c.width, H = c.height;
        const auto raw = [](double pixel, int size) {
            return static_cast<std::int16_t>(std::lround(60 + pixel * 900.0 / (size - 1)));
        };
        controller::calibration::Readings r;
        // The cross lines: 15 in from the left and top, 17 from the last
        // pixel on the right and at the bottom; the middles at W / 2 - 1.
        const int left = 15, right = W - 18, top = 15, bottom = H - 18;
        const int midX = W / 2 - 1, midY = H / 2 - 1;
        const int cornerX[] = {left, right, right, left}, cornerY[] = {top, top, bottom, bottom};
        const int edgeX[] = {midX, right, midX, left}, edgeY[] = {top, midY, bottom, midY};
        const bool corners = c.mode == controller::calibration::CornerMode;
        for (std::size_t i = 0; i < 4; ++i) {
            r.SampleX[i + (corners ? 1 : 5)] = raw(corners ? cornerX[i] : edgeX[i], W);
            r.SampleY[i + (corners ? 1 : 5)] = raw(corners ? cornerY[i] : edgeY[i], H);
        }
        CalibrationSection values;
        if (corners) {
            controller::calibration::ComputeCornerCalibration(r, static_cast<std::int16_t>(W),
                                                              static_cast<std::int16_t>(H), values);
        } else {
            controller::calibration::ComputeEdgeCalibration(r, static_cast<std::int16_t>(W),
                                                            static_cast<std::int16_t>(H), values);
        }
        for (const CheckTarget& t : CheckTargets(W, H)) {
            const ScreenPoint p = CalibratedPoint(raw(t.X, W), raw(t.Y, H), values, W, H);
            EXPECT_LT(std::hypot(p.X - t.X, p.Y - t.Y), 1.0)
                << t.Place << " on " << W << "x" << H << " mode " << c.mode;
        }
    }
}

TEST(CheckTargets, NineTargetsFivePercentInInTheirOrder) {
    const std::vector<CheckTarget> expected = {
        {"top-left", 32, 24},     {"top", 319, 24},           {"top-right", 607, 24},
        {"right", 607, 239},      {"bottom-right", 607, 455}, {"bottom", 319, 455},
        {"bottom-left", 32, 455}, {"left", 32, 239},          {"centre", 319, 239},
    };
    EXPECT_EQ(CheckTargets(640, 480), expected);
}

// The calibration's rule, which the check takes its touches by too.
TEST(SteadyTouch, OneReadingHeldWhileTheCounterMovesOnTwice) {
    struct Reading {
        bool down;
        std::int16_t x, y;
        std::uint8_t counter;
    };
    struct Case {
        const char* name;
        std::vector<Reading> readings;
        int acceptedAt;  // index of the reading that makes it steady, -1 for none
    };
    const Case cases[] = {
        {"two new samples of one place", {{true, 5, 5, 1}, {true, 5, 5, 2}, {true, 5, 5, 3}}, 2},
        {"the first touch counts from the counter seen without one",
         {{false, 0, 0, 7}, {true, 5, 5, 8}, {true, 5, 5, 8}, {true, 5, 5, 9}},
         3},
        {"a repeated sample counts once",
         {{true, 5, 5, 1}, {true, 5, 5, 2}, {true, 5, 5, 2}, {true, 5, 5, 2}},
         -1},
        {"a move starts the count again",
         {{true, 5, 5, 1}, {true, 5, 5, 2}, {true, 6, 5, 3}, {true, 6, 5, 4}, {true, 6, 5, 5}},
         4},
        {"a lift-off starts it again",
         {{true, 5, 5, 1},
          {true, 5, 5, 2},
          {false, 0, 0, 3},
          {true, 5, 5, 4},
          {true, 5, 5, 5},
          {true, 5, 5, 6}},
         5},
    };
    for (const Case& c : cases) {
        controller::calibration::SteadyTouch steady;
        steady.Restart();
        int acceptedAt = -1;
        for (std::size_t i = 0; i < c.readings.size() && acceptedAt < 0; ++i) {
            const Reading& r = c.readings[i];
            if (!r.down) {
                steady.Lifted(r.counter);
                steady.Restart();
            } else if (steady.Touched(r.x, r.y, r.counter)) {
                acceptedAt = static_cast<int>(i);
            }
        }
        EXPECT_EQ(acceptedAt, c.acceptedAt) << c.name;
    }
}

}  // namespace
