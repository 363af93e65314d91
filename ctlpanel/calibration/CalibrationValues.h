#pragma once

#include <array>
#include <cstdint>

#include "ctlpanel/link/ControllerReports.h"

namespace ctlpanel::calibration {

// The cross marks sit this many pixels in from the screen's edges.
inline constexpr std::int16_t MarginX = 16;
inline constexpr std::int16_t MarginY = 16;

// The point sets: mode 0 touches the corners (points 1 to 4), mode 1 the
// middles of the edges (points 5 to 8).
inline constexpr std::int32_t CornerMode = 0;
inline constexpr std::int32_t EdgeMode = 1;

// The seven fields of CalibrationData, in their order.
struct CalibrationSet {
    std::int16_t CalLeft = 0;
    std::int16_t CalCenterX = 0;
    std::int16_t CalRight = 0;
    std::int16_t CalTop = 0;
    std::int16_t CalCenterY = 0;
    std::int16_t CalBottom = 0;
    std::uint8_t CalDirection = 0;

    bool operator==(const CalibrationSet&) const = default;
};

CalibrationSet TakeCalibration(const link::ControllerConfig& config);
void PutCalibration(const CalibrationSet& values, link::ControllerConfig& config);

// Raw readings per point number; slot 0 and slots 9 to 25 are never filled.
struct Readings {
    std::array<std::int16_t, 26> SampleX{};
    std::array<std::int16_t, 26> SampleY{};
};

// Both take readings already in screen orientation and fill the six
// coordinates of values, leaving CalDirection alone.
void ComputeCornerCalibration(const Readings& readings, std::int16_t screenWidthPx,
                              std::int16_t screenHeightPx, CalibrationSet& values);
void ComputeEdgeCalibration(const Readings& readings, std::int16_t screenWidthPx,
                            std::int16_t screenHeightPx, CalibrationSet& values);

}  // namespace ctlpanel::calibration
