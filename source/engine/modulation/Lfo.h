#pragma once

// One low-frequency oscillator of the modulation matrix: sine, saw, triangle,
// square or a chaotic sample-and-hold fed by a logistic map. It is stepped
// once per engine sample of a block; the matrix reads its value once per block.

#include "engine/kit/Constants.h"
#include "engine/kit/DspKit.h"

#include <cstdint>

namespace orvana
{
struct Lfo
{
    static constexpr std::int32_t sine = 1, saw = 2, triangle = 3, square = 4, sampleAndHold = 5;

    double mapState = 0.1;             // L of the logistic map
    float twoPi = phaseTwoPi;
    float pi = phasePi;
    float samplePeriod = 1.0f / 44100.0f;
    float twoOverPi = 0.63661981f;
    float heldValue = -0.8f;           // 2L - 1 at the last map step
    float phase = 0.0f;                // radians, 0 to 2 pi
    float phaseIncrement = 0.0f;       // radians per engine sample
    float phaseOffset = 0.0f;          // radians
    std::int32_t shape = sine;
    float value = 0.0f;                // the value of the last step

    // The engine's sample period, and decorrelation from the other LFOs: the
    // LFO with index i (0 to 7) advances its map by 10000 i steps from where
    // it stands; the held value follows, the phase restarts at 0.
    void prepare (float enginePeriod, int index) noexcept;

    // Rate in Hz and phase offset in degrees; values that are not finite
    // numbers are ignored.
    void setRate (float hz) noexcept
    {
        if (bits::isFinite (hz))
            phaseIncrement = hz * twoPi * samplePeriod;
    }
    void setPhaseOffsetDegrees (float degrees) noexcept
    {
        if (bits::isFinite (degrees))
            phaseOffset = degrees * pi / 180.0f;
    }
    // The integer part of the shape parameter (1 to 5).
    void setShape (float shapeParameter) noexcept;

    // Back to phase 0 with value 0 (silence); the map state stays.
    void clear() noexcept
    {
        phase = 0.0f;
        value = 0.0f;
    }

    // Takes `steps` steps and returns the value of the last one. Each step
    // evaluates the shape at phase + offset, then advances the phase; a wrap
    // past 2 pi advances the map once while the shape is the sample-and-hold.
    // A block without a step leaves the value where it was.
    float advance (int steps) noexcept;

    // Advances the phase by `steps` steps without evaluating the shape and
    // returns the number of wraps (the map is not touched).
    int advancePhase (int steps) noexcept
    {
        int wraps = 0;
        for (int n = 0; n < steps; ++n)
        {
            phase += phaseIncrement;
            if (phase > twoPi)
            {
                phase -= twoPi;
                ++wraps;
            }
        }
        return wraps;
    }

    // The shape's value at an angle (radians, phase + offset).
    float valueAt (float angle) const noexcept;

    // One step of the logistic map, L = (L - L^2) 3.9999999999, and the held
    // value 2L - 1.
    void stepMap() noexcept;
};
} // namespace orvana
