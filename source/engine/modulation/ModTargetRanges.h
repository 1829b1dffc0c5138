#pragma once

// The 46 modulation targets: their ranges, the shaping of positive amounts and
// the one rule by which an amount moves a value.
//
// Target numbers run from 1 to 46 (0 means no target); they are the values of
// the matrix rows' target settings and the order of the editor's target list.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvana
{
// The range (min, max) of one modulation target.
struct ModTargetRange
{
    float min = 0.0f;
    float max = 1.0f;
};

// The ranges of all 46 targets, index = target - 1. Built complete; never
// changed afterwards.
struct ModTargetRanges
{
    static constexpr int numTargets = 46;

    // Target numbers the block-rate code names.
    enum Target : std::int32_t
    {
        amDepth = 1,
        amPhaseOffset = 2,
        amShape = 3,
        amRate = 4,
        grainMix = 5,
        grainRate = 6,
        grainSize = 7,
        grainPitch = 8,
        grainFeedback = 9,
        grainHopRandom = 10,
        grainWindow = 11,
        platesMix = 12,
        platesDecay = 13,
        platesMetalCuts = 14,
        preampDrive = 15,
        vcoShape = 16,
        vcoFmDepth = 17,
        vcoFmFrequency = 18,
        mixerFilterFrequency = 19, // filter 1
        amFilterFrequency = 20,    // filter 2
        granFilterFrequency = 21,  // filter 3
        amBus2Phase = 22,          // 23, 24: buses 3 and 4
        grainBus1Size = 25,        // to 28
        grainBus1Pitch = 29,       // to 32
        preampBus1Drive = 33,      // to 36
        platesBus1Decay = 37,      // to 40
        vcoFreePitch1 = 41,        // to 44
        vcoFreeGlobal = 45,
        vcoFlexSpread = 46,
    };

    std::array<ModTargetRange, numTargets> ranges {{
        { 0.0f, 100.0f },    //  1 AM Depth
        { 0.0f, 1.0f },      //  2 AM Phase Offset
        { 1.0f, 2.0f },      //  3 AM Shape
        { 0.5f, 150.0f },    //  4 AM Rate
        { 0.0f, 100.0f },    //  5 Grain Mix
        { 1.0f, 50.0f },     //  6 Grain Rate
        { 5.0f, 300.0f },    //  7 Grain Size
        { 0.5f, 2.0f },      //  8 Grain Pitch
        { 0.0f, 97.0f },     //  9 Grain Feedback
        { 0.0f, 100.0f },    // 10 Grain Hop Rand
        { 1.0f, 10.0f },     // 11 Grain Window
        { 0.0f, 100.0f },    // 12 Plates Mix
        { 0.3f, 10.0f },     // 13 Plates Decay
        { 0.0f, 100.0f },    // 14 Plates Metal Cuts
        { 0.0f, 100.0f },    // 15 Preamp Drive
        { 0.0f, 1.0f },      // 16 VCO Shape
        { 0.0f, 100.0f },    // 17 VCO FM Depth
        { 1.0f, 900.0f },    // 18 VCO FM Freq
        { 30.0f, 15000.0f }, // 19 Mixer Filter Freq
        { 30.0f, 15000.0f }, // 20 AM Filter Freq
        { 30.0f, 15000.0f }, // 21 Gran Filter Freq
        { -180.0f, 180.0f }, // 22 AM Bus2 phase
        { -180.0f, 180.0f }, // 23 AM Bus3 phase
        { -180.0f, 180.0f }, // 24 AM Bus4 phase
        { -1.0f, 1.0f },     // 25 Grain Bus1 Size
        { -1.0f, 1.0f },     // 26 Grain Bus2 Size
        { -1.0f, 1.0f },     // 27 Grain Bus3 Size
        { -1.0f, 1.0f },     // 28 Grain Bus4 Size
        { 0.5f, 2.0f },      // 29 Grain Bus1 Pitch
        { 0.5f, 2.0f },      // 30 Grain Bus2 Pitch
        { 0.5f, 2.0f },      // 31 Grain Bus3 Pitch
        { 0.5f, 2.0f },      // 32 Grain Bus4 Pitch
        { -1.0f, 1.0f },     // 33 Preamp Bus1 Drive
        { -1.0f, 1.0f },     // 34 Preamp Bus2 Drive
        { -1.0f, 1.0f },     // 35 Preamp Bus3 Drive
        { -1.0f, 1.0f },     // 36 Preamp Bus4 Drive
        { -1.0f, 1.0f },     // 37 Plates Bus1 Decay
        { -1.0f, 1.0f },     // 38 Plates Bus2 Decay
        { -1.0f, 1.0f },     // 39 Plates Bus3 Decay
        { -1.0f, 1.0f },     // 40 Plates Bus4 Decay
        { -1.0f, 1.0f },     // 41 VCO Free Pitch 1
        { -1.0f, 1.0f },     // 42 VCO Free Pitch 2
        { -1.0f, 1.0f },     // 43 VCO Free Pitch 3
        { -1.0f, 1.0f },     // 44 VCO Free Pitch 4
        { -1.0f, 1.0f },     // 45 VCO Free Global
        { 0.0f, 100.0f },    // 46 VCO Flex Spread
    }};

    static constexpr bool isTarget (std::int32_t target) noexcept { return target >= 1 && target <= numTargets; }

    // By index (target - 1).
    const ModTargetRange& operator[] (std::size_t index) const noexcept { return ranges[index]; }

    const ModTargetRange& forTarget (std::int32_t target) const noexcept
    {
        return ranges[static_cast<std::size_t> (target - 1)];
    }

    // The amount a positive m acts with: m^2 / 2 for the two rates (targets 4
    // and 6), m^2 for the FM and filter frequencies (18 to 21), else m.
    // Negative amounts are used as they are.
    static constexpr float shapedAmount (std::int32_t target, float m) noexcept
    {
        if (! (m > 0.0f))
            return m;
        if (target == amRate || target == grainRate)
            return m * m * 0.5f;
        if (target >= vcoFmFrequency && target <= granFilterFrequency)
            return m * m;
        return m;
    }

    // The value x of `target` moved by the amount m (-1 to 1): towards the
    // range's max for m > 0, towards its min for m < 0, x itself for m = 0.
    // Not clamped: a value outside the range goes through the same formula.
    float apply (float x, std::int32_t target, float m) const noexcept
    {
        if (m > 0.0f)
            return x + shapedAmount (target, m) * (forTarget (target).max - x);
        if (m < 0.0f)
            return x + m * (x - forTarget (target).min);
        return x;
    }
};
} // namespace orvana
