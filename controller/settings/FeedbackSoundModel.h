#pragma once

#include <cstdint>
#include <string>

#include "controller/settings/SettingsDialog.h"
#include "controller/settings/SummaryTexts.h"

namespace controller::settings {

// frmFeedbackSound without its widgets: when the controller sounds its touch
// feedback, its tone and its length, and the sound test.
class FeedbackSoundModel : public SettingsDialog {
public:
    static constexpr int OptionCount = 4;
    static constexpr int ToneMinimum = 200, ToneMaximum = 5000;
    static constexpr int ToneSmallChange = 1, ToneLargeChange = 100;
    static constexpr int DurationMinimum = 10, DurationMaximum = 50;
    static constexpr int DurationSmallChange = 1, DurationLargeChange = 5;

    // Loads from link.Config; texts must outlive the model.
    FeedbackSoundModel(link::ControllerLink& link, const OptionTexts& texts);

    const char* SummaryLabel() const override { return "lblFeedbackSound"; }

    // optFeedbackSound(i), i from 1 to OptionCount. A stored value outside
    // 1 to 4 leaves every option unchosen until the user picks one.
    OptionButton Option(int i) const;
    std::uint8_t PendingOption() const { return pendingOption_; }
    void ChooseOption(int i);

    const BarValue& Tone() const { return tone_; }
    const BarValue& Duration() const { return duration_; }
    // Every change of the bar, dragging included.
    void MoveTone(int position);
    void MoveDuration(int position);
    std::string ToneLabel() const { return std::to_string(tone_.Value()); }
    std::string DurationLabel() const { return std::to_string(duration_.Value()); }

    bool SoundTestEnabled() const { return soundTestEnabled_ && !Closed(); }
    // Call on each press and on each release of any mouse button over the
    // test button: one sample with the numbers the labels show, applied or
    // not. False when nothing was sent.
    bool PlaySoundTest();

protected:
    bool Changed() const override;
    void Store(link::ControllerConfig& config) const override;
    std::string SummaryText() const override;
    void Applied() override;

private:
    const OptionTexts& texts_;
    std::uint8_t pendingOption_;
    BarValue tone_;
    BarValue duration_;
    bool soundTestEnabled_ = false;
};

}  // namespace controller::settings
