#include "engine/drive/DriveLanes.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using orvana::DcBlocker;
using orvana::Preamp;

namespace
{
struct DriveStages
{
    std::array<Preamp, 4> preamps {};
    std::array<DcBlocker, 4> dcBlockers {};

    explicit DriveStages (double rate)
    {
        for (std::size_t k = 0; k < 4; ++k)
        {
            preamps[k].prepare (rate);
            preamps[k].setDrive (0.25f * static_cast<float> (k));
            preamps[k].setCutFrequency (0.2f + 0.25f * static_cast<float> (k));
            dcBlockers[k].reset();
        }
    }
};

std::uint32_t bitsOf (float x) { return std::bit_cast<std::uint32_t> (x); }

/** One block's input of a bus: noise, a loud sine, silence, a constant (the
    saturator's midpoint branch) or noise with NaN and infinities in it. */
void fillInput (std::vector<float>& x, int kind, std::mt19937& rng, int& clock)
{
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (auto& v : x)
    {
        const float t = static_cast<float> (clock++);
        switch (kind)
        {
            case 0: v = noise (rng); break;
            case 1: v = 8.0f * std::sin (0.031f * t); break;
            case 2: v = 0.0f; break;
            case 3: v = 0.75f; break;
            default:
            {
                const int r = static_cast<int> (rng() % 40u);
                v = r == 0 ? std::numeric_limits<float>::quiet_NaN()
                  : r == 1 ? std::numeric_limits<float>::infinity()
                  : r == 2 ? -std::numeric_limits<float>::infinity()
                  : r == 3 ? 3.0e38f
                           : 0.3f * noise (rng);
                break;
            }
        }
    }
}
} // namespace

// The four-lane loop against the scalar preamps and DC blockers it stands for:
// every output sample and every state the same, bit for bit, over blocks of
// every length (tails of one to three samples included), with drive and tone
// gliding after changes between blocks and at rest in between, loud, silent,
// constant and non-finite inputs.
TEST (DriveLanes, EqualsTheScalarPreampAndDcBlockerBitForBit)
{
    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (std::to_string (rate));
        DriveStages reference (rate);
        DriveStages lanes (rate);
        std::mt19937 rng (7);
        std::array<std::vector<float>, 4> input, expected, actual;
        int clock = 0;
        int atRestBlocks = 0;

        for (int block = 0; block < 400; ++block)
        {
            const int n = 1 + static_cast<int> (rng() % 300u);
            // Now and then new controls, so that some blocks glide and some rest.
            if (block % 40 == 20)
                for (std::size_t k = 0; k < 4; ++k)
                    if ((rng() & 1u) != 0)
                    {
                        const float drive = static_cast<float> (rng() % 100u) * 0.01f;
                        const float cut = static_cast<float> (rng() % 100u) * 0.01f;
                        for (auto* s : { &reference, &lanes })
                        {
                            s->preamps[k].setDrive (drive);
                            s->preamps[k].setCutFrequency (cut);
                        }
                    }
            bool allAtRest = true;
            for (const auto& p : lanes.preamps)
                allAtRest = allAtRest && p.controlsAtRest();
            atRestBlocks += allAtRest ? 1 : 0;

            const int kind = static_cast<int> (rng() % 5u);
            for (std::size_t k = 0; k < 4; ++k)
            {
                input[k].resize ((std::size_t) n);
                expected[k].resize ((std::size_t) n);
                actual[k].resize ((std::size_t) n);
                fillInput (input[k], (kind + (int) k) % 5, rng, clock);
                for (int i = 0; i < n; ++i)
                    expected[k][(std::size_t) i] = reference.dcBlockers[k].processSample (
                        reference.preamps[k].processSample (input[k][(std::size_t) i]));
            }

            // In place on two buses, out of place on the others.
            actual[0] = input[0];
            actual[2] = input[2];
            const float* const in[4] { actual[0].data(), input[1].data(), actual[2].data(), input[3].data() };
            float* const out[4] { actual[0].data(), actual[1].data(), actual[2].data(), actual[3].data() };
            orvana::processDrive (lanes.preamps, lanes.dcBlockers, in, out, n);

            for (std::size_t k = 0; k < 4; ++k)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (bitsOf (actual[k][(std::size_t) i]), bitsOf (expected[k][(std::size_t) i]))
                        << "block " << block << " bus " << k + 1 << " sample " << i << " kind " << kind;
        }
        EXPECT_GT (atRestBlocks, 50); // both paths were taken
        EXPECT_LT (atRestBlocks, 390);

        for (std::size_t k = 0; k < 4; ++k)
        {
            const auto& a = lanes.preamps[k];
            const auto& b = reference.preamps[k];
            const float lanesState[] { a.inputHighPassState.hp, a.inputHighPassState.lp, a.inputHighPassState.bp,
                                       a.inputHighPassState.lastCutoff, a.shelfState.lp, a.shelfState.scaledHp,
                                       a.bellState.hp, a.bellState.lp, a.bellState.bp, a.bellState.lastCutoff,
                                       a.saturatorState.previous, a.saturatorState.previousAntiderivative,
                                       a.cutFilterState.lp, a.cutFilterState.scaledHp,
                                       lanes.dcBlockers[k].previousInput, lanes.dcBlockers[k].previousOutput };
            const float referenceState[] { b.inputHighPassState.hp, b.inputHighPassState.lp, b.inputHighPassState.bp,
                                           b.inputHighPassState.lastCutoff, b.shelfState.lp, b.shelfState.scaledHp,
                                           b.bellState.hp, b.bellState.lp, b.bellState.bp, b.bellState.lastCutoff,
                                           b.saturatorState.previous, b.saturatorState.previousAntiderivative,
                                           b.cutFilterState.lp, b.cutFilterState.scaledHp,
                                           reference.dcBlockers[k].previousInput, reference.dcBlockers[k].previousOutput };
            for (std::size_t j = 0; j < std::size (lanesState); ++j)
                EXPECT_EQ (bitsOf (lanesState[j]), bitsOf (referenceState[j])) << "bus " << k + 1 << " state " << j;
        }
    }
}

// At rest means what the loop relies on: a control step changes nothing. A new
// drive or tone puts the preamp in motion until its glide has arrived.
TEST (DriveLanes, ControlsAtRestOnlyWhenAStepChangesNothing)
{
    // A fresh preamp, as a host's stop leaves it, computes its coefficients
    // on its first steps and then rests.
    Preamp p;
    p.prepare (48000.0);
    int settling = 0;
    while (! p.controlsAtRest() && settling < 48000)
    {
        p.advanceControls();
        ++settling;
    }
    EXPECT_LT (settling, 48000);

    for (const int change : { 0, 1 })
    {
        SCOPED_TRACE (change == 0 ? "drive" : "tone");
        if (change == 0)
            p.setDrive (0.8f);
        else
            p.setCutFrequency (0.9f);
        EXPECT_FALSE (p.controlsAtRest());

        int steps = 0;
        while (! p.controlsAtRest() && steps < 48000)
        {
            p.advanceControls();
            ++steps;
        }
        EXPECT_GT (steps, 10);
        EXPECT_LT (steps, 48000);

        auto controls = [] (const Preamp& q)
        {
            const auto& s = q.bell.section;
            const auto& c = q.cutFilter;
            return std::vector<std::uint32_t> {
                bitsOf (s.cutoff), bitsOf (s.resonance), bitsOf (s.tuningFrequency), bitsOf (s.gPerHz), bitsOf (s.g),
                bitsOf (s.gPlusK), bitsOf (s.a1), bitsOf (q.bell.dry.value), bitsOf (q.bell.lowpass.value),
                bitsOf (q.bell.bandpass.value), bitsOf (q.bell.highpass.value), bitsOf (c.cutoff), bitsOf (c.tuning),
                bitsOf (c.lpGain), bitsOf (c.hpFeedback), bitsOf (c.inverseCutoff), bitsOf (q.outputGain.value)
            };
        };
        const auto before = controls (p);
        p.advanceControls();
        EXPECT_EQ (controls (p), before);
    }
}
