#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace controller::link {

inline constexpr std::size_t ConfigReportLength = 38;
inline constexpr std::size_t StatusReportLength = 38;
inline constexpr std::size_t ActionReportLength = 12;

using ConfigReportBuffer = std::array<std::uint8_t, ConfigReportLength>;
using StatusReportBuffer = std::array<std::uint8_t, StatusReportLength>;
using ActionReportBuffer = std::array<std::uint8_t, ActionReportLength>;

// Command codes, carried in byte 1 of every report.
enum class Command : std::uint8_t {
    ReadConfig = 0,
    WriteCalibration = 1,
    WritePowerSave = 2,
    WriteButtonMode = 3,
    WriteFeedbackSound = 4,
    ReadTouchStatus = 5,
    CalibrationAction = 129,
    ToneTest = 130,
};

// The calibration section: raw panel coordinates of the screen's edges and
// centre, and the panel's direction.
struct CalibrationSection {
    std::int16_t CalLeft = 0;
    std::int16_t CalCenterX = 0;
    std::int16_t CalRight = 0;
    std::int16_t CalTop = 0;
    std::int16_t CalCenterY = 0;
    std::int16_t CalBottom = 0;
    std::uint8_t CalDirection = 0;

    bool operator==(const CalibrationSection&) const = default;
};

// The controller's settings as the program knows them: bytes 2 to 27 of the
// configuration report, byte 22 excepted, which belongs to the controller.
struct ControllerConfig {
    CalibrationSection CalibrationData;

    std::uint8_t PowerDownTime = 0;
    std::uint8_t ButtonMode = 0;
    std::uint8_t RightButtonFunction = 0;
    // Automatic flag, toggle-on time index, toggle-off time index, beep.
    std::array<std::uint8_t, 4> RightButtonAuto{};
    std::uint8_t FeedbackSound = 0;
    std::int16_t FeedbackTone = 0;
    std::int16_t FeedbackDuration = 0;

    bool operator==(const ControllerConfig&) const = default;
};

// Field layout of the configuration report. Decoding and encoding touch only
// the bytes the fields own, so the controller's own bytes travel unchanged.
ControllerConfig DecodeConfig(const ConfigReportBuffer& report);
void EncodeConfig(const ControllerConfig& config, ConfigReportBuffer& report);

// The touch status as the last successful status read gave it.
struct TouchStatus {
    std::int16_t RawX = 0;
    std::int16_t RawY = 0;
    bool TouchDown = false;
    std::uint8_t SampleCounter = 0;
};

TouchStatus DecodeStatus(const StatusReportBuffer& report);

// Little-endian two's-complement fields, as every report carries them.
inline std::int16_t Get16(const std::uint8_t* at) {
    return static_cast<std::int16_t>(at[0] | (at[1] << 8));
}
inline void Put16(std::uint8_t* at, std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    at[0] = static_cast<std::uint8_t>(u & 0xff);
    at[1] = static_cast<std::uint8_t>(u >> 8);
}
inline void Put32(std::uint8_t* at, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xff);
    }
}

}  // namespace controller::link
