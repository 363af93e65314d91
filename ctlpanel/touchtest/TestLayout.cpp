/*
 * Computes where the touch test's bars, labels and drawing surface go, as pure arithmetic in twips
 * with no widgets and no state. Margins are not constants but half of what a bar's height leaves
 * over its icon or label.
 */
#include "ctlpanel/touchtest/TestLayout.h"

#include <algorithm>

namespace ctlpanel::touchtest {

HeaderLayout LayOutHeader(TwipSize inner, TwipSize icon, TwipSize title, double buttonWidth) {
    HeaderLayout l;
    l.Icon.Top = (inner.Height - icon.Height) / 2;
    // With an inner height of 615 and an icon 480 high, the margin is 67.5, the title starts at
    // 682.5 and the buttons are 480 high.
    l.Icon.Left = l.Icon.Top;
    l.Title.Left = l.Icon.Left * 3 + icon.Width;
    l.Title.Top = (inner.Height - title.Height) / 2;
    l.Exit.Top = l.Icon.Top;
    l.Exit.Width = buttonWidth;
    l.Exit.Left = inner.Width - l.Exit.Width - l.Exit.Top;
    l.Exit.Height = inner.Height - 2 * l.Exit.Top;
    l.Clear = l.Exit;
    l.Clear.Left = l.Exit.Left - l.Exit.Width - l.Exit.Top;
    return l;
}

namespace {

double Centred(double inner, double height) {
    return (inner - height) / 2;
}

// One group of the bar, placed leftwards from x: its labels right to left,
// then its name, then a gap of one margin; x ends left of the group.
template <std::size_t N>
void PlaceGroup(double& x, double m, double labelWidth, std::array<TwipPoint, N>& labels,
                TwipSize name, double innerHeight, TwipPoint& namePlace) {
    // Counts down so that the last label lands rightmost and the indexes read left to right. The
    // test comes before the decrement, so the unsigned index ends the loop at zero.
    for (std::size_t i = N; i-- > 0;) {
        x = x - m - labelWidth;
        labels[i] = {x, m};
    }
    x = x - m - name.Width;
    namePlace = {x, Centred(innerHeight, name.Height)};
    x = x - m;
}

}  // namespace

MessageBarLayout LayOutMessageBar(const MessageBarDesign& d) {
    MessageBarLayout l;
    const double m = (d.Inner.Height - d.Button.Height) / 2;
    l.Margin = m;
    // The running right edge, moved left by each group, so the order of the three calls is the
    // order on screen. With a width of 15000 and a margin of 97.5, the 285 wide indicators land at
    // 14617.5, 14235 and 13852.5.
    double x = d.Inner.Width;
    PlaceGroup(x, m, d.Button.Width, l.Buttons, d.ButtonName, d.Inner.Height, l.ButtonName);
    PlaceGroup(x, m, d.Color.Width, l.Colors, d.ColorName, d.Inner.Height, l.ColorName);
    PlaceGroup(x, m, d.Width.Width, l.Widths, d.WidthName, d.Inner.Height, l.WidthName);
    l.HelpBox = {0, 0, std::max(0.0, x - m), d.Inner.Height};
    l.Help.Top = Centred(l.HelpBox.Height, d.HelpHeight);
    l.Help.Left = l.Help.Top;
    l.Help.Width = std::max(0.0, l.HelpBox.Width - 2 * l.Help.Left);
    l.Help.Height = d.HelpHeight;
    return l;
}

TwipRect SurfaceBetweenBars(TwipSize windowInner, double headHeight, double mesgHeight) {
    // A window 1000 high with bars of 615 and 555 would leave -170, which becomes 0.
    return {0, headHeight, windowInner.Width,
            std::max(0.0, windowInner.Height - headHeight - mesgHeight)};
}

}  // namespace ctlpanel::touchtest
