#pragma once

#include <array>

#include "common/core/ScreenLayout.h"

namespace ctlpanel::touchtest {

using common::TwipSize;

// Positions and sizes in twips, unrounded.
struct TwipPoint {
    double Left = 0;
    double Top = 0;
    bool operator==(const TwipPoint&) const = default;
};

struct TwipRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool operator==(const TwipRect&) const = default;
};

inline constexpr double HeadHeight = 615;
inline constexpr double MesgHeight = 555;
inline constexpr TwipSize IconSize{480, 480};
inline constexpr TwipSize HeadButtonSize{1215, 375};
inline constexpr TwipSize WidthLabelSize{405, 360};
inline constexpr TwipSize ColorLabelSize{405, 360};
inline constexpr TwipSize ButtonLabelSize{285, 360};

inline constexpr int WidthCount = 4;
inline constexpr int ColorCount = 5;
inline constexpr int IndicatorCount = 3;

// The header bar, in its inner coordinates: the icon in the top-left corner
// with equal margins, the title two margins after it, and the two buttons at
// the right end as high as the bar less the margins.
struct HeaderLayout {
    TwipPoint Icon;
    TwipPoint Title;
    TwipRect Exit;
    TwipRect Clear;
};

HeaderLayout LayOutHeader(TwipSize inner, TwipSize icon, TwipSize title, double buttonWidth);

// What the message bar is laid out from: its inner size and the sizes of its
// labels as they are.
struct MessageBarDesign {
    TwipSize Inner;
    TwipSize Width = WidthLabelSize;
    TwipSize Color = ColorLabelSize;
    TwipSize Button = ButtonLabelSize;
    TwipSize WidthName;
    TwipSize ColorName;
    TwipSize ButtonName;
    double HelpHeight = 0;
};

// Right to left: the indicators, "Button", the colours, "Color", the widths,
// "Width", and the help box over what is left.
struct MessageBarLayout {
    double Margin = 0;
    std::array<TwipPoint, WidthCount> Widths;
    TwipPoint WidthName;
    std::array<TwipPoint, ColorCount> Colors;
    TwipPoint ColorName;
    std::array<TwipPoint, IndicatorCount> Buttons;
    TwipPoint ButtonName;
    TwipRect HelpBox;
    TwipRect Help;
};

// The help box never gets a negative width: on a screen too narrow for the
// labels it shrinks to nothing.
MessageBarLayout LayOutMessageBar(const MessageBarDesign& design);

// The drawing surface between the bars, never of negative height.
TwipRect SurfaceBetweenBars(TwipSize windowInner, double headHeight, double mesgHeight);

}  // namespace ctlpanel::touchtest
