#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "controller/calibration/CalibrationValues.h"

namespace controller::calibration {

inline constexpr std::uint8_t NoDirection = 255;

// Eight "0"/"1" characters: X and Y of the top left, top right, bottom right
// and bottom left corner, each low (below 512) or high.
std::string DirectionCode(const Readings& readings, std::int32_t mode);

// 0 to 3 for the recognised codes, NoDirection otherwise.
std::uint8_t MatchDirectionCode(std::string_view code);

struct DirectionResult {
    bool Recognised = false;
    std::uint8_t Direction = NoDirection;  // CalDirection when recognised
    std::string First;                     // code as captured
    std::string Second;                    // code after the exchange; empty when not tried
};

// Recognises the orientation of the mode's four readings and turns them into
// screen orientation. Unrecognised readings are left exchanged.
DirectionResult OrientReadings(Readings& readings, std::int32_t mode);

// One raw reading turned into screen orientation by a CalDirection: X and Y
// exchanged first when bit 2 says so, then the reversed axes turned round.
void OrientReading(std::int16_t& x, std::int16_t& y, std::uint8_t direction);

// The text of the box that refuses unrecognised readings.
std::string IncorrectDirectionText(const DirectionResult& result);

}  // namespace controller::calibration
