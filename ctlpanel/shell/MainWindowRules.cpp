/*
 * Holds decisions of the main window as functions of their arguments, apart from any widget: row
 * positions, the support button, the calibration mode, the test gesture and whether the controller
 * still counts as in use.
 */
#include "ctlpanel/shell/MainWindowRules.h"

#include "common/core/FileExists.h"
#include "controller/link/ControllerCommands.h"

namespace ctlpanel::shell {

// A row at 3900 moves to 3300; one at exactly 3300 stays.
double ClosedUpTop(double designedTop) {
    return designedTop > MouseSpeedRowTop ? designedTop - RowHeight : designedTop;
}

SupportButton ChooseSupportButton(const std::string& installPath,
                                  bool (*fileExists)(const std::string& path)) {
    SupportButton button;
    // The Cut file outranks the Bmp: when it is there, the picture is not looked for and its path
    // stays empty.
    if (fileExists(common::VendorFilePath(installPath, "Brandsheet.Cut"))) {
        button.Caption = "";
        button.Enabled = false;
        return button;
    }
    button.SupportPicturePath = common::VendorFilePath(installPath, "Brandsheet.Bmp");
    button.Caption = fileExists(button.SupportPicturePath) ? "S&upport" : "&About";
    return button;
}

std::int32_t UsableCalibrationMode(bool readOk, std::int32_t stored) {
    // With two modes only 0 and 1 pass; a stored 2 or -1 gives 1.
    if (!readOk || stored < 0 || stored >= CalibrationModeCount) {
        return 1;
    }
    return stored;
}

bool IsTestGesture(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // Masks out other flags, such as the keypad's, that would spoil the exact comparison.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return button == Qt::RightButton &&
           held == (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

bool ControllerStillInUse(const controller::link::ControllerLink& link) {
    return link.Connection.ControllerHandle != platform::hid::InvalidHidHandle &&
           !controller::link::ControllerGone(link);
}

}  // namespace ctlpanel::shell
