#pragma once

#include "engine/kit/Constants.h"

// Small single-precision DSP toolkit of the engine: bit-level fast math,
// one-pole parameter smoothing, topology-preserving (trapezoidal) filter
// sections with smoothed parameters and an anti-aliased polynomial saturator.
//
// Everything that runs per sample is defined inline here; set-up code lives in
// DspKit.cpp. The sample path uses no divisions and no library transcendental
// functions: reciprocals, roots, powers of two and tangents come from the
// estimates below.
//
// Non-finite values never stay in a state: every filter state that turns
// non-finite (a NaN or infinite input, say) is cleared on the spot, smoothed
// values that would turn non-finite take their target instead, and setters
// ignore NaN and infinities. Frequencies and resonances are floored where a
// coefficient divides by them (minFrequency, minResonance, minBandwidth).

#include <bit>
#include <cstdint>
#include <limits>

namespace orvana
{

//==============================================================================
// Bit-level helpers.
namespace bits
{
inline std::uint32_t toBits (float x) noexcept { return std::bit_cast<std::uint32_t> (x); }
inline float fromBits (std::uint32_t b) noexcept { return std::bit_cast<float> (b); }

/** True for every value except NaN and the two infinities (an integer test, so it
    holds under any floating-point compiler setting). */
inline bool isFinite (float x) noexcept { return (toBits (x) & 0x7f800000u) != 0x7f800000u; }

inline float abs (float x) noexcept { return fromBits (toBits (x) & 0x7fffffffu); }

/** The magnitude of `magnitude` with the sign of `sign`. */
inline float copySign (float magnitude, float sign) noexcept
{
    return fromBits ((toBits (magnitude) & 0x7fffffffu) | (toBits (sign) & 0x80000000u));
}

/** The sign bit of x alone (0 or 0x80000000). */
inline std::uint32_t signMask (float x) noexcept { return toBits (x) & 0x80000000u; }

inline float min (float a, float b) noexcept { return b < a ? b : a; }
inline float max (float a, float b) noexcept { return a < b ? b : a; }

/** Clamps x into [lo, hi]; a NaN gives lo. */
inline float clamp (float x, float lo, float hi) noexcept { return x > lo ? (x < hi ? x : hi) : lo; }

/** max (x, lo), with a NaN giving lo. */
inline float atLeast (float x, float lo) noexcept { return x > lo ? x : lo; }

/** Rounds towards zero; values of 2^23 and above are whole already, NaN stays NaN. */
inline float trunc (float x) noexcept
{
    return abs (x) < 8388608.0f ? static_cast<float> (static_cast<std::int32_t> (x)) : x;
}

/** Rounds towards minus infinity. */
inline float floor (float x) noexcept
{
    const float t = trunc (x);
    return t > x ? t - 1.0f : t;
}

/** Clamps an integer index to 0..23. */
inline int clampIndex23 (int i) noexcept { return i < 0 ? 0 : (i > 23 ? 23 : i); }
} // namespace bits

//==============================================================================
// Fast math.

/** 1/x: a bit-pattern estimate refined by two Newton steps; between 1.25e-5 low and
    2e-7 high for finite non-zero |x| from 1e-37 to 1e37. fastReciprocal (0) is
    +infinity; an infinite x gives a non-finite result, so callers keep x finite. */
inline float fastReciprocal (float x) noexcept
{
    float r = bits::fromBits (2129717312u - bits::toBits (x));
    // r (2 - x r) is the Newton step 2r - x r^2 written so that it cannot overflow
    // to inf - inf for tiny x.
    r = r * (2.0f - x * r);
    r = r * (2.0f - x * r);
    return r;
}

/** 2^x with a cubic in the fractional part; between 0.062 % low and 5e-8 high.
    0 below -126 (2^-126 itself also reads as 0), +infinity from 128 on, NaN stays NaN. */
inline float fastExp2 (float x) noexcept
{
    if (! (x >= -126.0f))
        return x == x ? 0.0f : x;
    if (x >= 128.0f)
        return std::numeric_limits<float>::infinity();

    // Integer part; for negative x one below the truncation, also for whole
    // numbers, so that the fraction lies in (0, 1].
    std::int32_t i = static_cast<std::int32_t> (x);
    if (x < 0.0f)
        --i;
    const float f = x - static_cast<float> (i);
    const float p = 1.0f + f * (0.6931472f + f * (0.22741129f + f * 0.07944154f));
    return bits::fromBits (static_cast<std::uint32_t> (i + 127) << 23) * p;
}

/** 10^(dB/20). */
inline float dbToGain (float dB) noexcept { return fastExp2 (dB * 0.1660964f); }

/** Square root from a bit-pattern estimate and two refinements; relative error
    between -3.2e-6 and +6e-6. 0 for zero, negatives and values below the smallest
    normal float; +infinity and NaN pass through. */
inline float fastSqrt (float x) noexcept
{
    if (! (x >= 1.1754944e-38f))
        return x == x ? 0.0f : x;
    if (x > std::numeric_limits<float>::max())
        return x;

    // Bring the exponent into the middle range (the two top exponent bits 00 or 11
    // are moved by 2^64) and undo it on the root (by 2^32).
    static constexpr float scaleIn[4] = { 0x1p64f, 1.0f, 1.0f, 0x1p-64f };
    static constexpr float scaleOut[4] = { 0x1p-32f, 1.0f, 1.0f, 0x1p32f };
    const std::uint32_t range = bits::toBits (x) >> 29;
    const float scaled = x * scaleIn[range];

    const auto b = std::bit_cast<std::int32_t> (scaled);
    float a = std::bit_cast<float> (((b - 1065525543) >> 1) + 1065193415);
    const float halfReciprocal = 0.5f * fastReciprocal (scaled);
    a = a + a * (0.5f - a * a * halfReciprocal);
    a = a + a * (0.5f - a * a * halfReciprocal);
    return a * scaleOut[range];
}

/** Sine of t turns (1.0 = one period), folded to a quarter wave and a cubic in the
    angle: exact at 0, 1/4, 1/2, 3/4, at most 0.0108 off (about 1.5 % low near an
    eighth of a turn). */
inline float fastSin (float t) noexcept
{
    const float r = t - bits::floor (t);
    const float y = bits::abs (2.0f * r - 1.0f);
    const float c = halfPiFloat * (1.0f - bits::abs (2.0f * y - 1.0f));
    const float s = c - 0.05738534f * c * c - 0.11073982f * c * c * c;
    return r < 0.5f ? s : -s;
}

/** Cosine of t turns. */
inline float fastCos (float t) noexcept { return fastSin (t + 0.25f); }

/** Tangent of an angle in radians as fastSin / fastCos; within 0.8 % of the true
    tangent from 1e-4 to 0.499 pi, within 3e-7 absolute below that. */
inline float fastTan (float angle) noexcept
{
    const float a = angle * inverseTwoPiFloat;
    return fastSin (a) * fastReciprocal (fastSin (a + 0.25f));
}

//==============================================================================
/** Coefficient source of one or more one-pole smoothed values. The corner
    frequencies set how fast a value glides: coefficient = rate / (rate + corner),
    with rate = sample rate / 2 pi; a corner above 159154940 Hz (and so a time of
    0) gives coefficient 0, a jump. Until prepared the rate is 0 and values jump. */
struct ParamSmoother
{
    static constexpr std::int32_t riseDirty = 1, fallDirty = 2, snapDirty = 4, allDirty = 7;
    static constexpr float maxCorner = 159154940.0f;

    float rate = 0.0f; // sample rate / 2 pi
    float riseCoefficient = 0.0f;
    float fallCoefficient = 0.0f;
    float snapSquared = 0.0f;
    float riseCorner = std::numeric_limits<float>::infinity(); // Hz
    float fallCorner = std::numeric_limits<float>::infinity(); // Hz
    float snap = 0.0f;
    std::int32_t dirtyFlags = allDirty;

    /** Corners +infinity, snap 0, all flags set; the rate stays. */
    void init() noexcept;

    /** Sets the rate from the sample rate and recomputes the coefficients. */
    void prepare (double sampleRate) noexcept;

    /** Both corners from a time constant in seconds (below 1e-9 s: a jump). */
    void setTime (float seconds) noexcept;
    void setRiseTime (float seconds) noexcept;
    void setFallTime (float seconds) noexcept;
    void setRiseCorner (float hz) noexcept;
    void setFallCorner (float hz) noexcept;
    /** Snap threshold of the snapping steps. */
    void setSnap (float threshold) noexcept;

    /** Recomputes what the dirty flags ask for and clears them. */
    void updateCoefficients() noexcept
    {
        if (dirtyFlags != 0)
            recomputeDirty();
    }

    float coefficientForCorner (float corner) const noexcept;

    // Steps of a value v towards a target t, with c = riseCoefficient. A value that
    // would turn NaN or infinite takes the target instead.

    /** v = t + c (v - t). */
    float step (float v, float t) const noexcept
    {
        const float n = t + riseCoefficient * (v - t);
        return bits::isFinite (n) ? n : t;
    }

    /** The plain step, then v = t when t^2 snap^2 >= (v - t)^2. */
    float stepRelativeSnap (float v, float t) const noexcept
    {
        const float n = t + riseCoefficient * (v - t);
        const float e = n - t;
        return (e * e > t * t * snapSquared && bits::isFinite (n)) ? n : t;
    }

    /** The plain step, then v = t when snap^2 >= (v - t)^2. */
    float stepAbsoluteSnap (float v, float t) const noexcept
    {
        const float n = t + riseCoefficient * (v - t);
        const float e = n - t;
        return (e * e > snapSquared && bits::isFinite (n)) ? n : t;
    }

private:
    void recomputeDirty() noexcept;
};

//==============================================================================
/** A value gliding towards its target with its own smoother. */
struct SmoothedParam
{
    ParamSmoother smoother;
    float value = 0.0f;
    float target = 0.0f;

    /** Value and target set to `initial`, smoothing time in seconds. */
    void init (float initial = 0.0f, float timeSeconds = 0.005f) noexcept;
    void prepare (double sampleRate) noexcept { smoother.prepare (sampleRate); }
    void updateCoefficients() noexcept { smoother.updateCoefficients(); }

    /** Sets the target; NaN and infinities are ignored. */
    void setTarget (float t) noexcept
    {
        if (bits::isFinite (t))
            target = t;
    }

    void step() noexcept { value = smoother.step (value, target); }
    void stepRelativeSnap() noexcept { value = smoother.stepRelativeSnap (value, target); }
    void stepAbsoluteSnap() noexcept { value = smoother.stepAbsoluteSnap (value, target); }
    void jumpToTarget() noexcept { value = target; }
};

//==============================================================================
/** Per-use state of an SvfSection: the last outputs and the cutoff of the step
    that produced them. */
struct SvfState
{
    float hp = 0.0f;
    float lp = 0.0f;
    float bp = 0.0f;
    float lastCutoff = 0.0f;
};

/** Coefficients of a trapezoidal state-variable filter with smoothed cutoff,
    resonance (Q) and prewarping frequency; any number of SvfState share them. */
struct SvfSection
{
    /** Lowest frequency and resonance the coefficients are computed with. */
    static constexpr float minFrequency = 1.0e-3f;
    static constexpr float minResonance = 1.0e-4f;

    ParamSmoother smoother;
    float cutoff = 1000.0f;          // Hz, smoothed
    float resonance = 0.5f;          // Q, smoothed
    float tuningFrequency = 1000.0f; // Hz, smoothed: where the prewarping tangent is taken
    float piOverRate = piFloat / 44100.0f;
    float maxTuning = 0.499f * 44100.0f;
    float tanAtTuning = 0.0f;
    float gPerHz = 0.0f;
    float g = 0.0f;
    float k = 2.0f;
    float gPlusK = 2.0f;
    float a1 = 1.0f;
    float cutoffTarget = 1000.0f;
    float resonanceTarget = 0.5f;
    float tuningWeight = 1.0f;
    float tuningBase = 1000.0f;

    SvfSection() noexcept { init(); }

    /** Smoothing time 5 ms, snap 0.001, targets and values 1000 Hz / 0.5 /
        1000 Hz / weight 1, coefficients computed (for 44100 Hz until prepared). */
    void init() noexcept;

    /** Rate constants for the sample rate; the coefficients are recomputed at once
        from the current values (without a smoothing step). */
    void prepare (double sampleRate) noexcept;

    void setCutoffTarget (float hz) noexcept
    {
        if (bits::isFinite (hz))
            cutoffTarget = hz;
    }
    void setResonanceTarget (float q) noexcept
    {
        if (bits::isFinite (q))
            resonanceTarget = q;
    }

    float tuningTarget() const noexcept { return tuningBase + (cutoffTarget - tuningBase) * tuningWeight; }

    /** One smoothing step of whatever moves and the dependent coefficients; with
        `force` every value steps and every coefficient is recomputed. */
    void updateCoefficients (bool force) noexcept
    {
        if (force || cutoff != cutoffTarget || resonance != resonanceTarget || tuningFrequency != tuningTarget())
            updateMoving (force);
    }

    /** Values jump to their targets and the coefficients follow. */
    void snapToTargets() noexcept;

    /** The coefficients of n samples at once (n up to maxRun): what
        updateCoefficients (false) before each sample would give, exactly, in
        gPerHz[i], g[i], gPlusK[i], a1[i] and cutoff[i] for sample i; the
        section ends as after the n updates. The glide of the values runs
        sample by sample, their tangents and reciprocals four samples at a time.
        Each array holds maxRun floats whatever n is. */
    static constexpr int maxRun = 64;
    void updateCoefficientRun (int n, float* gPerHzRun, float* gRun, float* gPlusKRun, float* a1Run, float* cutoffRun) noexcept;

    /** One sample of a state; the outputs are left in state.lp, .bp and .hp. */
    void step (SvfState& s, float x) const noexcept
    {
        const float gPrev = s.lastCutoff * gPerHz;
        const float s1 = s.bp + gPrev * s.hp;
        const float s2 = s.lp + gPrev * s.bp;
        const float hp = (x - gPlusK * s1 - s2) * a1;
        const float bp = g * hp + s1;
        const float lp = g * bp + s2;
        s.lastCutoff = cutoff;
        // Every non-finite term reaches lp; a state that went non-finite starts over.
        if (bits::isFinite (lp)) [[likely]]
        {
            s.hp = hp;
            s.bp = bp;
            s.lp = lp;
        }
        else
        {
            s.hp = s.bp = s.lp = 0.0f;
        }
    }

    /** The steady state for a constant input `value`. */
    void reset (SvfState& s, float value) const noexcept
    {
        s.hp = 0.0f;
        s.bp = 0.0f;
        s.lp = bits::isFinite (value) ? value : 0.0f;
        s.lastCutoff = cutoffTarget;
    }

private:
    void updateMoving (bool force) noexcept;
    void computeTangent() noexcept;
    void computeDamping() noexcept;
};

//==============================================================================
/** Per-use state of a OnePoleSection: the low-pass output and the last high-pass
    output scaled by the cutoff. */
struct OnePoleState
{
    float lp = 0.0f;
    float scaledHp = 0.0f;
};

/** Trapezoidal one-pole low-pass with smoothed cutoff and prewarping frequency.
    The stored high-pass is scaled by the cutoff, which keeps the filter exact when
    the cutoff moves between steps. */
struct OnePoleSection
{
    static constexpr float minFrequency = 1.0e-3f;
    static constexpr float maxAngle = 1.5676547f; // 0.499 pi

    ParamSmoother smoother;
    float cutoff = 1000.0f; // Hz, smoothed
    float tuning = 1000.0f; // Hz, smoothed
    float piOverRate = piFloat / 44100.0f;
    float tanAtTuning = 0.0f;
    float lpGain = 0.0f;     // cutoff / (1 + g)
    float hpFeedback = 0.0f; // g / (1 + g)
    float inverseCutoff = 1.0e-3f;
    float cutoffTarget = 1000.0f;
    float tuningWeight = 1.0f;
    float tuningBase = 1000.0f;

    OnePoleSection() noexcept { init(); }

    /** Smoothing time 5 ms, snap 0.001, cutoff and tuning 1000 Hz, weight 1,
        coefficients computed (for 44100 Hz until prepared). */
    void init() noexcept;

    /** Rate constants for the sample rate; coefficients recomputed at once from the
        current values. */
    void prepare (double sampleRate) noexcept;

    void setCutoffTarget (float hz) noexcept
    {
        if (bits::isFinite (hz))
            cutoffTarget = hz;
    }

    float tuningTarget() const noexcept { return tuningBase + (cutoffTarget - tuningBase) * tuningWeight; }

    void updateCoefficients (bool force) noexcept
    {
        if (force || cutoff != cutoffTarget || tuning != tuningTarget())
            updateMoving (force);
    }

    /** Values jump to their targets and the coefficients follow. */
    void snapToTargets() noexcept;

    /** One sample; returns the low-pass output (the high-pass is x minus it). */
    float process (OnePoleState& s, float x) const noexcept
    {
        const float v = (x - s.lp) * lpGain - hpFeedback * s.scaledHp;
        const float lp = x - v * inverseCutoff;
        if (bits::isFinite (lp)) [[likely]]
        {
            s.scaledHp = v;
            s.lp = lp;
            return lp;
        }
        s.scaledHp = 0.0f;
        s.lp = 0.0f;
        return 0.0f;
    }

    /** One sample mixed with the dry input: dryWeight x + lowpassWeight lp. */
    float processMixed (OnePoleState& s, float x, float dryWeight, float lowpassWeight) const noexcept
    {
        const float lp = process (s, x);
        return dryWeight * (bits::isFinite (x) ? x : 0.0f) + lowpassWeight * lp;
    }

    /** The steady state for a constant input `value`. */
    void reset (OnePoleState& s, float value) const noexcept
    {
        s.lp = bits::isFinite (value) ? value : 0.0f;
        s.scaledHp = 0.0f;
    }

private:
    void updateMoving (bool force) noexcept;
    void computeTangent() noexcept;
    void computeGains() noexcept;
};

//==============================================================================
/** High shelf from a one-pole: output = lp + shelfGain (x - lp), unity gain at low
    frequencies and shelfGain above, half-way (in dB) at shelfFrequency. */
struct OnePoleShelf
{
    OnePoleSection section;
    SmoothedParam dryWeight;
    SmoothedParam lowpassWeight;
    float shelfFrequency = 1000.0f; // Hz
    float frequencyWeight = 1.0f;   // how far the prewarping frequency follows shelfFrequency
    float frequencyBase = 1000.0f;  // Hz
    float shelfGain = 1.0f;         // linear
    bool changed = true;

    OnePoleShelf() noexcept { init(); }

    /** Section and weights initialised, shelf 1000 Hz, gain 1, update pending. */
    void init() noexcept;

    /** Rate constants for the sample rate, then a forced update. */
    void prepare (double sampleRate) noexcept;

    void setGain (float linear) noexcept;
    void setGainDb (float dB) noexcept { setGain (dbToGain (dB)); }
    void setFrequency (float hz) noexcept;

    /** When changed (or forced): places the section's cutoff at
        sqrt (shelfGain) x shelfFrequency, sets the weights and jumps to them. */
    void update (bool force) noexcept;

    float process (OnePoleState& s, float x) const noexcept
    {
        return section.processMixed (s, x, dryWeight.value, lowpassWeight.value);
    }

    void reset (OnePoleState& s, float value) const noexcept { section.reset (s, value); }
};

//==============================================================================
/** State-variable filter with a weighted mix of its dry, low-pass, band-pass and
    high-pass outputs; in gain mode the band-pass weight and the resonance make a
    bell of a given gain and bandwidth around the cutoff. */
struct MultiModeSvf
{
    static constexpr std::int32_t fixedResonanceDirty = 1, gainDirty = 2, bandwidthDirty = 4;
    static constexpr float minBandwidth = 1.0e-3f; // octaves
    static constexpr float minQ = SvfSection::minResonance;

    SvfSection section;
    SmoothedParam dry;
    SmoothedParam lowpass;
    SmoothedParam bandpass;
    SmoothedParam highpass;
    float bellA = 5.828427f; // 2^bandwidth
    float fixedResonance = 0.5f;
    float gain = 1.0f;              // linear
    float bandwidth = 2.5431066f;   // octaves
    bool gainMode = true;
    std::int32_t dirtyFlags = fixedResonanceDirty | gainDirty | bandwidthDirty;

    MultiModeSvf() noexcept { init(); }

    /** Section and weights (dry 1, others 0, 5 ms) and the bell fields (bandwidth
        2.5431066, fixed resonance 0.5, gain 1, gain mode on). */
    void init() noexcept;
    /** Section and weights only; the bell fields keep their values. */
    void initWithoutBell() noexcept;

    void prepare (double sampleRate) noexcept;

    void setGain (float linear) noexcept;
    void setGainDb (float dB) noexcept { setGain (dbToGain (dB)); }
    void setBandwidth (float octaves) noexcept;
    void setFixedResonance (float q) noexcept;
    void setGainMode (bool on) noexcept;
    void setBandpassWeight (float w) noexcept { bandpass.setTarget (w); }
    void setWeightTargets (float dryW, float lowpassW, float bandpassW, float highpassW) noexcept;

    /** Resonance and band-pass weight targets from gain, bandwidth or fixed
        resonance, when any of them changed. */
    void updateGainCoefficients() noexcept
    {
        if (dirtyFlags != 0)
            recomputeGainCoefficients();
    }

    void updateWeightCoefficients() noexcept
    {
        dry.updateCoefficients();
        lowpass.updateCoefficients();
        bandpass.updateCoefficients();
        highpass.updateCoefficients();
    }

    /** One plain smoothing step of the four weights. */
    void stepWeights() noexcept
    {
        dry.step();
        lowpass.step();
        bandpass.step();
        highpass.step();
    }

    /** The per-sample control work in order: gain coefficients, weight smoother
        coefficients, section coefficients, one weight step. */
    void advance() noexcept
    {
        updateGainCoefficients();
        updateWeightCoefficients();
        section.updateCoefficients (false);
        stepWeights();
    }

    /** Gain coefficients, section and weights jump to their targets. */
    void snapToTargets() noexcept;

    /** One sample of a state: the weighted mix of x, lp, bp and hp. */
    float process (SvfState& s, float x) const noexcept
    {
        section.step (s, x);
        const float in = bits::isFinite (x) ? x : 0.0f;
        return s.lp * lowpass.value + in * dry.value + s.bp * bandpass.value + s.hp * highpass.value;
    }

    void reset (SvfState& s, float value) const noexcept { section.reset (s, value); }

private:
    void recomputeGainCoefficients() noexcept;
};

//==============================================================================
/** Per-use state of an AdaaSaturator. */
struct AdaaState
{
    float previous = 0.0f;               // last driven input
    float previousAntiderivative = 0.0f; // F of it
};

/** Polynomial soft clipper f (reaching +-1 with zero slope at 2.1152873) with
    first-order antiderivative anti-aliasing, a smoothed drive and bias. */
struct AdaaSaturator
{
    static constexpr float clipPoint = 2.1152873f;
    /** Driven inputs are held within +-1e30 (a NaN reads as 0). */
    static constexpr float inputLimit = 1.0e30f;
    static constexpr float minDrive = 1.0e-6f;

    ParamSmoother smoother;
    float bias = 0.0f;
    float drive = 1.0f;
    float shapedBias = 0.0f;   // f (bias)
    float inverseDrive = 1.0f; // 1 / drive
    float biasTarget = 0.0f;
    float driveTarget = 1.0f;
    bool normalise = false;

    AdaaSaturator() noexcept { init(); }

    /** Bias 0, drive 1, normalise off, smoothing 5 ms, snap 0.001. */
    void init() noexcept;
    void prepare (double sampleRate) noexcept { smoother.prepare (sampleRate); }

    void setBiasTarget (float b) noexcept
    {
        if (bits::isFinite (b))
            biasTarget = b;
    }
    void setDriveTarget (float d) noexcept
    {
        if (bits::isFinite (d))
            driveTarget = d;
    }
    void setNormalise (bool on) noexcept { normalise = on; }

    /** The clipped polynomial f. */
    static float shape (float x) noexcept
    {
        const float a = bits::abs (x);
        if (a < clipPoint)
            return (a * 0.012180733f - 0.27502313f) * x * a + x;
        return bits::copySign (1.0f, x);
    }

    /** Its antiderivative F (continuous at the clip point). */
    static float antiderivative (float x) noexcept
    {
        const float a = bits::abs (x);
        if (a < clipPoint)
            return x * x * (0.5f - 0.09167438f * a + 0.0030451831f * x * x);
        return a - 0.6847736f;
    }

    /** One smoothing step: bias (absolute snap) and drive (relative snap), then
        shapedBias and inverseDrive. */
    void updateSmoothing() noexcept
    {
        smoother.updateCoefficients();
        if (bias != biasTarget || drive != driveTarget)
        {
            bias = smoother.stepAbsoluteSnap (bias, biasTarget);
            drive = smoother.stepRelativeSnap (drive, driveTarget);
            updateDerived();
        }
    }

    void jumpToTargets() noexcept
    {
        bias = biasTarget;
        drive = driveTarget;
        updateDerived();
    }

    /** The anti-aliased saturation of x drive + bias, before the bias and drive
        are taken out again; within +-1. */
    float saturate (AdaaState& s, float x) const noexcept
    {
        float in = x * drive + bias;
        if (! (bits::abs (in) <= inputLimit)) [[unlikely]]
            in = in > 0.0f ? inputLimit : (in < 0.0f ? -inputLimit : 0.0f);

        const float d = in - s.previous;
        const float antiderivativeIn = antiderivative (in);
        float y;
        if (d * d < 1.0e-6f)
            y = shape (bits::clamp (0.5f * (in + s.previous), -clipPoint, clipPoint));
        else // the mean of f between the two inputs; rounding of F can overshoot 1
            y = bits::clamp ((antiderivativeIn - s.previousAntiderivative) * fastReciprocal (d), -1.0f, 1.0f);
        s.previous = in;
        s.previousAntiderivative = antiderivativeIn;
        return y;
    }

    float processNormalised (AdaaState& s, float x) const noexcept { return (saturate (s, x) - shapedBias) * inverseDrive; }
    float processUnnormalised (AdaaState& s, float x) const noexcept { return saturate (s, x) - shapedBias; }
    /** Per the normalise flag. */
    float process (AdaaState& s, float x) const noexcept { return normalise ? processNormalised (s, x) : processUnnormalised (s, x); }

    /** Without anti-aliasing: f (x drive + bias), bias and (when normalising)
        drive taken out. */
    float processWithoutAntialiasing (float x) const noexcept
    {
        float in = x * drive + bias;
        if (in != in)
            in = 0.0f;
        const float y = shape (in) - shapedBias;
        return normalise ? y * inverseDrive : y;
    }

    /** The state for a constant input (so the next step takes the midpoint branch). */
    void reset (AdaaState& s, float input = 0.0f) const noexcept
    {
        float in = (bits::isFinite (input) ? input : 0.0f) * drive + bias;
        in = bits::clamp (in, -inputLimit, inputLimit);
        s.previous = in;
        s.previousAntiderivative = antiderivative (in);
    }

private:
    void updateDerived() noexcept
    {
        shapedBias = shape (bits::clamp (bias, -clipPoint, clipPoint));
        const float d = bits::abs (drive) < minDrive ? minDrive : drive;
        inverseDrive = fastReciprocal (d);
    }
};

} // namespace orvana
