/*
 * Checks the DSP kit's fast math approximations and bit helpers, its parameter smoother, and the
 * state-variable, one-pole, shelf, multi-mode and antiderivative-antialiased saturator stages.
 * Each test builds a component with init, prepare and target setters, then snaps or jumps it to
 * those targets. Per sample it calls the control update (updateCoefficients, advance, update or
 * updateSmoothing) and then step or process. The helpers sine and toneAmplitude measure a
 * steady-state response at one frequency. StagePair puts five stages behind one reset/step
 * interface so the robustness tests can feed all of them the same inputs.
 */
#include "engine/kit/DspKit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace orvana;

namespace
{
// Kept in double so the reference sines and tangents do not add float error to the tolerances
// being tested.
constexpr double pi = 3.14159265358979323846;
// Quiet NaN and infinity serve as the non-finite inputs, values and targets throughout the tests.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

/** Amplitude of the component at `cyclesPerSample` in y[start, start + count); exact
    for a sinusoid when the window holds a whole number of its periods. */
double toneAmplitude (const std::vector<float>& y, std::size_t start, std::size_t count, double cyclesPerSample)
{
    // Correlates the window with a complex exponential at the given frequency, which is a single
    // DFT bin evaluated at an arbitrary frequency.
    std::complex<double> sum;
    for (std::size_t n = 0; n < count; ++n)
        sum += static_cast<double> (y[start + n]) * std::polar (1.0, -2.0 * pi * cyclesPerSample * static_cast<double> (n));
    // The factor 2 / count turns the bin magnitude into a peak amplitude: a unit sine over whole
    // periods gives |sum| = count / 2, and 2 * (count / 2) / count = 1.
    return 2.0 * std::abs (sum) / static_cast<double> (count);
}

// Starts at phase 0 and computes the phase in double before rounding each sample to float.
std::vector<float> sine (double frequency, double sampleRate, std::size_t count)
{
    std::vector<float> x (count);
    // Dividing n by sampleRate makes frequency a value in Hz.
    for (std::size_t n = 0; n < count; ++n)
        x[n] = static_cast<float> (std::sin (2.0 * pi * frequency * static_cast<double> (n) / sampleRate));
    return x;
}

//==============================================================================
// Fast math

struct SpotCase
{
    // Label streamed into failure messages so the failing row can be identified.
    std::string name;
    std::function<float (float)> function;
    float input;
    float expected;
    // A tolerance of 0 requires an exact result; EXPECT_NEAR with zero slack still accepts equal
    // values.
    float tolerance;
};

TEST (FastMath, SpotValuesAndSpecialInputs)
{
    // The sin rows show that fastSin takes its argument in turns, not radians: 0.25 gives 1, 0.75
    // gives -1 and 3.25 wraps to 1. fastSqrt returns 0 for a negative input and for 1e-40, which
    // is below the smallest normal float.
    const SpotCase cases[] = {
        { "exp2 of 0", fastExp2, 0.0f, 1.0f, 0.0f },
        { "exp2 of -1 (fraction 1)", fastExp2, -1.0f, 0.5f, 0.0f },
        { "exp2 of 3", fastExp2, 3.0f, 8.0f, 0.0f },
        { "exp2 of -127", fastExp2, -127.0f, 0.0f, 0.0f },
        { "exp2 of -inf", fastExp2, -inf, 0.0f, 0.0f },
        { "exp2 of 3.321928", fastExp2, 3.321928f, 9.9949f, 5e-5f },
        { "exp2 of 0.5", fastExp2, 0.5f, 1.41336f, 5e-6f },
        { "exp2 of 9.5", fastExp2, 9.5f, 723.64f, 0.01f },
        { "exp2 of 127.5 stays finite", fastExp2, 127.5f, 2.4061596e38f, 2e35f },
        { "exp2 of 200 overflows to inf", fastExp2, 200.0f, inf, 0.0f },
        { "dbToGain of 20 dB", dbToGain, 20.0f, 10.0f, 0.007f },
        { "dbToGain of 0 dB", dbToGain, 0.0f, 1.0f, 0.0f },
        { "sin of 0", fastSin, 0.0f, 0.0f, 0.0f },
        { "sin of 0.25", fastSin, 0.25f, 1.0f, 1e-7f },
        { "sin of 0.5", fastSin, 0.5f, 0.0f, 0.0f },
        { "sin of 0.75", fastSin, 0.75f, -1.0f, 1e-7f },
        { "sin of 0.125", fastSin, 0.125f, 0.69635f, 5e-6f },
        { "sin of -0.25", fastSin, -0.25f, -1.0f, 1e-7f },
        { "sin of 3.25", fastSin, 3.25f, 1.0f, 1e-7f },
        { "cos of 0", fastCos, 0.0f, 1.0f, 1e-7f },
        { "sqrt of 0", fastSqrt, 0.0f, 0.0f, 0.0f },
        { "sqrt of a denormal", fastSqrt, 1e-40f, 0.0f, 0.0f },
        { "sqrt of a negative", fastSqrt, -4.0f, 0.0f, 0.0f },
        { "sqrt of 2", fastSqrt, 2.0f, 1.4142096f, 1e-7f },
        { "sqrt of the smallest normal", fastSqrt, 1.1754944e-38f, 1.0842022e-19f, 1e-24f },
        { "sqrt of the largest float", fastSqrt, std::numeric_limits<float>::max(), 1.8446743e19f, 2e14f },
        { "sqrt of inf", fastSqrt, inf, inf, 0.0f },
        { "reciprocal of 4", fastReciprocal, 4.0f, 0.25f, 4e-6f },
        { "reciprocal of -0.5", fastReciprocal, -0.5f, -2.0f, 3e-5f },
        { "reciprocal of 0", fastReciprocal, 0.0f, inf, 0.0f },
    };
    for (const auto& c : cases)
    {
        const float y = c.function (c.input);
        // Infinite expectations need an exact comparison, because EXPECT_NEAR would compute inf -
        // inf = NaN and fail even on a correct result.
        if (std::isinf (c.expected))
            EXPECT_EQ (y, c.expected) << c.name;
        else
            EXPECT_NEAR (y, c.expected, c.tolerance) << c.name;
    }

    // fastSqrt maps negatives to 0, yet a NaN input must still come out as NaN from all three of
    // these functions.
    const std::function<float (float)> nanPassing[] = { fastExp2, fastSqrt, fastSin };
    for (const auto& f : nanPassing)
        EXPECT_TRUE (std::isnan (f (nan)));
}

// One sweep of an approximation against a double-precision reference over [lo, hi].
struct SweepCase
{
    std::string name;
    double lo, hi;
    // When set, the points are spaced evenly in log scale, which lets one sweep cover many
    // decades.
    bool logarithmic;
    // The sweep evaluates points + 1 inputs, so both end points are included.
    int points;
    std::function<double (float)> error; // signed error at a point
    // Allowed range of the signed error. Both extremes start at 0, so minError must be at most 0
    // and maxError at least 0.
    double minError, maxError;
};

TEST (FastMath, AccuracyOverStatedDomains)
{
    // The second reciprocal row sweeps positive magnitudes and negates inside the lambda, so it
    // covers -1e37 to -1e-37.
    const SweepCase cases[] = {
        { "exp2, relative, -125.99 to 127.99", -125.99, 127.99, false, 1 << 20,
          [] (float x) { return fastExp2 (x) / std::exp2 (static_cast<double> (x)) - 1.0; }, -6.2e-4, 1e-7 },
        { "dbToGain, relative, -120 to 40 dB", -120.0, 40.0, false, 1 << 16,
          [] (float x) { return dbToGain (x) / std::pow (10.0, static_cast<double> (x) / 20.0) - 1.0; }, -7e-4, 1e-4 },
        { "sqrt, relative, 1e-30 to 1e30", 1e-30, 1e30, true, 1 << 20,
          [] (float x) { return fastSqrt (x) / std::sqrt (static_cast<double> (x)) - 1.0; }, -3.3e-6, 6.1e-6 },
        { "sqrt, relative, whole normal range", 1.1754944e-38, 3.4e38, true, 1 << 20,
          [] (float x) { return fastSqrt (x) / std::sqrt (static_cast<double> (x)) - 1.0; }, -3.3e-6, 6.1e-6 },
        { "reciprocal, relative, 1e-37 to 1e37", 1e-37, 1e37, true, 1 << 20,
          [] (float x) { return fastReciprocal (x) * static_cast<double> (x) - 1.0; }, -1.25e-5, 2e-7 },
        { "reciprocal, relative, -1e37 to -1e-37", 1e-37, 1e37, true, 1 << 18,
          [] (float x) { return fastReciprocal (-x) * -static_cast<double> (x) - 1.0; }, -1.25e-5, 2e-7 },
        { "sin, absolute, -4 to 4 turns", -4.0, 4.0, false, 1 << 20,
          [] (float t) { return fastSin (t) - std::sin (2.0 * pi * static_cast<double> (t)); }, -0.0109, 0.0109 },
        { "tan, relative, 1e-4 to 0.499 pi", 1e-4, 0.499 * pi, false, 1 << 18,
          [] (float a) { return fastTan (a) / std::tan (static_cast<double> (a)) - 1.0; }, -0.008, 0.008 },
        // Folding the phase through |2r - 1| costs absolute precision near 0.
        { "tan, absolute, 1e-9 to 1e-4", 1e-9, 1e-4, true, 1 << 16,
          [] (float a) { return fastTan (a) - std::tan (static_cast<double> (a)); }, -3e-7, 3e-7 },
    };
    for (const auto& c : cases)
    {
        // Both extremes start at 0, so the two checks below bound the worst negative and the worst
        // positive error separately.
        double lowest = 0.0, highest = 0.0;
        for (int i = 0; i <= c.points; ++i)
        {
            const double u = static_cast<double> (i) / c.points;
            // Log spacing example: for lo 1e-30, hi 1e30 and u 0.5, x = 1e-30 * (1e60)^0.5 = 1.
            const double x = c.logarithmic ? c.lo * std::pow (c.hi / c.lo, u) : c.lo + (c.hi - c.lo) * u;
            // The input is rounded to float before the call, so the reference is computed for the
            // exact float the approximation received.
            const double e = c.error (static_cast<float> (x));
            lowest = std::min (lowest, e);
            highest = std::max (highest, e);
        }
        EXPECT_GE (lowest, c.minError) << c.name;
        EXPECT_LE (highest, c.maxError) << c.name;
    }
}

// Under IEEE 754, 0x3f800000 is 1.0f, 0x40000000 is 2.0f and 0x40800000 is 4.0f. The first loop
// therefore visits all 2^23 floats in [1, 2), and the second visits all 2^24 floats in [1, 4).
TEST (FastMath, ExhaustiveOverOneMantissaPeriod)
{
    // The estimates repeat with every octave (reciprocal) or every two octaves
    // (square root), so every float of one period covers them all.
    double reciprocalWorst = 0.0;
    for (std::uint32_t b = 0x3f800000u; b < 0x40000000u; ++b)
    {
        const float x = std::bit_cast<float> (b);
        // Error is measured as x * (1/x) - 1 in double, the same form the reciprocal sweep uses.
        reciprocalWorst = std::max (reciprocalWorst, std::abs (fastReciprocal (x) * static_cast<double> (x) - 1.0));
    }
    // Same bound as the sweep, so the sweep bound is shown to hold for all floats of the period
    // and not only at sampled points.
    EXPECT_LT (reciprocalWorst, 1.25e-5);

    double sqrtLow = 0.0, sqrtHigh = 0.0;
    for (std::uint32_t b = 0x3f800000u; b < 0x40800000u; ++b)
    {
        const float x = std::bit_cast<float> (b);
        const double e = fastSqrt (x) / std::sqrt (static_cast<double> (x)) - 1.0;
        sqrtLow = std::min (sqrtLow, e);
        sqrtHigh = std::max (sqrtHigh, e);
    }
    // These bounds match the sqrt sweeps over 1e-30 to 1e30 and over the normal range.
    EXPECT_GT (sqrtLow, -3.3e-6);
    EXPECT_LT (sqrtHigh, 6.1e-6);
}

TEST (FastMath, BitLevelFloorAndTruncation)
{
    struct Case
    {
        float x, floor, trunc;
    };
    // -1e-8 floors to -1 but truncates to 0. ±8388607.5 sit just below 2^23, where floats still
    // carry a half. 1e10 and -3e9 lie outside a 32-bit int's range and must come back unchanged.
    const Case cases[] = {
        { 2.5f, 2.0f, 2.0f },          { -2.5f, -3.0f, -2.0f },      { -2.0f, -2.0f, -2.0f },
        { -1e-8f, -1.0f, 0.0f },       { 0.0f, 0.0f, 0.0f },         { 8388607.5f, 8388607.0f, 8388607.0f },
        { -8388607.5f, -8388608.0f, -8388607.0f }, { 1e10f, 1e10f, 1e10f }, { -3e9f, -3e9f, -3e9f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (bits::floor (c.x), c.floor) << c.x;
        EXPECT_EQ (bits::trunc (c.x), c.trunc) << c.x;
    }
    // A NaN clamps to the lower bound rather than propagating.
    EXPECT_EQ (bits::clamp (nan, -1.0f, 1.0f), -1.0f);
    // clampIndex23 limits an integer to [0, 23].
    EXPECT_EQ (bits::clampIndex23 (-4), 0);
    EXPECT_EQ (bits::clampIndex23 (40), 23);
    // The sign is taken from the bit, so negative zero yields a negative result.
    EXPECT_EQ (bits::copySign (2.0f, -0.0f), -2.0f);
    EXPECT_EQ (bits::signMask (-1.0f), 0x80000000u);
    EXPECT_FALSE (bits::isFinite (inf));
    EXPECT_FALSE (bits::isFinite (nan));
    EXPECT_TRUE (bits::isFinite (std::numeric_limits<float>::max()));
}

//==============================================================================
// Smoothing

TEST (ParamSmoother, CoefficientFromTimeAndRate)
{
    struct Case
    {
        float seconds;
        double rate;
        // Example: 0.005 s at 48000 Hz gives fs T = 240, so 240 / 241. At 44100 Hz, fs T = 220.5
        // gives 220.5 / 221.5 = 0.995485.
        double expected; // fs T / (fs T + 1); 0 is a jump
    };
    // For 1e-10 s the formula would give about 4.4e-6, which lies outside the 1.5e-6 tolerance of
    // 0, so tiny times must be treated as a jump, just like zero, negative and NaN times and a
    // zero rate.
    const Case cases[] = {
        { 0.005f, 44100.0, 0.995485 }, { 0.005f, 48000.0, 240.0 / 241.0 }, { 0.1f, 96000.0, 9600.0 / 9601.0 },
        { 0.0f, 44100.0, 0.0 },        { 1e-10f, 44100.0, 0.0 },          { -1.0f, 44100.0, 0.0 },
        { nan, 44100.0, 0.0 },         { 0.005f, 0.0, 0.0 }, // unprepared: jumps
    };
    for (const auto& c : cases)
    {
        ParamSmoother s;
        s.init();
        s.prepare (c.rate);
        s.setTime (c.seconds);
        s.updateCoefficients();
        EXPECT_NEAR (s.riseCoefficient, c.expected, 1.5e-6) << c.seconds << " s at " << c.rate;
        // One setTime drives both directions to the same coefficient.
        EXPECT_EQ (s.riseCoefficient, s.fallCoefficient);
        // updateCoefficients must clear the pending-change flags.
        EXPECT_EQ (s.dirtyFlags, 0);
    }
}

TEST (ParamSmoother, TimeZeroJumpsToTarget)
{
    SmoothedParam p;
    // The smoothing time is zero here, so a single step lands exactly on the target with no
    // residue.
    p.init (0.0f, 0.0f);
    p.prepare (44100.0);
    p.setTarget (3.0f);
    p.step();
    EXPECT_EQ (p.value, 3.0f);
}

TEST (ParamSmoother, SnappingSteps)
{
    // c = 0.995485: one step leaves c times the distance; relative snap within
    // |target| x 0.001, absolute within 0.001.
    enum Mode { plain, relative, absolute };
    struct Case
    {
        Mode mode;
        float target, distance;
        bool snaps;
    };
    // With c = 0.995485: relative distance 1 leaves 0.9955, inside 1000 x 0.001 = 1, so it snaps;
    // 1.01 leaves 1.0054 and does not. Absolute 0.001 leaves 0.000995 and snaps; 0.0011 leaves
    // 0.001095 and does not. Plain step never snaps.
    const Case cases[] = {
        { relative, 1000.0f, 1.0f, true },  { relative, 1000.0f, 1.01f, false }, { relative, -1000.0f, -1.0f, true },
        { absolute, 1000.0f, 0.001f, true }, { absolute, 1000.0f, 1.0f, false }, { absolute, 0.0f, 0.0011f, false },
        { plain, 1.0f, 1e-3f, false },
    };
    for (const auto& c : cases)
    {
        ParamSmoother s;
        s.init();
        s.prepare (44100.0);
        s.setTime (0.005f);
        s.setSnap (0.001f);
        s.updateCoefficients();
        // Start above the target by distance, so one step should leave c * distance.
        const float v = c.target + c.distance;
        const float n = c.mode == relative ? s.stepRelativeSnap (v, c.target)
                        : c.mode == absolute ? s.stepAbsoluteSnap (v, c.target)
                                             : s.step (v, c.target);
        if (c.snaps)
            EXPECT_EQ (n, c.target) << c.mode << " " << c.distance;
        else
            EXPECT_NE (n, c.target) << c.mode << " " << c.distance;
        if (c.mode != plain)
            continue;
        // Only the plain step is checked against the one-pole recurrence, because the snapping
        // variants may return the target instead.
        EXPECT_NEAR (n - c.target, s.riseCoefficient * c.distance, 1e-6f);
    }
}

TEST (ParamSmoother, NonFiniteValueTakesTheTarget)
{
    ParamSmoother s;
    s.init();
    s.prepare (44100.0);
    s.setTime (0.005f);
    s.setSnap (0.001f);
    s.updateCoefficients();
    // Each step variant must discard a non-finite current value and return the target, so a bad
    // value cannot persist across steps.
    for (float bad : { nan, inf, -inf })
    {
        EXPECT_EQ (s.step (bad, 2.0f), 2.0f);
        EXPECT_EQ (s.stepRelativeSnap (bad, 2.0f), 2.0f);
        EXPECT_EQ (s.stepAbsoluteSnap (bad, 2.0f), 2.0f);
    }
    SmoothedParam p;
    p.init (1.0f);
    p.setTarget (nan);
    p.setTarget (inf);
    // Non-finite targets are ignored, so the target keeps its init value of 1.
    EXPECT_EQ (p.target, 1.0f);
}

//==============================================================================
// State-variable section

SvfSection preparedSvf (double rate, float cutoff, float q)
{
    SvfSection s;
    s.init();
    s.prepare (rate);
    s.setCutoffTarget (cutoff);
    s.setResonanceTarget (q);
    // Snapping makes the section start at its targets, so the tests measure the filter without a
    // parameter glide.
    s.snapToTargets();
    return s;
}

TEST (SvfSection, ConstantInputSettlesInTheLowPass)
{
    SvfSection s = preparedSvf (44100.0, 1000.0f, 0.5f);
    SvfState st;
    s.reset (st, 0.0f);
    // 20000 samples at a 1000 Hz cutoff is long enough for the state to settle within 1e-5.
    for (int n = 0; n < 20000; ++n)
    {
        // The control update runs before each sample, the same order the other SVF tests use.
        s.updateCoefficients (false);
        s.step (st, 1.0f);
    }
    // A constant input ends entirely in the low-pass, with band-pass and high-pass going to zero.
    EXPECT_NEAR (st.lp, 1.0f, 1e-5f);
    EXPECT_NEAR (st.bp, 0.0f, 1e-5f);
    EXPECT_NEAR (st.hp, 0.0f, 1e-5f);
}

TEST (SvfSection, RateConstantsAndTangent)
{
    struct Case
    {
        double rate;
        float cutoff;
        double rateFactor, maxTuning;
    };
    // The expected constants follow the rate: 44100 / 2π = 7018.733 and 0.499 x 44100 = 22005.9;
    // at 48000 Hz they are 7639.437 and 23952.0.
    const Case cases[] = {
        { 44100.0, 15000.0f, 7018.733, 22005.9 }, { 48000.0, 15000.0f, 7639.437, 23952.0 },
        { 44100.0, 1000.0f, 7018.733, 22005.9 },  { 48000.0, 20.0f, 7639.437, 23952.0 },
    };
    for (const auto& c : cases)
    {
        const SvfSection s = preparedSvf (c.rate, c.cutoff, 0.5f);
        // smoother.rate holds the sample rate divided by 2π.
        EXPECT_NEAR (s.smoother.rate, c.rateFactor, 1e-3);
        EXPECT_NEAR (s.maxTuning, c.maxTuning, 1e-2);
        // The ratio form checks piOverRate = π / rate to float precision at both rates.
        EXPECT_NEAR (s.piOverRate / (pi / c.rate), 1.0, 2e-7);
        // The prewarping tangent comes from the coarse sine (within 0.8 %).
        EXPECT_NEAR (s.g / std::tan (pi * c.cutoff / c.rate), 1.0, 0.008) << c.cutoff << " Hz at " << c.rate;
    }

    // Above maxTuning the tangent is taken at maxTuning and g grows linearly.
    const SvfSection high = preparedSvf (44100.0, 30000.0f, 0.5f);
    // At 30000 Hz, above maxTuning, gPerHz is the tangent at maxTuning divided by maxTuning, and g
    // is the cutoff times that slope.
    EXPECT_NEAR (high.gPerHz * 22005.9f, high.tanAtTuning, 1e-3f * high.tanAtTuning);
    EXPECT_NEAR (high.g, 30000.0f * high.gPerHz, 1e-3f);
}

TEST (SvfSection, PrepareRecomputesForTheNewRate)
{
    SvfSection moved = preparedSvf (44100.0, 5000.0f, 2.0f);
    moved.prepare (48000.0);
    const SvfSection fresh = preparedSvf (48000.0, 5000.0f, 2.0f);
    // Exact equality: prepare at a new rate must rebuild g and a1 from the targets, leaving
    // nothing from the old rate.
    EXPECT_EQ (moved.g, fresh.g);
    EXPECT_EQ (moved.a1, fresh.a1);
}

TEST (SvfSection, ResonanceGlidesAndSnapsAbsolutely)
{
    SvfSection s = preparedSvf (44100.0, 1000.0f, 0.5f);
    // The glide coefficient at 44100 Hz, which is 0.995485 when the time is 0.005 s.
    const float c = s.smoother.riseCoefficient;
    s.setResonanceTarget (6.0f);
    s.updateCoefficients (false);
    // One control update moves resonance from 0.5 toward 6 by the one-pole rule, leaving c times
    // the old distance of -5.5.
    EXPECT_NEAR (s.resonance, 6.0f + c * (0.5f - 6.0f), 1e-5f);
    // The glide should take about ln(5.5 / 0.001) / -ln(0.995485) ≈ 8.61 / 0.00452 ≈ 1900 steps.
    // The 100000 cap keeps a glide that never snaps from hanging the test.
    int steps = 1;
    while (s.resonance != 6.0f && steps < 100000)
    {
        const float before = s.resonance;
        s.updateCoefficients (false);
        ++steps;
        // Before it snaps, resonance stays more than 0.001 from 6. The step that snaps had a
        // remaining distance c * (before - 6) within the 0.001 absolute window, plus slack.
        if (s.resonance != 6.0f)
            EXPECT_GT (std::abs (s.resonance - 6.0f), 0.001f);
        else
            EXPECT_LE (std::abs (c * (before - 6.0f)), 0.0011f);
    }
    EXPECT_EQ (s.resonance, 6.0f);
    // k is the reciprocal of the resonance.
    EXPECT_NEAR (s.k, 1.0f / 6.0f, 1e-5f);
    // The distance shrinks by c per step until it is within 0.001.
    EXPECT_NEAR (steps, std::log (5.5 / 0.001) / -std::log (static_cast<double> (c)), 1.5);
}

TEST (SvfSection, ResponseAtTheCutoffIsTheResonance)
{
    // At the cutoff the low-pass and band-pass outputs have magnitude Q.
    const double rate = 44100.0, f = 1000.0; // 100 periods in 4410 samples
    // The first 44100 samples let the response settle, and the last 4410 samples hold exactly 100
    // periods of 1000 Hz, so toneAmplitude is exact for the steady tone.
    for (float q : { 0.5f, 0.7071f, 2.0f, 6.0f })
    {
        SvfSection s = preparedSvf (rate, static_cast<float> (f), q);
        SvfState st;
        s.reset (st, 0.0f);
        const auto x = sine (f, rate, 44100 + 4410);
        std::vector<float> lp (x.size()), bp (x.size());
        for (std::size_t n = 0; n < x.size(); ++n)
        {
            s.updateCoefficients (false);
            s.step (st, x[n]);
            lp[n] = st.lp;
            bp[n] = st.bp;
        }
        // Dividing by q turns the expected magnitude Q into a ratio of 1, with a 2 % tolerance.
        EXPECT_NEAR (toneAmplitude (lp, 44100, 4410, f / rate) / q, 1.0, 0.02) << "Q " << q;
        EXPECT_NEAR (toneAmplitude (bp, 44100, 4410, f / rate) / q, 1.0, 0.02) << "Q " << q;
    }
}

//==============================================================================
// Non-finite input and degenerate settings never stick in a state

struct Stage
{
    // Label used in failure messages and to single out the saturator.
    std::string name;
    std::function<void()> reset;
    // The step lambda runs the stage's control update and then processes one sample, in that
    // order.
    std::function<float (float)> step; // control update and one sample
};

// Holds each stage with its own state. The lambdas from stages() capture this, so a StagePair must
// stay where it is while they are in use.
struct StagePair
{
    SvfSection svf;
    SvfState svfState;
    OnePoleSection onePole;
    OnePoleState onePoleState;
    OnePoleShelf shelf;
    OnePoleState shelfState;
    MultiModeSvf multi;
    SvfState multiState;
    AdaaSaturator saturator;
    AdaaState saturatorState;

    // Configures each stage and snaps or jumps it to its targets, so the stages start steady
    // rather than gliding.
    StagePair()
    {
        svf = preparedSvf (44100.0, 2000.0f, 3.0f);
        onePole.init();
        onePole.prepare (44100.0);
        onePole.setCutoffTarget (800.0f);
        onePole.snapToTargets();
        shelf.init();
        shelf.setFrequency (200.0f);
        // 9.9949 is fastExp2 (3.321928), about +20 dB, and a tuningWeight of 0 holds the shelf's
        // tangent at its 200 Hz frequency.
        shelf.setGain (9.9949f);
        shelf.section.tuningWeight = 0.0f;
        shelf.prepare (44100.0);
        multi.init();
        multi.prepare (44100.0);
        multi.section.setCutoffTarget (500.0f);
        // A bandwidth of 9.5 gives the broad bell of Q 0.0372 that the multi-mode test checks.
        multi.setBandwidth (9.5f);
        multi.setGain (4.0f);
        multi.snapToTargets();
        saturator.init();
        saturator.prepare (44100.0);
        saturator.setDriveTarget (1.5f);
        saturator.setNormalise (true);
        saturator.jumpToTargets();
    }

    std::vector<Stage> stages()
    {
        return {
            { "SvfSection", [this] { svf.reset (svfState, 0.0f); },
              [this] (float x) { svf.updateCoefficients (false); svf.step (svfState, x); return svfState.lp + svfState.bp + svfState.hp; } },
            { "OnePoleSection", [this] { onePole.reset (onePoleState, 0.0f); },
              [this] (float x) { onePole.updateCoefficients (false); return onePole.process (onePoleState, x); } },
            { "OnePoleShelf", [this] { shelf.reset (shelfState, 0.0f); },
              [this] (float x) { shelf.update (false); return shelf.process (shelfState, x); } },
            { "MultiModeSvf", [this] { multi.reset (multiState, 0.0f); },
              [this] (float x) { multi.advance(); return multi.process (multiState, x); } },
            { "AdaaSaturator", [this] { saturator.reset (saturatorState, 0.0f); },
              [this] (float x) { saturator.updateSmoothing(); return saturator.process (saturatorState, x); } },
        };
    }
};

TEST (DspKitRobustness, NonFiniteInputIsForgottenAtOnce)
{
    // One bad sample in a sine: a filter goes on exactly as one that was reset at
    // that moment.
    const auto x = sine (440.0, 44100.0, 600);
    for (float bad : { nan, inf, -inf })
    {
        // Two identical sets of stages: one gets a bad sample after 300 good ones, and the other
        // is compared against it from sample 301 on.
        StagePair hit, clean;
        auto hitStages = hit.stages();
        auto cleanStages = clean.stages();
        for (std::size_t i = 0; i < hitStages.size(); ++i)
        {
            hitStages[i].reset();
            // The clean filters are only reset and are not fed the first 300 samples. Equality
            // after the bad sample therefore means that the hit filter's state must return to the
            // reset state right away.
            cleanStages[i].reset();
            for (std::size_t n = 0; n < 300; ++n)
                hitStages[i].step (x[n]);
            const float y = hitStages[i].step (bad);
            EXPECT_TRUE (std::isfinite (y)) << hitStages[i].name << " " << bad;
            // The saturator is compared with a twin fed the same history, with NaN replaced by 0
            // and an infinity passed through, because its output depends on the previous input.
            if (hitStages[i].name == "AdaaSaturator")
            {
                // A NaN reads as silence, an infinity as the largest input.
                for (std::size_t n = 0; n < 300; ++n)
                    cleanStages[i].step (x[n]);
                cleanStages[i].step (std::isnan (bad) ? 0.0f : bad);
            }
            // Sample 300 is skipped by both, and each comparison is an exact float equality.
            for (std::size_t n = 301; n < x.size(); ++n)
                ASSERT_EQ (hitStages[i].step (x[n]), cleanStages[i].step (x[n])) << hitStages[i].name << " " << bad << " at " << n;
        }
    }
}

TEST (DspKitRobustness, DegenerateSettingsKeepOutputsFinite)
{
    struct Case
    {
        std::string name;
        std::function<void (StagePair&)> set;
    };
    // Some rows write fields directly instead of calling setters, so the stages must also cope
    // with values the setters might reject.
    const Case cases[] = {
        { "zero cutoffs", [] (StagePair& p) { p.svf.setCutoffTarget (0.0f); p.onePole.setCutoffTarget (0.0f); p.multi.section.setCutoffTarget (0.0f); } },
        { "negative cutoffs", [] (StagePair& p) { p.svf.cutoffTarget = -100.0f; p.onePole.cutoffTarget = -100.0f; p.onePole.tuningBase = -5.0f; } },
        { "zero and negative resonance", [] (StagePair& p) { p.svf.setResonanceTarget (0.0f); p.multi.setGainMode (false); p.multi.setFixedResonance (-1.0f); } },
        { "zero bandwidth and gain", [] (StagePair& p) { p.multi.setBandwidth (0.0f); p.multi.setGain (0.0f); } },
        { "negative gains", [] (StagePair& p) { p.multi.setGain (-3.0f); p.shelf.setGain (-2.0f); } },
        { "zero drive", [] (StagePair& p) { p.saturator.setDriveTarget (0.0f); } },
        { "NaN written into targets", [] (StagePair& p) { p.svf.cutoffTarget = nan; p.onePole.cutoffTarget = nan; p.saturator.biasTarget = nan; } },
        { "infinite cutoffs", [] (StagePair& p) { p.svf.cutoffTarget = inf; p.onePole.cutoffTarget = inf; } },
    };
    const auto x = sine (1000.0, 44100.0, 2000);
    for (const auto& c : cases)
    {
        StagePair p;
        c.set (p);
        for (auto& stage : p.stages())
        {
            stage.reset();
            for (float v : x)
                ASSERT_TRUE (std::isfinite (stage.step (v * 3.0f))) << c.name << ", " << stage.name;
        }
    }

    // NaN targets written into the fields recover once they are sound again.
    StagePair p;
    // Writes NaN straight into the field, runs one control update, then restores a valid target.
    p.svf.cutoffTarget = nan;
    p.svf.updateCoefficients (false);
    p.svf.cutoffTarget = 2000.0f;
    for (int n = 0; n < 10; ++n)
        p.svf.updateCoefficients (false);
    // Ten updates are enough for the cutoff to come back to exactly 2000, so the NaN leaves no
    // lasting trace in the cutoff.
    EXPECT_EQ (p.svf.cutoff, 2000.0f);
}

//==============================================================================
// One-pole section and shelf

TEST (OnePoleSection, ConstantInputAndCutoff)
{
    OnePoleSection s;
    s.init();
    s.prepare (44100.0);
    s.setCutoffTarget (1000.0f);
    s.snapToTargets();
    OnePoleState st;
    s.reset (st, 0.0f);
    for (int n = 0; n < 5000; ++n)
        s.process (st, 1.0f);
    // A one-pole low-pass passes DC at unit gain.
    EXPECT_NEAR (st.lp, 1.0f, 1e-6f);

    // -3 dB at the cutoff when the tangent is taken there.
    const auto x = sine (1000.0, 44100.0, 8820);
    std::vector<float> y (x.size());
    s.reset (st, 0.0f);
    for (std::size_t n = 0; n < x.size(); ++n)
        y[n] = s.process (st, x[n]);
    EXPECT_NEAR (toneAmplitude (y, 4410, 4410, 1000.0 / 44100.0), std::sqrt (0.5), 0.004);
}

TEST (OnePoleSection, GlidingCutoffReachesItsTarget)
{
    OnePoleSection s;
    s.init();
    s.prepare (48000.0);
    s.snapToTargets();
    s.setCutoffTarget (4000.0f);
    // From a distance of 3000, the relative snap at 4000 x 0.001 = 4 should come after ln(750) /
    // -ln(240 / 241) ≈ 6.62 / 0.00416 ≈ 1592 steps. The 10000 cap stops a glide that never
    // arrives.
    int steps = 0;
    while (s.cutoff != 4000.0f && steps < 10000)
    {
        s.updateCoefficients (false);
        ++steps;
    }
    EXPECT_EQ (s.cutoff, 4000.0f);
    // The tangent frequency follows the cutoff here, unlike the shelf below, where tuningWeight is
    // 0.
    EXPECT_EQ (s.tuning, 4000.0f);
    // Until the distance is within 4000 x 0.001, shrinking by c = 240/241 per step.
    EXPECT_NEAR (steps, std::log (3000.0 / 4.0) / -std::log (240.0 / 241.0), 1.5);
}

TEST (OnePoleShelf, DriveStageShelf)
{
    // 200 Hz shelf of +20 dB with the tangent held at 200 Hz.
    OnePoleShelf shelf;
    shelf.init();
    shelf.setFrequency (200.0f);
    shelf.setGain (fastExp2 (3.321928f));
    shelf.section.tuningWeight = 0.0f;
    shelf.prepare (44100.0);
    // prepare must leave no pending change.
    EXPECT_FALSE (shelf.changed);
    // With G = 9.9949 the shelf mixes G x dry plus (1 - G) x low-pass = -8.9949. The low-pass sits
    // at sqrt(G) x 200 = 3.1615 x 200 ≈ 632.3 Hz, while the tangent stays at 200 Hz.
    EXPECT_NEAR (shelf.dryWeight.value, 9.9949f, 1e-4f);
    EXPECT_NEAR (shelf.lowpassWeight.value, -8.9949f, 1e-4f);
    EXPECT_NEAR (shelf.section.cutoff, 632.3f, 0.1f);
    EXPECT_EQ (shelf.section.tuning, 200.0f);

    // Analogue response (1 + G s/wc) / (1 + s/wc), wc = sqrt (G) x 200 Hz, at the
    // frequency the bilinear transform maps f to (prewarped at 200 Hz).
    const double rate = 44100.0, gainLinear = shelf.shelfGain;
    // Frequencies span both sides of the 200 Hz tuning point and the 632 Hz corner.
    for (double f : { 20.0, 100.0, 200.0, 630.0, 2000.0, 10000.0 })
    {
        const std::size_t periods = 50;
        // The frequency is rounded so the window holds a whole 50 periods: at 630 Hz, count = 50 x
        // 44100 / 630 = 3500 samples, and exactF stays 630.
        const std::size_t count = static_cast<std::size_t> (std::llround (periods * rate / f));
        const double exactF = periods * rate / static_cast<double> (count);
        // Three windows are generated, two for settling and the last one measured.
        const auto x = sine (exactF, rate, 3 * count);
        std::vector<float> y (x.size());
        OnePoleState st;
        shelf.reset (st, 0.0f);
        for (std::size_t n = 0; n < x.size(); ++n)
            y[n] = shelf.process (st, x[n]);
        // Prewarping at 200 Hz maps the digital frequency to the analogue one the bilinear
        // transform matches.
        const double warped = 200.0 * std::tan (pi * exactF / rate) / std::tan (pi * 200.0 / rate);
        const double u = warped / (std::sqrt (gainLinear) * 200.0);
        // At 200 Hz: u = 1 / sqrt(G) = 0.316, so the expected gain is sqrt((1 + G) / (1 + 1 / G))
        // = sqrt(G) ≈ 3.16, half the shelf's decibels.
        const double expected = std::sqrt ((1.0 + gainLinear * gainLinear * u * u) / (1.0 + u * u));
        EXPECT_NEAR (toneAmplitude (y, 2 * count, count, exactF / rate) / expected, 1.0, 0.005) << f << " Hz";
    }
}

//==============================================================================
// Multi-mode filter

TEST (MultiModeSvf, DefaultsPassTheInput)
{
    MultiModeSvf m;
    m.init();
    m.prepare (44100.0);
    EXPECT_EQ (m.bandwidth, 2.5431066f);
    EXPECT_EQ (m.fixedResonance, 0.5f);
    EXPECT_TRUE (m.gainMode);
    SvfState st;
    m.reset (st, 0.0f);
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> d (-2.0f, 2.0f);
    // The random inputs in [-2, 2] use a fixed seed, so failures reproduce.
    for (int n = 0; n < 1000; ++n)
    {
        m.advance();
        const float x = d (rng);
        // The output must equal the input exactly, not just approximately.
        ASSERT_EQ (m.process (st, x), x);
    }
    // Gain 1 and the default bandwidth: a bell of Q 0.5 (up to the error of
    // fastExp2 in 2^bandwidth) with nothing added.
    EXPECT_NEAR (m.section.resonanceTarget, 0.5f, 5e-4f);
    // Nothing is added through the band-pass path.
    EXPECT_EQ (m.bandpass.target, 0.0f);
}

TEST (MultiModeSvf, BellGainAtTheCentre)
{
    struct Case
    {
        bool gainMode;
        float bandwidth, fixedQ, gain;
    };
    // Gain-mode rows derive Q from bandwidth and gain. The fixed rows use fixedQ instead, and the
    // centre gain must still equal the requested gain.
    const Case cases[] = {
        { true, 9.5f, 0.5f, 1.0f }, { true, 9.5f, 0.5f, 10.0f }, { true, 9.5f, 0.5f, 0.5f },
        { true, 2.5431066f, 0.5f, 3.0f }, { true, 1.0f, 0.5f, 2.0f },
        { false, 9.5f, 0.5f, 2.0f }, { false, 9.5f, 4.0f, 0.25f },
    };
    const double rate = 44100.0, f = 500.0; // 50 periods in 4410 samples
    for (const auto& c : cases)
    {
        MultiModeSvf m;
        m.init();
        m.prepare (rate);
        m.section.setCutoffTarget (static_cast<float> (f));
        m.setGainMode (c.gainMode);
        m.setBandwidth (c.bandwidth);
        m.setFixedResonance (c.fixedQ);
        m.setGain (c.gain);
        m.snapToTargets();
        if (c.gainMode)
        {
            // bellA approximates 2^bandwidth, and the resonance is sqrt(gain x A) / (A - 1).
            const double a = m.bellA;
            EXPECT_NEAR (a / std::exp2 (static_cast<double> (c.bandwidth)), 1.0, 7e-4);
            EXPECT_NEAR (m.section.resonance / (std::sqrt (c.gain * a) / (a - 1.0)), 1.0, 1e-4);
        }
        SvfState st;
        m.reset (st, 0.0f);
        // 44100 samples settle, then 4410 samples hold 50 periods of 500 Hz.
        const auto x = sine (f, rate, 44100 + 4410);
        std::vector<float> y (x.size());
        for (std::size_t n = 0; n < x.size(); ++n)
        {
            m.advance();
            y[n] = m.process (st, x[n]);
        }
        EXPECT_NEAR (toneAmplitude (y, 44100, 4410, f / rate) / c.gain, 1.0, 0.01)
            << (c.gainMode ? "bell " : "fixed ") << c.bandwidth << " oct, gain " << c.gain;
    }

    // The drive stage's broad bell: Q 0.0372 at gain 1.
    MultiModeSvf m;
    m.init();
    m.setBandwidth (9.5f);
    m.snapToTargets();
    // For bandwidth 9.5, A ≈ 723.64, and Q = sqrt(723.64) / 722.64 ≈ 26.9 / 722.64 ≈ 0.0372.
    EXPECT_NEAR (m.bellA, 723.64f, 0.01f);
    EXPECT_NEAR (m.section.resonance, 0.0372f, 5e-5f);
}

//==============================================================================
// Saturator

TEST (AdaaSaturator, PolynomialAndAntiderivative)
{
    const float c = AdaaSaturator::clipPoint;
    // At the clip point, the polynomial branch meets the constant branch at 1 with no jump.
    EXPECT_NEAR (AdaaSaturator::shape (std::nextafter (c, 0.0f)), 1.0f, 1e-6f);
    EXPECT_EQ (AdaaSaturator::shape (c), 1.0f);
    EXPECT_EQ (AdaaSaturator::shape (-5.0f), -1.0f);
    // The antiderivative is continuous across the clip point within 2e-6.
    EXPECT_NEAR (AdaaSaturator::antiderivative (std::nextafter (c, 0.0f)), AdaaSaturator::antiderivative (c), 2e-6f);
    // F' = f, by central differences in double around points of both branches.
    for (float x : { -3.0f, -1.5f, -0.4f, 0.0f, 0.25f, 1.0f, 2.0f, 2.5f })
    {
        // The central difference is taken in double with a step of 0.01, at points on both sides
        // of the clip point.
        const float h = 1e-2f;
        const double slope = (static_cast<double> (AdaaSaturator::antiderivative (x + h)) - AdaaSaturator::antiderivative (x - h)) / (2.0 * h);
        EXPECT_NEAR (slope, AdaaSaturator::shape (x), 2e-4) << x;
    }
    // f is odd, monotonic and bounded by 1.
    float previous = -1.0f;
    // Samples [-3, 3] in steps of 0.001. Since previous starts at -1, the first output must also
    // be at least -1.
    for (int i = -3000; i <= 3000; ++i)
    {
        const float x = static_cast<float> (i) * 1e-3f;
        const float y = AdaaSaturator::shape (x);
        ASSERT_EQ (y, -AdaaSaturator::shape (-x));
        ASSERT_GE (y, previous);
        ASSERT_LE (std::abs (y), 1.0f);
        previous = y;
    }
}

TEST (AdaaSaturator, ConstantInputTakesTheMidpoint)
{
    for (float x : { 0.0f, 0.3f, 1.0f, -0.7f, 2.0f, 5.0f })
    {
        AdaaSaturator s;
        s.init();
        s.setDriveTarget (1.5f);
        s.jumpToTargets();
        AdaaState st;
        s.reset (st, x);
        // The state is reset to the same input, so both calls see two equal consecutive inputs.
        // The result must equal shape (x * drive) exactly, so equal inputs cannot go through the
        // 0/0 divided difference.
        EXPECT_EQ (s.processUnnormalised (st, x), AdaaSaturator::shape (x * 1.5f)) << x;
        EXPECT_EQ (s.processUnnormalised (st, x), AdaaSaturator::shape (x * 1.5f)) << x;
    }
}

TEST (AdaaSaturator, OutputStaysBounded)
{
    struct Case
    {
        float amplitude, drive, bias;
    };
    // Amplitudes reach 1e7, where float spacing is coarse, and some rows add bias or very large or
    // small drive.
    const Case cases[] = {
        { 0.5f, 1.0f, 0.0f }, { 5.0f, 1.5f, 0.0f },   { 100.0f, 1.5f, 0.3f },
        { 1e3f, 10.0f, -1.0f }, { 1e5f, 0.5f, 0.0f }, { 1e7f, 1.0f, 0.0f },
    };
    // The walks use a fixed seed, so failures reproduce.
    std::mt19937 rng (11);
    for (const auto& c : cases)
    {
        AdaaSaturator s;
        s.init();
        s.setDriveTarget (c.drive);
        s.setBiasTarget (c.bias);
        s.jumpToTargets();
        AdaaState raw, normalised;
        s.reset (raw);
        s.reset (normalised);
        // Random walks of small steps around a level: the divided differences of F
        // lose digits there, which must not carry the output past the bounds.
        std::uniform_real_distribution<float> d (-1.0f, 1.0f);
        // Every 2000 samples the walk jumps to a new random level; in between it moves by up to
        // 0.1 % of the amplitude.
        float x = c.amplitude;
        for (int n = 0; n < 20000; ++n)
        {
            x = (n % 2000 == 0) ? c.amplitude * d (rng) : x + c.amplitude * 1e-3f * d (rng);
            const float y = s.saturate (raw, x);
            ASSERT_LE (std::abs (y), 1.0f) << c.amplitude;
            // normalise is toggled around each call, so one saturator serves both the raw state
            // and the normalised state.
            s.normalise = true;
            const float yn = s.process (normalised, x);
            // The normalised output is scaled back by drive and offset by shapedBias before the
            // bound check, with 5e-5 allowed for rounding.
            ASSERT_LE (std::abs (yn * c.drive + s.shapedBias), 1.0f + 5e-5f) << c.amplitude;
            s.normalise = false;
        }
    }
}

TEST (AdaaSaturator, SmoothingOfDriveAndBias)
{
    AdaaSaturator s;
    s.init();
    s.prepare (44100.0);
    s.setDriveTarget (3.0f);
    s.setBiasTarget (0.5f);
    // Read before the first update; the expected values below use it as the one-pole coefficient.
    const float c = s.smoother.riseCoefficient;
    s.updateSmoothing();
    // Drive starts at 1 and bias at 0, and one update moves each by the one-pole rule toward 3 and
    // 0.5.
    EXPECT_NEAR (s.drive, 3.0f + c * (1.0f - 3.0f), 1e-5f);
    EXPECT_NEAR (s.bias, 0.5f + c * (0.0f - 0.5f), 1e-6f);
    EXPECT_NEAR (s.inverseDrive, 1.0f / s.drive, 2e-5f);
    // shapedBias must equal shape (bias) exactly and follow the smoothed bias, not its target.
    EXPECT_EQ (s.shapedBias, AdaaSaturator::shape (s.bias));
    for (int n = 0; n < 5000; ++n)
        s.updateSmoothing();
    // After 5000 updates both values sit exactly on their targets, so the smoother snaps rather
    // than only approaching.
    EXPECT_EQ (s.drive, 3.0f);
    EXPECT_EQ (s.bias, 0.5f);
}

} // namespace
