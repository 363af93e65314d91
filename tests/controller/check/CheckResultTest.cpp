/*
 * Tests the step from touched targets to a verdict, its advice and its printed lines. Touches
 * builds the nine targets of a 640 x 480 screen with chosen errors for the controller's reading
 * and for the pointer, and Evaluate holds the largest error of each side against the pass mark. A
 * controller error beyond the mark leads to the advice to calibrate; if only the pointer is off,
 * the advice is to map it to the monitor. Reading a pass mark from text and formatting numbers are
 * tested separately.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "controller/check/CheckNumbers.h"
#include "controller/check/CheckResult.h"

using namespace controller::check;

namespace {

// With the physical size left at 0 no millimetres can be worked out, and the results in mm stay
// empty.
platform::desktop::Monitor MonitorOf(int width, int height, int widthMm = 0, int heightMm = 0) {
    platform::desktop::Monitor m;
    m.Width = width;
    m.Height = height;
    m.WidthMm = widthMm;
    m.HeightMm = heightMm;
    return m;
}

// Every target touched, the controller and the pointer each off by its own
// amount; one target (the first) may be off by more.
struct Off {
    double dx = 0, dy = 0;
};
std::vector<TargetTouch> Touches(Off controller, Off pointer, Off firstPointer = {}) {
    std::vector<TargetTouch> touches;
    for (const CheckTarget& t : CheckTargets(640, 480)) {
        // The list is empty only on the first pass, so firstPointer is added for the top-left
        // target alone.
        const Off p = touches.empty()
                          ? Off{pointer.dx + firstPointer.dx, pointer.dy + firstPointer.dy}
                          : pointer;
        touches.push_back(
            {t, {t.X + controller.dx, t.Y + controller.dy}, {t.X + p.dx, t.Y + p.dy}, {}});
    }
    return touches;
}

struct VerdictCase {
    const char* name;
    std::vector<TargetTouch> touches;
    platform::desktop::Monitor monitor;
    PassMark mark;
    bool pass;
    Advice advice;
    // Errors are distances: (-12, 16) is 20 pixels. With one such target among nine the mean is 20
    // / 9, while the largest stays 20.
    double controllerMax, controllerMean, pointerMax, pointerMean;
    std::optional<double> controllerMaxMm;
};

// 640 x 480 has a diagonal of 800 pixels: the default mark is 8.
TEST(CheckVerdict, ErrorsAgainstThePassMarkAndWhichSideIsAtFault) {
    // A mark in percent grows with the monitor: 1920 x 1080 has a diagonal of about 2203 pixels,
    // so 2% is about 44 and an error of 30 passes there.
    const PassMark onePercent;
    const VerdictCase cases[] = {
        {"all on target", Touches({}, {}), MonitorOf(640, 480), onePercent, true, Advice::None, 0,
         0, 0, 0, std::nullopt},
        {"a panel shifted by 6, 8: calibrate", Touches({6, 8}, {6, 8}), MonitorOf(640, 480),
         onePercent, false, Advice::Calibrate, 10, 10, 10, 10, std::nullopt},
        {"exactly at the mark passes", Touches({0, 8}, {}), MonitorOf(640, 480), onePercent, true,
         Advice::None, 8, 8, 0, 0, std::nullopt},
        {"controller true, the pointer off at one target: the mapping", Touches({}, {}, {-12, 16}),
         MonitorOf(640, 480), onePercent, false, Advice::MapToMonitor, 0, 0, 20, 20.0 / 9,
         std::nullopt},
        {"both off: the controller's calibration comes first", Touches({9, 0}, {30, 0}),
         MonitorOf(640, 480), onePercent, false, Advice::Calibrate, 9, 9, 30, 30, std::nullopt},
        {"a mark in pixels", Touches({6, 0}, {}), MonitorOf(640, 480), PassMark{5, false}, false,
         Advice::Calibrate, 6, 6, 0, 0, std::nullopt},
        {"a mark of 2% on a larger monitor", Touches({30, 0}, {}), MonitorOf(1920, 1080),
         PassMark{2, true}, true, Advice::None, 30, 30, 0, 0, std::nullopt},
        // 0.5 mm a pixel across, 0.25 down: (4, 4) is 2 and 1 mm.
        {"millimetres from the physical size, per axis", Touches({4, 4}, {}),
         MonitorOf(640, 480, 320, 120), onePercent, true, Advice::None, std::hypot(4, 4),
         std::hypot(4, 4), 0, 0, std::hypot(2, 1)},
    };
    for (const VerdictCase& c : cases) {
        const CheckResult r = Evaluate(c.touches, c.monitor, c.mark);
        EXPECT_EQ(r.Pass, c.pass) << c.name;
        EXPECT_EQ(r.Advise, c.advice) << c.name;
        EXPECT_NEAR(r.Controller.MaxPx, c.controllerMax, 1e-9) << c.name;
        EXPECT_NEAR(r.Controller.MeanPx, c.controllerMean, 1e-9) << c.name;
        EXPECT_NEAR(r.Pointer.MaxPx, c.pointerMax, 1e-9) << c.name;
        EXPECT_NEAR(r.Pointer.MeanPx, c.pointerMean, 1e-9) << c.name;
        // Checked on its own, because the guarded comparison below is skipped when either side is
        // empty and would hide a missing value.
        EXPECT_EQ(r.Controller.MaxMm.has_value(), c.controllerMaxMm.has_value()) << c.name;
        if (c.controllerMaxMm && r.Controller.MaxMm) {
            EXPECT_NEAR(*r.Controller.MaxMm, *c.controllerMaxMm, 1e-9) << c.name;
        }
        EXPECT_EQ(r.Targets.size(), c.touches.size()) << c.name;
    }
}

TEST(CheckVerdict, NoTouchesIsNoPass) {
    // No touches means no error above the mark either, so a pass has to depend on there being
    // touches at all.
    const CheckResult r = Evaluate({}, MonitorOf(640, 480), PassMark{});
    EXPECT_FALSE(r.Pass);
    EXPECT_EQ(r.Advise, Advice::Calibrate);
}

TEST(CheckVerdict, TheShiftKeepsItsDirectionAndTheJitterIsTheLargestSpread) {
    // Each target is off by (-6, 7), a distance of sqrt(85) or about 9.2 pixels. That is beyond
    // the mark of 8, so the check fails.
    std::vector<TargetTouch> touches = Touches({-6, 7}, {});
    // A square of samples 2 pixels across about (t + 1, t + 1).
    const CheckTarget& t = touches[4].Target;
    touches[4].Held = {{t.X + 0.0, t.Y + 0.0},
                       {t.X + 2.0, t.Y + 0.0},
                       {t.X + 0.0, t.Y + 2.0},
                       {t.X + 2.0, t.Y + 2.0}};
    const CheckResult r = Evaluate(touches, MonitorOf(640, 480, 320, 240), PassMark{});
    EXPECT_NEAR(r.Controller.ShiftX, -6, 1e-9);
    EXPECT_NEAR(r.Controller.ShiftY, 7, 1e-9);
    // The samples average to (t + 1, t + 1) and each lies sqrt(2) pixels from there. The other
    // targets hold no samples and count as 0, so this one sets the overall figure.
    EXPECT_NEAR(r.JitterPx, std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(r.Targets[4].JitterPx, std::sqrt(2.0), 1e-9);
    EXPECT_EQ(r.Targets[0].JitterPx, 0);
    ASSERT_TRUE(r.JitterMm);
    // 320 mm over 640 pixels is 0.5 mm a pixel, and so is 240 over 480, hence half the pixel
    // figure.
    EXPECT_NEAR(*r.JitterMm, std::sqrt(2.0) / 2, 1e-9);

    const std::vector<std::string> lines = ResultLines(r);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Accuracy check: FAIL (pass mark 8 px, 1% of the diagonal)");
    EXPECT_EQ(lines[1], "Controller: largest error 9.2 px (4.6 mm), mean 9.2 px (4.6 mm)");
    EXPECT_EQ(lines[3], "Jitter of a held touch: 1.4 px (0.7 mm)");
    EXPECT_EQ(lines[4],
              "The controller reads 6 px to the left and 7 px down of the targets on average");
    EXPECT_EQ(lines[5], "top-left (32, 24): controller 9.2 px (-6, 7), pointer 0 px (0, 0)");
    EXPECT_EQ(lines.back(),
              "The controller's own readings miss the targets: calibrate the panel again.");
}

TEST(PassMark, ReadFromItsText) {
    struct Case {
        const char* text;
        std::optional<PassMark> mark;
    };
    // A mark is a positive plain decimal with at most a percent sign after it. Zero, a minus, an
    // exponent, a unit, a second point or a leading space gives no mark.
    const Case cases[] = {
        {"1%", PassMark{1, true}},   {"0.5%", PassMark{0.5, true}},
        {"12", PassMark{12, false}}, {"2.5", PassMark{2.5, false}},
        {"", std::nullopt},          {"%", std::nullopt},
        {"0", std::nullopt},         {"-1", std::nullopt},
        {"1e3", std::nullopt},       {"12px", std::nullopt},
        {"1..2", std::nullopt},      {" 1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParsePassMark(c.text), c.mark) << '"' << c.text << '"';
    }
    EXPECT_DOUBLE_EQ(PassMarkPixels(PassMark{}, 640, 480), 8);
    EXPECT_DOUBLE_EQ(PassMarkPixels(PassMark{12, false}, 640, 480), 12);
}

TEST(CheckNumbers, ShortestDecimalsWithAPoint) {
    EXPECT_EQ(Decimals(8, 1), "8");
    EXPECT_EQ(Decimals(0.25, 2), "0.25");
    EXPECT_EQ(Decimals(-3.14, 1), "-3.1");
    EXPECT_EQ(Decimals(-0.01, 1), "0");
    EXPECT_EQ(Decimals(2.05, 2), "2.05");
    EXPECT_EQ(Decimals(19.96, 1), "20");
}

}  // namespace
