#pragma once

#include "engine/kit/Constants.h"

namespace orvana
{
// One oscillator of a voice: a band-limited-looking sine family whose shape
// blends from a pure sine (shape 0) towards a bright, buzzy waveform (shape 1),
// with an internal sine FM of its phase.
//
//   a = -0.8 shape
//   y = sin(phase) / (1 + a^2 - 2a cos(phase)) * (0.7 - 0.2 shape)
//
// which is the closed form of (0.7 - 0.2 shape) * sum_k a^k sin((k+1) phase).
//
// nextSample() is the plain, one-oscillator-at-a-time form of the math; the
// voice engine renders all oscillators of all voices at once with SIMD
// (VoiceRenderSimd.cpp) and must agree with it up to float rounding.
struct Vco
{
    static constexpr float twoPiValue = phaseTwoPi;
    static constexpr float shapeStep = 0.001f;
    static constexpr float minFrequency = 16.35f;
    static constexpr float maxFrequency = 20000.0f;

    float shapeTarget = 0.0f;
    float shape = 0.0f;            // moves towards shapeTarget by shapeStep per sample
    float phaseIncrement = 0.01f;  // radians per engine sample
    float phase = 0.0f;            // radians, kept within 0..2 pi
    float fmIncrement = 0.01f;
    float fmPhase = 0.0f;
    float fmDepth = 0.0f;          // radians per sample of deviation; 0 or less: no FM
    float samplePeriod = 1.0f / 44100.0f;
    float twoPi = twoPiValue;

    // Plays at hz, limited to 16.35..20000 Hz (a NaN plays at 16.35 Hz).
    void setFrequency (float hz) noexcept;

    // FM rate in Hz (not limited; a non-finite or negative rate stops the FM phase).
    void setFmFrequency (float hz) noexcept;

    // Target shape, kept within 0..1 (NaN becomes 0); outside that range
    // the waveform's denominator could reach zero.
    void setShapeTarget (float target) noexcept;

    // FM depth in radians per sample, kept within 0..1 (NaN becomes 0).
    void setFmDepth (float depth) noexcept;

    void resetPhases() noexcept
    {
        phase = 0.0f;
        fmPhase = 0.0f;
    }

    // One sample: advances shape, FM phase and phase, returns the waveform
    // value at the phase before the advance.
    float nextSample() noexcept;
};
} // namespace orvana
