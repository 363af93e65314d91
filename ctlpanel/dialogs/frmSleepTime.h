#pragma once

#include <array>

#include "controller/settings/PowerSaveModel.h"
#include "ctlpanel/dialogs/SettingsWindow.h"

class QScrollBar;

namespace ctlpanel::dialogs {

// How long the controller stays idle before it powers down, or never.
class frmSleepTime : public SettingsWindow {
    Q_OBJECT
public:
    explicit frmSleepTime(ctlpanel::ControlPanel& panel);

    QGroupBox* Frame3 = nullptr;
    QLabel* lblSS = nullptr;
    // Label1(1) to (4): "Short", "Long" under the bar, "0", "300" above it.
    std::array<QLabel*, 5> Label1{};
    QScrollBar* hscSleepTime = nullptr;
    QLabel* lblST = nullptr;

protected:
    controller::settings::SettingsDialog& Model() override { return model_; }
    void ShowModel() override;

private:
    controller::settings::PowerSaveModel model_;
};

}  // namespace ctlpanel::dialogs
