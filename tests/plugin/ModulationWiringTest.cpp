// Filters, AM and the modulation matrix as the processor drives them.

#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

using namespace orvana::test;

TEST (ModulationWiring, FilterAtDryWetZeroLeavesTheBusBitExact)
{
    for (int filter = 0; filter < 3; ++filter)
    {
        SCOPED_TRACE (filter + 1);
        // Each run builds a new processor, so the two renders differ only in whether the filter is
        // switched on. Dry/wet is at zero and the cutoff is at 300 in both runs, and all settings
        // are made before the note starts.
        auto run = [filter] (bool on)
        {
            OrvanaAudioProcessor p;
            p.prepareToPlay (48000.0, 128);
            setParameter (p, ParameterIds::filteron[filter], on ? 1.0f : 0.0f);
            setParameter (p, ParameterIds::filtdrywet[filter], 0.0f);
            setParameter (p, ParameterIds::filterfreq[filter], 300.0f);
            settle (p, 48000.0, 128, 0.2);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 110), 0);
            return render (p, 48000.0, 128, 0.2, midi);
        };
        const auto withFilter = run (true);
        const auto without = run (false);
        ASSERT_EQ (withFilter.size(), without.size());
        // memcmp compares raw bytes, so the dry-wet-zero path must reproduce the unfiltered bus
        // bit for bit; a difference as small as one rounding step, or a negative zero against a
        // positive one, fails the test.
        EXPECT_EQ (std::memcmp (withFilter.data(), without.data(), without.size() * sizeof (float)), 0);
    }
}

TEST (ModulationWiring, FilterShapesTheBusWhenWet)
{
    auto level = [] (float cutoff)
    {
        OrvanaAudioProcessor p;
        p.prepareToPlay (48000.0, 128);
        soloOscillator (p, 1);
        setParameter (p, ParameterIds::filteron[0], 1.0f);
        setParameter (p, ParameterIds::filterfreq[0], cutoff);
        setParameter (p, ParameterIds::q[0], 1.0f);
        settle (p, 48000.0, 128, 0.3);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 81, (juce::uint8) 127), 0); // 880 Hz
        const auto out = render (p, 48000.0, 128, 0.4, midi);
        // The last argument is 0.1 s in samples (0.1 × 48000 = 4800). The two calls compare the
        // 880 Hz level at cutoff 200 against cutoff 8000.
        return amplitudeAt (out, 48000.0, 880.0, (size_t) (0.1 * 48000.0));
    };
    // Low-pass (type 1): an octave and more below the tone takes most of it away.
    EXPECT_LT (level (200.0f), 0.1 * level (8000.0f));
}

TEST (ModulationWiring, MatrixMovesItsTargetWhileSoundingAndClearsInSilence)
{
    OrvanaAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    setSetting (p, StateIds::modrow[0], 19);                 // filter 1 cutoff
    setParameter (p, ParameterIds::lfodepthr[0][0], 100.0f); // LFO 1 at full depth
    setParameter (p, ParameterIds::lforate[0], 7.0f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    float largest = 0.0f;
    juce::AudioBuffer<float> buffer (2, 256);
    for (int block = 0; block < 40; ++block)
    {
        p.processBlock (buffer, midi);
        // Clearing after the first block sends the note-on only once, so later blocks see no
        // repeated note events.
        midi.clear();
        // Index 18 holds the amount for matrix target 19, because amounts are indexed from target
        // minus one. The absolute value is taken because an LFO swings both ways, and the peak
        // over 40 blocks of 256 samples is kept.
        largest = std::max (largest, std::abs (p.getModAmounts()[18]));
    }
    EXPECT_GT (largest, 0.5f);
    EXPECT_NE (p.getModSourceValues()[0], 0.0f);

    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    // The loop stops after at most 200 blocks (about 1.07 s at 48 kHz), so a voice that never ends
    // fails at the assertion below instead of hanging the test.
    for (int block = 0; block < 200 && p.getVoiceEngine().isAnyVoiceActive(); ++block)
    {
        p.processBlock (buffer, midi);
        midi.clear();
    }
    ASSERT_FALSE (p.getVoiceEngine().isAnyVoiceActive());
    // One more block runs after the voices have stopped, because the amounts and source values
    // read next are those the latest block left behind.
    p.processBlock (buffer, midi);
    for (float a : p.getModAmounts())
        EXPECT_EQ (a, 0.0f);
    const auto sources = p.getModSourceValues();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (sources[(size_t) i], 0.0f) << i;
}
