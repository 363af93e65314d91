/*
 * Holds the tables of settings that can be changed by name, each row joining a parser and a
 * formatter with a getter and a setter on ControllerConfig. A name and value enter through
 * AddGiven, which finds the row, refuses repeats and has ParseValue turn the text into the raw
 * number; the way back is Get, then Format. A raw number whose text does not parse back to it
 * counts as one the dialogs do not offer. The tables are built once and stay constant, so a
 * pointer to a row remains valid and identifies the setting.
 */
#include "tools/touchscreenctl/Settings.h"

#include <array>
#include <charconv>
#include <string_view>

#include "controller/settings/FeedbackSoundModel.h"
#include "controller/settings/PowerSaveModel.h"
#include "controller/settings/SummaryTexts.h"
#include "controller/settings/VirtualButtonModel.h"

namespace touchscreenctl {

namespace {

using controller::link::CalibrationSection;
using controller::link::ControllerConfig;
using controller::settings::FeedbackSoundModel;
using controller::settings::PowerSaveModel;
using controller::settings::VirtualButtonModel;

// Takes the whole text or nothing: "12x" is refused because parsing stops before the end, and so
// are an empty text and a number too large for int. from_chars accepts a minus sign, but no plus
// sign and no leading blanks.
std::optional<int> Number(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Both low and high belong to the range.
std::optional<int> InRange(const std::string& text, int low, int high) {
    const std::optional<int> value = Number(text);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

// Keywords for the values 1 to 4 (or 0 and 1), or the number itself.
template <std::size_t N>
std::optional<int> Keyword(const std::string& text, const std::array<const char*, N>& words,
                           int first) {
    // The position in words plus first is the raw number: "both" stands at 3 and with first 1
    // gives 4, "on" stands at 1 and with first 0 gives 1.
    for (std::size_t i = 0; i < N; ++i) {
        if (text == words[i]) {
            return first + static_cast<int>(i);
        }
    }
    // The last number allowed is first + N - 1, so four words counted from 1 allow 1 to 4, and "5"
    // is refused.
    return InRange(text, first, first + static_cast<int>(N) - 1);
}
// The reverse of Keyword: raw 2 with first 1 is position 1, "touch-down" among the sound words. A
// number without a word is shown in digits, which Keyword then refuses; ValueJson and OfferedText
// recognise such values by that.
template <std::size_t N>
std::string KeywordOf(int raw, const std::array<const char*, N>& words, int first) {
    const int i = raw - first;
    return i >= 0 && i < static_cast<int>(N) ? words[static_cast<std::size_t>(i)]
                                             : std::to_string(raw);
}

// The position carries the meaning, so the words must stay in the order of the raw numbers. The
// static_assert notices a missing word, but not two that are swapped.
constexpr std::array<const char*, 4> SoundWords = {"silence", "touch-down", "lift-off", "both"};
static_assert(SoundWords.size() == controller::settings::FeedbackSoundModel::OptionCount);
constexpr std::array<const char*, 4> ModeWords = {"stream", "lift-off", "touch-down", "drag-drop"};
static_assert(ModeWords.size() == controller::settings::VirtualButtonModel::ModeCount);
constexpr std::array<const char*, 2> OffOn = {"off", "on"};

// The toggle times as the dialog's lists show them, with a point.
std::optional<int> ToggleTime(const std::string& text) {
    // A comma is taken for a point, so "1,5" is looked up as "1.5".
    std::string point = text;
    for (char& c : point) {
        c = c == ',' ? '.' : c;
    }
    const auto items = controller::settings::TimeItemTexts(".");
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The result is the position in the list, not a time: with 0.5, 1, 1.5 at the front, "1.5"
        // gives 2. The second comparison lets a whole number of seconds be written with ".0".
        if (point == items[i] || point == items[i] + ".0") {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// A number outside the list gives a text such as "index 12", which is no time and so does not
// parse back.
std::string ToggleTimeText(int raw) {
    return raw >= 0 && raw < controller::settings::TimeItemCount
               ? controller::settings::TimeText(raw, ".")
               : "index " + std::to_string(raw);
}

// Power-down in seconds, in the bar's steps of 10, or off.
std::optional<int> PowerDown(const std::string& text) {
    // Off is stored as 0 and has to be tested before the text is read as a number.
    if (text == "off") {
        return 0;
    }
    const std::optional<int> seconds = Number(text);
    // The remainder has to be tested because the division drops it: 125 / 10 is 12 and would pass
    // for 120. A proper 120 gives 12, and 300 gives 30.
    if (!seconds || *seconds % 10 != 0 ||
        *seconds / 10 < controller::settings::PowerSaveModel::Minimum ||
        *seconds / 10 > controller::settings::PowerSaveModel::Maximum) {
        return std::nullopt;
    }
    return *seconds / 10;
}

// The full range of int16_t, to which the calibration setters cast, so the cast loses nothing.
std::optional<int> Signed16(const std::string& text) {
    return InRange(text, -32768, 32767);
}

std::string Decimal(int raw) {
    return std::to_string(raw);
}

// A calibration edge or centre: any 16-bit number, as the controller holds it.
template <std::int16_t CalibrationSection::*Field>
Setting CalibrationValue(const char* name) {
    // The field is a template argument, so the two lambdas need no capture and each field gets its
    // own pair. The parser and the raw range have the same limits, so raw: lets in no further
    // numbers here.
    return {
        name,
        Section::Calibration,
        Signed16,
        Decimal,
        "-32768 to 32767",
        [](const ControllerConfig& c) { return int{c.CalibrationData.*Field}; },
        [](ControllerConfig& c, int v) { c.CalibrationData.*Field = static_cast<std::int16_t>(v); },
        -32768,
        32767};
}

}  // namespace

const char* SectionName(Section section) {
    // Without a default case the compiler can warn about a Section that has no name. SectionKey
    // builds the JSON keys from these names.
    switch (section) {
        case Section::FeedbackSound:
            return "feedback sound";
        case Section::VirtualButton:
            return "virtual button";
        case Section::PowerSave:
            return "power save";
        case Section::Calibration:
            return "calibration";
    }
    return "";
}

std::string SectionSummary(const ControllerConfig& c, Section section) {
    controller::settings::OptionTexts texts;
    // Has to come before the switch, as two of the cases look up their words in texts.
    controller::settings::FillOptionTexts(texts);
    // A summary covers part of a section: tone, duration, toggle times, beep and the calibration
    // edges are not in it. Two configurations with the same summary can therefore still differ.
    switch (section) {
        case Section::FeedbackSound:
            return controller::settings::LabelText(
                controller::settings::FeedbackSoundText(texts, c.FeedbackSound));
        case Section::VirtualButton:
            return controller::settings::VirtualButtonText(
                texts, c.ButtonMode, c.RightButtonFunction, c.RightButtonAuto[0]);
        case Section::PowerSave:
            return controller::settings::PowerDownText(c.PowerDownTime);
        case Section::Calibration:
            return "direction " + DirectionText(c.CalibrationData.CalDirection);
    }
    return {};
}

const std::vector<Setting>& DialogSettings() {
    // A row gives name, section, parser, formatter, allowed values, getter, setter and, for tone
    // and duration, the raw range of a 16-bit field; the other rows take the default range of
    // Setting. Four rows share RightButtonAuto: 0 is auto, 1 toggle-on, 2 toggle-off and 3 beep.
    // The setters cast without a test, so the number must have been checked before.
    static const std::vector<Setting> settings = {
        {"sound", Section::FeedbackSound,
         [](const std::string& t) { return Keyword(t, SoundWords, 1); },
         [](int raw) { return KeywordOf(raw, SoundWords, 1); },
         "silence, touch-down, lift-off, both (or 1 to 4)",
         [](const ControllerConfig& c) { return int{c.FeedbackSound}; },
         [](ControllerConfig& c, int v) { c.FeedbackSound = static_cast<std::uint8_t>(v); }},
        {"tone", Section::FeedbackSound,
         [](const std::string& t) {
             // These limits hold for plain numbers only: "100" is refused, while "raw:100" goes by
             // the raw range at the end of the row.
             return InRange(t, controller::settings::FeedbackSoundModel::ToneMinimum,
                            controller::settings::FeedbackSoundModel::ToneMaximum);
         },
         Decimal, "200 to 5000 (a larger value is a lower tone)",
         [](const ControllerConfig& c) { return int{c.FeedbackTone}; },
         [](ControllerConfig& c, int v) { c.FeedbackTone = static_cast<std::int16_t>(v); }, -32768,
         32767},
        {"duration", Section::FeedbackSound,
         [](const std::string& t) {
             return InRange(t, controller::settings::FeedbackSoundModel::DurationMinimum,
                            controller::settings::FeedbackSoundModel::DurationMaximum);
         },
         Decimal, "10 to 50", [](const ControllerConfig& c) { return int{c.FeedbackDuration}; },
         [](ControllerConfig& c, int v) { c.FeedbackDuration = static_cast<std::int16_t>(v); },
         -32768, 32767},
        {"mode", Section::VirtualButton,
         [](const std::string& t) { return Keyword(t, ModeWords, 1); },
         [](int raw) { return KeywordOf(raw, ModeWords, 1); },
         "stream, lift-off, touch-down, drag-drop (or 1 to 4)",
         [](const ControllerConfig& c) { return int{c.ButtonMode}; },
         [](ControllerConfig& c, int v) { c.ButtonMode = static_cast<std::uint8_t>(v); }},
        {"right-button", Section::VirtualButton,
         [](const std::string& t) { return Keyword(t, OffOn, 0); },
         [](int raw) { return KeywordOf(raw, OffOn, 0); }, "off, on (or 0, 1)",
         [](const ControllerConfig& c) { return int{c.RightButtonFunction}; },
         [](ControllerConfig& c, int v) { c.RightButtonFunction = static_cast<std::uint8_t>(v); }},
        {"auto", Section::VirtualButton, [](const std::string& t) { return Keyword(t, OffOn, 0); },
         [](int raw) { return KeywordOf(raw, OffOn, 0); }, "off, on (or 0, 1)",
         [](const ControllerConfig& c) { return int{c.RightButtonAuto[0]}; },
         [](ControllerConfig& c, int v) { c.RightButtonAuto[0] = static_cast<std::uint8_t>(v); }},
        {"toggle-on", Section::VirtualButton, ToggleTime, ToggleTimeText,
         "seconds: 0.5, 1, 1.5 ... 5",
         [](const ControllerConfig& c) { return int{c.RightButtonAuto[1]}; },
         [](ControllerConfig& c, int v) { c.RightButtonAuto[1] = static_cast<std::uint8_t>(v); }},
        {"toggle-off", Section::VirtualButton, ToggleTime, ToggleTimeText,
         "seconds: 0.5, 1, 1.5 ... 5",
         [](const ControllerConfig& c) { return int{c.RightButtonAuto[2]}; },
         [](ControllerConfig& c, int v) { c.RightButtonAuto[2] = static_cast<std::uint8_t>(v); }},
        {"beep", Section::VirtualButton, [](const std::string& t) { return Keyword(t, OffOn, 0); },
         [](int raw) { return KeywordOf(raw, OffOn, 0); }, "off, on (or 0, 1)",
         [](const ControllerConfig& c) { return int{c.RightButtonAuto[3]}; },
         [](ControllerConfig& c, int v) { c.RightButtonAuto[3] = static_cast<std::uint8_t>(v); }},
        {"power-down", Section::PowerSave, PowerDown,
         [](int raw) { return raw == 0 ? std::string("off") : std::to_string(raw * 10); },
         "off, or seconds from 10 to 300 in steps of 10",
         [](const ControllerConfig& c) { return int{c.PowerDownTime}; },
         [](ControllerConfig& c, int v) { c.PowerDownTime = static_cast<std::uint8_t>(v); }},
    };
    return settings;
}

const std::vector<Setting>& CalibrationSettings() {
    // Kept apart from the dialog settings so that FindSetting can leave them out. The direction
    // has its own row because it is an 8-bit set of flags with narrower limits: 3, for example,
    // reverses both X and Y.
    static const std::vector<Setting> settings = {
        CalibrationValue<&CalibrationSection::CalLeft>("calibration-left"),
        CalibrationValue<&CalibrationSection::CalCenterX>("calibration-centre-x"),
        CalibrationValue<&CalibrationSection::CalRight>("calibration-right"),
        CalibrationValue<&CalibrationSection::CalTop>("calibration-top"),
        CalibrationValue<&CalibrationSection::CalCenterY>("calibration-centre-y"),
        CalibrationValue<&CalibrationSection::CalBottom>("calibration-bottom"),
        {"calibration-direction", Section::Calibration,
         [](const std::string& t) { return InRange(t, 0, 7); }, Decimal,
         "0 to 7 (1 X reversed + 2 Y reversed + 4 X and Y exchanged)",
         [](const ControllerConfig& c) { return int{c.CalibrationData.CalDirection}; },
         [](ControllerConfig& c, int v) {
             c.CalibrationData.CalDirection = static_cast<std::uint8_t>(v);
         }},
    };
    return settings;
}

// Returns a pointer into one of the constant tables, or null for an unknown name. With
// withCalibration false a calibration name counts as unknown.
const Setting* FindSetting(const std::string& name, bool withCalibration) {
    for (const Setting& s : DialogSettings()) {
        if (name == s.Name) {
            return &s;
        }
    }
    if (withCalibration) {
        for (const Setting& s : CalibrationSettings()) {
            if (name == s.Name) {
                return &s;
            }
        }
    }
    return nullptr;
}

std::optional<GivenValue> ParseValue(const Setting& setting, const std::string& text) {
    constexpr std::string_view RawPrefix = "raw:";
    if (!text.starts_with(RawPrefix)) {
        // Plain text goes through the setting's own parser, and the false marks the value as not
        // given in raw form.
        const std::optional<int> raw = setting.Parse(text);
        return raw ? std::optional<GivenValue>({*raw, false}) : std::nullopt;
    }
    // The raw form passes by the parser and is held to the raw range alone. "raw:" with nothing
    // after it holds no number and is refused.
    const std::optional<int> raw = Number(text.substr(RawPrefix.size()));
    if (!raw || *raw < setting.RawMinimum || *raw > setting.RawMaximum) {
        return std::nullopt;
    }
    return GivenValue{*raw, true};
}

// Adds one entry or none: on a false return values is unchanged and error tells the reason, with
// where in front. The name is tested first, then a repeat, then the value, and the first mistake
// found is the one reported.
bool AddGiven(const std::string& name, const std::string& value, const std::string& where,
              GivenSettings& values, std::string& error) {
    const Setting* setting = FindSetting(name, true);
    if (setting == nullptr) {
        error = where + "no setting is called \"" + name + "\"";
        return false;
    }
    for (const GivenSetting& seen : values) {
        // Comparing addresses is enough, since FindSetting returns the same row for the same name.
        if (seen.Of == setting) {
            error = where + name + " is given twice";
            return false;
        }
    }
    const std::optional<GivenValue> parsed = ParseValue(*setting, value);
    if (!parsed) {
        error = where + name + ": \"" + value +
                "\" is not allowed; allowed: " + AllowedValues(*setting);
        return false;
    }
    // The entry keeps a pointer to the row, which stays valid because the tables live until the
    // program ends.
    values.push_back({setting, *parsed, where});
    return true;
}

// For duration this gives "10 to 50, or raw:-32768 to raw:32767".
std::string AllowedValues(const Setting& setting) {
    return std::string(setting.Allowed) + ", or raw:" + std::to_string(setting.RawMinimum) +
           " to raw:" + std::to_string(setting.RawMaximum);
}

// Gives the text for a value that the dialogs could have set, and nothing for another, so a caller
// has to handle the empty result.
std::optional<std::string> OfferedText(const Setting& setting, const ControllerConfig& config) {
    const int raw = setting.Get(config);
    std::string text = setting.Format(raw);
    // The text must lead back to the same number: power-down 31 gives "310", which is above the
    // 300 seconds allowed, so nothing is offered.
    if (setting.Parse(text) != raw) {
        return std::nullopt;
    }
    // In drag-drop mode the dialog makes the automatic mode follow the right
    // button; another value there is none it could have set.
    if (std::string_view(setting.Name) == "auto" &&
        config.ButtonMode == VirtualButtonModel::DragDropMode && config.RightButtonFunction <= 1 &&
        config.RightButtonAuto[0] != config.RightButtonFunction) {
        // Reached in drag-drop mode with, for example, right-button 1 and auto 0. A right-button
        // number above 1 skips the test, since auto has no such value to follow it with.
        return std::nullopt;
    }
    return text;
}

std::string DirectionText(int direction) {
    // The tests below look at three bits only, so without this a 9 would read as X reversed.
    if (direction < 0 || direction > 7) {
        return "not a direction";
    }
    if (direction == 0) {
        return "normal";
    }
    std::string text;
    auto add = [&text](const char* part) {
        text += (text.empty() ? "" : ", ") + std::string(part);
    };
    // The bits are tested one by one, since they combine: 5 is 4 + 1 and names both the exchange
    // and the reversed X. Zero was dealt with above, so at least one part is added.
    if (direction & 4) {
        add("X and Y exchanged");
    }
    if (direction & 1) {
        add("X reversed");
    }
    if (direction & 2) {
        add("Y reversed");
    }
    return text;
}

}  // namespace touchscreenctl
