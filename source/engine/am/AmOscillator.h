#pragma once

// The amplitude-modulation stage between filter 1 and filter 2: one
// oscillator per bus (all four share rate, shape, depth and gain and differ in
// their phase offsets), each bus multiplied by (1 + s depth)^2 and a gain.
//
// The oscillator's modulator s lies between -1 and 0.07: in sine-power mode
// (sin^2)^(shape^5) - 1 on the positive half of a sine and -1 on the negative
// half; in square mode a PolyBLEP square, high (0.07) for (2 - shape) 0.2 +
// 0.05 of a period and -1 for the rest.

#include "engine/kit/Constants.h"
#include "engine/kit/DspKit.h"
#include "engine/kit/Lanes4.h"

#include <array>
#include <cstdint>

namespace orvana
{
namespace amdetail
{
using kit::lanes::Float4;
using kit::lanes::Int4;

// The nearest whole number of x (halves to even) for |x| below 2^22, by the
// addition of 1.5 2^23: the float sum's low mantissa bits hold the number.
constexpr float roundingShift = 12582912.0f;   // 1.5 2^23
constexpr std::int32_t roundingShiftBits = 0x4b400000;

// sin x for |x| up to a few thousand radians, within a few float roundings:
// x = j pi/2 + r with |r| <= pi/4 (pi/2 in three parts, so the reduction is
// exact), minimax polynomials for sin r and cos r, quadrant by j.
inline Float4 sine (Float4 x) noexcept
{
    const Float4 shifted = x * Float4::set (0.63661977f) + Float4::set (roundingShift);
    const Float4 j = shifted - Float4::set (roundingShift);
    Float4 r = x - j * Float4::set (1.5703125f);
    r = r - j * Float4::set (4.837512969970703125e-4f);
    r = r - j * Float4::set (7.54978995489188216e-8f);
    const Float4 z = r * r;
    const Float4 sinR = ((Float4::set (-1.9515295891e-4f) * z + Float4::set (8.3321608736e-3f)) * z - Float4::set (1.6666654611e-1f)) * z * r + r;
    const Float4 cosR = ((Float4::set (2.443315711809948e-5f) * z - Float4::set (1.388731625493765e-3f)) * z + Float4::set (4.166664568298827e-2f)) * z * z
                        - Float4::set (0.5f) * z + Float4::set (1.0f);
    // The quadrant: the low two bits of j, straight from the shifted sum.
    const Int4 q = shifted.bits();
    const Float4 y = kit::lanes::select ((q & Int4::set (1)) == Int4::set (1), cosR, sinR);
    return kit::lanes::select ((q & Int4::set (2)) == Int4::set (2), -y, y);
}

// log2 x for normal positive x: within about 2e-7 near 1 and a few float
// roundings elsewhere; exactly 0 at x = 1.
inline Float4 log2 (Float4 x) noexcept
{
    // x = m 2^e with m in [sqrt(1/2), sqrt(2)).
    const Int4 shifted = x.bits() - Int4::set (0x3f3504f3);
    const Float4 e = Float4::fromInt (shifted.shiftRightArithmetic<23>());
    const Float4 m = Float4::fromBits ((shifted & Int4::set (0x007fffff)) + Int4::set (0x3f3504f3));
    // ln m = 2 atanh u, u = (m - 1) / (m + 1), |u| <= 0.1716.
    const Float4 one = Float4::set (1.0f);
    const Float4 u = (m - one) / (m + one);
    const Float4 u2 = u * u;
    const Float4 series = ((((Float4::set (0.11111111f) * u2 + Float4::set (0.14285715f)) * u2 + Float4::set (0.2f)) * u2
                            + Float4::set (0.33333334f)) * u2 + one) * u;
    return e + series * Float4::set (2.8853901f); // 2 / ln 2
}

// 2^x for x up to 0, within about 2e-7 relative; 0 at -126 and below. The
// nearest integer goes into the exponent, the fraction (-0.5 to 0.5) through
// its Taylor polynomial.
inline Float4 exp2 (Float4 x) noexcept
{
    const kit::lanes::Mask4 representable = x > Float4::set (-126.0f);
    x = kit::lanes::select (representable, x, Float4::set (0.0f));
    const Float4 shifted = x + Float4::set (roundingShift);
    const Float4 f = x - (shifted - Float4::set (roundingShift));
    const Float4 p = ((((((Float4::set (1.5403530e-4f) * f + Float4::set (1.3333558e-3f)) * f + Float4::set (9.6181291e-3f)) * f
                         + Float4::set (5.5504109e-2f)) * f + Float4::set (2.4022651e-1f)) * f + Float4::set (6.9314718e-1f)) * f)
                     + Float4::set (1.0f);
    // 2^i from the integer in the shifted sum's low bits.
    const Float4 scale = Float4::fromBits ((shifted.bits() + Int4::set (127 - roundingShiftBits)).shiftLeft<23>());
    return kit::lanes::select (representable, scale * p, Float4::set (0.0f));
}

// Sine-power mode at the phase difference d: (sin^2 d)^(shape^5) - 1 where
// sin d > 0, else -1.
inline Float4 sinePower (Float4 d, Float4 shape) noexcept
{
    const Float4 v = sine (d);
    const Float4 v2 = v * v;
    // Below 1e-30 the power is far below float resolution next to 1.
    const kit::lanes::Mask4 positive = (v > Float4::set (0.0f)) & (v2 >= Float4::set (1.0e-30f));
    const Float4 s2 = shape * shape;
    const Float4 exponent = s2 * s2 * shape;
    const Float4 power = exp2 (exponent * log2 (kit::lanes::select (positive, v2, Float4::set (1.0f))));
    return kit::lanes::select (positive, power - Float4::set (1.0f), Float4::set (-1.0f));
}

// The PolyBLEP correction at t turns (0 to 1) with width dt turns (1 / dt
// given as well): 2u - u^2 - 1 just after an edge (u = t / dt), u^2 + 2u + 1
// just before it (u = (t - 1) / dt), else 0; 0 everywhere for a width that is
// not above 0. Within -1 and 1 for every t in [0, 1].
inline Float4 polyBlep (Float4 t, Float4 dt, Float4 inverseDt) noexcept
{
    const Float4 zero = Float4::set (0.0f), one = Float4::set (1.0f), two = Float4::set (2.0f);
    const Float4 u1 = t * inverseDt;
    const Float4 after = two * u1 - u1 * u1 - one;
    const Float4 u2 = (t - one) * inverseDt;
    const Float4 before = u2 * u2 + two * u2 + one;
    const Float4 value = kit::lanes::select (t < dt, after, kit::lanes::select (t > one - dt, before, zero));
    // Rounding of u can step a hair outside [-1, 1] next to the edges.
    const Float4 bounded = kit::lanes::select (value > one, one, kit::lanes::select (value < -one, -one, value));
    return kit::lanes::select (dt > zero, bounded, zero);
}

// d taken into [0, 2 pi): the true remainder (0 for NaN and for values beyond
// float's whole numbers of periods).
inline Float4 wrapIntoPeriod (Float4 d, float twoPi) noexcept
{
    const Float4 period = Float4::set (twoPi);
    const Float4 zero = Float4::set (0.0f);
    const Float4 turns = d / period;
    const kit::lanes::Mask4 reducible = (turns > Float4::set (-8388608.0f)) & (turns < Float4::set (8388608.0f));
    Float4 w = d - kit::lanes::floor (kit::lanes::select (reducible, turns, zero)) * period;
    // Rounding can leave w a hair outside the period.
    w = kit::lanes::select (w >= period, w - period, w);
    const kit::lanes::Mask4 inside = reducible & (w >= zero) & (w < period);
    return kit::lanes::select (inside, w, zero);
}

// Square mode at the phase difference d (any value) with the unsmoothed shape
// x: high (0.07) from the rising edge at 0 to the falling edge at
// ((2 - x) 0.4 + 0.1) pi, -1 for the rest, each edge smoothed by PolyBLEP of
// width dt turns.
inline Float4 squareWave (Float4 d, float x, Float4 dt, Float4 inverseDt, float pi, float twoPi) noexcept
{
    const Float4 period = Float4::set (twoPi);
    const Float4 zero = Float4::set (0.0f), one = Float4::set (1.0f);
    // d into [0, 2 pi), so that both edges' positions below lie within a
    // period: phase and offset keep d within a period or two of it, which a
    // few whole periods bring back; anything else takes the full remainder.
    d = kit::lanes::select (d < zero, d + period, d);
    d = kit::lanes::select (d < zero, d + period, d);
    d = kit::lanes::select (d >= period, d - period, d);
    const kit::lanes::Mask4 inside = (d >= zero) & (d < period);
    if (! kit::lanes::all (inside)) [[unlikely]]
        d = kit::lanes::select (inside, d, wrapIntoPeriod (d, twoPi));

    const float highEndRadians = ((1.0f - (x - 1.0f)) * 0.4f + 0.1f) * pi;
    const Float4 highEnd = Float4::set (highEndRadians);
    const Float4 naive = kit::lanes::select (d < highEnd, one, -one);
    const Float4 perTurn = Float4::set (1.0f / twoPi);
    const Float4 t = d * perTurn;
    Float4 tFall = (d - highEnd) * perTurn;
    tFall = kit::lanes::select (tFall < zero, tFall + one, tFall);
    Float4 s = polyBlep (t, dt, inverseDt) + naive - polyBlep (tFall, dt, inverseDt);
    // The two corrections overlap only at rates near the sample rate; the
    // wave stays within its range even there.
    s = kit::lanes::select (s > one, one, kit::lanes::select (s < -one, -one, s));
    return kit::lanes::select (s > zero, s * Float4::set (0.07f), s);
}

// Moves v towards the target by 0.001 when it is farther away than that.
inline Float4 stepTowards (Float4 v, Float4 target) noexcept
{
    const Float4 step = Float4::set (0.001f);
    return kit::lanes::select (target - v > step, v + step, kit::lanes::select (v - target > step, v - step, v));
}
} // namespace amdetail

//==============================================================================
// The AM oscillator of one bus.
struct AmOscillator
{
    float twoPi = phaseTwoPi;
    float pi = phasePi;
    float initialPhase = 0.0f;      // radians; the phase a reset returns to
    float phaseOffsetTarget = 0.0f; // radians; set per block
    float samplePeriod = 1.0f / 44100.0f;
    float phaseIncrement = 0.0f;    // radians per engine sample
    float phase = 0.0f;             // radians
    float shape = 1.0f;             // smoothed shape, 1 to 2
    float phaseOffset = 0.0f;       // smoothed phase offset, radians
    bool square = false;            // square mode instead of sine-power mode
    float incrementTurns = 0.0f;    // phaseIncrement / 2 pi, the PolyBLEP width
    float inverseIncrementTurns = 0.0f;

    // Rate in Hz; a rate that is not a finite number is ignored.
    void setRate (float hz) noexcept
    {
        if (! bits::isFinite (hz))
            return;
        phaseIncrement = hz * twoPi * samplePeriod;
        incrementTurns = phaseIncrement / twoPi;
        inverseIncrementTurns = incrementTurns > 0.0f ? 1.0f / incrementTurns : 0.0f;
    }

    // Advances the oscillator one engine sample and returns the modulator.
    // shapeTarget is the block's (modulated) shape, 1 to 2. The arithmetic is
    // that of one lane of AmStage::render.
    float nextSample (float shapeTarget) noexcept
    {
        using kit::lanes::Float4;
        shape = amdetail::stepTowards (Float4::set (shape), Float4::set (shapeTarget)).lane0();
        phaseOffset = amdetail::stepTowards (Float4::set (phaseOffset), Float4::set (phaseOffsetTarget)).lane0();
        const Float4 d = Float4::set (phase - phaseOffset);
        const Float4 s = square ? amdetail::squareWave (d, shapeTarget, Float4::set (incrementTurns), Float4::set (inverseIncrementTurns), pi, twoPi)
                                : amdetail::sinePower (d, Float4::set (shape));
        phase += phaseIncrement;
        if (phase > twoPi)
        {
            phase -= twoPi;
            // Only an increment above a whole period (a rate above the sample
            // rate) gets here.
            if (phase > twoPi)
                phase = amdetail::wrapIntoPeriod (Float4::set (phase), twoPi).lane0();
        }
        return s.lane0();
    }

    // The PolyBLEP correction at a position t in turns, with the oscillator's
    // own increment as its width.
    float polyBlep (float t) const noexcept
    {
        return amdetail::polyBlep (kit::lanes::Float4::set (t), kit::lanes::Float4::set (incrementTurns), kit::lanes::Float4::set (inverseIncrementTurns))
            .lane0();
    }
};

//==============================================================================
// The AM stage of the four buses: the four oscillators, the smoothed depth and
// gain, and the AM level the modulation matrix reads.
//
// The modulators do not depend on the audio, and everything that steers them
// (rate, offsets, shape target, mode) is fixed for a block, so they are
// rendered ahead a chunk at a time (render, at most maxChunk samples), which
// lets the samples of a chunk be computed side by side; apply then takes one
// rendered sample per engine sample. process does both for a single sample.
struct AmStage
{
    static constexpr int numBuses = orvana::numBuses;
    static constexpr int maxChunk = 64;
    using Buses = std::array<float, numBuses>;

    std::array<AmOscillator, numBuses> oscillators {};
    float depth = 0.0f;   // smoothed, 0 to 1
    float gain = 1.0f;    // smoothed
    float level = 0.0f;   // the AM level of the last applied sample
    float pi = phasePi;

    // The engine's sample period; the phases return to their initial phase
    // and the level to 0.
    void prepare (float enginePeriod) noexcept
    {
        for (auto& o : oscillators)
            o.samplePeriod = enginePeriod;
        reset();
    }

    // As constructed, with the engine's sample period kept: initial phases
    // 0, shape, phase offsets, depth and gain at their first values, level 0.
    // Nothing of what played before stays.
    void restart() noexcept
    {
        const float period = oscillators[0].samplePeriod;
        *this = AmStage {};
        prepare (period);
    }

    // Phases back to their initial phase, level 0, nothing rendered ahead.
    void reset() noexcept
    {
        for (auto& o : oscillators)
            o.phase = o.initialPhase;
        level = 0.0f;
        rendered = next = 0;
    }

    // The block's settings: the rate in Hz (synced and modulated), the phase
    // offset amount p (0 to 1, modulated), the bus offsets of buses 2 to 4 in
    // degrees (modulated) and the square switch. Bus k (2 to 4) lags bus 1 by
    // p 90 (k - 1) + its own offset, less 360 once above 360; bus 1 has none.
    // Values that are not finite numbers are ignored.
    void setBlockParameters (float rateHz, float phaseOffsetAmount, const std::array<float, 3>& busOffsetDegrees,
                             bool squareOn) noexcept
    {
        for (auto& o : oscillators)
        {
            o.setRate (rateHz);
            o.square = squareOn;
        }
        for (int k = 2; k <= numBuses; ++k)
        {
            float degrees = phaseOffsetAmount * 90.0f * static_cast<float> (k - 1) + busOffsetDegrees[(std::size_t) (k - 2)];
            if (degrees > 360.0f)
                degrees -= 360.0f;
            if (bits::isFinite (degrees))
                oscillators[(std::size_t) (k - 1)].phaseOffsetTarget = degrees / 180.0f * pi;
        }
    }

    // At a note-on that finds nothing sounding: every oscillator starts (and
    // later resets to) the initial phase, 60 degrees later in sine-power mode.
    void restartPhases (float initialPhaseDegrees, bool squareOn) noexcept
    {
        const float degrees = squareOn ? initialPhaseDegrees : initialPhaseDegrees + 60.0f;
        const float radians = degrees / 180.0f * pi;
        for (auto& o : oscillators)
        {
            o.initialPhase = radians;
            o.phase = radians;
        }
    }

    // Renders the modulators of the next numSamples engine samples (1 to
    // maxChunk; more are cut to maxChunk), advancing the oscillators;
    // shapeTarget is "amshape" after modulation. Whatever was rendered and
    // not applied is dropped.
    void render (int numSamples, float shapeTarget) noexcept;

    // One engine sample of the four buses with the next rendered modulators:
    // depthTarget 0 to 1 ("amdepth" after modulation, divided by 100),
    // gainTarget "amgain". Without a rendered sample left, one is rendered
    // with the last shape target.
    void apply (Buses& x, float depthTarget, float gainTarget) noexcept
    {
        if (next >= rendered) [[unlikely]]
            render (1, lastShapeTarget);
        depth = stepTowards (depth, depthTarget);
        gain = stepTowards (gain, gainTarget);

        using kit::lanes::Float4;
        const float* m = modulators[(std::size_t) next++].data();
        const Float4 s = Float4::load (m);
        // y = (1 + s depth)^2 x gain; the level is the sum of the four (s + 1), at most 1.
        const Float4 f = Float4::set (1.0f) + s * Float4::set (depth);
        (f * f * Float4::load (x.data()) * Float4::set (gain)).store (x.data());
        const float sum = (m[0] + 1.0f) + (m[1] + 1.0f) + (m[2] + 1.0f) + (m[3] + 1.0f);
        level = sum < 1.0f ? sum : 1.0f;
    }

    // One engine sample, rendered and applied.
    void process (Buses& x, float depthTarget, float gainTarget, float shapeTarget) noexcept
    {
        render (1, shapeTarget);
        apply (x, depthTarget, gainTarget);
    }

    // The modulators of the last rendered chunk, per sample and bus.
    const std::array<float, numBuses>& renderedModulators (int index) const noexcept { return modulators[(std::size_t) index]; }

private:
    static float stepTowards (float value, float target) noexcept
    {
        if (target - value > 0.001f)
            return value + 0.001f;
        if (value - target > 0.001f)
            return value - 0.001f;
        return value;
    }

    alignas (16) std::array<std::array<float, numBuses>, maxChunk> modulators {};
    int rendered = 0;
    int next = 0;
    float lastShapeTarget = 1.0f;
};
} // namespace orvana
