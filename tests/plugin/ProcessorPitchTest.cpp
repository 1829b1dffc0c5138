// Pitch measured from the processor's rendered output, in every oscillator mode,
// at both rate families and with block sizes that stress the half-rate path.

#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

using namespace orvana::test;

namespace
{
// One row of the pitch table: the oscillator mode's name, the value given to the vcotype setting,
// the MIDI note played, the oscillator left solo, the frequency that oscillator must sound and the
// settings for the mode.
struct PitchCase
{
    const char* mode;
    int vcoType;
    int note;
    int oscillator;       // the one routed to the output
    double expectedHz;
    void (*configure) (OrvanaAudioProcessor&);
};

// For the rows that need nothing beyond the vcotype setting.
void noSetup (OrvanaAudioProcessor&) {}

void majorChord (OrvanaAudioProcessor& p)
{
    // With the major chord's offsets 4, 7 and 12, oscillator 2 takes the third: note 60 plus 4 is
    // 64, about 329.63 Hz.
    setSetting (p, StateIds::chordtype, 1); // MAJOR: 4, 7, 12
    setSetting (p, StateIds::inversion, 1);
    setSetting (p, StateIds::dropvoicing, 1);
}

void cIonianTriad (OrvanaAudioProcessor& p)
{
    setSetting (p, StateIds::modalkey, 1);  // C
    setSetting (p, StateIds::modalmode, 1); // Ionian
    setSetting (p, StateIds::voicing, 1);   // TRIAD+12
}

void freeOctave (OrvanaAudioProcessor& p)
{
    // With oscillator 1 alone at 1200 cents, note 69 sounds an octave up: 440 Hz becomes 880 Hz.
    setSetting (p, StateIds::microM1, 3); // 1200 cents
    setParameter (p, ParameterIds::microf[0], 1.0f);
}

void flexLowest (OrvanaAudioProcessor& p)
{
    // The row plays note 45, which is 110 Hz, and expects 137.5 Hz from oscillator 2, that is 110
    // × 1.25.
    setSetting (p, StateIds::spreadmode, 2); // LOWEST
    setParameter (p, ParameterIds::spread, 100.0f);
    setParameter (p, ParameterIds::finespread, 0.0f);
}

// The table expects oscillator 3 seven semitones above the note played: 57 plus 7 is 64.
void basicFifth (OrvanaAudioProcessor& p) { setParameter (p, ParameterIds::bsemi[2], 7.0f); }

// Equal-tempered frequency with note 69 at 440 Hz: tet (64) = 440 × 2^(−5/12) ≈ 329.63 Hz.
double tet (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

const PitchCase pitchCases[] {
    { "BASIC, oscillator 3 a fifth up", 0, 57, 3, tet (64), basicFifth },
    { "BASIC", 0, 69, 1, 440.0, noSetup },
    { "CHORD major, third", 1, 60, 2, tet (64), majorChord },
    { "MODAL C Ionian from 61, fifth", 2, 61, 3, tet (67), cIonianTriad },
    { "FREE 1200 cents range", 3, 69, 1, 880.0, freeOctave },
    { "FLEX lowest, spread 100", 4, 45, 2, 137.5, flexLowest },
};
} // namespace

TEST (ProcessorPitch, EveryModeAtBothFamiliesAndOddBlockSizes)
{
    // Two rates × three block sizes × six cases makes 36 renders; blocks of 1 and 7 samples are
    // odd, as the overview asks.
    for (const double rate : { 44100.0, 96000.0 })
        for (const int blockSize : { 1, 7, 512 })
            for (const auto& c : pitchCases)
            {
                SCOPED_TRACE (testing::Message() << c.mode << " at " << rate << " Hz, block " << blockSize);
                // A new processor for each run, so no state carries from one case to the next.
                OrvanaAudioProcessor p;
                p.prepareToPlay (rate, blockSize);
                soloOscillator (p, c.oscillator);
                setSetting (p, StateIds::vcotype, c.vcoType);
                c.configure (p);
                setParameter (p, ParameterIds::attack, 5.0f);
                settle (p, rate, blockSize);

                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::noteOn (1, c.note, (juce::uint8) 127), 0);
                const auto out = render (p, rate, blockSize, 0.6, midi);
                ASSERT_TRUE (allFinite (out));

                // Measures from 0.1 s on, past the note's onset: from sample 4410 at 44100 Hz.
                const double measured = measureFrequency (out, rate, (size_t) (0.1 * rate));
                // Must lie within ±1 cent of the expected frequency.
                EXPECT_NEAR (cents (measured, c.expectedHz), 0.0, 1.0) << measured << " Hz";
            }
}

TEST (ProcessorPitch, HalfRateImageIsFarBelowTheTone)
{
    OrvanaAudioProcessor p;
    const double rate = 96000.0;
    p.prepareToPlay (rate, 256);
    soloOscillator (p, 1);
    setSetting (p, StateIds::vcotype, 0);
    settle (p, rate, 256);

    // At 96000 Hz the image mirrors the tone about 48000 Hz: 48000 − 987.8 ≈ 47012 Hz.
    juce::MidiBuffer midi; // note 83: 987.8 Hz, its image near 47 kHz
    midi.addEvent (juce::MidiMessage::noteOn (1, 83, (juce::uint8) 127), 0);
    const auto out = render (p, rate, 256, 1.0, midi);

    const size_t from = (size_t) (0.2 * rate);
    const double tone = measureFrequency (out, rate, from);
    ASSERT_NEAR (tone, 987.77, 0.5);
    const double toneLevel = amplitudeAt (out, rate, tone, from);
    const double imageLevel = amplitudeAt (out, rate, 48000.0 - tone, from);
    ASSERT_GT (toneLevel, 0.01);
    // The image must stay at least 40 dB below the tone.
    EXPECT_LT (20.0 * std::log10 (imageLevel / toneLevel), -40.0);
}
