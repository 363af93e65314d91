/*
 * Holds the option, tone and duration being edited apart from link_.Config. Choosing an option or
 * moving a bar changes only these pending values and updates the Apply state; Changed compares
 * them with Config, and Store copies them into a configuration. The sound test bypasses this path:
 * it sends the pending tone and duration at once.
 */
#include "controller/settings/FeedbackSoundModel.h"

#include "controller/link/ControllerCommands.h"

namespace controller::settings {
namespace {

// The FeedbackSound value under which the sound test is offered.
constexpr std::uint8_t Silence = 1;

}  // namespace

FeedbackSoundModel::FeedbackSoundModel(link::ControllerLink& link, const OptionTexts& texts)
    : SettingsDialog(link, link::WriteFeedbackSound),
      texts_(texts),
      pendingOption_(link.Config.FeedbackSound),
      tone_(ToneMinimum, ToneMaximum, ToneSmallChange, ToneLargeChange, link.Config.FeedbackTone),
      duration_(DurationMinimum, DurationMaximum, DurationSmallChange, DurationLargeChange,
                link.Config.FeedbackDuration),
      soundTestEnabled_(link.Config.FeedbackSound == Silence) {}

// The range check guards the array index, and the texts are read from entry 1 on. An index such as
// 0 or 5 gives a button whose text is a single space.
OptionButton FeedbackSoundModel::Option(int i) const {
    const std::string text =
        i >= 1 && i <= OptionCount ? texts_.FeedbackSoundTexts[static_cast<std::size_t>(i)] : "";
    return MakeOptionButton(" " + text, i == pendingOption_);
}

void FeedbackSoundModel::ChooseOption(int i) {
    // Choosing the option already pending changes nothing, so Apply is not updated.
    if (i < 1 || i > OptionCount || i == pendingOption_) {
        return;
    }
    pendingOption_ = static_cast<std::uint8_t>(i);
    UpdateApply();
}

void FeedbackSoundModel::MoveTone(int position) {
    if (tone_.MoveTo(position)) {
        UpdateApply();
    }
}

void FeedbackSoundModel::MoveDuration(int position) {
    if (duration_.MoveTo(position)) {
        UpdateApply();
    }
}

bool FeedbackSoundModel::PlaySoundTest() {
    if (!SoundTestEnabled()) {
        return false;
    }
    // The labels' numbers: a stored value outside a bar's range is what its label shows.
    link::PlayToneTest(link_, static_cast<std::int16_t>(tone_.Value()),
                       static_cast<std::int16_t>(duration_.Value()));
    return true;
}

// Compares values instead of remembering edits: a tone moved from 440 to 500 and back to 440
// counts as unchanged.
bool FeedbackSoundModel::Changed() const {
    const link::ControllerConfig& c = link_.Config;
    return pendingOption_ != c.FeedbackSound || duration_.Value() != c.FeedbackDuration ||
           tone_.Value() != c.FeedbackTone;
}

void FeedbackSoundModel::Store(link::ControllerConfig& config) const {
    // The bars' maxima, 5000 and 50, fit 16 bits, and a stored value outside a bar's range came
    // from a 16-bit field, so the casts lose nothing.
    config.FeedbackTone = static_cast<std::int16_t>(tone_.Value());
    config.FeedbackDuration = static_cast<std::int16_t>(duration_.Value());
    config.FeedbackSound = pendingOption_;
}

// Taken from Config, so the summary does not show a choice that is still pending.
std::string FeedbackSoundModel::SummaryText() const {
    return FeedbackSoundText(texts_, link_.Config.FeedbackSound);
}

void FeedbackSoundModel::Applied() {
    // Follows the option in Config, not the pending one: merely picking another option neither
    // enables nor disables the test.
    soundTestEnabled_ = link_.Config.FeedbackSound == Silence;
}

}  // namespace controller::settings
