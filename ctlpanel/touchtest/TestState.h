#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "controller/link/ControllerLink.h"
#include "ctlpanel/touchtest/TestLayout.h"

namespace ctlpanel::touchtest {

// Colours as 0xRRGGBB.
using Rgb = std::uint32_t;

// The colour labels' backgrounds, which are also the pen colours.
inline constexpr std::array<Rgb, ColorCount> PenColours{0x000000, 0xFF0000, 0x008000, 0x0000FF,
                                                        0xFF00FF};

struct LabelColours {
    Rgb Text = 0;
    Rgb Back = 0;
    bool operator==(const LabelColours&) const = default;
};
inline constexpr LabelColours WidthLabelPlain{0x000000, 0xE0E0E0};
inline constexpr LabelColours WidthLabelChosen{0xFFFF00, 0x404040};
inline constexpr Rgb IndicatorColour = 0xFFFF00;

// The button mode in which a touch holds the button down until the lift.
inline constexpr std::uint8_t DragDropMode = 4;

// Mouse button values as the window system numbers them.
inline constexpr int LeftButtonValue = 1;
inline constexpr int RightButtonValue = 2;
inline constexpr int MiddleButtonValue = 4;

// Which indicator shows the button: "L" 0, "M" 1, "R" 2; none for any other
// value.
std::optional<int> IndicatorOf(int buttonValue);

struct PixelPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// One drawing step in the pen colour and width: a single point at To, or a
// line From → To.
struct Stroke {
    enum class Kind { Dot, Line };
    Kind Shape = Kind::Dot;
    PixelPoint From;
    PixelPoint To;
    bool operator==(const Stroke&) const = default;
};

// A selection that moved: restyle Previous as plain and Chosen as chosen.
struct SelectionChange {
    int Previous = 0;
    int Chosen = 0;
    bool operator==(const SelectionChange&) const = default;
};

// Everything the test window keeps from its load to its unload, without the
// widgets: the selections, the pen, the stroke under way and the button mode
// to give back.
class TestState {
public:
    bool PenDown() const { return penDown_; }
    std::int16_t SelectedWidth() const { return selectedWidth_; }
    std::int16_t SelectedColor() const { return selectedColor_; }
    int PenWidth() const { return penWidth_; }
    Rgb PenColour() const { return penColour_; }
    PixelPoint CurrentPoint() const { return current_; }

    // The first activation remembers the controller's mode, sends the
    // drag-and-drop mode and selects width 1 and colour 3; the window system
    // activates the window again whenever it gets the focus back, and that
    // must neither lose the remembered mode nor reset the user's choices.
    // Nothing on a later activation.
    struct Activation {
        std::optional<SelectionChange> Width;
        std::optional<SelectionChange> Color;
    };
    std::optional<Activation> Activate(controller::link::ControllerLink& link);
    // Sends the remembered mode back, once, and only when an activation took
    // it: a window that never became active did not change the mode. When
    // the drag-and-drop mode had reached the controller and the connection
    // has lost it since (pulled, perhaps plugged back in), the mode goes to
    // the same controller opened again. False when a controller may be left
    // in drag-and-drop mode; the copy then says so, and link.LastError why.
    bool Unload(controller::link::ControllerLink& link);
    bool ButtonModeTaken() const { return savedButtonMode_.has_value(); }

    // Nothing for the index already selected or one out of range.
    std::optional<SelectionChange> SelectWidth(int index);
    std::optional<SelectionChange> SelectColor(int index);

    Stroke Press(PixelPoint at);
    std::optional<Stroke> Move(PixelPoint at);
    void Release() { penDown_ = false; }
    // The current point goes back to the origin. A stroke still under way
    // goes on from a fresh point at the next position rather than with a
    // line from the origin.
    void Clear();

private:
    bool penDown_ = false;
    std::int16_t selectedWidth_ = 0;
    std::int16_t selectedColor_ = 0;
    std::optional<std::uint8_t> savedButtonMode_;
    // The activation's drag-and-drop mode went through.
    bool dragDropSent_ = false;
    bool activated_ = false;
    bool unloaded_ = false;
    // The surface's pen as designed until the activation selects.
    int penWidth_ = 2;
    Rgb penColour_ = 0x000000;
    PixelPoint current_;
    bool fromCleared_ = false;
};

}  // namespace ctlpanel::touchtest
