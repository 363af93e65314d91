#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "controller/settings/SettingsDialog.h"
#include "controller/settings/SummaryTexts.h"

namespace controller::settings {

// The dialog's six pending values. The program owns one for its whole run;
// each opening of the dialog reloads it from ControllerConfig.
struct VirtualButtonPending {
    std::uint8_t Mode = 0;
    std::uint8_t RBFunction = 0;
    std::uint8_t AutoMode = 0;
    std::uint8_t ToggleOnIndex = 0;
    std::uint8_t ToggleOffIndex = 0;
    std::uint8_t Beep = 0;

    bool operator==(const VirtualButtonPending&) const = default;
};

// The ten toggle times, 0.5 to 5 seconds, whole ones without a fraction.
// decimalSeparator is the user's (QLocale::decimalPoint() in a window).
inline constexpr int TimeItemCount = 10;
std::array<std::string, TimeItemCount> TimeItemTexts(const std::string& decimalSeparator);
// The time of any index, (index + 1) × 0.5 seconds, written as the items are.
std::string TimeText(int index, const std::string& decimalSeparator);

// frmVirtualButton without its widgets: the virtual button mode, the
// right-button function and the automatic right button's timing.
class VirtualButtonModel : public SettingsDialog {
public:
    static constexpr int ModeCount = 4;
    static constexpr int DragDropMode = 4;
    static constexpr const char* AutoModeItem = " Automatic Mode";
    static constexpr std::array<const char*, 2> FunctionCaptions = {"Disable ( Off )",
                                                                    "Enable  ( On )"};
    static constexpr std::array<const char*, 2> BeepItems = {"Off", "On"};

    // Reloads pending from link.Config and runs the load's selections.
    // texts and pending must outlive the model.
    VirtualButtonModel(link::ControllerLink& link, const OptionTexts& texts,
                       VirtualButtonPending& pending, const std::string& decimalSeparator);

    const char* SummaryLabel() const override { return "lblVirtualButton"; }
    const VirtualButtonPending& Pending() const { return pending_; }

    // optVirtualButton(1) to (4) and optRBFunction(0), (1). A stored value
    // no option stands for leaves the group unchosen.
    OptionButton ModeOption(int i) const;
    OptionButton FunctionOption(int i) const;
    void ChooseMode(int i);
    void ChooseFunction(int i);

    // cboRBAutoMode: its one item, or -1 while none is selected.
    int AutoModeSelection() const { return autoModeSelection_; }
    bool AutoModeEnabled() const { return autoModeEnabled_; }
    void ChooseAutoMode();

    // The eight controls of Frame3, enabled together.
    bool TimingEnabled() const { return timingEnabled_; }
    const std::array<std::string, TimeItemCount>& TimeItems() const { return timeItems_; }

    // Each list's selected item, or -1 when the pending value is none of
    // its items; its text field then shows *Text().
    int ToggleOnSelection() const { return ItemOf(pending_.ToggleOnIndex, TimeItemCount); }
    int ToggleOffSelection() const { return ItemOf(pending_.ToggleOffIndex, TimeItemCount); }
    int BeepSelection() const { return ItemOf(pending_.Beep, 2); }
    std::string ToggleOnText() const { return TimeText(pending_.ToggleOnIndex, separator_); }
    std::string ToggleOffText() const { return TimeText(pending_.ToggleOffIndex, separator_); }
    std::string BeepText() const;

    // A choice from a list; typed text is no choice. Items outside a list are ignored.
    void ChooseToggleOn(int item);
    void ChooseToggleOff(int item);
    void ChooseBeep(int item);

protected:
    bool Changed() const override;
    void Store(link::ControllerConfig& config) const override;
    std::string SummaryText() const override;

private:
    static int ItemOf(std::uint8_t value, int count) { return value < count ? value : -1; }
    void RunEnablingRule();

    const OptionTexts& texts_;
    VirtualButtonPending& pending_;
    std::string separator_;
    std::array<std::string, TimeItemCount> timeItems_;
    int autoModeSelection_ = -1;
    bool autoModeEnabled_ = false;
    bool timingEnabled_ = false;
};

}  // namespace controller::settings
