#pragma once

#include <array>

#include "controller/settings/FeedbackSoundModel.h"
#include "ctlpanel/dialogs/SettingsWindow.h"

class QScrollBar;

namespace ctlpanel::dialogs {

// When the controller sounds its touch feedback, the tone and the length of
// that sound, and a button that plays a sample.
class frmFeedbackSound : public SettingsWindow {
    Q_OBJECT
public:
    explicit frmFeedbackSound(ctlpanel::ControlPanel& panel);

    QGroupBox* Frame1 = nullptr;
    // optFeedbackSound(1) to (4); element 0 stays empty.
    std::array<QRadioButton*, controller::settings::FeedbackSoundModel::OptionCount + 1>
        optFeedbackSound{};
    QGroupBox* frameTone = nullptr;
    QScrollBar* hscTone = nullptr;
    QLabel* lblTone = nullptr;
    QGroupBox* frameDuration = nullptr;
    QScrollBar* hscDuration = nullptr;
    QLabel* lblDuration = nullptr;
    QPushButton* cmdSoundTest = nullptr;

protected:
    controller::settings::SettingsDialog& Model() override { return model_; }
    void ShowModel() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* BarWithLabels(QGroupBox* frame, const char* barName,
                              const controller::settings::BarValue& value, const char* labelName,
                              const char* initial, const char* low, const char* high,
                              QLabel*& label);

    controller::settings::FeedbackSoundModel model_;
};

}  // namespace ctlpanel::dialogs
