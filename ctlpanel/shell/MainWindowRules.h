#pragma once

#include <Qt>
#include <cstdint>
#include <string>

#include "controller/link/ControllerLink.h"

namespace ctlpanel::shell {

// The main window is designed with a mouse-speed row that this system does
// not use; at load the rows below it move up by one row.
inline constexpr double RowHeight = 600;
inline constexpr double MouseSpeedRowTop = 3300;
inline constexpr double DesignedHeight = 5520;
inline constexpr double LoadedHeight = DesignedHeight - RowHeight;

double ClosedUpTop(double designedTop);

// The support button as the vendor files decide it.
struct SupportButton {
    std::string Caption;
    bool Enabled = true;
    std::string SupportPicturePath;  // empty when the button is switched off
};
// fileExists answers for the two vendor files, found as installed.
SupportButton ChooseSupportButton(const std::string& installPath,
                                  bool (*fileExists)(const std::string& path));

inline constexpr int CalibrationModeCount = 2;
// The stored mode, or 1 when it could not be read or names no entry.
std::int32_t UsableCalibrationMode(bool readOk, std::int32_t stored);

// Whether the main window may show the controller it names as the one in
// use: a connection is open and its controller has not gone from the bus.
// Otherwise every button would fail, and the user picks a controller again.
bool ControllerStillInUse(const controller::link::ControllerLink& link);

// Right button with exactly Shift, Ctrl and Alt held opens the touch test.
bool IsTestGesture(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

}  // namespace ctlpanel::shell
