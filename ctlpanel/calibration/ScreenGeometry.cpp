/*
 * Computes where the calibration screen's cross marks, information panel and countdown bar go,
 * without drawing anything. MeasureSurface supplies the area that CrossMarkOf places its marks in.
 * The countdown needs Start first, which fixes the bar's place; each Tick then yields the next
 * segment to draw until the last one expires.
 */
#include "ctlpanel/calibration/ScreenGeometry.h"

#include "common/core/NumberText.h"
#include "controller/calibration/CalibrationValues.h"

namespace ctlpanel::calibration {
namespace {

std::int16_t S(int value) {
    return static_cast<std::int16_t>(value);
}

}  // namespace

std::int16_t RoundSingle(double value) {
    // Narrowing to float comes first, so a double a hair away from a half can become exactly a
    // half before it is rounded.
    return common::RoundToInt16(static_cast<double>(static_cast<float>(value)));
}

SurfaceGeometry MeasureSurface(int w, int h) {
    SurfaceGeometry g;
    // Coordinates are inclusive and start at 0, so a surface 1024 by 768 ends at 1023 and 767,
    // with its middle at 511 and 383.
    g.AreaRight = RoundSingle(w - 1.0);
    g.AreaBottom = RoundSingle(h - 1.0);
    g.AreaMidX = RoundSingle(w / 2.0 - 1.0);
    g.AreaMidY = RoundSingle(h / 2.0 - 1.0);
    g.MarginX = controller::calibration::MarginX;
    g.MarginY = controller::calibration::MarginY;
    return g;
}

std::optional<CrossMarkShape> CrossMarkOf(std::int16_t point, const SurfaceGeometry& a) {
    const int L = a.AreaLeft, T = a.AreaTop, Rt = a.AreaRight, B = a.AreaBottom;
    const int MX = a.AreaMidX, MY = a.AreaMidY, mx = a.MarginX, my = a.MarginY;
    auto shape = [](int x1, int y1, int x2, int y2, int x, int y) {
        return CrossMarkShape{S(x1), S(y1), S(x2), S(y2), S(x), S(y)};
    };
    // Points 1 to 4 run clockwise from the top left corner, 5 to 8 clockwise from the top edge.
    // With margins of 16 and a right edge of 1023, point 1 spans x 0 to 31 with its line at 15,
    // and point 2 spans 990 to 1023 with its line at 1006.
    switch (point) {
        case 1:
            return shape(L, T, L + 2 * mx - 1, T + 2 * my - 1, L + mx - 1, T + my - 1);
        case 2:
            return shape(Rt - 2 * mx - 1, T, Rt, T + 2 * my - 1, Rt - mx - 1, T + my - 1);
        case 3:
            return shape(Rt - 2 * mx - 1, B - 2 * my - 1, Rt, B, Rt - mx - 1, B - my - 1);
        case 4:
            return shape(L, B - 2 * my - 1, L + 2 * mx - 1, B, L + mx - 1, B - my - 1);
        case 5:
            return shape(MX - mx - 1, T, MX + mx - 1, T + 2 * my - 1, MX, T + my - 1);
        case 6:
            return shape(Rt - 2 * mx - 1, MY - my - 1, Rt, MY + my - 1, Rt - mx - 1, MY);
        case 7:
            return shape(MX - mx - 1, B - 2 * my - 1, MX + mx - 1, B, MX, B - my - 1);
        case 8:
            return shape(L, MY - my - 1, L + 2 * mx - 1, MY + my - 1, L + mx - 1, MY);
        default:
            return std::nullopt;
    }
}

PanelLayout LayOutPanel(const PanelSizes& s) {
    PanelLayout p;
    // As wide as the message box with equal margins on both sides.
    p.HomeWidth = 2 * s.MesgLeft + s.MesgWidth;
    p.HomeTop = (s.SurfaceHeight - s.HomeHeight) / 2;
    p.HomeLeft = (s.SurfaceWidth - p.HomeWidth) / 2;
    // One and a half title heights up leaves a gap of half a title height between title and panel.
    p.TitleTop = p.HomeTop - 1.5 * s.TitleHeight;
    p.TitleLeft = (s.SurfaceWidth - s.TitleWidth) / 2;
    p.StatLeft = (p.HomeWidth - s.StatWidth) / 2;
    // HomeWidth was built from the same margin, so this gives back s.MesgLeft.
    p.MesgLeft = (p.HomeWidth - s.MesgWidth) / 2;
    // The status box is as high as the message box, so this centres the line in the latter.
    p.Mesg3Top = (s.StatHeight - s.Mesg3Height) / 2;
    return p;
}

BarBox Countdown::Start(double helpTop, double helpHeight, double mesgLeft, double mesgWidth) {
    SegmentTotal = 20;
    SegmentsShown = 0;
    SegmentWidth = 10;
    BarTop = RoundSingle(helpTop + 2 * helpHeight);
    BarBottom = S(BarTop + 10);
    // Centres the 200-pixel bar under the message box: left 20 and width 400 give a bar from 120
    // to 320.
    BarLeft = RoundSingle(mesgLeft + mesgWidth / 2 - (SegmentTotal * SegmentWidth) / 2.0);
    BarRight = S(BarLeft + SegmentTotal * SegmentWidth);
    TimerOn = true;
    // The frame lies outside the bar's own area, so filling the box from Clear does not erase it.
    return {S(BarLeft - 1), S(BarTop - 2), S(BarRight + 1), S(BarBottom + 2)};
}

BarBox Countdown::Clear() {
    // TimerOn is untouched, so a running countdown begins again from the first segment.
    SegmentsShown = 0;
    return {BarLeft, BarTop, BarRight, BarBottom};
}

BarBox Countdown::Stop() {
    TimerOn = false;
    return Clear();
}

std::optional<Countdown::Segment> Countdown::Tick() {
    if (!TimerOn) {
        return std::nullopt;
    }
    // With BarLeft 120 the first segment covers x 122 to 129 and the next starts at 132, leaving a
    // two-pixel gap. The twentieth ends at 319, inside the bar.
    const int x = BarLeft + SegmentWidth * SegmentsShown + 2;
    Segment segment{{S(x), BarTop, S(x + SegmentWidth - 3), BarBottom}, false};
    ++SegmentsShown;
    // The last segment is still returned for drawing, with Expired set. Turning the timer off here
    // makes later ticks return nothing, so expiry is reported once per Start.
    if (SegmentsShown == SegmentTotal) {
        TimerOn = false;
        segment.Expired = true;
    }
    return segment;
}

}  // namespace ctlpanel::calibration
