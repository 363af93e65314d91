#pragma once

#include <cstdint>
#include <optional>

namespace ctlpanel::calibration {

// Nearest integer of a single-precision value, halves to even.
std::int16_t RoundSingle(double value);

// The drawing surface in its own pixels, as every layout measures it.
struct SurfaceGeometry {
    std::int16_t AreaLeft = 0;
    std::int16_t AreaTop = 0;
    std::int16_t AreaRight = 0;
    std::int16_t AreaBottom = 0;
    std::int16_t AreaMidX = 0;
    std::int16_t AreaMidY = 0;
    std::int16_t MarginX = 0;
    std::int16_t MarginY = 0;
    bool operator==(const SurfaceGeometry&) const = default;
};

SurfaceGeometry MeasureSurface(int innerWidth, int innerHeight);

// A cross mark: a box outline with its corners (x1, y1) and (x2, y2), a
// horizontal line at LineY and a vertical one at LineX across the box. All
// coordinates are inclusive.
struct CrossMarkShape {
    std::int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    std::int16_t LineX = 0, LineY = 0;
    bool operator==(const CrossMarkShape&) const = default;
};

// Nothing for a point number outside 1 to 8.
std::optional<CrossMarkShape> CrossMarkOf(std::int16_t point, const SurfaceGeometry& area);

// The information panel centred on the surface, in pixels, unrounded.
struct PanelSizes {
    double SurfaceWidth = 0, SurfaceHeight = 0;
    double HomeHeight = 0;
    double MesgLeft = 0, MesgWidth = 0;
    double TitleWidth = 0, TitleHeight = 0;
    double StatWidth = 0, StatHeight = 0;
    double Mesg3Height = 0;
};

struct PanelLayout {
    double HomeLeft = 0, HomeTop = 0, HomeWidth = 0;
    double TitleLeft = 0, TitleTop = 0;
    double StatLeft = 0;
    double MesgLeft = 0;
    double Mesg3Top = 0;
};

PanelLayout LayOutPanel(const PanelSizes& sizes);

// Inclusive corners of a box on picHome.
struct BarBox {
    std::int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const BarBox&) const = default;
};

// The countdown: twenty one-second segments fill the bar; the last one ends
// the wait. Its timer is on exactly while TimerOn.
class Countdown {
public:
    std::uint8_t SegmentTotal = 0;
    std::uint8_t SegmentsShown = 0;
    std::int16_t SegmentWidth = 0;
    std::int16_t BarLeft = 0, BarTop = 0, BarRight = 0, BarBottom = 0;
    bool TimerOn = false;

    // Returns the frame to draw round the bar, from the help line's and
    // the message box's places.
    BarBox Start(double helpTop, double helpHeight, double mesgLeft, double mesgWidth);
    // Returns the bar's area, to be filled with the background.
    BarBox Clear();
    BarBox Stop();

    struct Segment {
        BarBox Box;
        bool Expired = false;
    };
    // Nothing while the timer is off.
    std::optional<Segment> Tick();
};

}  // namespace ctlpanel::calibration
