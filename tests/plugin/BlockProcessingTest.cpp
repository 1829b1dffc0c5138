// The audio callback's routing: audio input, quad outputs, read-outs, and
// settings from elsewhere that must not take the engine outside its tables.

#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

using namespace orvana::test;

namespace
{
// Writes `left` to channel 0 and `right` to channel 1 of every sample, so `channels` must be at
// least 2; any further channels stay cleared.
juce::AudioBuffer<float> constantInput (int channels, int samples, float left, float right)
{
    juce::AudioBuffer<float> b (channels, samples);
    b.clear();
    for (int i = 0; i < samples; ++i)
    {
        b.setSample (0, i, left);
        b.setSample (1, i, right);
    }
    return b;
}
} // namespace

TEST (BlockProcessing, AudioInputCountsOnEitherSide)
{
    struct Case { float left, right; bool active; };
    // Silence on both sides must read as inactive. Any nonzero level on either side counts as
    // input, including 1.5, which lies above full scale.
    const Case cases[] { { 0.0f, 0.0f, false }, { 0.0f, 0.5f, true }, { 0.5f, 0.0f, true }, { 0.0f, 1.5f, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.left << " / " << c.right);
        OrvanaAudioProcessor p;
        p.prepareToPlay (48000.0, 512);
        setSetting (p, StateIds::oscviewtype, 1);
        // Right side only on buses 3 and 4, panned hard right.
        setParameter (p, ParameterIds::platedrywet, 0.0f);
        settle (p, 48000.0, 512);

        float rightPeak = 0.0f;
        // Twenty blocks of 512 samples at 48 kHz is about 0.21 s. The peak is kept across all of
        // them, so right-side output in any one block is enough to count.
        for (int block = 0; block < 20; ++block)
        {
            auto buffer = constantInput (2, 512, c.left, c.right);
            juce::MidiBuffer midi;
            p.processBlock (buffer, midi);
            rightPeak = std::max (rightPeak, buffer.getMagnitude (1, 0, 512));
        }
        EXPECT_EQ (p.getReadouts().audioInputActive.load(), c.active);
        EXPECT_EQ (p.isSounding(), c.active);
        // The right channel must carry sound exactly when the read-out and `isSounding` report
        // input.
        EXPECT_EQ (rightPeak > 0.0f, c.active);
    }
}

TEST (BlockProcessing, QuadOutputsCarryEachBusAndHoldItAtTheHighRates)
{
    for (const double rate : { 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        OrvanaAudioProcessor p;
        p.enableAllBuses();
        // Ten channels: the main pair, then bus k on channels 2k and 2k + 1 for k from 1 to 4, as
        // the checks below index them.
        ASSERT_EQ (p.getTotalNumOutputChannels(), 10);
        p.prepareToPlay (rate, 256);
        setParameter (p, ParameterIds::quadouts, 1.0f);
        setParameter (p, ParameterIds::platedrywet, 0.0f);
        setParameter (p, ParameterIds::amdepth, 0.0f);
        // Oscillator k only on bus k: bus 2 silent.
        setParameter (p, ParameterIds::busosc[1][1], 0.0f);
        settle (p, rate, 256);

        juce::AudioBuffer<float> buffer (10, 256);
        juce::MidiBuffer midi;
        // The note-on sits only in the first block. The MIDI buffer is cleared after each block,
        // so the note is struck once and then held.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
        for (int block = 0; block < 40; ++block)
        {
            buffer.clear();
            p.processBlock (buffer, midi);
            midi.clear();
        }
        // Buses 1, 3 and 4 must be audible, and each must send the same signal to both channels of
        // its pair, sample by sample.
        for (int k : { 1, 3, 4 })
        {
            EXPECT_GT (buffer.getMagnitude (2 * k, 0, 256), 0.01f) << k;
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (buffer.getSample (2 * k, i), buffer.getSample (2 * k + 1, i));
        }
        // The routing ramp lands exactly on its target: bus 2 is silent, not
        // merely quiet.
        EXPECT_EQ (buffer.getMagnitude (4, 0, 256), 0.0f);
        // Channels 4 and 5 are bus 2's pair.
        EXPECT_EQ (buffer.getMagnitude (5, 0, 256), 0.0f);

        // The held-pair check runs only at 96 kHz.
        if (rate > 90000.0)
        {
            // The alternation runs on across blocks, so pairs need not start at 0:
            // count the samples equal to their neighbour on one side.
            int heldPairs = 0;
            // Odd indices from 1 to 253 give 127 samples. Each must equal the sample before or
            // after it, so every sample of bus 1's left channel belongs to a held pair, whatever
            // phase the pairs started at.
            for (int i = 1; i < 255; i += 2)
                heldPairs += buffer.getSample (2, i) == buffer.getSample (2, i - 1)
                             || buffer.getSample (2, i) == buffer.getSample (2, i + 1);
            EXPECT_EQ (heldPairs, 127);
        }
    }
}

TEST (BlockProcessing, OutputGainReportsLimitingOnly)
{
    OrvanaAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    setParameter (p, ParameterIds::platedrywet, 0.0f);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    for (int i = 0; i < 20; ++i)
    {
        p.processBlock (buffer, midi);
        midi.clear();
    }
    // One note at the default trim must leave the gain at exactly 1. The gain moves only when
    // limiting acts.
    EXPECT_EQ (p.getOutputGain(), 1.0f);

    // A chord of twelve at full trim is well above the threshold.
    setParameter (p, ParameterIds::trim, 2.0f);
    // Twelve notes, from 48 to 59, all struck together in the first block.
    for (int n = 0; n < 12; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n, (juce::uint8) 127), 0);
    float minGain = 1.0f;
    for (int i = 0; i < 200; ++i)
    {
        p.processBlock (buffer, midi);
        midi.clear();
        minGain = std::min (minGain, p.getOutputGain());
        // The left output must stay below 1.5 in every one of the 200 blocks while the limiter
        // works.
        ASSERT_LT (buffer.getMagnitude (0, 0, 256), 1.5f);
    }
    // The gain must have dropped below 0.9 in at least one block, showing that limiting was
    // reported.
    EXPECT_LT (minGain, 0.9f);
}

TEST (BlockProcessing, SettingsFromElsewhereNeverLeaveTheTables)
{
    // Values a foreign or damaged state could hold for the settings used as
    // indices, played in every oscillator mode.
    const int values[] { -2147483647, -100, -1, 0, 8, 36, 99, 1000, 2147483647 };
    // Six oscillator modes, from 0 to 5, each paired with every value.
    for (int vco = 0; vco <= 5; ++vco)
        for (int v : values)
        {
            SCOPED_TRACE (testing::Message() << "vcotype " << vco << ", value " << v);
            OrvanaAudioProcessor p;
            p.prepareToPlay (48000.0, 128);
            auto root = p.getValueTreeState().state;
            root.setProperty (StateIds::vcotype, vco, nullptr);
            for (const auto* key : { &StateIds::chordtype, &StateIds::inversion, &StateIds::dropvoicing,
                                     &StateIds::modalkey, &StateIds::modalmode, &StateIds::voicing,
                                     &StateIds::microM1, &StateIds::microG, &StateIds::spreadmode,
                                     &StateIds::oscviewtype, &StateIds::filter1type })
                root.setProperty (*key, v, nullptr);
            // The first modulation row gets the same value as the settings above.
            root.setProperty (StateIds::modrow[0], v, nullptr);

            juce::MidiBuffer midi;
            // Notes 12 and 96, far apart, so any index taken from the note meets both ends of its
            // range.
            midi.addEvent (juce::MidiMessage::noteOn (1, 12, (juce::uint8) 127), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 96, (juce::uint8) 127), 0);
            const auto out = render (p, 48000.0, 128, 0.05, midi);
            ASSERT_TRUE (allFinite (out));
        }
}

TEST (BlockProcessing, TextAndNonNumbersInSettingsReadAsNumbersOrZero)
{
    OrvanaAudioProcessor p;
    p.prepareToPlay (48000.0, 128);
    auto root = p.getValueTreeState().state;
    soloOscillator (p, 2);
    settle (p, 48000.0, 128, 0.3);
    root.setProperty (StateIds::vcotype, "1", nullptr);    // CHORD, as text
    root.setProperty (StateIds::chordtype, "4", nullptr);  // MINOR
    root.setProperty (StateIds::inversion, "nonsense", nullptr);
    root.setProperty (StateIds::dropvoicing, std::numeric_limits<double>::quiet_NaN(), nullptr);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    render (p, 48000.0, 128, 0.01, midi);
    // Chord 4 on note 60 must give 60, 63, 67 and 72. The unreadable inversion and the NaN drop
    // voicing read as zero, so the chord stands in root position with no drop.
    const auto notes = p.getVoiceNotes();
    EXPECT_EQ (notes[0], 60);
    EXPECT_EQ (notes[1], 63);
    EXPECT_EQ (notes[2], 67);
    EXPECT_EQ (notes[3], 72);
}
