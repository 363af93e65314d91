#pragma once

#include <cstdint>

#include "controller/link/ControllerReports.h"

namespace controller::check {

// A place on a monitor, in device pixels from its top left.
struct ScreenPoint {
    double X = 0;
    double Y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Where a raw reading lands on a monitor of this size through the
// calibration values: the reading in screen orientation (CalDirection), then
// on each axis a straight line from the near edge value to the centre value
// and another from there to the far edge value. The edges are where the
// calibration measured them from: the pixel before the first and the last
// pixel but one; the centre values stand for the middle between the two.
ScreenPoint CalibratedPoint(std::int16_t rawX, std::int16_t rawY,
                            const link::CalibrationSection& values, int width, int height);

}  // namespace controller::check
