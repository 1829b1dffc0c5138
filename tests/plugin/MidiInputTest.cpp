// The MIDI pass as the processor sees it: notes, bend, controllers, sustain.

#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

using namespace orvana::test;

namespace
{
// A processor prepared at 48 kHz with 64-sample blocks; every test or case builds its own, so no
// voice, pedal or source value carries over from one case to the next.
struct Fixture
{
    OrvanaAudioProcessor p;
    juce::AudioBuffer<float> buffer { 2, 64 };

    Fixture() { p.prepareToPlay (48000.0, 64); }

    // Every message goes in at sample 0 in the order listed. Order inside one block matters here:
    // a pedal-down placed before the note-ons holds those notes, and a bend placed before a
    // note-on reaches that voice.
    void block (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        buffer.clear();
        p.processBlock (buffer, midi);
    }

    // Counts voices whose note table entry is zero or above. After a note-off under the pedal the
    // entry stays set, so the sustain tests read this count to see which keys the pedal still
    // holds.
    int voicesHoldingKeys() const
    {
        int n = 0;
        for (int i = 0; i < orvana::VoiceEngine::numVoices; ++i)
            n += p.getVoiceEngine().noteTableEntry (i) >= 0 ? 1 : 0;
        return n;
    }

    // Counts voices whose envelope has entered its release stage, which is separate from whether
    // they still hold a key.
    int releasingVoices() const
    {
        int n = 0;
        for (int i = 0; i < orvana::VoiceEngine::numVoices; ++i)
            n += p.getVoiceEngine().voice (i).envelope.releasing ? 1 : 0;
        return n;
    }
};

juce::MidiMessage on (int note, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100); }
juce::MidiMessage off (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }
juce::MidiMessage pedal (int value) { return juce::MidiMessage::controllerEvent (1, 64, value); }
} // namespace

TEST (MidiInput, PlayableRangeIsTwelveToNinetySix)
{
    struct Case { int note; bool plays; };
    // The two ends of the range and their outer neighbours, 11 and 97, so an off-by-one at either
    // end fails.
    for (auto c : { Case { 11, false }, Case { 12, true }, Case { 60, true }, Case { 96, true }, Case { 97, false } })
    {
        Fixture f;
        f.block ({ on (c.note) });
        EXPECT_EQ (f.p.getVoiceEngine().isAnyVoiceActive(), c.plays) << c.note;
    }
}

TEST (MidiInput, VelocityZeroIsANoteOff)
{
    Fixture f;
    f.block ({ on (60) });
    EXPECT_EQ (f.voicesHoldingKeys(), 1);
    // A note-on with velocity zero must both free the key slot and start the release, exactly as a
    // note-off would.
    f.block ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0) });
    EXPECT_EQ (f.voicesHoldingKeys(), 0);
    EXPECT_EQ (f.releasingVoices(), 1);
}

TEST (MidiInput, PitchBendValuesReachTheLastStartedVoice)
{
    struct Case { int value; double semitones; };
    const Case cases[] { { 0, -2.0 }, { 8192, 0.0 }, { 16383, 2.0 } };
    for (const auto& c : cases)
    {
        Fixture f;
        // The bend comes before the note so that the note starts already bent. For example, value
        // 0 gives -2 semitones, so the target is 440 times 2 to the power -2/12, about 392.00 Hz,
        // held to within 0.01 Hz.
        f.block ({ juce::MidiMessage::pitchWheel (1, c.value), on (69) });
        // A bend moves in a straight line in Hz between neighbouring notes.
        const double target = 440.0 * std::pow (2.0, c.semitones / 12.0);
        EXPECT_NEAR (f.p.getVoiceFrequencies()[0], target, 1e-2) << c.value;
    }
}

TEST (MidiInput, ControllerSevenSetsTrim)
{
    struct Case { int value; float trim; };
    // Controller 7 maps 0..127 onto a trim of 0.1..2.0 by 0.1 + 1.9 * value / 127. Value 64 gives
    // about 1.0575, checked to within 0.006.
    for (auto c : { Case { 127, 2.0f }, Case { 0, 0.1f }, Case { 64, 0.1f + 1.9f * 64.0f / 127.0f } })
    {
        Fixture f;
        f.block ({ juce::MidiMessage::controllerEvent (1, 7, c.value) });
        EXPECT_NEAR (getParameter (f.p, ParameterIds::trim), c.trim, 0.006f) << c.value;
    }
}

TEST (MidiInput, SustainReleasesEveryNoteLetGoUnderThePedal)
{
    {
        SCOPED_TRACE ("a chord");
        Fixture f;
        f.block ({ pedal (127), on (60), on (64), on (67) });
        f.block ({ off (60), off (64), off (67) });
        EXPECT_EQ (f.voicesHoldingKeys(), 3);
        EXPECT_EQ (f.releasingVoices(), 0);
        f.block ({ pedal (0) });
        EXPECT_EQ (f.voicesHoldingKeys(), 0);
        EXPECT_EQ (f.releasingVoices(), 3);
    }
    {
        // More notes than slots: every one of them is let go at pedal-up, also
        // the twelfth and thirteenth.
        SCOPED_TRACE ("fourteen notes");
        Fixture f;
        f.block ({ pedal (127) });
        // Each note gets its own block, fourteen in all, which is more than the slots hold. The
        // check that some keys are still held shows the pedal kept them before pedal-up lets them
        // all go.
        for (int n = 0; n < 14; ++n)
            f.block ({ on (40 + n), off (40 + n) });
        EXPECT_GT (f.voicesHoldingKeys(), 0);
        f.block ({ pedal (0) });
        EXPECT_EQ (f.voicesHoldingKeys(), 0);
    }
    {
        SCOPED_TRACE ("the same key, again and again");
        Fixture f;
        f.block ({ pedal (127) });
        // Thirty presses of one key under the pedal must not leave any held entry behind once the
        // pedal comes up.
        for (int n = 0; n < 30; ++n)
            f.block ({ on (60), off (60) });
        f.block ({ pedal (0) });
        EXPECT_EQ (f.voicesHoldingKeys(), 0);
    }
    {
        SCOPED_TRACE ("a key held through pedal-up keeps sounding");
        Fixture f;
        f.block ({ pedal (127), on (60), on (62) });
        f.block ({ off (60) });
        f.block ({ pedal (0) });
        EXPECT_EQ (f.voicesHoldingKeys(), 1);
        // This assumes the second key, 62, was given voice 1. Key 60 is let go at pedal-up, while
        // 62 stays because its key was never released.
        EXPECT_EQ (f.p.getVoiceEngine().noteTableEntry (1), 62);
    }
}

TEST (MidiInput, SourcesAndIgnoredMessages)
{
    Fixture f;
    // Outside MPE mode, the program change, polyphonic aftertouch and controller 74 must leave the
    // five sources checked below as shown. The key source maps 54..96 onto 0..1, so note 96 gives
    // (96 - 54) / 42 = 1.
    f.block ({ juce::MidiMessage::controllerEvent (1, 1, 127), on (96), juce::MidiMessage::channelPressureChange (1, 127),
               juce::MidiMessage::controllerEvent (1, 74, 127), juce::MidiMessage::programChange (1, 5),
               juce::MidiMessage::aftertouchChange (1, 60, 100) });
    const auto m = f.p.getMidiSourceValues();
    EXPECT_FLOAT_EQ (m[0], 1.0f);                      // mod wheel
    EXPECT_NEAR (m[1], 100.0f / 127.0f, 1e-6);         // velocity
    EXPECT_FLOAT_EQ (m[2], 1.0f);                      // aftertouch from channel pressure
    EXPECT_NEAR (m[3], (96.0f - 54.0f) / 42.0f, 1e-6); // key
    EXPECT_FLOAT_EQ (m[4], 0.0f);                      // no MPE velocity outside MPE mode
}

TEST (MidiInput, NoAllocationWhileHandlingMidi)
{
    if (! orvana::test::AllocationCounter::isAvailable())
        GTEST_SKIP() << "sanitizer build";
    Fixture f;
    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    for (int n = 30; n < 60; ++n)
    {
        midi.addEvent (on (n), 0);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, n * 200), 0);
    }
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 0);
    midi.addEvent (pedal (127), 0);
    for (int n = 30; n < 60; ++n)
        midi.addEvent (off (n), 0);
    midi.addEvent (pedal (0), 0);
    // A system-exclusive message is mixed in as well; it must pass through the MIDI pass without
    // allocating.
    const juce::uint8 sysex[] { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF7 };
    midi.addEvent (juce::MidiMessage (sysex, (int) sizeof (sysex)), 0);

    // Only processBlock runs under the check, because the buffer is filled before the check
    // starts.
    ScopedAllocationCheck check;
    f.p.processBlock (f.buffer, midi);
    EXPECT_EQ (check.allocations(), 0u);
}

// MPE mode through the processor: per-channel bend with its 48-semitone range,
// the bend source's clamp, slide and pressure gliding in, MPE velocity.
TEST (MidiInput, MpeModeSourcesAndBendsPerChannel)
{
    // After the single block of 64 samples, a gliding source has moved 64 of these steps, about
    // 0.00444, whatever its target.
    const float glideStep = 3.3333333f / 48000.0f; // per host sample
    struct Case
    {
        const char* name;
        std::vector<juce::MidiMessage> messages; // after notes on channels 2 and 3
        std::array<float, 8> sources;            // the MIDI sources after one more block
        float bend2, bend3;                      // the voices of channels 2 and 3
    };
    const float v = 100.0f / 127.0f;
    const Case cases[] {
        { "notes only", {}, { 0, 0, 0, 0, v, 0, 0, 0 }, 0.0f, 0.0f },
        { "slide glides", { juce::MidiMessage::controllerEvent (2, 74, 127) }, { 0, 0, 0, 0, v, 64 * glideStep, 0, 0 }, 0.0f, 0.0f },
        { "pressure glides, no aftertouch", { juce::MidiMessage::channelPressureChange (3, 127) }, { 0, 0, 0, 0, v, 0, 64 * glideStep, 0 }, 0.0f, 0.0f },
        { "small bend, source clamped", { juce::MidiMessage::pitchWheel (2, 8534) }, { 0, 0, 0, 0, v, 0, 0, 1.0f }, 24.0f * 342.0f / 8191.0f, 0.0f },
        { "tiny bend", { juce::MidiMessage::pitchWheel (3, 8192 + 100) }, { 0, 0, 0, 0, v, 0, 0, 24.0f * 100.0f / 8191.0f }, 0.0f, 24.0f * 100.0f / 8191.0f },
        { "full bend down", { juce::MidiMessage::pitchWheel (3, 0) }, { 0, 0, 0, 0, v, 0, 0, -1.0f }, 0.0f, -24.0f },
        { "full bend up", { juce::MidiMessage::pitchWheel (2, 16383) }, { 0, 0, 0, 0, v, 0, 0, 1.0f }, 24.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f;
        setParameter (f.p, ParameterIds::mpemode, 1.0f);
        // Both the parameter and setMpeMode are set. An empty block runs before the notes, and the
        // assertion below confirms that the engine is in MPE mode.
        f.p.setMpeMode();
        f.block ({});
        // The cases expect the channel 2 note to land on voice 0 and the channel 3 note on voice
        // 1.
        f.block ({ on (60, 2), on (67, 3) });
        ASSERT_TRUE (f.p.getVoiceEngine().isMpeMode());
        juce::MidiBuffer midi;
        for (const auto& m : c.messages)
            midi.addEvent (m, 0);
        f.buffer.clear();
        f.p.processBlock (f.buffer, midi);

        const auto sources = f.p.getMidiSourceValues();
        for (size_t k = 0; k < 8; ++k)
            EXPECT_NEAR (sources[k], c.sources[k], 1e-5f) << "source " << k;
        const auto& engine = f.p.getVoiceEngine();
        EXPECT_NEAR (engine.voice (0).bend, c.bend2, 1e-5f);
        EXPECT_NEAR (engine.voice (1).bend, c.bend3, 1e-5f);
        // Two semitones of voice range per unit: the 48-semitone MPE range.
        const double expected = 440.0 * std::pow (2.0, (60 - 69 + 2.0 * c.bend2) / 12.0);
        EXPECT_NEAR (engine.voice (0).frequencies[0], expected, expected * 1e-5);
    }
}
