#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "controller/link/ControllerLink.h"

namespace controller::settings {

// Colours as the window system writes them: &H00BBGGRR&.
using Colour = std::uint32_t;
inline constexpr Colour ChosenOptionColour = 0x00000000;  // black
inline constexpr Colour OtherOptionColour = 0x00808000;   // teal
inline constexpr Colour FrameCaptionColour = 0x00FF00FF;  // magenta

constexpr Colour OptionTextColour(bool chosen) {
    return chosen ? ChosenOptionColour : OtherOptionColour;
}

// 0xRRGGBB, the order QColor::fromRgb takes.
constexpr std::uint32_t ToRgb(Colour colour) {
    return ((colour & 0xff) << 16) | (colour & 0xff00) | ((colour >> 16) & 0xff);
}

// What one option button shows.
struct OptionButton {
    std::string Caption;
    bool Chosen = false;
    Colour TextColour = OtherOptionColour;
};

inline OptionButton MakeOptionButton(std::string caption, bool chosen) {
    return {std::move(caption), chosen, OptionTextColour(chosen)};
}

// A scroll bar's position together with the value it stands for. A value read
// from the controller outside the bar's range puts the thumb at the nearer end
// but stays the value until the thumb really moves, so an untouched bar never
// sends back a different value.
class BarValue {
public:
    BarValue(int minimum, int maximum, int smallChange, int largeChange, int value);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int SmallChange() const { return smallChange_; }
    int LargeChange() const { return largeChange_; }

    int Position() const { return position_; }
    int Value() const { return untouched_ ? *untouched_ : position_; }

    // False when the clamped position is the one the thumb already has: a
    // scroll bar reports no change then.
    bool MoveTo(int position);
    // Where one step (direction -1 or +1) from the current position lands.
    int Stepped(int direction, bool large) const;

private:
    int Clamp(int v) const;

    int minimum_;
    int maximum_;
    int smallChange_;
    int largeChange_;
    int position_;
    std::optional<int> untouched_;
};

// The Apply/OK/Cancel pattern that every settings dialog follows: controls
// hold pending values, Apply is enabled when the dialog's own rule says they
// changed, and applying stores them into ControllerConfig, sends the
// section's one write and gives the main window's new summary line.
class SettingsDialog {
public:
    virtual ~SettingsDialog() = default;
    SettingsDialog(const SettingsDialog&) = delete;
    SettingsDialog& operator=(const SettingsDialog&) = delete;

    // The main window's label that the summary text of Apply goes to.
    virtual const char* SummaryLabel() const = 0;

    bool ApplyEnabled() const { return applyEnabled_ && !closed_; }

    // The summary text for the main window, or nothing (and nothing sent)
    // while Apply is disabled. When the write fails, nothing either: the copy
    // goes back to what the controller still holds, Apply stays enabled for
    // another try, and WriteFailure() says why.
    std::optional<std::string> Apply();
    // Applies when Apply is enabled; the dialog is closed afterwards, also
    // when the write failed.
    std::optional<std::string> Ok();
    // The error text of the last Apply's failed write; empty when it reached
    // the controller or nothing was sent, and after an Ok whose write failed
    // as the Apply before it did, with the same values.
    const std::string& WriteFailure() const { return writeFailure_; }
    // Closes without sending; pending changes are dropped.
    void Cancel() { closed_ = true; }
    bool Closed() const { return closed_; }

protected:
    using WriteOperation = bool (*)(link::ControllerLink&);
    SettingsDialog(link::ControllerLink& link, WriteOperation write) : link_(link), write_(write) {}

    // Each dialog decides when its rule is evaluated; between those moments
    // the Apply state stays as it was.
    void UpdateApply() { applyEnabled_ = Changed(); }

    virtual bool Changed() const = 0;
    virtual void Store(link::ControllerConfig& config) const = 0;
    virtual std::string SummaryText() const = 0;
    virtual void Applied() {}

    link::ControllerLink& link_;

private:
    WriteOperation write_;
    std::string writeFailure_;
    // The settings the last failed write tried to send.
    std::optional<link::ControllerConfig> refused_;
    bool applyEnabled_ = false;
    bool closed_ = false;
};

}  // namespace controller::settings
