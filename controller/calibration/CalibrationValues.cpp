/*
 * Turns four oriented readings into edge and centre values. The marks sit inside the screen, so
 * both calculations find the raw distance per pixel between readings and Extend carries the edges
 * outward by one margin. Screen width and height must be above 32, twice the margin, for the
 * divisors to be positive.
 */
#include "controller/calibration/CalibrationValues.h"

#include "common/core/NumberText.h"

namespace controller::calibration {
namespace {

// The arithmetic runs in 32 bits: readings outside 0..1023, which a sound
// controller never reports, then cannot overflow a step, and readings in
// range give the same results as 16-bit steps would.
struct Edges {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
};

std::int32_t X(const Readings& r, int slot) {
    return r.SampleX[static_cast<std::size_t>(slot)];
}
std::int32_t Y(const Readings& r, int slot) {
    return r.SampleY[static_cast<std::size_t>(slot)];
}

// Limits are applied after rounding: a left reading of 10 with an extension of 16.7 gives -7,
// which becomes 0.
void Extend(const Edges& e, double exLeft, double exRight, double eyTop, double eyBottom,
            link::CalibrationSection& values) {
    values.CalLeft = common::RoundToInt16(e.left - exLeft);
    values.CalRight = common::RoundToInt16(e.right + exRight);
    values.CalTop = common::RoundToInt16(e.top - eyTop);
    values.CalBottom = common::RoundToInt16(e.bottom + eyBottom);
    if (values.CalLeft < 0)
        values.CalLeft = 0;
    if (values.CalRight > 1023)
        values.CalRight = 1023;
    if (values.CalTop < 0)
        values.CalTop = 0;
    if (values.CalBottom > 1023)
        values.CalBottom = 1023;
}

std::int16_t Narrow(std::int32_t value) {
    return common::RoundToInt16(static_cast<double>(value));
}

}  // namespace

// Each edge averages its two corners. With left 100, right 899 and a width of 800, ex is 800 * 16
// / 768, about 16.7, so CalLeft is 83, CalRight 916 and CalCenterX 499.
void ComputeCornerCalibration(const Readings& r, std::int16_t w, std::int16_t h,
                              link::CalibrationSection& values) {
    const Edges e{(X(r, 1) + X(r, 4)) / 2, (X(r, 2) + X(r, 3)) / 2, (Y(r, 1) + Y(r, 2)) / 2,
                  (Y(r, 3) + Y(r, 4)) / 2};
    values.CalCenterX = Narrow(e.left + (e.right - e.left) / 2);
    values.CalCenterY = Narrow(e.top + (e.bottom - e.top) / 2);
    // The two readings lie w - 2 * MarginX pixels apart.
    const double ex = static_cast<double>((e.right - e.left + 1) * MarginX) / (w - 2 * MarginX);
    const double ey = static_cast<double>((e.bottom - e.top + 1) * MarginY) / (h - 2 * MarginY);
    Extend(e, ex, ex, ey, ey, values);
}

void ComputeEdgeCalibration(const Readings& r, std::int16_t w, std::int16_t h,
                            link::CalibrationSection& values) {
    // Each edge has a single reading, and the centre of an axis comes from the other two points: X
    // from top and bottom, Y from right and left.
    const Edges e{X(r, 8), X(r, 6), Y(r, 5), Y(r, 7)};
    const std::int32_t centerX = (X(r, 5) + X(r, 7)) / 2;
    const std::int32_t centerY = (Y(r, 6) + Y(r, 8)) / 2;
    values.CalCenterX = Narrow(centerX);
    values.CalCenterY = Narrow(centerY);
    // Each half of an axis spans half the screen less one margin.
    const double halfW = w / 2.0 - MarginX;
    const double halfH = h / 2.0 - MarginY;
    // The halves are scaled separately, so an off-centre middle gives different extensions on its
    // two sides.
    const double exLeft = static_cast<double>((centerX - e.left + 1) * MarginX) / halfW;
    const double exRight = static_cast<double>((e.right - centerX + 1) * MarginX) / halfW;
    const double eyTop = static_cast<double>((centerY - e.top + 1) * MarginY) / halfH;
    const double eyBottom = static_cast<double>((e.bottom - centerY + 1) * MarginY) / halfH;
    Extend(e, exLeft, exRight, eyTop, eyBottom, values);
}

}  // namespace controller::calibration
