#include "ctlpanel/touchtest/TestLayout.h"

#include <algorithm>

namespace ctlpanel::touchtest {

HeaderLayout LayOutHeader(TwipSize inner, TwipSize icon, TwipSize title, double buttonWidth) {
    HeaderLayout l;
    l.Icon.Top = (inner.Height - icon.Height) / 2;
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

}  // namespace

MessageBarLayout LayOutMessageBar(const MessageBarDesign& d) {
    MessageBarLayout l;
    const double m = (d.Inner.Height - d.Button.Height) / 2;
    l.Margin = m;
    double x = d.Inner.Width;
    for (int i = IndicatorCount - 1; i >= 0; --i) {
        x = x - m - d.Button.Width;
        l.Buttons[i] = {x, m};
    }
    x = x - m - d.ButtonName.Width;
    l.ButtonName = {x, Centred(d.Inner.Height, d.ButtonName.Height)};
    x = x - m;
    for (int i = ColorCount - 1; i >= 0; --i) {
        x = x - m - d.Color.Width;
        l.Colors[i] = {x, m};
    }
    x = x - m - d.ColorName.Width;
    l.ColorName = {x, Centred(d.Inner.Height, d.ColorName.Height)};
    x = x - m;
    for (int i = WidthCount - 1; i >= 0; --i) {
        x = x - m - d.Width.Width;
        l.Widths[i] = {x, m};
    }
    x = x - m - d.WidthName.Width;
    l.WidthName = {x, Centred(d.Inner.Height, d.WidthName.Height)};
    x = x - m;
    l.HelpBox = {0, 0, std::max(0.0, x - m), d.Inner.Height};
    l.Help.Top = Centred(l.HelpBox.Height, d.HelpHeight);
    l.Help.Left = l.Help.Top;
    l.Help.Width = std::max(0.0, l.HelpBox.Width - 2 * l.Help.Left);
    l.Help.Height = d.HelpHeight;
    return l;
}

TwipRect SurfaceBetweenBars(TwipSize windowInner, double headHeight, double mesgHeight) {
    return {0, headHeight, windowInner.Width,
            std::max(0.0, windowInner.Height - headHeight - mesgHeight)};
}

}  // namespace ctlpanel::touchtest
