#include "engine/drive/DcBlocker.h"
#include "engine/drive/Preamp.h"

#include "engine/plates/PlateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using orvana::DcBlocker;
using orvana::Preamp;
namespace test = orvana::test;

namespace
{
std::unique_ptr<Preamp> makePreamp (double rate, float drive = 0.0f, float cut = 0.5f)
{
    auto p = std::make_unique<Preamp>();
    p->prepare (rate);
    p->setDrive (drive);
    p->setCutFrequency (cut);
    return p;
}

/** Steady-state amplitude of the preamp's output for a sine of `amplitude` at `hz`. */
double sineGain (Preamp& p, double rate, double hz, float amplitude)
{
    const auto n = (std::size_t) (0.6 * rate);
    std::vector<float> y (n);
    for (std::size_t i = 0; i < n; ++i)
        y[i] = p.processSample (amplitude * (float) std::sin (2.0 * test::pi * hz * (double) i / rate));
    const auto tail = (std::size_t) (0.3 * rate);
    return std::abs (test::project (y, n - tail, tail, hz, rate)) / amplitude;
}

TEST (Preamp, SilenceAndConstantInputsGiveZero)
{
    for (const double rate : { 44100.0, 48000.0 })
        for (const float drive : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (std::to_string (rate) + " drive " + std::to_string (drive));
            auto p = makePreamp (rate, drive, 0.3f);
            for (int i = 0; i < 10000; ++i)
                ASSERT_EQ (p->processSample (0.0f), 0.0f);

            for (const float dc : { 1.0f, -0.4f, 5.0f })
            {
                auto q = makePreamp (rate, drive, 0.9f);
                float last = 1.0f;
                for (int i = 0; i < (int) rate; ++i)
                    last = q->processSample (dc);
                EXPECT_LT (std::abs (last), 1.0e-6f) << "dc " << dc;
            }
        }

    DcBlocker blocker;
    float last = 1.0f;
    for (int i = 0; i < 10000; ++i)
        last = blocker.processSample (0.7f);
    EXPECT_LT (std::abs (last), 1.0e-6f);
    blocker.reset();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (blocker.processSample (0.0f), 0.0f);
}

// The tone ("metal cuts") control of each bus: the cut frequency for metal
// cuts 0 and 100, and the preamp's response there: 3 dB below the response
// with the tone fully open (corrected for the open tone's own small loss).
TEST (Preamp, MetalCutsSetTheToneFrequencyOfEachBus)
{
    struct Case
    {
        int bus;
        float metalCuts;
        float hz;
    };
    const Case cases[] {
        { 1, 0.0f, 412.6f }, { 2, 0.0f, 406.1f }, { 3, 0.0f, 422.6f }, { 4, 0.0f, 415.5f },
        { 1, 100.0f, 4343.9f }, { 2, 100.0f, 4598.3f }, { 3, 100.0f, 3642.9f }, { 4, 100.0f, 3642.9f },
        { 1, 50.0f, 1144.6f },
    };
    for (const auto& c : cases)
    {
        const float x = Preamp::cutControl (c.bus, c.metalCuts);
        EXPECT_NEAR (Preamp::cutFrequencyHz (x), c.hz, 0.15f) << "bus " << c.bus << " metal cuts " << c.metalCuts;

        for (const double rate : { 44100.0, 48000.0 })
        {
            SCOPED_TRACE ("bus " + std::to_string (c.bus) + " metal cuts " + std::to_string (c.metalCuts) + " at " + std::to_string (rate));
            auto toned = makePreamp (rate, 0.0f, x);
            auto open = makePreamp (rate, 0.0f, 1.0f); // 5000 Hz
            const double f = Preamp::cutFrequencyHz (x);
            // A trapezoidal one-pole prewarped at its cut-off fc: |H (f)|^2 = 1 / (1 + (tan (pi f / fs) / tan (pi fc / fs))^2).
            const double openLoss = 1.0 / std::sqrt (1.0 + std::pow (std::tan (test::pi * f / rate) / std::tan (test::pi * 5000.0 / rate), 2.0));
            const double ratio = sineGain (*toned, rate, f, 1.0e-4f) / sineGain (*open, rate, f, 1.0e-4f);
            EXPECT_NEAR (ratio * openLoss, 1.0 / std::sqrt (2.0), 0.01);
        }
    }
}

// Drive level 0..1 is a broad bell of 0 to 20 dB around 500 Hz.
TEST (Preamp, DriveRaisesTheGainByUpTo20Decibels)
{
    const double rate = 48000.0;
    auto flat = makePreamp (rate, 0.0f, 1.0f);
    auto half = makePreamp (rate, 0.5f, 1.0f);
    auto full = makePreamp (rate, 1.0f, 1.0f);
    const double g0 = sineGain (*flat, rate, 500.0, 1.0e-5f);
    EXPECT_NEAR (sineGain (*full, rate, 500.0, 1.0e-5f) / g0, 10.0, 0.15);
    EXPECT_NEAR (sineGain (*half, rate, 500.0, 1.0e-5f) / g0, std::sqrt (10.0), 0.05);

    // A change of drive glides in: the first samples after it still sound like the old setting.
    auto moving = makePreamp (rate, 0.0f, 1.0f);
    moving->setDrive (1.0f);
    EXPECT_NEAR (sineGain (*moving, rate, 500.0, 1.0e-5f) / g0, 10.0, 0.15);
}

// Only what the shelf and bell add is saturated: the output differs from the
// clean, unclipped path (high-pass, then the tone filter) by at most the
// saturator's bound 1/1.5, however large the input.
TEST (Preamp, SaturatedPartIsBoundedAroundTheCleanSignal)
{
    for (const float drive : { 0.0f, 1.0f })
    {
        SCOPED_TRACE ("drive " + std::to_string (drive));
        const double rate = 44100.0;
        auto p = makePreamp (rate, drive, 0.6f);

        // The clean path with the preamp's own sections and states.
        auto clean = std::make_unique<Preamp> (*p);

        std::mt19937 rng (2);
        std::uniform_real_distribution<float> noise (-30.0f, 30.0f);
        float largestDeviation = 0.0f, largestOutput = 0.0f;
        for (int i = 0; i < 44100; ++i)
        {
            const float x = i < 22050 ? noise (rng) : 50.0f * (float) std::sin (2.0 * test::pi * 3000.0 * i / rate);
            const float y = p->processSample (x);
            clean->inputHighPass.step (clean->inputHighPassState, Preamp::inputScale * x);
            clean->cutFilter.updateCoefficients (false);
            const float lin = clean->cutFilter.process (clean->cutFilterState, clean->inputHighPassState.hp);
            largestDeviation = std::max (largestDeviation, std::abs (y - lin));
            largestOutput = std::max (largestOutput, std::abs (y));
        }
        EXPECT_LE (largestDeviation, 1.0f / 1.5f * 1.001f);
        EXPECT_GT (largestDeviation, 0.5f); // the clipper is reached
        EXPECT_GT (largestOutput, 3.0f);    // the clean signal is not clipped
    }
}

TEST (Preamp, NonFiniteInputNeverStaysInTheState)
{
    auto p = makePreamp (48000.0, 1.0f, 0.5f);
    DcBlocker blocker;
    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };
    for (const float v : bad)
    {
        p->processSample (v);
        blocker.processSample (v);
    }
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_TRUE (std::isfinite (p->processSample (0.3f)));
        ASSERT_TRUE (std::isfinite (blocker.processSample (0.3f)));
    }
}
} // namespace
