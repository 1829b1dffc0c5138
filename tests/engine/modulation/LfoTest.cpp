#include "engine/modulation/Lfo.h"
#include "engine/modulation/Modulation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <string>

using orvana::Lfo;
using orvana::LfoParameters;
using orvana::Modulation;
using orvana::ModulationInputs;

namespace
{
constexpr double pi = 3.14159265358979323846;

struct Host
{
    int rate;
    bool highRate;
    float enginePeriod;
};

constexpr Host hosts[] = {
    { 44100, false, 1.0f / 44100.0f },
    { 48000, false, 1.0f / 48000.0f },
    { 88200, true, 1.0f / 44100.0f },
    { 96000, true, 1.0f / 48000.0f },
};

/** Drives a Modulation block by block as the processor does: at the high rates the
    engine computes every other host sample, the alternation running on across blocks. */
struct BlockDriver
{
    Host host;
    bool skipNext = false;
    long long engineSteps = 0;

    int engineSamplesOf (int blockSize)
    {
        if (! host.highRate)
            return blockSize;
        const int computed = skipNext ? blockSize / 2 : (blockSize + 1) / 2;
        if (blockSize % 2 != 0)
            skipNext = ! skipNext;
        return computed;
    }

    void run (Modulation& m, ModulationInputs& in, int blockSize)
    {
        in.hostSamples = blockSize;
        in.engineSamples = engineSamplesOf (blockSize);
        engineSteps += in.engineSamples;
        orvana::LinearSmoother a, b;
        m.update (in, a, b);
    }
};

/** The shape's value at an angle by its definition (sample-and-hold excluded). */
double formula (int shape, double angle)
{
    const double a = std::fmod (angle, 2.0 * pi);
    switch (shape)
    {
        case Lfo::sine: return std::sin (a);
        case Lfo::saw: return a / pi - 1.0;
        case Lfo::triangle: return std::asin (std::sin (a)) * 2.0 / pi;
        default: return a > pi ? -1.0 : 1.0;
    }
}

/** Distance of an angle from the shape's jumps (saw: 0; square: 0 and pi). */
double distanceFromJump (int shape, double angle)
{
    const double a = std::fmod (angle, 2.0 * pi);
    const double fromZero = std::min (a, 2.0 * pi - a);
    if (shape == Lfo::saw)
        return fromZero;
    if (shape == Lfo::square)
        return std::min (fromZero, std::abs (a - pi));
    return 10.0;
}

//==============================================================================
// Each shape at a known rate and phase offset against its formula over a few
// periods, at every supported rate and block sizes 1, 64 and 4096.
TEST (LfoShapes, FollowTheirFormulasAtEveryRateAndBlockSize)
{
    struct Setting
    {
        int shape;
        float rate;
        float degrees;
    };
    const std::array<Setting, 8> settings { {
        { Lfo::sine, 1.0f, 0.0f },
        { Lfo::saw, 2.5f, 30.0f },
        { Lfo::triangle, 3.0f, 90.0f },
        { Lfo::square, 1.7f, 180.0f },
        { Lfo::sine, 7.0f, 45.0f },
        { Lfo::saw, 0.7f, 180.0f },
        { Lfo::triangle, 5.0f, 10.0f },
        { Lfo::square, 4.0f, 60.0f },
    } };

    for (const auto& host : hosts)
        for (const int blockSize : { 1, 64, 4096 })
        {
            SCOPED_TRACE ("host rate " + std::to_string (host.rate) + ", blocks of " + std::to_string (blockSize));
            Modulation m;
            m.prepare (host.enginePeriod);
            ModulationInputs in;
            in.anyVoiceActive = true;
            for (std::size_t i = 0; i < 8; ++i)
                in.lfos[i] = LfoParameters { settings[i].rate, 5.0f, false, settings[i].degrees, static_cast<float> (settings[i].shape) };

            BlockDriver driver { host };
            const double enginePeriod = static_cast<double> (host.enginePeriod);
            // 1.5 s: 1 to 10 periods.
            const long long totalHost = static_cast<long long> (host.rate) * 3 / 2;
            int checked = 0;
            for (long long done = 0; done < totalHost; done += blockSize)
            {
                driver.run (m, in, blockSize);
                if (driver.engineSteps == 0)
                    continue;
                // The block's value is its last step's: phase (steps - 1) increments.
                // The phase accumulates in single precision, which over 1.5 s
                // leaves it up to about 0.004 radians off the exact angle.
                const double t = static_cast<double> (driver.engineSteps - 1) * enginePeriod;
                for (std::size_t i = 0; i < 8; ++i)
                {
                    const auto& s = settings[i];
                    const double angle = 2.0 * pi * static_cast<double> (s.rate) * t + static_cast<double> (s.degrees) * pi / 180.0;
                    if (distanceFromJump (s.shape, angle) < 0.02)
                        continue;
                    const double expected = formula (s.shape, angle);
                    ASSERT_NEAR (m.getSourceValues()[i], expected, 0.008) << "LFO " << i + 1 << " after " << driver.engineSteps << " steps";
                    ++checked;
                }
            }
            EXPECT_GT (checked, 8 * 10);
        }
}

// The matrix steps its eight LFOs together, skipping ahead between wraps; the
// result is exactly that of stepping each LFO alone, one step at a time.
TEST (LfoShapes, MatrixSteppingMatchesSingleStepsExactly)
{
    const float rates[8] { 0.1f, 7.0f, 0.0f, 1.37f, 133.3f, 26.6667f, 3.0f, 2000.0f }; // LFO 5 sample-and-hold
    for (const int blockSize : { 1, 7, 64, 4096 })
    {
        SCOPED_TRACE ("blocks of " + std::to_string (blockSize));
        Modulation m;
        m.prepare (1.0f / 48000.0f);
        std::array<Lfo, 8> alone;
        for (std::size_t i = 0; i < 8; ++i)
        {
            alone[i].prepare (1.0f / 48000.0f, static_cast<int> (i));
            alone[i].setRate (rates[i]);
            alone[i].setPhaseOffsetDegrees (22.5f * static_cast<float> (i));
            alone[i].setShape (static_cast<float> (1 + i % 5));
        }
        ModulationInputs in;
        in.anyVoiceActive = true;
        for (std::size_t i = 0; i < 8; ++i)
            in.lfos[i] = LfoParameters { rates[i], 5.0f, false, 22.5f * static_cast<float> (i), static_cast<float> (1 + i % 5) };
        in.engineSamples = in.hostSamples = blockSize;
        const int blocks = blockSize == 4096 ? 30 : 3000 / blockSize + 40;
        for (int b = 0; b < blocks; ++b)
        {
            orvana::LinearSmoother x, y;
            m.update (in, x, y);
            for (std::size_t i = 0; i < 8; ++i)
            {
                for (int n = 0; n < blockSize; ++n)
                    alone[i].advance (1);
                ASSERT_EQ (m.lfos[i].phase, alone[i].phase) << "LFO " << i + 1 << " block " << b;
                ASSERT_EQ (m.lfos[i].mapState, alone[i].mapState) << "LFO " << i + 1 << " block " << b;
                ASSERT_EQ (m.getSourceValues()[i], alone[i].value) << "LFO " << i + 1 << " block " << b;
            }
        }
    }
}

TEST (LfoShapes, SquareWithHalfAPeriodOffset)
{
    // Offset 180 degrees: -1 for a phase in (0, pi), +1 in (pi, 2 pi).
    Lfo lfo;
    lfo.setShape (4.0f);
    lfo.setPhaseOffsetDegrees (180.0f);
    for (const float phase : { 0.1f, 1.5f, 3.1f, 3.2f, 4.7f, 6.2f })
    {
        lfo.phase = phase;
        lfo.phaseIncrement = 0.0f;
        EXPECT_EQ (lfo.advance (1), phase < 3.1415925f ? -1.0f : 1.0f) << "phase " << phase;
    }
}

TEST (LfoShapes, BlockWithoutEngineSampleKeepsTheValue)
{
    Lfo lfo;
    lfo.prepare (1.0f / 48000.0f, 0);
    lfo.setRate (3.0f);
    const float v = lfo.advance (100);
    EXPECT_NE (v, 0.0f);
    EXPECT_EQ (lfo.advance (0), v);
}

//==============================================================================
// The chaotic sample-and-hold: a new value at every wrap of the phase, held
// in between, within -1 and 1; the maps of the eight LFOs decorrelated.

TEST (LfoSampleAndHold, HoldsBetweenWrapsAndStaysWithinRange)
{
    Lfo lfo;
    lfo.prepare (1.0f / 44100.0f, 3);
    lfo.setShape (5.0f);
    lfo.setRate (4.41f); // 10000 steps a period
    std::set<float> seen;
    float last = lfo.advance (1);
    bool wrapped = false;
    int changes = 0;
    for (int n = 1; n < 200000; ++n)
    {
        const float before = lfo.phase;
        const float v = lfo.advance (1);
        ASSERT_TRUE (v >= -1.0f && v <= 1.0f) << v;
        // A step's value takes the map's value of the previous step's wrap.
        ASSERT_EQ (v != last, wrapped) << "step " << n;
        wrapped = lfo.phase < before;
        changes += v != last ? 1 : 0;
        seen.insert (v);
        last = v;
    }
    EXPECT_NEAR (changes, 20, 1) << "one new value a period";
    EXPECT_GE (seen.size(), 19u);
}

TEST (LfoSampleAndHold, PrepareDecorrelatesTheEightMaps)
{
    Modulation m;
    m.prepare (1.0f / 48000.0f);
    double state = 0.1;
    long long stepped = 0;
    for (int i = 0; i < 8; ++i)
    {
        for (; stepped < 10000LL * i; ++stepped)
            state = (state - state * state) * 3.9999999999;
        EXPECT_EQ (m.lfos[(std::size_t) i].mapState, state) << "LFO " << i + 1;
        EXPECT_EQ (m.lfos[(std::size_t) i].heldValue, 2.0f * static_cast<float> (state) - 1.0f);
        EXPECT_EQ (m.lfos[(std::size_t) i].phase, 0.0f);
    }
    // Not reset by a new prepare: each advances again from where it stands.
    const double before = m.lfos[2].mapState;
    m.prepare (1.0f / 44100.0f);
    double again = before;
    for (int n = 0; n < 20000; ++n)
        again = (again - again * again) * 3.9999999999;
    EXPECT_EQ (m.lfos[2].mapState, again);
    EXPECT_EQ (m.lfos[2].samplePeriod, 1.0f / 44100.0f);
}

TEST (LfoSampleAndHold, MapMovesOnlyAtWrapsWhileTheShapeIsSampleAndHold)
{
    for (const float shape : { 1.0f, 5.0f })
    {
        Lfo lfo;
        lfo.prepare (1.0f / 48000.0f, 1);
        lfo.setShape (shape);
        lfo.setRate (48.0f); // 1000 steps a period
        const double before = lfo.mapState;
        lfo.advance (2500); // two wraps
        if (shape == 5.0f)
        {
            double expected = before;
            for (int n = 0; n < 2; ++n)
                expected = (expected - expected * expected) * 3.9999999999;
            EXPECT_EQ (lfo.mapState, expected);
        }
        else
        {
            EXPECT_EQ (lfo.mapState, before);
        }
    }
}

//==============================================================================
// Synced rates.

TEST (TempoSyncRate, TableWithRounding)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float tempo;
        float note;
        float expected;
    };
    const Case cases[] = {
        { 120.0f, 1.0f, 120.0f * 0.0625f },
        { 120.0f, 2.0f, 120.0f * 0.08333334f },
        { 120.0f, 3.0f, 120.0f * 0.125f },
        { 120.0f, 4.0f, 120.0f * 0.1666667f },
        { 120.0f, 5.0f, 30.0f },
        { 120.0f, 6.0f, 120.0f * 0.3333334f },
        { 120.0f, 7.0f, 60.0f },
        { 120.0f, 8.0f, 120.0f },
        { 120.0f, 9.0f, 240.0f },
        { 120.0f, 10.0f, 360.0f },
        { 120.0f, 11.0f, 480.0f },
        { 120.0f, 12.0f, 720.0f },
        { 120.0f, 13.0f, 960.0f },
        { 120.0f, 14.0f, 1440.0f },
        { 120.0f, 15.0f, 1920.0f },
        // Rounding to the nearest note value, halves away from zero.
        { 120.0f, 7.6f, 120.0f },
        { 120.0f, 7.5f, 120.0f },
        { 120.0f, 7.49f, 60.0f },
        { 120.0f, 0.5f, 7.5f },
        { 120.0f, 15.49f, 1920.0f },
        // Any other note value: 100, not a multiple of the tempo.
        { 120.0f, 0.0f, 100.0f },
        { 120.0f, 0.49f, 100.0f },
        { 120.0f, 15.5f, 100.0f },
        { 120.0f, 16.0f, 100.0f },
        { 120.0f, -1.0f, 100.0f },
        { 120.0f, nan, 100.0f },
        // No usable tempo counts as 100 beats per minute.
        { 0.0f, 8.0f, 100.0f },
        { -60.0f, 9.0f, 200.0f },
        { nan, 7.0f, 50.0f },
        { inf, 8.0f, 100.0f },
        { 90.5f, 8.0f, 90.5f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (orvana::tempoSyncRate (c.tempo, c.note), c.expected) << "tempo " << c.tempo << ", note " << c.note;
}

TEST (TempoSyncRate, SyncedLfoRuns)
{
    // Synced, the LFO runs at tempoSyncRate / 60 Hz; with a tempo of 0 at 100 bpm.
    struct Case
    {
        float tempo;
        float note;
        double hz;
    };
    for (const Case c : { Case { 120.0f, 8.0f, 2.0 }, Case { 90.0f, 11.0f, 6.0 }, Case { 0.0f, 8.0f, 100.0 / 60.0 },
                          Case { -5.0f, 9.0f, 200.0 / 60.0 } })
    {
        Modulation m;
        m.prepare (1.0f / 48000.0f);
        ModulationInputs in;
        in.anyVoiceActive = true;
        in.tempo = c.tempo;
        in.lfos[0] = LfoParameters { 0.3f, c.note, true, 0.0f, 1.0f };
        in.engineSamples = in.hostSamples = 4000;
        orvana::LinearSmoother a, b;
        m.update (in, a, b);
        const double expected = std::sin (2.0 * pi * c.hz * 3999.0 / 48000.0);
        EXPECT_NEAR (m.getSourceValues()[0], expected, 1e-3) << "tempo " << c.tempo << " note " << c.note;
    }
}
} // namespace
