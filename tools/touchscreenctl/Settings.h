#pragma once

#include <optional>
#include <string>
#include <vector>

#include "controller/link/ControllerReports.h"

namespace touchscreenctl {

// The groups of settings the controller takes with one write command each.
enum class Section { FeedbackSound, VirtualButton, PowerSave, Calibration };

// The name of a section as the output shows it ("feedback sound").
const char* SectionName(Section section);
// The main window's summary line of a section ("direction normal" for the
// calibration).
std::string SectionSummary(const controller::link::ControllerConfig& config, Section section);

// One setting as the command line and the settings file name it. Values are
// written in the dialogs' terms (keywords, seconds) and checked against the
// ranges the dialogs offer; Raw is the number the controller holds.
struct Setting {
    const char* Name;
    Section Of;
    // Reads the text; none when it is not one of the allowed values.
    std::optional<int> (*Parse)(const std::string& text);
    // The value as Parse takes it back; for a raw value no text stands for,
    // the raw number.
    std::string (*Format)(int raw);
    // What Parse accepts, for the message of a mistake.
    const char* Allowed;
    int (*Get)(const controller::link::ControllerConfig& config);
    void (*Put)(controller::link::ControllerConfig& config, int raw);
    // What the field can hold at all: a settings file keeps any such value
    // as "raw:N", so a controller's state goes over whole.
    int RawMinimum = 0;
    int RawMaximum = 255;
};

// The settings `set` takes, in the order `show` lists them.
const std::vector<Setting>& DialogSettings();
// The calibration values, which only a settings file sets.
const std::vector<Setting>& CalibrationSettings();

// Either list; null for a name that is neither.
const Setting* FindSetting(const std::string& name, bool withCalibration);

// A value as `set` and the settings file take it: one the dialogs offer, or
// "raw:N", the number as the controller stores it (anything the field holds).
struct GivenValue {
    int Raw = 0;
    bool RawForm = false;
};
std::optional<GivenValue> ParseValue(const Setting& setting, const std::string& text);
// One setting given a value, on the command line or in a settings file.
struct GivenSetting {
    const Setting* Of = nullptr;
    GivenValue Value;
    std::string Where;  // "line 3: " in a file, empty on the command line
};
using GivenSettings = std::vector<GivenSetting>;
// Checks name and value and adds them; false, with the mistake in error
// (after where), for an unknown name, a value not allowed, or a name given
// twice.
bool AddGiven(const std::string& name, const std::string& value, const std::string& where,
              GivenSettings& values, std::string& error);

// What ParseValue accepts, for the message of a mistake.
std::string AllowedValues(const Setting& setting);

// The value the way the dialogs would show it in this configuration; for a
// value they do not offer there, nothing.
std::optional<std::string> OfferedText(const Setting& setting,
                                       const controller::link::ControllerConfig& config);

// "normal", or the changes from it: "X and Y exchanged, X reversed".
std::string DirectionText(int direction);

}  // namespace touchscreenctl
