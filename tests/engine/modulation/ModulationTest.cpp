/*
 * Tests the modulation matrix: rows that turn weighted sources into per-target amounts, the
 * hold-until-silence rule, the reset on silence, the modulation envelope, MPE glides and the
 * shaped modulated value. Each test prepares a fresh Modulation with a sample period, fills a
 * ModulationInputs (mostly starting from soundingBlock) and calls update once per block, then
 * reads amounts, source values or the envelope and LFO state. update returns false only for a
 * block in which neither a voice nor the audio input was active, and such a block zeroes
 * everything.
 */
#include "engine/modulation/Modulation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using orvana::LfoParameters;
using orvana::LinearSmoother;
using orvana::Modulation;
using orvana::ModulationInputs;
using orvana::ModTargetRanges;

namespace
{
// Row depth slots.
constexpr int lfo1 = 0, envelope = 8, amLevel = 9, granularLevel = 10, modWheel = 11, velocity = 12, aftertouch = 13,
              key = 14, mpeSlide = 16, mpePressure = 17, mpeBend = 18;

/** A sounding block of 64 engine samples with known level and MIDI sources; LFOs at
    rate 0 and shape square, so each holds +1. */
ModulationInputs soundingBlock()
{
    ModulationInputs in;
    in.anyVoiceActive = true;
    in.engineSamples = in.hostSamples = 64;
    in.amLevel = 0.6f;
    in.granularLevel = 0.4f;
    // In depth-slot order from modWheel (slot 11) to mpeBend (slot 18), so slot 11 + j reads
    // element j; for example velocity gives 1.0, mpeSlide 0.1, mpePressure 0.2 and mpeBend -1.0.
    in.midiSources = { 0.5f, 1.0f, 0.25f, -0.5f, 0.8f, 0.1f, 0.2f, -1.0f };
    // Rate 0, note value 5, unsynced, offset 0, shape 4: the phase never moves from 0, so every
    // LFO source stays at the square's +1.
    for (auto& l : in.lfos)
        l = LfoParameters { 0.0f, 5.0f, false, 0.0f, 4.0f };
    return in;
}

// Fresh smoothers on each call, so no MPE glide carries over between blocks; the result is
// update's sounding flag.
bool update (Modulation& m, const ModulationInputs& in)
{
    LinearSmoother a, b;
    return m.update (in, a, b);
}

//==============================================================================
// Rows: dead zone, weighting, clamping, overwrite.

TEST (ModulationRows, SumsDeadZoneClampAndOverwrite)
{
    struct Row
    {
        // Valid targets run from 1 to 46; other values mark a row that is skipped.
        std::int32_t target;
        // A depth is a percentage: 50 weighs its source by 0.5.
        std::vector<std::pair<int, float>> depths; // slot, depth
    };
    struct Case
    {
        std::string name;
        std::vector<Row> rows;
        std::vector<std::pair<int, float>> expected; // target, amount; every other target 0
    };
    // Worked example for "weighted sum": amLevel 50% of 0.6 is 0.3, granularLevel 100% of 0.4 is
    // 0.4, key -30% of -0.5 is 0.15, and the total is 0.85. Depths with a magnitude of 1 or less
    // are the dead zone and add nothing.
    const std::vector<Case> cases = {
        { "a depth of exactly 1 adds nothing", { { 5, { { modWheel, 1.0f } } } }, {} },
        { "a depth of exactly -1 adds nothing", { { 5, { { modWheel, -1.0f } } } }, {} },
        { "depths within the dead zone", { { 5, { { velocity, 0.99f }, { amLevel, -0.5f }, { key, 0.0f } } } }, {} },
        { "just above the dead zone", { { 5, { { modWheel, 1.5f } } } }, { { 5, 1.5f * 0.01f * 0.5f } } },
        { "just below it", { { 7, { { velocity, -2.0f } } } }, { { 7, -0.02f } } },
        { "weighted sum of sources", { { 12, { { amLevel, 50.0f }, { granularLevel, 100.0f }, { key, -30.0f } } } }, { { 12, 0.85f } } },
        { "clamped at 1", { { 1, { { velocity, 100.0f }, { amLevel, 100.0f } } } }, { { 1, 1.0f } } },
        { "clamped at -1", { { 46, { { velocity, -100.0f }, { amLevel, -100.0f } } } }, { { 46, -1.0f } } },
        { "a later row overwrites an earlier one with the same target",
          { { 9, { { velocity, 50.0f } } }, { 3, { { aftertouch, 40.0f } } }, { 9, { { modWheel, 20.0f } } } },
          { { 9, 0.1f }, { 3, 0.1f } } },
        { "a later row with only dead-zone depths overwrites with 0",
          { { 9, { { velocity, 50.0f } } }, { 9, { { modWheel, 1.0f } } } }, {} },
        { "rows without a target are skipped", { { 0, { { velocity, 50.0f } } }, { 47, { { velocity, 50.0f } } }, { -3, { { velocity, 50.0f } } } }, {} },
        { "ten rows, ten targets",
          { { 1, { { velocity, 10.0f } } }, { 2, { { velocity, 20.0f } } }, { 3, { { velocity, 30.0f } } },
            { 4, { { velocity, 40.0f } } }, { 5, { { velocity, 50.0f } } }, { 6, { { velocity, 60.0f } } },
            { 7, { { velocity, 70.0f } } }, { 8, { { velocity, 80.0f } } }, { 9, { { velocity, 90.0f } } },
            { 10, { { velocity, -10.0f } } } },
          { { 1, 0.1f }, { 2, 0.2f }, { 3, 0.3f }, { 4, 0.4f }, { 5, 0.5f }, { 6, 0.6f }, { 7, 0.7f }, { 8, 0.8f }, { 9, 0.9f }, { 10, -0.1f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Only ten rows exist in ModulationInputs.
        ASSERT_LE (c.rows.size(), 10u);
        Modulation m;
        m.prepare (1.0f / 48000.0f);
        auto in = soundingBlock();
        for (std::size_t r = 0; r < c.rows.size(); ++r)
        {
            in.rows[r].target = c.rows[r].target;
            for (const auto& [slot, depth] : c.rows[r].depths)
                in.rows[r].depths[(std::size_t) slot] = depth;
        }
        ASSERT_TRUE (update (m, in));
        // Amounts are indexed by target - 1, so target 46 sits at index 45.
        std::array<float, 46> expected {};
        for (const auto& [target, amount] : c.expected)
            expected[(std::size_t) (target - 1)] = amount;
        for (std::size_t t = 0; t < 46; ++t)
            EXPECT_NEAR (m.getAmounts()[t], expected[t], 1e-6f) << "target " << t + 1;
    }
}

TEST (ModulationRows, EverySlotWeighsItsOwnSource)
{
    Modulation m;
    m.prepare (1.0f / 48000.0f);
    auto in = soundingBlock();
    // Distinct LFO values: sines at rate 0 with offsets of 10, 20, ... 80 degrees.
    for (std::size_t i = 0; i < 8; ++i)
        in.lfos[i] = LfoParameters { 0.0f, 5.0f, false, 10.0f * static_cast<float> (i + 1), 1.0f };
    // The envelope: attack of 10 ms at 48000 (0.0020833 a sample) for 64 samples.
    m.restartEnvelope (10.0f, 1.0f, 0.5f);
    std::array<double, 19> values {};
    for (std::size_t i = 0; i < 8; ++i)
        values[i] = std::sin (10.0 * static_cast<double> (i + 1) * 3.14159265358979 / 180.0);
    values[envelope] = 64.0 / 480.0;
    values[amLevel] = 0.6;
    values[granularLevel] = 0.4;
    for (std::size_t j = 0; j < 8; ++j)
        values[(std::size_t) modWheel + j] = static_cast<double> (in.midiSources[j]);

    // Row r weighs slot r (target slot + 1); a second block takes slots 10 to 18.
    for (int pass = 0; pass < 2; ++pass)
    {
        // The second pass copies in afresh, so rows set in the first pass are gone, and row 9
        // keeps its defaults because slot 19 does not exist.
        auto block = in;
        for (std::size_t r = 0; r < 10; ++r)
        {
            const std::size_t slot = r + 10 * (std::size_t) pass;
            if (slot >= 19)
                break;
            block.rows[r].target = static_cast<std::int32_t> (slot + 1);
            // A depth of 50 halves the source, so each amount is 0.5 times its value; the envelope
            // slot is checked only in pass 0, after exactly 64 samples.
            block.rows[r].depths[slot] = 50.0f;
        }
        ASSERT_TRUE (update (m, block));
        for (std::size_t r = 0; r < 10; ++r)
        {
            const std::size_t slot = r + 10 * (std::size_t) pass;
            if (slot >= 19)
                break;
            EXPECT_NEAR (m.getAmounts()[slot], 0.5 * values[slot], 2e-4) << "slot " << slot;
        }
    }
}

TEST (ModulationRows, AnAmountKeepsItsValueUntilSilence)
{
    Modulation m;
    m.prepare (1.0f / 44100.0f);
    auto in = soundingBlock();
    in.rows[0].target = 5;
    in.rows[0].depths[velocity] = 30.0f;
    ASSERT_TRUE (update (m, in));
    // Velocity 1.0 at 30% gives 0.3.
    EXPECT_FLOAT_EQ (m.amount (5), 0.3f);

    // The row moves to no target: target 5 keeps 0.3 while something sounds.
    in.rows[0].target = 0;
    in.anyVoiceActive = false;
    // An active audio input counts as sound on its own, so update keeps returning true with no
    // voice.
    in.audioInputWasActive = true;
    for (int b = 0; b < 5; ++b)
        ASSERT_TRUE (update (m, in));
    EXPECT_FLOAT_EQ (m.amount (5), 0.3f);

    in.audioInputWasActive = false;
    // Only when neither source is active does the block count as silence, which clears the held
    // amount.
    EXPECT_FALSE (update (m, in));
    EXPECT_EQ (m.amount (5), 0.0f);
}

//==============================================================================
// Silence clears everything; sound resumes from phase 0 and level 0.

TEST (ModulationSilence, ClearsEverythingAndRestartsFromZero)
{
    Modulation m;
    m.prepare (1.0f / 48000.0f);
    auto in = soundingBlock();
    for (std::size_t i = 0; i < 8; ++i)
        in.lfos[i] = LfoParameters { 1.0f + static_cast<float> (i), 5.0f, false, 20.0f, static_cast<float> (1 + i % 5) };
    for (std::size_t r = 0; r < 10; ++r)
    {
        // Targets 1, 5, ... 37, each row given depth 7 on all 19 slots.
        in.rows[r].target = static_cast<std::int32_t> (1 + 4 * r);
        for (auto& d : in.rows[r].depths)
            d = 7.0f;
    }
    m.restartEnvelope (5.0f, 0.2f, 0.3f);
    for (int b = 0; b < 50; ++b)
        ASSERT_TRUE (update (m, in));
    ASSERT_NE (m.amount (1), 0.0f);
    // LFO 5 has shape 1 + 4 % 5 = 5, sample-and-hold, so its chaotic map has moved at wraps during
    // the 50 blocks.
    const double mapBefore = m.lfos[4].mapState;

    auto silent = in;
    silent.anyVoiceActive = false;
    silent.audioInputWasActive = false;
    EXPECT_FALSE (update (m, silent));
    for (const float a : m.getAmounts())
        EXPECT_EQ (a, 0.0f);
    for (const float s : m.getSourceValues())
        EXPECT_EQ (s, 0.0f);
    for (const auto& lfo : m.lfos)
        EXPECT_EQ (lfo.phase, 0.0f);
    EXPECT_EQ (m.envelope.level, 0.0f);
    EXPECT_FALSE (m.envelope.attacking);
    EXPECT_FALSE (m.envelope.decaying);
    EXPECT_EQ (m.lfos[4].mapState, mapBefore) << "the map survives silence";

    // The first sounding block: LFO 1 (sine, 1 Hz, 20 degrees) from phase 0.
    in.engineSamples = 480;
    ASSERT_TRUE (update (m, in));
    EXPECT_NEAR (m.getSourceValues()[0], std::sin (2.0 * 3.14159265358979 * 479.0 / 48000.0 + 20.0 * 3.14159265358979 / 180.0), 1e-5);
    // Silence reset the envelope and nothing restarted it, so it stays at 0.
    EXPECT_EQ (m.getSourceValues()[envelope], 0.0f) << "no note-on since the silence";
}

//==============================================================================
// The modulation envelope.

TEST (ModulationEnvelope, AttackDecaySustainOverBlocks)
{
    struct Case
    {
        float attackMs, decaySeconds, sustain;
    };
    // The 0 ms / 0 s case exercises the minimums: an attack of 1 ms (48 steps) and a decay of 0.01
    // s (480 steps).
    for (const Case c : { Case { 10.0f, 0.5f, 0.5f }, Case { 0.0f, 0.0f, 0.2f }, Case { 100.0f, 2.0f, 1.0f }, Case { 5.0f, 0.1f, 0.0f } })
    {
        SCOPED_TRACE ("attack " + std::to_string (c.attackMs) + " ms, decay " + std::to_string (c.decaySeconds) + " s, sustain "
                      + std::to_string (c.sustain));
        Modulation m;
        m.prepare (1.0f / 48000.0f);
        auto in = soundingBlock();
        in.engineSamples = 64;
        m.restartEnvelope (c.attackMs, c.decaySeconds, c.sustain);

        // For example, 10 ms gives 480 steps; each attack step adds 1 / attackSteps.
        const double attackSteps = 48000.0 * std::max (0.001, c.attackMs * 0.001);
        // For the first case, (0.5 - 1) / 24000, about -2.1e-5 per step, until the level meets the
        // sustain.
        const double decayPerStep = (static_cast<double> (c.sustain) - 1.0) / (48000.0 * std::max (0.01, static_cast<double> (c.decaySeconds)));
        for (int block = 1; block <= 3000; ++block)
        {
            ASSERT_TRUE (update (m, in));
            const double n = 64.0 * block;
            double expected;
            if (n <= attackSteps)
                expected = n / attackSteps;
            else
                expected = std::max (static_cast<double> (c.sustain), 1.0 + (n - std::ceil (attackSteps)) * decayPerStep);
            // The slack covers one step of either ramp, because a block boundary can fall mid-step
            // at the turn from attack to decay.
            const double tolerance = 1e-3 + std::abs (decayPerStep) + 1.0 / attackSteps;
            ASSERT_NEAR (m.getSourceValues()[envelope], expected, tolerance) << "after " << n << " samples";
        }
        // 3000 blocks of 64 are 4 s, longer than any case's attack plus decay, so both stages have
        // finished.
        EXPECT_FALSE (m.envelope.attacking);
        EXPECT_FALSE (m.envelope.decaying);
        EXPECT_LE (m.envelope.level, std::max (c.sustain, 1.0f) + 0.01f);
    }
}

TEST (ModulationEnvelope, NoteOnRestartsFromTheCurrentLevel)
{
    Modulation m;
    m.prepare (1.0f / 44100.0f);
    auto in = soundingBlock();
    in.engineSamples = 4096;
    // Five blocks of 4096 samples are far past the 5 ms attack and 0.05 s decay, so the level
    // settles at the 0.6 sustain.
    m.restartEnvelope (5.0f, 0.05f, 0.6f);
    for (int b = 0; b < 5; ++b)
        update (m, in);
    ASSERT_NEAR (m.envelope.level, 0.6f, 0.001f);
    m.restartEnvelope (50.0f, 0.05f, 0.6f);
    // The 50 ms attack is 2205 steps at 44100. The attack rises at 1 / 2205 a step from wherever
    // the level stands, so 441 steps lift 0.6 by 0.2 rather than restarting from 0.
    in.engineSamples = 441; // a fifth of the 50 ms attack
    update (m, in);
    EXPECT_NEAR (m.envelope.level, 0.6f + 0.2f, 0.002f);
}

//==============================================================================
// MPE slide and pressure glide, one step per host sample, in MPE mode only.

TEST (ModulationMidi, MpeSlideAndPressureGlideInMpeModeOnly)
{
    for (const bool mpe : { false, true })
    {
        Modulation m;
        m.prepare (1.0f / 48000.0f);
        LinearSmoother slide, pressure;
        // Both smoothers start at 0, and the step size is what the expected 1/3 after 4800 host
        // samples implies.
        slide.configure (3.3333333f / 48000.0f, 0.0f, 1);
        pressure.configure (3.3333333f / 48000.0f, 0.0f, 1);
        auto in = soundingBlock();
        in.mpeMode = mpe;
        in.rawMpeSlide = 1.0f;
        in.rawMpePressure = 0.5f;
        in.hostSamples = 4800;
        // The glides still take 4800 steps, one per host sample, not the 2400 engine samples: 4800
        // × 3.3333333 / 48000 is about 1/3.
        in.engineSamples = 2400; // a high host rate: the engine computes half
        in.rows[0] = { 20, {} };
        in.rows[0].depths[mpeSlide] = 100.0f;
        in.rows[1] = { 21, {} };
        in.rows[1].depths[mpePressure] = 100.0f;
        in.rows[2] = { 22, {} };
        in.rows[2].depths[mpeBend] = 100.0f;
        ASSERT_TRUE (m.update (in, slide, pressure));
        if (mpe)
        {
            // Neither target is reached (1.0 and 0.5 both lie above 1/3), so both glides sit at
            // the same distance along.
            EXPECT_NEAR (slide.value, 1.0f / 3.0f, 1e-4f);
            EXPECT_NEAR (pressure.value, 1.0f / 3.0f, 1e-4f);
            // In MPE mode the smoothed values replace midiSources slots 5 and 6 before the rows
            // weigh them.
            EXPECT_EQ (m.getMidiSourceValues()[5], slide.value);
            EXPECT_EQ (m.getMidiSourceValues()[6], pressure.value);
            EXPECT_NEAR (m.amount (20), 1.0f / 3.0f, 1e-4f);
            EXPECT_NEAR (m.amount (21), 1.0f / 3.0f, 1e-4f);
        }
        else
        {
            EXPECT_EQ (slide.value, 0.0f);
            EXPECT_EQ (pressure.value, 0.0f);
            EXPECT_FLOAT_EQ (m.amount (20), 0.1f) << "the published value as it came";
            EXPECT_FLOAT_EQ (m.amount (21), 0.2f);
        }
        // Bend is not smoothed in either mode: midiSources gives -1.0 at a depth of 100%.
        EXPECT_FLOAT_EQ (m.amount (22), -1.0f);
    }
}

//==============================================================================
// The modulated value and its shaping.

TEST (ModulatedValue, ShapedAmountsAndRanges)
{
    const ModTargetRanges ranges;
    struct Case
    {
        int target;
        float x, m, expected;
    };
    // For m > 0 the value moves the shaped fraction of the way to the range top. For example,
    // target 4: m = 0.5 gives 0.125, and 10 + 0.125 × (150 - 10) = 27.5. For m < 0 it moves
    // linearly toward the bottom: 10 - 0.5 × (10 - 0.5) = 5.25.
    const Case cases[] = {
        // 4 (AM Rate, 0.5 to 150) and 6 (Grain Rate, 1 to 50): m^2 / 2 for m > 0.
        { 4, 10.0f, 0.5f, 27.5f },
        { 4, 10.0f, -0.5f, 5.25f },
        { 4, 10.0f, 1.0f, 80.0f },
        { 4, 10.0f, -1.0f, 0.5f },
        { 4, 200.0f, 0.5f, 193.75f }, // a synced rate above the range goes through the formula
        { 6, 10.0f, 0.5f, 15.0f },
        { 6, 10.0f, -0.25f, 7.75f },
        // 18 (FM Freq, 1 to 900) and 19 to 21 (filter frequencies, 30 to 15000): m^2.
        { 18, 100.0f, 0.5f, 300.0f },
        { 18, 100.0f, -0.5f, 50.5f },
        { 19, 1000.0f, 0.5f, 4500.0f },
        { 20, 1000.0f, 0.5f, 4500.0f },
        { 21, 1000.0f, 0.5f, 4500.0f },
        { 21, 1000.0f, -0.5f, 515.0f },
        { 19, 1000.0f, 1.0f, 15000.0f },
        // Unshaped neighbours.
        { 3, 1.2f, 0.5f, 1.6f },
        { 5, 50.0f, 0.5f, 75.0f },
        { 17, 50.0f, 0.5f, 75.0f },
        { 22, 0.0f, 0.5f, 90.0f },
        { 22, 0.0f, -0.5f, -90.0f },
        { 13, 3.0f, 0.5f, 6.5f },
        { 46, 100.0f, 0.3f, 100.0f },
        // No amount, no change.
        { 19, 1234.0f, 0.0f, 1234.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (ranges.apply (c.x, c.target, c.m), c.expected, 1e-6f * std::abs (c.expected) + 1e-6f)
            << "target " << c.target << ", x " << c.x << ", m " << c.m;

    // Through the matrix: the target's present amount.
    Modulation m;
    m.prepare (1.0f / 48000.0f);
    auto in = soundingBlock();
    in.rows[0].target = 4;
    in.rows[0].depths[velocity] = 50.0f;
    ASSERT_TRUE (update (m, in));
    // Velocity 1.0 at a depth of 50% gives target 4 an amount of 0.5, the shaped case above.
    // Target 6 has no row and keeps 10, and target 0 leaves the value unchanged.
    EXPECT_FLOAT_EQ (m.modulated (10.0f, 4), 27.5f);
    EXPECT_FLOAT_EQ (m.modulated (10.0f, 6), 10.0f);
    EXPECT_EQ (m.modulated (10.0f, 0), 10.0f);
}
} // namespace
