// Voice allocation, release, stealing and the note table.

#include "engine/voices/VoiceEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace
{
using namespace orvana;

constexpr float attackMs = 5.0f;

int play (VoiceEngine& engine, int note, int channel = 1, float sustain = 1.0f, float release = 0.2f)
{
    return engine.startNote (note, channel, 1.0f, attackMs, 1.0f, sustain, release);
}

// Renders n computed samples and returns them per oscillator.
std::array<std::vector<float>, 4> run (VoiceEngine& engine, int n)
{
    std::array<std::vector<float>, 4> out;
    for (auto& o : out)
        o.assign (static_cast<std::size_t> (n), 0.0f);
    float* const ptrs[4] { out[0].data(), out[1].data(), out[2].data(), out[3].data() };
    engine.render (ptrs, n);
    return out;
}

int activeCount (const VoiceEngine& engine)
{
    return VoiceEngine::numVoices - engine.countFreeVoices();
}

//==============================================================================
TEST (VoiceAllocation, NotesTakeTheLowestFreeVoice)
{
    VoiceEngine engine;
    engine.prepare (true);
    EXPECT_FALSE (engine.isAnyVoiceActive());

    EXPECT_EQ (play (engine, 60), 0);
    EXPECT_EQ (play (engine, 64), 1);
    EXPECT_EQ (play (engine, 67), 2);
    EXPECT_TRUE (engine.isAnyVoiceActive());
    EXPECT_EQ (engine.getLastStartedVoice(), 2);

    engine.noteOff (64, 1);
    EXPECT_EQ (engine.noteTableEntry (1), -1);
    run (engine, 20000); // release of 0.2 s runs out
    EXPECT_FALSE (engine.voice (1).active);

    EXPECT_EQ (play (engine, 72), 1);
    EXPECT_EQ (engine.noteTableEntry (1), 72);
}

TEST (VoiceAllocation, TheTwelfthNoteStealsTheHighestOtherNoteAndTheThirteenthIsDropped)
{
    VoiceEngine engine;
    engine.prepare (true);

    // Eleven notes, the highest (80) in the middle of the order.
    const int notes[] = { 60, 62, 64, 80, 65, 67, 69, 71, 72, 74, 76 };
    for (int n : notes)
        play (engine, n);
    run (engine, 1000); // attacks done: every level at about 1

    const int twelfth = play (engine, 90); // higher than all others, but never picked itself
    ASSERT_EQ (twelfth, 11);
    EXPECT_EQ (engine.countFreeVoices(), 0);

    for (int i = 0; i < VoiceEngine::numVoices; ++i)
    {
        const auto& env = engine.voice (i).envelope;
        if (i == 3) // note 80
        {
            EXPECT_TRUE (env.releasing);
            EXPECT_FLOAT_EQ (env.releaseStep, AdsrEnvelope::fastReleaseStep);
        }
        else
        {
            EXPECT_FALSE (env.releasing) << i;
        }
    }
    EXPECT_EQ (engine.noteTableEntry (3), 80); // stealing keeps the note-table entry

    // Within the fast release (about 1000 computed samples) a 13th note finds
    // no free voice and changes nothing.
    run (engine, 990);
    EXPECT_TRUE (engine.voice (3).active);
    EXPECT_EQ (play (engine, 50), -1);
    EXPECT_EQ (engine.getLastStartedVoice(), 11);
    for (int i = 0; i < VoiceEngine::numVoices; ++i)
        EXPECT_NE (engine.noteTableEntry (i), 50);

    run (engine, 20);
    EXPECT_FALSE (engine.voice (3).active);

    // The freed voice takes the next note, which again takes the last free
    // voice: now the highest other note is 90.
    EXPECT_EQ (play (engine, 50), 3);
    EXPECT_TRUE (engine.voice (11).envelope.releasing);
}

TEST (VoiceAllocation, MpeVoicesAreKeyedByChannelAndStealTheHighestChannel)
{
    VoiceEngine engine;
    engine.prepare (false);
    engine.setMpeMode (true);

    // Channels 2..12 and then 16 (note numbers descending to show they do
    // not matter), then a twelfth voice on channel 1.
    const int channels[] = { 2, 3, 4, 5, 6, 16, 7, 8, 9, 10, 11 };
    int note = 90;
    for (int c : channels)
        play (engine, note--, c);
    run (engine, 1000);

    EXPECT_EQ (play (engine, 100, 1), 11);
    EXPECT_EQ (engine.noteTableEntry (11), 1);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (engine.voice (i).envelope.releasing, i == 5) << i; // channel 16

    // Note-off by channel, whatever its note number.
    engine.noteOff (0, 3);
    EXPECT_EQ (engine.noteTableEntry (1), -1);
    EXPECT_TRUE (engine.voice (1).envelope.releasing);
}

TEST (VoiceAllocation, NoteOffReleasesTheLowestMatchingVoiceOnly)
{
    VoiceEngine engine;
    engine.prepare (true);
    play (engine, 60);
    play (engine, 60);
    run (engine, 500);

    engine.noteOff (61, 1); // unknown key: nothing
    EXPECT_FALSE (engine.voice (0).envelope.releasing);
    EXPECT_FALSE (engine.voice (1).envelope.releasing);

    engine.noteOff (60, 1);
    EXPECT_TRUE (engine.voice (0).envelope.releasing);
    EXPECT_FALSE (engine.voice (1).envelope.releasing);
    EXPECT_EQ (engine.noteTableEntry (0), -1);
    EXPECT_EQ (engine.noteTableEntry (1), 60);

    // A straight line to 0 in the release time (0.2 s).
    const auto& env = engine.voice (0).envelope;
    EXPECT_NEAR (env.releaseStep, env.level / (0.2f * 44100.0f), 1e-9f);
    run (engine, 8700); // about 8820 samples
    EXPECT_TRUE (engine.voice (0).active);
    run (engine, 250);
    EXPECT_FALSE (engine.voice (0).active);
    EXPECT_TRUE (engine.voice (1).active);
}

TEST (VoiceAllocation, ReleaseAllKeepsTheNoteTableAndALaterNoteOffReleasesNormally)
{
    VoiceEngine engine;
    engine.prepare (true);
    play (engine, 60);
    play (engine, 64);
    run (engine, 1000);

    engine.releaseAll();
    EXPECT_EQ (engine.noteTableEntry (0), 60);
    EXPECT_EQ (engine.noteTableEntry (1), 64);
    for (int i : { 0, 1 })
    {
        EXPECT_TRUE (engine.voice (i).envelope.releasing);
        EXPECT_FLOAT_EQ (engine.voice (i).envelope.releaseStep, AdsrEnvelope::fastReleaseStep);
    }

    run (engine, 100);
    engine.noteOff (64, 1);
    const auto& env = engine.voice (1).envelope;
    EXPECT_TRUE (env.releasing);
    EXPECT_NEAR (env.releaseStep, env.level / (0.2f * 44100.0f), 1e-9f);
    EXPECT_EQ (engine.noteTableEntry (1), -1);

    run (engine, 1000);
    EXPECT_FALSE (engine.voice (0).active);
    EXPECT_TRUE (engine.voice (1).active); // now on its normal, slower release
}

TEST (VoiceAllocation, AVoiceRetiresAtTheEndOfItsDecayWhenTheSustainIsZero)
{
    VoiceEngine engine;
    engine.prepare (true);
    // Attack 5 ms (221 samples), decay 1 s (about 44200 samples from the
    // attack's last step above 1) to 0, key held.
    play (engine, 60, 1, 0.0f);
    run (engine, 221 + 43800);
    EXPECT_TRUE (engine.voice (0).active);
    run (engine, 800);
    const auto& v = engine.voice (0);
    EXPECT_FALSE (v.active);
    EXPECT_FALSE (engine.isAnyVoiceActive());
    EXPECT_EQ (engine.noteTableEntry (0), 60); // the key is still held

    // A retired voice is reset.
    EXPECT_EQ (v.envelope.level, 0.0f);
    EXPECT_EQ (v.notes, (std::array<std::int32_t, 4> {}));
    EXPECT_EQ (v.frequencies, (std::array<float, 4> {}));
    for (const auto& osc : v.oscillators)
    {
        EXPECT_EQ (osc.phase, 0.0f);
        EXPECT_EQ (osc.fmPhase, 0.0f);
    }
}

TEST (VoiceAllocation, PitchBendReachesTheLastStartedVoiceOrTheChannelsVoice)
{
    VoiceEngine engine;
    engine.prepare (true);
    play (engine, 69);
    play (engine, 69);
    engine.pitchBend (1.0f, 5);
    EXPECT_EQ (engine.voice (0).bend, 0.0f);
    EXPECT_EQ (engine.voice (1).bend, 1.0f);

    VoiceEngine mpe;
    mpe.prepare (true);
    mpe.setMpeMode (true);
    play (mpe, 69, 4);
    play (mpe, 69, 5);
    mpe.pitchBend (12.0f, 4);
    EXPECT_EQ (mpe.voice (0).bend, 12.0f);
    EXPECT_EQ (mpe.voice (1).bend, 0.0f);
    mpe.pitchBend (12.0f, 9); // no voice on channel 9
    EXPECT_EQ (mpe.voice (1).bend, 0.0f);

    // An inactive voice is not bent.
    mpe.clear();
    mpe.pitchBend (3.0f, 4);
    EXPECT_EQ (mpe.voice (0).bend, 12.0f);
}

TEST (VoiceAllocation, ClearAndPrepareSilenceEverything)
{
    VoiceEngine engine;
    for (int n = 60; n < 72; ++n)
        play (engine, n);
    EXPECT_EQ (activeCount (engine), 12);

    engine.clear();
    EXPECT_EQ (activeCount (engine), 0);
    EXPECT_FALSE (engine.isAnyVoiceActive());
    EXPECT_EQ (engine.getLastStartedVoice(), 0);
    for (int i = 0; i < VoiceEngine::numVoices; ++i)
        EXPECT_EQ (engine.noteTableEntry (i), -1);

    play (engine, 60);
    engine.prepare (false);
    EXPECT_FALSE (engine.isAnyVoiceActive());
    EXPECT_FLOAT_EQ (engine.voice (0).envelope.samplePeriod, 1.0f / 48000.0f);
    EXPECT_FLOAT_EQ (engine.voice (7).oscillators[3].samplePeriod, 1.0f / 48000.0f);
}

TEST (VoiceAllocation, AmplitudeFollowsVelocityFactor)
{
    VoiceEngine engine;
    for (float factor : { 0.0f, 0.5f, 1.0f })
    {
        engine.clear();
        const int v = engine.startNote (60, 1, factor, attackMs, 1.0f, 1.0f, 0.2f);
        EXPECT_FLOAT_EQ (engine.voice (v).amp, factor * 0.29f + 0.01f);
    }
}
} // namespace
