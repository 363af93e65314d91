/*
 * Runs the Apply and OK sequence common to the settings dialogs, and the scroll bar value they can
 * hold. Apply puts the pending values into the link's configuration before calling the write
 * operation, which is handed nothing but the link. A failed write restores the earlier copy.
 */
#include "controller/settings/SettingsDialog.h"

#include <algorithm>

#include "controller/link/ControllerDiscovery.h"
#include "controller/link/ControllerReports.h"

namespace controller::settings {

BarValue::BarValue(int minimum, int maximum, int smallChange, int largeChange, int value)
    : minimum_(minimum),
      maximum_(maximum),
      smallChange_(smallChange),
      largeChange_(largeChange),
      position_(Clamp(value)) {
    // For a range of 0 to 30, a loaded 40 gives position 30 while Value() stays 40.
    if (position_ != value) {
        untouched_ = value;
    }
}

int BarValue::Clamp(int v) const {
    return std::clamp(v, minimum_, maximum_);
}

bool BarValue::MoveTo(int position) {
    const int clamped = Clamp(position);
    if (clamped == position_) {
        return false;
    }
    position_ = clamped;
    untouched_.reset();
    return true;
}

int BarValue::Stepped(int direction, bool large) const {
    const int step = large ? largeChange_ : smallChange_;
    // Moves nothing. From 28, a large step of 6 reaches 34 and is clamped to 30.
    return Clamp(position_ + (direction < 0 ? -step : step));
}

std::optional<std::string> SettingsDialog::Apply() {
    writeFailure_.clear();
    if (!ApplyEnabled()) {
        return std::nullopt;
    }
    const link::ControllerConfig held = link_.Config;
    Store(link_.Config);
    if (!write_(link_)) {
        // Keep the attempted settings before the rollback overwrites them; Ok compares them.
        refused_ = link_.Config;
        link_.Config = held;
        writeFailure_ = "Fail to Write To USB Device! ( " + link::LastErrorText(link_) + " )";
        // Must follow the rollback, or the pending values would be compared with themselves.
        UpdateApply();
        return std::nullopt;
    }
    applyEnabled_ = false;
    Applied();
    return SummaryText();
}

std::optional<std::string> SettingsDialog::Ok() {
    // The user has been told of the last Apply's failure; OK tries the same
    // values once more, and the same failure again is no news.
    const std::string told = writeFailure_;
    // Both copies are taken before Apply, which clears the message and may replace refused_.
    const std::optional<link::ControllerConfig> refused = refused_;
    std::optional<std::string> summary = Apply();
    if (!told.empty() && writeFailure_ == told && refused_ == refused) {
        writeFailure_.clear();
    }
    closed_ = true;
    return summary;
}

}  // namespace controller::settings
