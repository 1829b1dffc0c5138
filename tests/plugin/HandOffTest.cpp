// What a block takes from outside: MIDI that arrives while the engine is
// claimed by an outside call, a controller that writes a parameter, and a
// state replacement that runs while blocks start.

#include <gtest/gtest.h>

#include "plugin/ProcessorTestAccess.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <functional>

using namespace orvana::test;
using Access = OrvanaProcessorTestAccess;

namespace
{
struct Fixture
{
    OrvanaAudioProcessor p;
    juce::AudioBuffer<float> buffer { 2, 256 };

    /** With `manualClock`, whether audio stands still is told by the clock
        the test moves, not by how fast the machine runs the test. */
    explicit Fixture (bool manualClock = false)
    {
        if (manualClock)
            Access::useManualClock (p);
        p.prepareToPlay (48000.0, 256);
    }

    float block (std::initializer_list<juce::MidiMessage> messages = {})
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        buffer.clear();
        p.processBlock (buffer, midi);
        return buffer.getMagnitude (0, 0, buffer.getNumSamples());
    }

    // Runs blocks until nothing sounds; false if that takes longer than `seconds`.
    bool fallsSilentWithin (double seconds)
    {
        for (int n = 0; n < (int) (seconds * 48000.0 / 256.0); ++n)
        {
            block();
            if (! p.getVoiceEngine().isAnyVoiceActive())
                return true;
        }
        return false;
    }

    int activeVoices() const
    {
        int n = 0;
        for (int i = 0; i < orvana::VoiceEngine::numVoices; ++i)
            n += p.getVoiceEngine().voice (i).active ? 1 : 0;
        return n;
    }
};

juce::MidiMessage on (int note, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100); }
juce::MidiMessage off (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }
} // namespace

TEST (HandOff, NoteOffInABlockThatFindsTheEngineClaimedIsNotLost)
{
    Fixture f;
    setParameter (f.p, ParameterIds::release, 0.05f);
    f.block ({ on (60) });
    ASSERT_TRUE (f.p.getVoiceEngine().isAnyVoiceActive());

    Access::claimEngine (f.p);
    EXPECT_EQ (f.block ({ off (60) }), 0.0f) << "a block without the engine is silent";
    Access::releaseEngine (f.p);

    // The note-off acts in the next block that runs, and the voice releases.
    EXPECT_TRUE (f.fallsSilentWithin (1.0));
}

TEST (HandOff, MessagesKeptFromClaimedBlocksActInTheirOrderBeforeTheNextBlocksOwn)
{
    struct Case
    {
        const char* name;
        std::vector<juce::MidiMessage> claimed; // over two claimed blocks
        std::vector<juce::MidiMessage> next;    // in the block that runs
        int activeAfter;
    };
    const Case cases[] {
        { "note-on then its note-off", { on (64), off (64) }, {}, 1 },                   // 60 still held
        { "note-off then a new note-on of the key", { off (60), on (60) }, {}, 1 },
        { "kept note-on, its note-off in the next block", { on (64) }, { off (64) }, 1 },
        { "sustain down, note-off, sustain up", { juce::MidiMessage::controllerEvent (1, 64, 127), off (60),
                                                   juce::MidiMessage::controllerEvent (1, 64, 0) }, {}, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f;
        setParameter (f.p, ParameterIds::release, 0.02f);
        f.block ({ on (60) });

        Access::claimEngine (f.p);
        const size_t half = c.claimed.size() / 2;
        juce::MidiBuffer first, second;
        for (size_t i = 0; i < c.claimed.size(); ++i)
            (i < half ? first : second).addEvent (c.claimed[i], (int) i);
        for (auto* midi : { &first, &second })
        {
            f.buffer.clear();
            f.p.processBlock (f.buffer, *midi);
            EXPECT_TRUE (midi->isEmpty()) << "the instrument sends no MIDI";
        }
        Access::releaseEngine (f.p);

        juce::MidiBuffer midi;
        for (const auto& m : c.next)
            midi.addEvent (m, 0);
        f.buffer.clear();
        f.p.processBlock (f.buffer, midi);
        for (int n = 0; n < 40; ++n)
            f.block(); // let released voices run out
        EXPECT_EQ (f.activeVoices(), c.activeAfter);
    }
}

TEST (HandOff, KeepingMidiAllocatesNothingAndMoreThanTheStoreReleasesEveryVoice)
{
    Fixture f;
    setParameter (f.p, ParameterIds::release, 0.02f);
    f.block ({ on (48), on (52), on (55) });
    ASSERT_EQ (f.activeVoices(), 3);

    // Far more than a block ever carries: every note-on and note-off pair of
    // a key, over and over, with the note-offs of the held keys among them.
    juce::MidiBuffer flood;
    for (int i = 0; i < 3000; ++i)
    {
        flood.addEvent (on (70 + i % 10), i);
        flood.addEvent (off (70 + i % 10), i);
    }
    for (int note : { 48, 52, 55 })
        flood.addEvent (off (note), 3000);
    flood.ensureSize (flood.data.size() * 2);

    Access::claimEngine (f.p);
    {
        ScopedAllocationCheck check;
        f.buffer.clear();
        f.p.processBlock (f.buffer, flood);
        if (AllocationCounter::isAvailable())
        {
            EXPECT_EQ (check.allocations(), 0u);
        }
    }
    Access::releaseEngine (f.p);

    // The store could not hold all of it: no note may be left hanging.
    EXPECT_TRUE (f.fallsSilentWithin (1.0));
}

// MIDI kept by blocks that found the engine claimed belongs to the playback
// it came in: a host's stop ends that playback, however the stop is carried
// out, and its notes must not start with the next one. What is kept after
// the stop is played as ever.
TEST (HandOff, MidiKeptBeforeAStopDoesNotSoundAfterIt)
{
    struct Case
    {
        const char* name;
        std::function<void (Fixture&)> stop;
    };
    const Case cases[] {
        // Right after a block: handed to the next block, which carries it out.
        { "reset while audio runs", [] (Fixture& f) { f.p.reset(); } },
        // Audio standing still (no block for longer than the idle time):
        // this thread carries it out at once.
        { "reset with audio standing still",
          [] (Fixture& f)
          {
              Access::setManualClock (Access::manualClock() + 60);
              f.p.reset();
          } },
        { "prepared anew", [] (Fixture& f) { f.p.prepareToPlay (48000.0, 256); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f (true);
        f.block();

        Access::claimEngine (f.p);
        EXPECT_EQ (f.block ({ on (60), on (64), juce::MidiMessage::controllerEvent (1, 1, 127) }), 0.0f);
        Access::releaseEngine (f.p);
        c.stop (f);

        EXPECT_EQ (f.block(), 0.0f) << "a note kept before the stop sounds";
        EXPECT_EQ (f.activeVoices(), 0);
        EXPECT_EQ (f.p.getMidiSourceValues()[0], 0.0f) << "the mod wheel kept before the stop acts";

        // Kept after the stop: played in the next block that runs.
        f.block();
        Access::claimEngine (f.p);
        f.block ({ on (67) });
        Access::releaseEngine (f.p);
        EXPECT_GT (f.block(), 0.0f);
        ASSERT_EQ (f.activeVoices(), 1);
        EXPECT_EQ (f.p.getVoiceNotes()[0], 67);
    }
}

TEST (HandOff, ControllerSevenActsOnTrimInTheBlockItArrivesIn)
{
    Fixture f;
    f.block ({ on (60) });
    for (int n = 0; n < 40; ++n)
        f.block();
    const float before = Access::trimRamp (f.p);
    ASSERT_NEAR (before, 0.8f, 1e-6f); // the default trim, settled

    // CC7 at 0: trim 0.1. The ramp heads there from the first sample of this block.
    f.block ({ juce::MidiMessage::controllerEvent (1, 7, 0) });
    EXPECT_FLOAT_EQ (Access::blockValues (f.p).trim, 0.1f);
    EXPECT_NEAR (getParameter (f.p, ParameterIds::trim), 0.1f, 1e-6f);
    const float step = 4.0f * 19.0f / 48000.0f; // the trim ramp: one step every 4 samples
    EXPECT_NEAR (Access::trimRamp (f.p), before - 64.0f * step, 1e-4f);
}

TEST (HandOff, BlocksDuringAStateReplacementKeepValuesAndSettingsOfTheBlockBefore)
{
    Fixture f;
    f.block();
    ASSERT_EQ (Access::blockSettings (f.p).vcoType, 0);
    ASSERT_FLOAT_EQ (Access::blockValues (f.p).velocity, getParameter (f.p, ParameterIds::velocity));

    Access::beginStateReplacement (f.p);
    setParameter (f.p, ParameterIds::velocity, 17.0f);
    setSetting (f.p, StateIds::vcotype, 3);
    f.block();
    EXPECT_EQ (Access::blockSettings (f.p).vcoType, 0) << "settings of the new state in a block that keeps old values";
    EXPECT_NE (Access::blockValues (f.p).velocity, 17.0f);
    Access::endStateReplacement (f.p);

    f.block();
    EXPECT_EQ (Access::blockSettings (f.p).vcoType, 3);
    EXPECT_FLOAT_EQ (Access::blockValues (f.p).velocity, 17.0f);
}
