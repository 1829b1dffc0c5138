#pragma once

// The drive stage of one bus. The input is scaled, freed of sub-audio content
// (16 Hz high-pass), boosted in the highs by a fixed +20 dB shelf and broadly
// by the drive (a 9.5-octave bell of 0 to 20 dB around 500 Hz); only what the
// shelf and bell added is saturated (anti-aliased polynomial clipper, bounded
// by +-1/1.5) and added back to the clean signal, and the sum is low-passed at
// the tone ("metal cuts") frequency.

#include "engine/kit/DspKit.h"

#include <array>

namespace orvana
{
struct Preamp
{
    static constexpr float inputScale = 0.316f;
    static constexpr float highPassFrequency = 16.0f;
    static constexpr float shelfFrequency = 200.0f;
    static constexpr float bellFrequency = 500.0f;
    static constexpr float bellBandwidth = 9.5f; // octaves
    static constexpr float saturatorDrive = 1.5f;
    static constexpr float initialCutFrequency = 975.0f;

    // Stages.
    SvfSection inputHighPass;
    OnePoleShelf shelf;
    MultiModeSvf bell;
    AdaaSaturator saturator;
    OnePoleSection cutFilter;
    SmoothedParam outputGain;

    // States.
    SvfState inputHighPassState;
    OnePoleState shelfState;
    SvfState bellState;
    AdaaState saturatorState;
    OnePoleState cutFilterState;

    Preamp() noexcept { init(); }

    /** Every stage with its fixed settings; the tone at 975 Hz, drive 0 dB. */
    void init() noexcept;

    /** Rate constants (the engine rate, 44100 or 48000); the high-pass, shelf
        and saturator settle on their settings. */
    void prepare (double sampleRate) noexcept;

    /** Tone frequency 400 + 4600 x^3 Hz, x the normalised control (0..1). The
        cut filter glides there (5 ms). */
    void setCutFrequency (float x) noexcept { cutFilter.setCutoffTarget (cutFrequencyHz (x)); }

    /** Drive level 0..1: the bell's gain 10^level, 0 to 20 dB. */
    void setDrive (float level) noexcept { bell.setGain (fastExp2 (level * 20.0f * 0.1660964f)); }

    static float cutFrequencyHz (float x) noexcept { return 400.0f + 4600.0f * x * x * x; }

    /** The tone control of bus 1..4 for "metalcuts" (0..100, after modulation):
        metalcuts / 100 scaled and offset per bus. */
    static float cutControl (int bus, float metalCuts) noexcept
    {
        static constexpr std::array<float, 4> scale { 0.81f, 0.86f, 0.72f, 0.74f };
        static constexpr std::array<float, 4> offset { 0.14f, 0.11f, 0.17f, 0.15f };
        const auto k = static_cast<std::size_t> (bus < 1 ? 0 : (bus > 4 ? 3 : bus - 1));
        return metalCuts * 0.01f * scale[k] + offset[k];
    }

    /** The drive level of a bus: a = "amp{k}drive" (-1..1), t = "transdrive" / 100
        (0..1), both after modulation; 0 dB at a = -1, 20 dB at a = 1. */
    static float driveLevel (float a, float t) noexcept { return a > 0.0f ? a * (1.0f - t) + t : a * t + t; }

    /** The per-sample control work: the bell's gain coefficients, weights and
        section, the tone's glide and the output gain. */
    void advanceControls() noexcept
    {
        bell.advance();
        cutFilter.updateCoefficients (false);
        outputGain.updateCoefficients();
        outputGain.step();
    }

    /** True when advanceControls would change nothing: no coefficient waits
        for an update and every smoothed value stands on its target. */
    bool controlsAtRest() const noexcept;

    /** One sample. */
    float processSample (float x) noexcept
    {
        advanceControls();

        // Signal path.
        inputHighPass.step (inputHighPassState, inputScale * (bits::isFinite (x) ? x : 0.0f));
        const float u = inputHighPassState.hp;
        const float v = shelf.process (shelfState, u);
        const float mix = bell.process (bellState, v);
        const float w = saturator.processNormalised (saturatorState, mix - u) + u;
        return cutFilter.process (cutFilterState, w) * outputGain.value;
    }

    void processBlock (const float* input, float* output, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = processSample (input[i]);
    }
};
} // namespace orvana
