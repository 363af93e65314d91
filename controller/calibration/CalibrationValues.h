#pragma once

#include <array>
#include <cstdint>

#include "controller/link/ControllerReports.h"

namespace controller::calibration {

// The cross marks sit this many pixels in from the screen's edges.
inline constexpr std::int16_t MarginX = 16;
inline constexpr std::int16_t MarginY = 16;

// The point sets: mode 0 touches the corners (points 1 to 4), mode 1 the
// middles of the edges (points 5 to 8).
inline constexpr std::int32_t CornerMode = 0;
inline constexpr std::int32_t EdgeMode = 1;

// Raw readings per point number; slot 0 and slots 9 to 25 are never filled.
struct Readings {
    std::array<std::int16_t, 26> SampleX{};
    std::array<std::int16_t, 26> SampleY{};
};

// Both take readings already in screen orientation and fill the six
// coordinates of values, leaving CalDirection alone.
void ComputeCornerCalibration(const Readings& readings, std::int16_t screenWidthPx,
                              std::int16_t screenHeightPx, link::CalibrationSection& values);
void ComputeEdgeCalibration(const Readings& readings, std::int16_t screenWidthPx,
                            std::int16_t screenHeightPx, link::CalibrationSection& values);

}  // namespace controller::calibration
