#include "controller/check/CalibratedPoint.h"

#include "controller/calibration/PanelDirection.h"

namespace controller::check {
namespace {

// The calibration takes its cross lines, drawn 15 pixels in from the near
// edge and 17 in from the last pixel, as 16 in from each edge: its near edge
// is the pixel before the first, its far edge the last pixel but one.
double OnAxis(std::int16_t raw, std::int16_t nearEdge, std::int16_t centre, std::int16_t farEdge,
              int pixels) {
    const double nearPixel = -1;
    const double farPixel = pixels - 2.0;
    const double middle = (nearPixel + farPixel) / 2;
    // A half with no raw extent has no place to put a reading but its end.
    if (raw <= centre) {
        if (centre == nearEdge) {
            return middle;
        }
        return nearPixel + (middle - nearPixel) * (raw - nearEdge) / (centre - nearEdge);
    }
    if (farEdge == centre) {
        return middle;
    }
    return middle + (farPixel - middle) * (raw - centre) / (farEdge - centre);
}

}  // namespace

ScreenPoint CalibratedPoint(std::int16_t rawX, std::int16_t rawY, const link::CalibrationSection& v,
                            int width, int height) {
    calibration::OrientReading(rawX, rawY, v.CalDirection);
    return {OnAxis(rawX, v.CalLeft, v.CalCenterX, v.CalRight, width),
            OnAxis(rawY, v.CalTop, v.CalCenterY, v.CalBottom, height)};
}

}  // namespace controller::check
