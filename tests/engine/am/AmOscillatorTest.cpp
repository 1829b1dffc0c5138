/*
 * Checks the amplitude-modulation oscillator and the four-oscillator stage built on it against
 * reference formulas, sample by sample. An AmOscillator advances its phase by a rate-derived
 * increment each nextSample call. It gives either a sine-power modulator from -1 to 0 or a
 * PolyBLEP-smoothed square from -1 to squareHigh, with its shape and phase offset gliding towards
 * their targets. An AmStage is prepared with a sample period and given its block settings before
 * processing. It holds one oscillator per bus, places their offset targets from an amount and
 * three offsets, and glides depth and gain while scaling the four buses. The stage can also render
 * modulators a chunk at a time and then apply them sample by sample, which must match stepping
 * each oscillator alone.
 */
#include "engine/am/AmOscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using orvana::AmOscillator;
using orvana::AmStage;

namespace
{
// Single-precision pi, used to turn expected degrees into radians.
constexpr float amPi = 3.1415925f;
// One full phase turn in radians; dividing a phase by it gives turns.
constexpr float twoPi = 6.2831855f;
// The square mode's high level; its low level is -1.
constexpr float squareHigh = 0.07f;

// Prepares a stage for the sample period (48 kHz by default) in sine-power mode with no offset
// spread, the least a stage needs before it can process.
AmStage makeStage (float rate, float enginePeriod = 1.0f / 48000.0f)
{
    AmStage stage;
    stage.prepare (enginePeriod);
    stage.setBlockParameters (rate, 0.0f, { 0.0f, 0.0f, 0.0f }, false);
    return stage;
}

//==============================================================================
// Sine-power mode.

TEST (AmSinePower, FollowsItsFormulaAtEveryShape)
{
    // Shapes across the range 1 to 2.
    for (const float shape : { 1.0f, 1.3f, 1.7f, 2.0f })
    {
        SCOPED_TRACE ("shape " + std::to_string (shape));
        AmOscillator o;
        o.samplePeriod = 1.0f / 44100.0f;
        o.setRate (37.0f);
        o.shape = shape;
        // Offset and its target are equal, so no offset glide moves during the loop; passing shape
        // as the target keeps the shape still too.
        o.phase = -1.0f;
        o.phaseOffset = o.phaseOffsetTarget = 0.4f;
        // The exponent is shape to the fifth power: shape 1 gives 1, plain sin squared, while
        // shape 2 gives 32 and a narrow peak.
        const double exponent = std::pow (static_cast<double> (shape), 5.0);
        for (int n = 0; n < 5000; ++n)
        {
            // Read before nextSample, so the expected value uses the phase the sample is taken at,
            // before the step.
            const double d = static_cast<double> (o.phase) - static_cast<double> (o.phaseOffset);
            const double v = std::sin (d);
            // On the positive half of the sine the modulator is (sin squared)^exponent - 1, from
            // -1 up to 0 at sin d = 1; on the negative half it stays at -1.
            const double expected = v > 0.0 ? std::pow (v * v, exponent) - 1.0 : -1.0;
            ASSERT_NEAR (o.nextSample (shape), expected, 1e-5) << "sample " << n;
        }
    }
}

TEST (AmSinePower, FullDepthPassesTheTopAtTheGainAndSilencesTheBottom)
{
    // 100 Hz at 48000: 480 samples a period.
    AmStage stage = makeStage (100.0f);
    // Starts in sine-power mode at 0 degrees.
    stage.restartPhases (0.0f, false);
    // Depth and gain are set straight to the targets passed to process (1 and 3), so no glide is
    // seen.
    stage.depth = 1.0f;
    stage.gain = 3.0f;

    float top = 0.0f;
    int silent = 0;
    const int periods = 4;
    for (int n = 0; n < 480 * periods; ++n)
    {
        const float d = stage.oscillators[0].phase - stage.oscillators[0].phaseOffset;
        AmStage::Buses x { 0.5f, 0.5f, 0.5f, 0.5f };
        // The arguments after the buses are the depth target, the gain target and the shape.
        stage.process (x, 1.0f, 3.0f, 1.0f);
        top = std::max (top, x[0]);
        // There the modulator is -1, which at full depth must give exact silence.
        if (std::sin (d) <= 0.0f)
        {
            ASSERT_EQ (x[0], 0.0f) << "the bottom half is silent";
            ++silent;
        }
    }
    // The modulator tops out at 0, so full depth passes the input times the gain there: 0.5 * 3 =
    // 1.5.
    EXPECT_NEAR (top, 0.5f * 3.0f, 1e-4f) << "the top passes at the gain";
    // The lower half of each 480-sample period is 240 samples, with two samples of slack per
    // period where the sine crosses zero.
    EXPECT_NEAR (silent, 240 * periods, 2 * periods);
}

TEST (AmSinePower, DepthAndGainGlideByOneThousandthASample)
{
    AmStage stage = makeStage (100.0f);
    // A fresh stage starts at depth 0 and gain 1.
    ASSERT_EQ (stage.depth, 0.0f);
    ASSERT_EQ (stage.gain, 1.0f);
    for (int n = 1; n <= 2500; ++n)
    {
        AmStage::Buses x {};
        stage.process (x, 1.0f, 3.0f, 1.0f);
        // Depth needs 1000 steps of 0.001 to go from 0 to 1, and gain needs 2000 to go from 1 to
        // 3; the checks stop ten samples short so that the final step, where the glide meets its
        // target, is left out.
        if (n <= 990)
        {
            ASSERT_NEAR (stage.depth, 0.001f * static_cast<float> (n), 1e-4f);
        }
        if (n <= 1990)
        {
            ASSERT_NEAR (stage.gain, 1.0f + 0.001f * static_cast<float> (n), 1e-4f);
        }
    }
    EXPECT_NEAR (stage.depth, 1.0f, 0.001f);
    EXPECT_NEAR (stage.gain, 3.0f, 0.001f);
}

TEST (AmSinePower, DepthZeroMultipliesByTheGainOnly)
{
    AmStage stage = makeStage (7.0f);
    stage.gain = 3.0f;
    // ASSERT_EQ: at depth 0 the modulator must have no effect at all, not merely a small one.
    for (int n = 0; n < 3000; ++n)
    {
        AmStage::Buses x { 0.3f, -0.6f, 0.9f, -0.1f };
        const auto in = x;
        stage.process (x, 0.0f, 3.0f, 1.5f);
        for (std::size_t b = 0; b < 4; ++b)
            ASSERT_EQ (x[b], in[b] * 3.0f);
    }
}

TEST (AmStageLevel, IsTheClippedSumOfTheFourModulators)
{
    // Amount 1 spreads the four oscillators a quarter turn apart.
    AmStage stage = makeStage (50.0f);
    stage.setBlockParameters (50.0f, 1.0f, { 0.0f, 0.0f, 0.0f }, false);
    for (int n = 0; n < 6000; ++n)
    {
        std::array<float, 4> s {};
        for (std::size_t k = 0; k < 4; ++k)
        {
            // A copy predicts the next sample without advancing the stage's own oscillator.
            AmOscillator copy = stage.oscillators[k];
            s[k] = copy.nextSample (1.2f);
        }
        AmStage::Buses x {};
        stage.process (x, 1.0f, 1.0f, 1.2f);
        // Each sine-power modulator plus 1 lies in 0..1; the level is their sum capped at 1, and
        // the exact comparison needs this addition order.
        const float sum = (s[0] + 1.0f) + (s[1] + 1.0f) + (s[2] + 1.0f) + (s[3] + 1.0f);
        ASSERT_EQ (stage.level, std::min (1.0f, sum));
        ASSERT_GE (stage.level, 0.0f);
    }
}

// The stage renders its four oscillators a chunk at a time on four lanes; every
// lane is exactly the oscillator stepped alone, gliding or not, in both modes.
TEST (AmStageLevel, ChunksMatchTheOscillatorsSteppedAlone)
{
    // Both modes, with chunks of one sample, an odd size and a power of two.
    for (const bool square : { false, true })
        for (const int chunk : { 1, 13, 64 })
        {
            SCOPED_TRACE (std::string (square ? "square" : "sine-power") + ", chunks of " + std::to_string (chunk));
            AmStage stage = makeStage (61.0f, 1.0f / 44100.0f);
            // A nonzero start and nonzero offset targets, so phases and offsets glide across the
            // blocks.
            stage.restartPhases (-80.0f, square);
            stage.setBlockParameters (61.0f, 0.7f, { 100.0f, -170.0f, 179.0f }, square);
            // Copies of the stage's oscillators, stepped one sample at a time as the reference.
            std::array<AmOscillator, 4> alone = stage.oscillators;
            float shapeTarget = 1.9f;
            for (int block = 0; block < 120; ++block)
            {
                if (block == 60) // new settings mid-way: the glides start again
                {
                    shapeTarget = 1.1f;
                    stage.setBlockParameters (7.0f, 0.2f, { -30.0f, 60.0f, 90.0f }, square);
                    for (std::size_t k = 0; k < 4; ++k)
                    {
                        // The reference copies take the same new rate and offset targets; their
                        // shape follows shapeTarget through nextSample.
                        alone[k].setRate (7.0f);
                        alone[k].phaseOffsetTarget = stage.oscillators[k].phaseOffsetTarget;
                    }
                }
                // Renders chunk samples of all four modulators; apply is called once per rendered
                // sample, and renderedModulators(n) reads sample n's four values.
                stage.render (chunk, shapeTarget);
                for (int n = 0; n < chunk; ++n)
                {
                    AmStage::Buses x { 1.0f, 1.0f, 1.0f, 1.0f };
                    stage.apply (x, 0.0f, 1.0f);
                    for (std::size_t k = 0; k < 4; ++k)
                        ASSERT_EQ (stage.renderedModulators (n)[k], alone[k].nextSample (shapeTarget)) << "bus " << k + 1 << ", block " << block;
                }
                // After every chunk the oscillator state must match the reference exactly, so
                // chunking cannot drift.
                for (std::size_t k = 0; k < 4; ++k)
                {
                    ASSERT_EQ (stage.oscillators[k].phase, alone[k].phase);
                    ASSERT_EQ (stage.oscillators[k].shape, alone[k].shape);
                    ASSERT_EQ (stage.oscillators[k].phaseOffset, alone[k].phaseOffset);
                }
            }
        }
}

//==============================================================================
// Square mode.

TEST (AmSquare, DutyFollowsTheShape)
{
    struct Case
    {
        float shape;
        double duty;
    };
    // The high fraction drops by 0.2 per unit of shape from 0.25 at shape 1: shape 1.5 gives 0.25
    // - 0.1 = 0.15.
    for (const Case c : { Case { 1.0f, 0.25 }, Case { 1.5f, 0.15 }, Case { 2.0f, 0.05 } })
    {
        SCOPED_TRACE ("shape " + std::to_string (c.shape));
        AmOscillator o;
        o.samplePeriod = 1.0f / 48000.0f;
        o.square = true;
        o.setRate (100.0f); // 480 samples a period
        const int periods = 20;
        int high = 0;
        float top = -2.0f, bottom = 2.0f;
        for (int n = 0; n < 480 * periods; ++n)
        {
            const float s = o.nextSample (c.shape);
            // Samples above -0.5 count as high, so smoothed edge samples count with whichever
            // level they are closer to.
            high += s > -0.5f ? 1 : 0;
            top = std::max (top, s);
            bottom = std::min (bottom, s);
        }
        // 2.5 samples per period of slack covers the smoothed edges.
        EXPECT_NEAR (static_cast<double> (high) / (480.0 * periods), c.duty, 2.5 / 480.0);
        // The extremes must hit squareHigh and -1 exactly.
        EXPECT_FLOAT_EQ (top, squareHigh);
        EXPECT_FLOAT_EQ (bottom, -1.0f);
    }
}

TEST (AmSquare, EdgesAreSmoothedWhereTheyAreAndNowhereElse)
{
    // Shape 1: high for the first quarter. Away from the two edges the wave is
    // exactly high or low; next to them the PolyBLEP steps lie between.
    AmOscillator o;
    o.samplePeriod = 1.0f / 44100.0f;
    o.square = true;
    o.setRate (441.0f); // 100 samples a period, PolyBLEP width one sample
    for (int n = 0; n < 1000; ++n)
    {
        // The phase in turns, read before the sample is taken.
        const float t = o.phase / twoPi;
        const float s = o.nextSample (1.0f);
        // Distances in turns to the rise at 0 (or 1) and the fall at 0.25; beyond 0.011 turns,
        // just over one sample, no correction applies.
        const float fromRise = std::min (t, 1.0f - t);
        const float fromFall = std::abs (t - 0.25f);
        if (fromRise > 0.011f && fromFall > 0.011f)
            ASSERT_EQ (s, t < 0.25f ? squareHigh : -1.0f) << "sample " << n << " at " << t << " turns";
        else
            ASSERT_TRUE (s >= -1.0f && s <= squareHigh) << "sample " << n;
    }
}

// Each edge's correction leans towards the level on its other side: before a
// rising edge the low level is raised, after it the high level lowered; before
// a falling edge the high level is lowered, after it the low level raised. A
// correction of the wrong sign would double the step instead of smoothing it,
// and still stay within the range the test above checks.
TEST (AmSquare, EachEdgeCorrectionLeansTowardsTheOtherLevel)
{
    AmOscillator o;
    o.samplePeriod = 1.0f / 44100.0f;
    o.square = true;
    o.setRate (441.0f);                 // 100 samples a period: dt = 0.01 turns
    o.phase = 0.3f * o.phaseIncrement;  // samples 0.3 of a step after each edge
    const double dt = 0.01;
    // The two-sample PolyBLEP residual for a unit rise: just after an edge 2u - u^2 - 1 runs from
    // -1 to 0, just before it u^2 + 2u + 1 runs from 0 to 1.
    auto blep = [dt] (double t)
    {
        if (t < dt) { const double u = t / dt; return 2.0 * u - u * u - 1.0; }
        if (t > 1.0 - dt) { const double u = (t - 1.0) / dt; return u * u + 2.0 * u + 1.0; }
        return 0.0;
    };

    // The sign the correction must have on that side, and how many samples landed there.
    struct Side { const char* name; int sign; int seen = 0; };
    Side beforeRise { "before the rise", +1 }, afterRise { "after the rise", -1 };
    Side beforeFall { "before the fall", -1 }, afterFall { "after the fall", +1 };
    for (int n = 0; n < 300; ++n)
    {
        const double t = o.phase / twoPi;
        const float s = o.nextSample (1.0f); // high for the first quarter
        // The phase measured from the fall at 0.25 turns, wrapped into 0..1 so the same residual
        // serves the falling edge.
        const double tFall = t >= 0.25 ? t - 0.25 : t + 0.75;
        // Only samples within one step of an edge are checked; the rest are skipped.
        Side* side = t > 1.0 - dt ? &beforeRise : t < dt ? &afterRise
                   : tFall > 1.0 - dt ? &beforeFall : tFall < dt ? &afterFall : nullptr;
        if (side == nullptr)
            continue;
        SCOPED_TRACE (testing::Message() << side->name << ", sample " << n << " at " << t << " turns");
        const double naive = t < 0.25 ? 1.0 : -1.0;
        // A plus-or-minus-one square with the rise's residual added and the fall's subtracted,
        // before the high part is scaled to squareHigh.
        const double unscaled = naive + blep (t) - blep (tFall);
        // Positive samples are divided by squareHigh to compare them with the plus-or-minus-one
        // square.
        const double heard = s > 0.0f ? s / squareHigh : s; // before the high level's scaling
        const double correction = heard - naive;
        // The correction must be sizeable, so that no correction at all cannot pass the sign
        // check.
        EXPECT_GT (std::abs (correction), 0.05);
        EXPECT_EQ (correction > 0.0 ? 1 : -1, side->sign);
        EXPECT_NEAR (s, unscaled > 0.0 ? unscaled * squareHigh : unscaled, 1e-4);
        ++side->seen;
    }
    // 300 samples are three periods, and each side is passed once a period.
    for (const auto* side : { &beforeRise, &afterRise, &beforeFall, &afterFall })
        EXPECT_EQ (side->seen, 3) << side->name;
}

//==============================================================================
// Phase offsets and restarts.

TEST (AmPhases, BusOffsetTargets)
{
    struct Case
    {
        float amount;
        std::array<float, 3> offsets;
        std::array<float, 4> expectedDegrees;
    };
    // Bus 1 stays at 0; bus k's target is (k - 1) * 90 * amount plus the (k - 1)-th offset: at
    // amount 0.5, bus 4 gets 135 + 30 = 165.
    const Case cases[] = {
        { 1.0f, { 0.0f, 0.0f, 0.0f }, { 0.0f, 90.0f, 180.0f, 270.0f } },
        { 1.0f, { 0.0f, 0.0f, 180.0f }, { 0.0f, 90.0f, 180.0f, 90.0f } }, // 450 taken to 90
        { 0.0f, { -180.0f, 45.0f, 180.0f }, { 0.0f, -180.0f, 45.0f, 180.0f } },
        { 0.5f, { 10.0f, -20.0f, 30.0f }, { 0.0f, 55.0f, 70.0f, 165.0f } },
        { 1.0f, { 180.0f, 180.0f, 180.0f }, { 0.0f, 270.0f, 360.0f, 90.0f } }, // 360 itself stays
    };
    for (const auto& c : cases)
    {
        AmStage stage = makeStage (10.0f);
        stage.setBlockParameters (10.0f, c.amount, c.offsets, false);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR (stage.oscillators[k].phaseOffsetTarget, c.expectedDegrees[k] / 180.0f * amPi, 1e-6f)
                << "bus " << k + 1 << ", amount " << c.amount;

        // The offsets glide there by 0.001 radians a sample (2 pi in 6284 samples).
        for (int n = 0; n < 6300; ++n)
        {
            AmStage::Buses x {};
            // Depth 0 leaves the buses alone; processing here only steps the glides.
            stage.process (x, 0.0f, 1.0f, 1.0f);
        }
        // 6300 samples exceed the 6284 needed for the largest move, so every offset ends within
        // one step of its target.
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR (stage.oscillators[k].phaseOffset, stage.oscillators[k].phaseOffsetTarget, 0.001f);
    }
}

TEST (AmPhases, BusesLagBusOneByTheirOffsets)
{
    for (const bool square : { false, true })
    {
        SCOPED_TRACE (square ? "square" : "sine-power");
        // 100 Hz at 48000: 90 degrees are 120 samples.
        AmStage stage = makeStage (100.0f);
        // Amount 1 and zero offsets: each bus a quarter turn behind the one before.
        stage.setBlockParameters (100.0f, 1.0f, { 0.0f, 0.0f, 0.0f }, square);
        for (auto& o : stage.oscillators)
        {
            // Offsets and shape start at their final values, so no glide blurs the lag.
            o.phaseOffset = o.phaseOffsetTarget;
            o.shape = 1.5f;
        }
        std::vector<std::array<float, 4>> s;
        for (int n = 0; n < 3000; ++n)
        {
            std::array<float, 4> v {};
            // The oscillators are stepped directly, not through the stage.
            for (std::size_t k = 0; k < 4; ++k)
                v[k] = stage.oscillators[k].nextSample (1.5f);
            s.push_back (v);
        }
        // Starting at 500 keeps m = n - 120 * k at 140 or more, leaving room for m - 1.
        for (std::size_t n = 500; n + 1 < s.size(); ++n)
            for (std::size_t k = 1; k < 4; ++k)
            {
                // Bus k at sample n must match bus 1 from 120 * k samples before.
                const std::size_t m = n - 120 * k;
                if (! square)
                {
                    // Sine-power is compared within a tolerance; in square mode only samples whose
                    // neighbours are equal, away from the smoothed edges, must match exactly.
                    ASSERT_NEAR (s[n][k], s[m][0], 1e-3f) << "bus " << k + 1 << " sample " << n;
                }
                else if (s[m - 1][0] == s[m][0] && s[m + 1][0] == s[m][0]) // away from the edges
                {
                    ASSERT_EQ (s[n][k], s[m][0]) << "bus " << k + 1 << " sample " << n;
                }
            }
    }
}

TEST (AmPhases, FirstNoteRestartsEveryPhaseAndResetReturnsToIt)
{
    struct Case
    {
        float degrees;
        bool square;
        float expectedDegrees;
    };
    // In sine-power mode the restart adds 60 degrees (0 gives 60, -90 gives -30); in square mode
    // the degrees are used as given.
    for (const Case c : { Case { 0.0f, false, 60.0f }, Case { -90.0f, false, -30.0f }, Case { 90.0f, true, 90.0f },
                          Case { -90.0f, true, -90.0f } })
    {
        AmStage stage = makeStage (3.0f);
        stage.restartPhases (c.degrees, c.square);
        const float expected = c.expectedDegrees / 180.0f * amPi;
        for (const auto& o : stage.oscillators)
            EXPECT_FLOAT_EQ (o.phase, expected);
        for (int n = 0; n < 100; ++n)
        {
            AmStage::Buses x {};
            stage.process (x, 1.0f, 1.0f, 1.0f);
        }
        // A nonzero level, so reset can be seen to clear it; the phases return to those set by
        // restartPhases.
        stage.level = 0.5f;
        stage.reset();
        for (const auto& o : stage.oscillators)
            EXPECT_FLOAT_EQ (o.phase, expected);
        EXPECT_EQ (stage.level, 0.0f);
    }
}

//==============================================================================
// The modulator never leaves its range: -1 to 0 in sine-power mode, -1 to 0.07
// in square mode, for any phase, offset, shape and rate.

TEST (AmRange, PhaseDifferenceOfExactlyMinusTwoPi)
{
    for (const float rate : { 0.5f, 1.0f, 150.0f })
    {
        AmOscillator o;
        o.samplePeriod = 1.0f / 44100.0f;
        o.square = true;
        o.setRate (rate);
        o.phase = 0.0f;
        // Phase 0 against an offset of 2 pi makes a difference of exactly -2 pi, a boundary the
        // output must still handle in range.
        o.phaseOffset = o.phaseOffsetTarget = twoPi;
        ASSERT_EQ (o.phase - o.phaseOffset, -twoPi);
        const float s = o.nextSample (1.0f);
        EXPECT_TRUE (s >= -1.0f && s <= squareHigh) << s << " at " << rate << " Hz";
    }
}

TEST (AmRange, SweepOverShapesRatesPhasesAndOffsets)
{
    // Rates up to 200 kHz, far past the sample rate, so a single step can exceed a full turn.
    const float rates[] = { 0.5f, 1.4f, 30.0f, 150.0f, 2000.0f, 20000.0f, 43000.0f, 47000.0f, 60000.0f, 200000.0f };
    const float shapes[] = { 1.0f, 1.25f, 1.5f, 1.75f, 2.0f };
    const float initialDegrees[] = { -90.0f, -37.0f, 0.0f, 45.0f, 90.0f };
    const float amounts[] = { 0.0f, 0.5f, 1.0f };
    const std::array<float, 3> offsets[] = { { -180.0f, -180.0f, -180.0f }, { 0.0f, 0.0f, 0.0f }, { 90.0f, 90.0f, 90.0f },
                                             { 180.0f, 180.0f, 180.0f }, { 3.0f, -111.0f, 179.0f } };
    // 2 * 2 * 10 * 5 * 5 * 3 * 5 = 15000 stages, 400 samples each.
    for (const float period : { 1.0f / 44100.0f, 1.0f / 48000.0f })
        for (const bool square : { false, true })
            for (const float rate : rates)
                for (const float shape : shapes)
                    for (const float degrees : initialDegrees)
                        for (const float amount : amounts)
                            for (const auto& o : offsets)
                            {
                                AmStage stage;
                                stage.prepare (period);
                                stage.restartPhases (degrees, square);
                                stage.setBlockParameters (rate, amount, o, square);
                                // The offsets jump to their targets half of the time.
                                if (amount == 0.5f)
                                    for (auto& osc : stage.oscillators)
                                        osc.phaseOffset = osc.phaseOffsetTarget;
                                // -1 to 0 in sine-power mode, -1 to squareHigh in square mode.
                                const float low = -1.0f, high = square ? squareHigh : 0.0f;
                                for (int n = 0; n < 400; ++n)
                                {
                                    for (std::size_t k = 0; k < 4; ++k)
                                    {
                                        const float s = stage.oscillators[k].nextSample (shape);
                                        ASSERT_TRUE (s >= low && s <= high)
                                            << s << (square ? " square" : " sine-power") << " rate " << rate << " shape " << shape
                                            << " initial " << degrees << " amount " << amount << " bus " << k + 1 << " sample " << n;
                                    }
                                }
                            }
}

TEST (AmRange, RandomPhasesAndOffsets)
{
    // A fixed seed, so any failure can be reproduced.
    std::mt19937 random (1234);
    // Phases and offsets reach below zero and up to a full turn, so their difference spans well
    // over one turn either way.
    std::uniform_real_distribution<float> phase (-0.5f * amPi, twoPi);
    std::uniform_real_distribution<float> offset (-amPi, twoPi);
    std::uniform_real_distribution<float> shape (1.0f, 2.0f);
    // Rates are drawn evenly on a log scale from 0.1 Hz to 100 kHz.
    std::uniform_real_distribution<float> logRate (std::log (0.1f), std::log (100000.0f));
    for (int trial = 0; trial < 20000; ++trial)
    {
        AmOscillator o;
        o.samplePeriod = trial % 2 == 0 ? 1.0f / 44100.0f : 1.0f / 48000.0f;
        // Square mode in two trials out of three.
        o.square = trial % 3 != 0;
        o.setRate (std::exp (logRate (random)));
        o.phase = phase (random);
        o.phaseOffset = offset (random);
        o.phaseOffsetTarget = offset (random);
        // The shape target and the current shape are drawn apart, so the shape glides during the
        // eight samples.
        const float x = shape (random);
        o.shape = shape (random);
        for (int n = 0; n < 8; ++n)
        {
            const float s = o.nextSample (x);
            ASSERT_TRUE (s >= -1.0f && s <= (o.square ? squareHigh : 0.0f)) << s << " in trial " << trial;
        }
    }
}

TEST (AmRange, NonFiniteSettingsAreIgnored)
{
    AmStage stage = makeStage (20.0f);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // NaN for rate, amount and every offset, then for depth, gain and shape; the phases and every
    // bus must stay finite for 1000 samples.
    stage.setBlockParameters (nan, nan, { nan, nan, nan }, true);
    for (int n = 0; n < 1000; ++n)
    {
        AmStage::Buses x { 1.0f, 1.0f, 1.0f, 1.0f };
        stage.process (x, nan, nan, nan);
        for (std::size_t k = 0; k < 4; ++k)
        {
            ASSERT_TRUE (std::isfinite (stage.oscillators[k].phase));
            ASSERT_TRUE (std::isfinite (x[k]));
        }
    }
}
} // namespace
