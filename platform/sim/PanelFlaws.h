#pragma once

#include <chrono>
#include <cstdint>

#include "platform/sim/PanelWiring.h"

namespace platform::sim {

// What makes a worn or badly fitted panel read other than where the finger
// is, on the raw plane (after the wiring). All off makes a perfect panel.
struct PanelFlaws {
    // Raw units added to every reading, as a panel that shifted on its screen.
    int OffsetX = 0;
    int OffsetY = 0;
    // The raw plane turned about its centre, from raw X towards raw Y.
    double TiltDegrees = 0;
    // The outermost EdgeBand raw units of travel on each side read as the
    // inner half of that band, ever flatter towards the edge.
    int EdgeBand = 0;
    // Up to this many raw units either way on each axis of every sample,
    // drawn from a generator started at NoiseSeed.
    int NoiseAmplitude = 0;
    std::uint32_t NoiseSeed = 1;
    // A lift-off is followed, BounceAfter later, by a false touch where the
    // finger left that lasts BounceLength.
    std::chrono::milliseconds BounceAfter{0};
    std::chrono::milliseconds BounceLength{0};

    // Any flaw that changes a reading's place.
    bool MovesReadings() const {
        return OffsetX != 0 || OffsetY != 0 || TiltDegrees != 0 || EdgeBand != 0 ||
               NoiseAmplitude != 0;
    }
};

// The raw range of the panel's converter: a flawed reading never leaves it.
inline constexpr int RawMax = 1023;

// The reading for a finger at ideal, with this sample's noise. A panel
// without flaws that move readings gives ideal back as it is, so scripted
// values outside the raw range still reach the program.
RawPoint FlawedReading(RawPoint ideal, const PanelFlaws& flaws, int noiseX, int noiseY);

}  // namespace platform::sim
