#pragma once

#include <string>

#include "controller/settings/SettingsDialog.h"

namespace controller::settings {

// frmSleepTime without its widgets: the controller's power-down timer, in
// steps of 10 seconds, 0 for never.
class PowerSaveModel : public SettingsDialog {
public:
    static constexpr int Minimum = 0, Maximum = 30;
    static constexpr int SmallChange = 1, LargeChange = 6;

    // Loads from link.Config.
    explicit PowerSaveModel(link::ControllerLink& link);

    const char* SummaryLabel() const override { return "lblSleepTime"; }

    const BarValue& SleepTime() const { return bar_; }
    // While the thumb is dragged: the labels follow, Apply stays as it was.
    void Drag(int position);
    // A click on the bar or an arrow, a key, or the end of a drag.
    void Settle(int position);

    // lblST: the idle time in seconds, with the blank of a sign in front.
    std::string SecondsLabel() const;
    // lblSS: the same summary text the main window shows.
    std::string TimerLabel() const;

protected:
    bool Changed() const override;
    void Store(link::ControllerConfig& config) const override;
    std::string SummaryText() const override;

private:
    BarValue bar_;
};

}  // namespace controller::settings
