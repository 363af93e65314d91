/*
 * Holds the touch test's logic apart from its widgets: it borrows the controller's button mode
 * between Activate and Unload, and turns pointer positions into strokes. Selections come back as
 * changes for the caller to restyle, and strokes for it to draw.
 */
#include "ctlpanel/touchtest/TestState.h"

#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"

namespace ctlpanel::touchtest {

std::optional<int> IndicatorOf(int buttonValue) {
    switch (buttonValue) {
        case LeftButtonValue:
            return 0;
        case MiddleButtonValue:
            return 1;
        case RightButtonValue:
            return 2;
        default:
            return std::nullopt;
    }
}

std::optional<TestState::Activation> TestState::Activate(controller::link::ControllerLink& link) {
    if (activated_ || unloaded_) {
        return std::nullopt;
    }
    activated_ = true;
    // Remembered before the copy is overwritten; its presence is also what tells Unload that there
    // is a mode to give back.
    savedButtonMode_ = link.Config.ButtonMode;
    link.Config.ButtonMode = DragDropMode;
    // A refusal leaves the test usable in whatever mode.
    dragDropSent_ = controller::link::WriteButtonMode(link);
    Activation selected;
    // Both selections start at 0, so these give the changes 0 to 1 and 0 to 3, with a pen 2 wide
    // in 0x0000FF.
    selected.Width = SelectWidth(1);
    selected.Color = SelectColor(3);
    return selected;
}

bool TestState::Unload(controller::link::ControllerLink& link) {
    if (unloaded_ || !savedButtonMode_) {
        unloaded_ = true;
        return true;
    }
    unloaded_ = true;
    link.Config.ButtonMode = *savedButtonMode_;
    // The write comes first in the condition, so it is tried even when the test's mode was
    // refused.
    if (controller::link::WriteButtonMode(link) || !dragDropSent_) {
        // Nothing to give back when the controller never took the test's mode.
        return true;
    }
    // What the copy will say if giving back fails: the test's mode, or after a reconnection the
    // mode the link then holds.
    std::uint8_t held = DragDropMode;
    if (controller::link::ControllerGone(link) && controller::link::ReconnectController(link)) {
        held = link.Config.ButtonMode;
        link.Config.ButtonMode = *savedButtonMode_;
        if (controller::link::WriteButtonMode(link)) {
            return true;
        }
    }
    link.Config.ButtonMode = held;
    return false;
}

std::optional<SelectionChange> TestState::SelectWidth(int index) {
    if (index < 0 || index >= WidthCount || index == selectedWidth_) {
        return std::nullopt;
    }
    const SelectionChange change{selectedWidth_, index};
    selectedWidth_ = static_cast<std::int16_t>(index);
    penWidth_ = index + 1;
    return change;
}

std::optional<SelectionChange> TestState::SelectColor(int index) {
    if (index < 0 || index >= ColorCount || index == selectedColor_) {
        return std::nullopt;
    }
    const SelectionChange change{selectedColor_, index};
    selectedColor_ = static_cast<std::int16_t>(index);
    penColour_ = PenColours[static_cast<std::size_t>(index)];
    return change;
}

Stroke TestState::Press(PixelPoint at) {
    Stroke s;
    // A second press without a release between them continues the stroke with a line from the last
    // point.
    if (penDown_ && !fromCleared_) {
        s = {Stroke::Kind::Line, current_, at};
    } else {
        s = {Stroke::Kind::Dot, at, at};
    }
    penDown_ = true;
    fromCleared_ = false;
    current_ = at;
    return s;
}

std::optional<Stroke> TestState::Move(PixelPoint at) {
    if (!penDown_) {
        return std::nullopt;
    }
    Stroke s{Stroke::Kind::Line, current_, at};
    // After a press at (10,10) and a Clear, a move to (20,20) gives a dot there, and the next move
    // to (25,20) a line from it.
    if (fromCleared_) {
        s = {Stroke::Kind::Dot, at, at};
        fromCleared_ = false;
    }
    current_ = at;
    return s;
}

void TestState::Clear() {
    current_ = {};
    // Set just while the pen is down; with the pen up, the next press starts with a dot anyway.
    fromCleared_ = penDown_;
}

}  // namespace ctlpanel::touchtest
