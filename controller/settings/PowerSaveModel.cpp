/*
 * Keeps the pending power-down time in a scroll bar's value and supplies the comparison, store and
 * summary that the shared Apply and OK steps call.
 */
#include "controller/settings/PowerSaveModel.h"

#include "controller/link/ControllerCommands.h"
#include "controller/settings/SummaryTexts.h"

namespace controller::settings {

PowerSaveModel::PowerSaveModel(link::ControllerLink& link)
    : SettingsDialog(link, link::WritePowerSave),
      bar_(Minimum, Maximum, SmallChange, LargeChange, link.Config.PowerDownTime) {}

void PowerSaveModel::Drag(int position) {
    bar_.MoveTo(position);
}

void PowerSaveModel::Settle(int position) {
    bar_.MoveTo(position);
    // Runs even when MoveTo reports no movement, because a preceding Drag may already have put the
    // bar at this position.
    UpdateApply();
}

std::string PowerSaveModel::SecondsLabel() const {
    return " " + std::to_string(bar_.Value() * 10);
}

std::string PowerSaveModel::TimerLabel() const {
    return PowerDownText(static_cast<std::uint8_t>(bar_.Value()));
}

bool PowerSaveModel::Changed() const {
    // A stored 40, beyond the bar's maximum of 30, is no change until the thumb moves.
    return bar_.Value() != link_.Config.PowerDownTime;
}

void PowerSaveModel::Store(link::ControllerConfig& config) const {
    config.PowerDownTime = static_cast<std::uint8_t>(bar_.Value());
}

std::string PowerSaveModel::SummaryText() const {
    return PowerDownText(link_.Config.PowerDownTime);
}

}  // namespace controller::settings
