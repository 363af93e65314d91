/*
 * Edits the virtual button settings as pending values and decides which controls may be used. The
 * constructor loads them from the link's configuration; after that each accepted choice changes
 * one, and Apply's state is recomputed from the difference. Choices of mode, function and
 * automatic mode also run the enabling rule first, because it can alter the automatic mode that
 * the comparison reads. The pending values live outside the model and are shared by reference.
 */
#include "controller/settings/VirtualButtonModel.h"

#include "controller/link/ControllerCommands.h"

namespace controller::settings {

std::string TimeText(int index, const std::string& decimalSeparator) {
    // Counts half seconds: index 0 is one half, "0.5" with a point as separator, and index 9 is
    // ten halves, "5". Indexes past the list work too, so 10 gives "5.5".
    const int halves = index + 1;
    std::string text = std::to_string(halves / 2);
    if (halves % 2 != 0) {
        text += decimalSeparator + "5";
    }
    return text;
}

std::array<std::string, TimeItemCount> TimeItemTexts(const std::string& decimalSeparator) {
    std::array<std::string, TimeItemCount> items;
    for (int i = 0; i < TimeItemCount; ++i) {
        items[static_cast<std::size_t>(i)] = TimeText(i, decimalSeparator);
    }
    return items;
}

VirtualButtonModel::VirtualButtonModel(link::ControllerLink& link, const OptionTexts& texts,
                                       VirtualButtonPending& pending,
                                       const std::string& decimalSeparator)
    : SettingsDialog(link, link::WriteButtonMode),
      texts_(texts),
      pending_(pending),
      separator_(decimalSeparator),
      timeItems_(TimeItemTexts(decimalSeparator)) {
    const link::ControllerConfig& c = link.Config;
    // Overwrites whatever an earlier opening left in the shared object. The order must match the
    // member order of VirtualButtonPending.
    pending_ = {c.ButtonMode,         c.RightButtonFunction, c.RightButtonAuto[0],
                c.RightButtonAuto[1], c.RightButtonAuto[2],  c.RightButtonAuto[3]};

    // Selecting the stored items counts as the user choosing them, before the
    // enabling rule has greyed anything out; each choice recomputes Apply.
    if (pending_.AutoMode == 1) {
        autoModeSelection_ = 0;
        RunEnablingRule();
        UpdateApply();
    }
    if (ToggleOnSelection() >= 0 || ToggleOffSelection() >= 0 || BeepSelection() >= 0) {
        UpdateApply();
    }
    // The last run of the rule may change the automatic mode; Apply is left
    // as the selections set it.
    RunEnablingRule();
}

// Derives both enabled flags from the mode and function. In drag-drop mode, function 1 forces
// automatic mode to 1 and enables the timing; function 0 forces it to 0 and disables both. In
// other modes the automatic mode value is left alone.
void VirtualButtonModel::RunEnablingRule() {
    if (pending_.Mode == DragDropMode) {
        autoModeEnabled_ = pending_.RBFunction == 1;
        // A function byte the dialog cannot show says nothing about the
        // automatic mode; copying it would send back a value nobody chose.
        if (pending_.RBFunction <= 1) {
            pending_.AutoMode = pending_.RBFunction;
        }
        timingEnabled_ = pending_.AutoMode == 1 && autoModeEnabled_;
    } else {
        autoModeEnabled_ = false;
        timingEnabled_ = false;
    }
}

OptionButton VirtualButtonModel::ModeOption(int i) const {
    const std::string text =
        i >= 1 && i <= ModeCount ? texts_.ButtonModeTexts[static_cast<std::size_t>(i)] : "";
    return MakeOptionButton(" " + text, i == pending_.Mode);
}

OptionButton VirtualButtonModel::FunctionOption(int i) const {
    const std::string text = i == 0 || i == 1 ? FunctionCaptions[static_cast<std::size_t>(i)] : "";
    return MakeOptionButton(text, i == pending_.RBFunction);
}

void VirtualButtonModel::ChooseMode(int i) {
    // Choosing the current mode again returns early, so neither the rule nor Apply is
    // re-evaluated.
    if (i < 1 || i > ModeCount || i == pending_.Mode) {
        return;
    }
    pending_.Mode = static_cast<std::uint8_t>(i);
    RunEnablingRule();
    UpdateApply();
}

void VirtualButtonModel::ChooseFunction(int i) {
    if (i < 0 || i > 1 || i == pending_.RBFunction) {
        return;
    }
    pending_.RBFunction = static_cast<std::uint8_t>(i);
    RunEnablingRule();
    UpdateApply();
}

void VirtualButtonModel::ChooseAutoMode() {
    if (!autoModeEnabled_) {
        return;
    }
    autoModeSelection_ = 0;
    pending_.AutoMode = 1;
    RunEnablingRule();
    UpdateApply();
}

void VirtualButtonModel::ChooseToggleOn(int item) {
    // The flag makes a choice from a disabled list a no-op, even for a valid item.
    if (timingEnabled_ && item >= 0 && item < TimeItemCount) {
        pending_.ToggleOnIndex = static_cast<std::uint8_t>(item);
        UpdateApply();
    }
}

void VirtualButtonModel::ChooseToggleOff(int item) {
    if (timingEnabled_ && item >= 0 && item < TimeItemCount) {
        pending_.ToggleOffIndex = static_cast<std::uint8_t>(item);
        UpdateApply();
    }
}

void VirtualButtonModel::ChooseBeep(int item) {
    if (timingEnabled_ && item >= 0 && item < static_cast<int>(BeepItems.size())) {
        pending_.Beep = static_cast<std::uint8_t>(item);
        UpdateApply();
    }
}

std::string VirtualButtonModel::BeepText() const {
    const int item = BeepSelection();
    // A stored beep above 1 has no item and shows as empty text, unlike the times, which are
    // computed for any index.
    return item >= 0 ? BeepItems[static_cast<std::size_t>(item)] : "";
}

bool VirtualButtonModel::Changed() const {
    const link::ControllerConfig& c = link_.Config;
    if (pending_.Mode != c.ButtonMode || pending_.RBFunction != c.RightButtonFunction) {
        return true;
    }
    // Outside drag-drop mode with function 1 the automatic settings don't count. Changing a time
    // and then returning to the stored mode 2 therefore leaves Apply disabled.
    if (pending_.Mode != DragDropMode || pending_.RBFunction != 1) {
        return false;
    }
    if (pending_.AutoMode != c.RightButtonAuto[0]) {
        return true;
    }
    // The times and the beep matter only in automatic mode.
    if (pending_.AutoMode != 1) {
        return false;
    }
    return pending_.ToggleOnIndex != c.RightButtonAuto[1] ||
           pending_.ToggleOffIndex != c.RightButtonAuto[2] || pending_.Beep != c.RightButtonAuto[3];
}

void VirtualButtonModel::Store(link::ControllerConfig& config) const {
    config.ButtonMode = pending_.Mode;
    config.RightButtonFunction = pending_.RBFunction;
    // All four bytes are written, including those Changed ignored, in the order the constructor
    // reads them.
    config.RightButtonAuto = {pending_.AutoMode, pending_.ToggleOnIndex, pending_.ToggleOffIndex,
                              pending_.Beep};
}

std::string VirtualButtonModel::SummaryText() const {
    return VirtualButtonText(texts_, pending_.Mode, pending_.RBFunction, pending_.AutoMode);
}

}  // namespace controller::settings
