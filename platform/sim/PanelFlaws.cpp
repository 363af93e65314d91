#include "platform/sim/PanelFlaws.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::sim {
namespace {

// Distance from an edge as read: d + (band - d)^2 / (2 band) inside the band,
// which meets the straight part without a kink and reads the edge itself at
// half the band.
double Squeezed(double fromEdge, int band) {
    if (fromEdge >= band) {
        return fromEdge;
    }
    const double in = band - fromEdge;
    return fromEdge + in * in / (2.0 * band);
}

double EdgeCompressed(double v, int band) {
    if (band <= 0) {
        return v;
    }
    return v <= RawMax / 2.0 ? Squeezed(v, band) : RawMax - Squeezed(RawMax - v, band);
}

std::int16_t ToRaw(double v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, 0.0, double{RawMax})));
}

}  // namespace

RawPoint FlawedReading(RawPoint ideal, const PanelFlaws& flaws, int noiseX, int noiseY) {
    if (!flaws.MovesReadings()) {
        return ideal;
    }
    double x = EdgeCompressed(std::clamp<double>(ideal.X, 0, RawMax), flaws.EdgeBand);
    double y = EdgeCompressed(std::clamp<double>(ideal.Y, 0, RawMax), flaws.EdgeBand);
    if (flaws.TiltDegrees != 0) {
        constexpr double Centre = RawMax / 2.0;
        const double angle = flaws.TiltDegrees * std::numbers::pi / 180.0;
        const double dx = x - Centre;
        const double dy = y - Centre;
        x = Centre + dx * std::cos(angle) - dy * std::sin(angle);
        y = Centre + dx * std::sin(angle) + dy * std::cos(angle);
    }
    return {ToRaw(x + flaws.OffsetX + noiseX), ToRaw(y + flaws.OffsetY + noiseY)};
}

}  // namespace platform::sim
