// Pitches of the five oscillator modes, computed by the voices at note-on,
// pitch bend and settings changes.

#include "engine/voices/PitchTables.h"
#include "engine/voices/VoiceEngine.h"
#include "platform/TuningClient.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <set>

namespace
{
using namespace orvana;
using Notes = std::array<std::int32_t, 4>;
using Freqs = std::array<double, 4>;

// Equal-tempered frequency of a MIDI note number with note 69 at 440 Hz. Fractional notes give
// cents, so et (69.1) is 440 × 2^(0.1/12) ≈ 442.55 Hz, and et (57) is exactly 220 Hz.
double et (double note)
{
    return 440.0 * std::exp2 ((note - 69.0) / 12.0);
}

// Every case passes the same five trailing arguments, so only the note and channel differ between
// cases. It returns the index of the voice the engine chose, and the tests read that voice back
// through voice().
int play (VoiceEngine& engine, int note, int channel = 1)
{
    return engine.startNote (note, channel, 1.0f, 5.0f, 1.0f, 1.0f, 0.2f);
}

// The tolerance is relative, so 1e-6 allows 0.00044 Hz at 440 Hz and scales with pitch. The
// streamed number is 1-based, which identifies the failing oscillator.
void expectFrequencies (const SynthVoice& v, const Freqs& expected, double relTol = 1e-6)
{
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR (v.frequencies[k], expected[k], expected[k] * relTol) << "oscillator " << k + 1;
}

//==============================================================================
struct ChordCase
{
    // These are stored settings values, passed to applySettings unchanged, including the
    // out-of-range ones.
    int chordType, inversion, dropVoicing, note;
    // These are the four MIDI notes, one per oscillator, and they also give the expected
    // frequencies through et().
    Notes expected;
};

// Drop voicings move notes down an octave. For MAJOR7 in root position (60 64 67 71), DROP 3
// lowers the third note to 55, and DROP 2 & 4 lowers the second and fourth to 52 and 59.
TEST (VoicePitch, ChordInversionAndDropVoicing)
{
    // In the low cases, DROP 2 & 4 on 12 leaves 16 in place because it is 23 or below, but turns
    // the doubled root 24 into 12. Chord types 0, 36, -3 and INT_MAX all give the unison row.
    const ChordCase cases[] = {
        // MAJOR on 60: the fourth note doubles the root.
        { 1, 1, 1, 60, { 60, 64, 67, 72 } },
        { 1, 2, 1, 60, { 64, 67, 72, 76 } }, // duplicate octave replaced by the third up
        { 1, 2, 2, 60, { 64, 55, 72, 76 } }, // ... and DROP 2
        { 1, 3, 1, 60, { 67, 72, 76, 79 } },
        { 1, 4, 1, 60, { 72, 76, 79, 84 } },
        { 1, 5, 1, 60, { 60, 67, 72, 76 } },
        { 1, 6, 1, 60, { 60, 72, 76, 79 } },
        { 1, 7, 1, 60, { 60, 76, 79, 84 } },
        // MAJOR7: no octave in the chord.
        { 11, 1, 1, 60, { 60, 64, 67, 71 } },
        { 11, 2, 1, 60, { 64, 67, 71, 72 } },
        { 11, 3, 1, 60, { 67, 71, 72, 76 } },
        { 11, 4, 1, 60, { 71, 72, 76, 79 } },
        { 11, 1, 3, 60, { 60, 64, 55, 71 } }, // DROP 3
        { 11, 1, 4, 60, { 60, 52, 67, 59 } }, // DROP 2 & 4
        { 18, 2, 4, 48, { 51, 43, 58, 48 } }, // MINOR7 1st + DROP 2 & 4
        // Notes of 23 and below are not dropped.
        { 1, 1, 2, 12, { 12, 16, 19, 24 } },
        { 1, 1, 4, 12, { 12, 16, 19, 12 } },
        // Unison row, and values outside the tables.
        { 0, 1, 1, 60, { 60, 60, 60, 60 } },
        { 36, 1, 1, 60, { 60, 60, 60, 60 } },
        { -3, 2, 1, 60, { 60, 60, 60, 72 } }, // unison, 1st inversion: b, c, d, a + 12
        { INT_MAX, 1, 1, 60, { 60, 60, 60, 60 } },
        { 1, 0, 1, 60, { 60, 64, 67, 72 } },  // inversion outside 1..7 is ROOT
        { 1, 8, 0, 60, { 60, 64, 67, 72 } },  // drop outside 2..4 is NONE
        { 1, INT_MIN, INT_MAX, 60, { 60, 64, 67, 72 } },
    };

    // Each case builds a fresh engine, so no voice, scale or setting carries over from the
    // previous case.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "chord " << c.chordType << " inversion " << c.inversion
                                         << " drop " << c.dropVoicing << " note " << c.note);
        VoiceEngine engine;
        VoiceSettings s;
        s.vcoType = vcoChord;
        s.chordType = c.chordType;
        s.inversion = c.inversion;
        s.dropVoicing = c.dropVoicing;
        engine.applySettings (s);

        const int v = play (engine, c.note);
        // On a fresh engine the first note must land on voice 0. Because this is an ASSERT inside
        // the loop, a failure here ends the whole test, not just this case.
        ASSERT_EQ (v, 0);
        const auto& voice = engine.voice (v);
        const Notes& expected = c.expected;
        // The notes are compared as a whole array, so the order of the oscillators matters as well
        // as the set of pitches.
        EXPECT_EQ (voice.notes, expected);
        // Without bend or tuning, chord mode must play exactly the equal-tempered pitch of each
        // chord note.
        expectFrequencies (voice, { et (expected[0]), et (expected[1]), et (expected[2]), et (expected[3]) });
    }
}

//==============================================================================
struct ModalCase
{
    // These are the stored 1-based values. Key 1 is C and counts up by semitones, so key 3 is D
    // and key 12 is B.
    int modalKey, modalMode, voicing, note; // as stored: key 1..12, mode 1..7
    Notes expected;
};

// Voicing 1 stacks scale degrees 1, 3, 5 and 8, and voicing 2 stacks 1, 3, 5 and 7. Voicing 3
// steps three degrees at a time, so C Ionian gives C F B E (60 65 71 76). Voicing 4 steps four
// degrees at a time, giving C G D A (60 67 74 81).
TEST (VoicePitch, ModalLookups)
{
    // For B Ionian on 12 the scale is B C# D# E F# G# A#. Note 12 (C) is not in it, so the chord
    // starts on 11 and stacks D# (15), F# (18) and B (23).
    const ModalCase cases[] = {
        { 1, 1, 1, 61, { 60, 64, 67, 72 } }, // C Ionian: 61 is not in the scale, plays from 60
        { 1, 1, 1, 60, { 60, 64, 67, 72 } },
        { 1, 1, 2, 60, { 60, 64, 67, 71 } }, // ORVANA
        { 1, 1, 3, 60, { 60, 65, 71, 76 } }, // QUARTAL
        { 1, 1, 4, 60, { 60, 67, 74, 81 } }, // QUINTAL
        { 1, 1, 1, 62, { 62, 65, 69, 74 } }, // D in C Ionian
        { 3, 2, 1, 62, { 62, 65, 69, 74 } }, // D Dorian
        { 5, 3, 1, 64, { 64, 67, 71, 76 } }, // E Phrygian
        { 6, 4, 2, 65, { 65, 69, 72, 76 } }, // F Lydian, ORVANA
        { 10, 6, 1, 57, { 57, 60, 64, 69 } }, // A Aeolian
        { 12, 7, 1, 59, { 59, 62, 65, 71 } }, // B Locrian
        { 12, 1, 1, 12, { 11, 15, 18, 23 } }, // lowest note, B Ionian: 12 is not in, plays from 11
        { 1, 1, 4, 96, { 96, 103, 110, 117 } }, // highest note, widest voicing
        // Values outside the tables: mode Ionian, key C, voicing TRIAD+12.
        { 1, 0, 1, 61, { 60, 64, 67, 72 } },
        { 1, 8, 1, 61, { 60, 64, 67, 72 } },
        { 0, 1, 1, 61, { 60, 64, 67, 72 } },
        { 13, 1, 1, 61, { 60, 64, 67, 72 } },
        { INT_MIN, INT_MIN, INT_MIN, 61, { 60, 64, 67, 72 } },
        { 1, 1, 0, 60, { 60, 64, 67, 72 } },
        { 1, 1, 5, 60, { 60, 64, 67, 72 } },
    };

    // There is no index assert here. A note that fails to start shows up through the note and
    // frequency mismatches instead.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "key " << c.modalKey << " mode " << c.modalMode
                                         << " voicing " << c.voicing << " note " << c.note);
        VoiceEngine engine;
        VoiceSettings s;
        s.vcoType = vcoModal;
        s.modalKey = c.modalKey;
        s.modalMode = c.modalMode;
        s.voicing = c.voicing;
        engine.applySettings (s);

        const int v = play (engine, c.note);
        const auto& voice = engine.voice (v);
        // The frequencies must again be plain equal temperament of the looked-up notes.
        EXPECT_EQ (voice.notes, c.expected);
        expectFrequencies (voice, { et (c.expected[0]), et (c.expected[1]), et (c.expected[2]), et (c.expected[3]) });
    }
}

// The modal voicing comes first, then the inversion and the drop. The result therefore equals the
// MAJOR, 1st inversion, DROP 2 chord case on 60.
TEST (VoicePitch, ModalWithInversionAndDrop)
{
    VoiceEngine engine;
    VoiceSettings s;
    s.vcoType = vcoModal;
    s.inversion = 2;
    s.dropVoicing = 2;
    engine.applySettings (s);

    // C Ionian TRIAD+12 on 60 is 60 64 67 72; 1st inversion 64 67 72 76; DROP 2.
    EXPECT_EQ (engine.voice (play (engine, 60)).notes, (Notes { 64, 55, 72, 76 }));
}

// The getters report 0-based values, so stored key 3 reads back as 2 and mode 2 reads back as 1.
TEST (VoicePitch, ModalScaleIsRebuiltOnlyWhenKeyOrModeChanges)
{
    VoiceEngine engine;
    VoiceSettings s;
    s.vcoType = vcoModal;
    s.modalKey = 3;  // D
    s.modalMode = 2; // Dorian
    engine.applySettings (s);
    EXPECT_EQ (engine.getModalKey(), 2);
    EXPECT_EQ (engine.getModalMode(), 1);
    // Voice 11 has never played here, yet it holds the scale, so applySettings writes the scale
    // into voices that are not sounding.
    EXPECT_EQ (engine.voice (11).modalScale[0], 2);
    // The 70 entries are ten octaves of a seven-note mode. Entry 69 is degree 7 in octave 9: 2 + 9
    // × 12 + 10 = 120, where 10 is Dorian's seventh degree above the tonic.
    EXPECT_EQ (engine.voice (11).modalScale[69], 2 + 108 + 10);

    // Outside MODAL the stored scale stays.
    s.vcoType = vcoBasic;
    s.modalKey = 5;
    engine.applySettings (s);
    EXPECT_EQ (engine.getModalKey(), 2);
}

// Every playable note (12 to 96), in every key, mode and voicing, finds its
// degree inside the 70-entry scale: four rising notes of the scale, from the
// played note or the semitone below.
TEST (VoicePitch, ModalCoversTheWholeNoteRange)
{
    // One engine serves 12 × 7 × 4 = 336 setting combinations, and each plays the 85 notes from 12
    // to 96.
    VoiceEngine engine;
    VoiceSettings s;
    s.vcoType = vcoModal;

    for (int key = 1; key <= 12; ++key)
    {
        for (int mode = 1; mode <= 7; ++mode)
        {
            // The tonic's pitch class is key - 1. Each interval from modeIntervals is added to it
            // modulo 12, giving the set every sounding note must fall in.
            std::set<int> pitchClasses { (key - 1) % 12 };
            for (int m : voices::pitch::modeIntervals (mode - 1))
                pitchClasses.insert ((key - 1 + m) % 12);

            for (int voicing = 1; voicing <= 4; ++voicing)
            {
                s.modalKey = key;
                s.modalMode = mode;
                s.voicing = voicing;
                engine.applySettings (s);

                for (int note = 12; note <= 96; ++note)
                {
                    SCOPED_TRACE (testing::Message() << "key " << key << " mode " << mode
                                                     << " voicing " << voicing << " note " << note);
                    // The engine is cleared before every note, so each check starts from an engine
                    // with no notes held from earlier iterations.
                    engine.clear();
                    const auto& n = engine.voice (play (engine, note)).notes;
                    // This applies the rule seen with 61 in C Ionian: the lowest note is the
                    // played note, or the semitone below when the played note is outside the
                    // scale.
                    EXPECT_TRUE (n[0] == note || n[0] == note - 1);
                    EXPECT_LT (n[0], n[1]);
                    EXPECT_LT (n[1], n[2]);
                    EXPECT_LT (n[2], n[3]);
                    // All notes here are at least 11, so x % 12 is never negative.
                    for (int x : n)
                        EXPECT_EQ (pitchClasses.count (x % 12), 1u) << x;
                }
            }
        }
    }
}

//==============================================================================
TEST (VoicePitch, BasicTransposesEachOscillator)
{
    // Each oscillator's semitone offset is added to the note. On 57 the offsets 0, 7, -12 and 12
    // give 57, 64, 45 and 69, which are 220 Hz, about 329.63 Hz, 110 Hz and 440 Hz.
    VoiceEngine engine;
    VoiceSettings s;
    s.semitones = { 0, 7, -12, 12 };
    engine.applySettings (s);

    const auto& v = engine.voice (play (engine, 57));
    EXPECT_EQ (v.notes, (Notes { 57, 64, 45, 69 }));
    expectFrequencies (v, { 220.0, et (64), 110.0, 440.0 });
}

struct FlexCase
{
    int spreadMode;
    // spread sets the width of the spread, and fineSpread 1.0 adds a 1% detune up or down on some
    // oscillators.
    float spread, fineSpread;
    Freqs expected;
};

// All cases play note 45 (110 Hz). LOWEST at spread 1 multiplies by 1, 1.25, 1.5 and 2. CENTRE
// multiplies by 0.5, 0.75, 1.5 and 2. HIGHEST multiplies by 0.5, 0.75, 0.875 and 1.
TEST (VoicePitch, FlexSpreadsAroundTheNote)
{
    // In the fine-spread CENTRE row at spread 0.5, oscillator 1 is 110 × 0.75 = 82.5, then × 0.99
    // = 81.675. Oscillator 2 is 110 × 0.875 = 96.25, then × 1.01 = 97.2125.
    const FlexCase cases[] = {
        { 2, 1.0f, 0.0f, { 110.0, 137.5, 165.0, 220.0 } },        // LOWEST
        { 1, 1.0f, 0.0f, { 55.0, 82.5, 165.0, 220.0 } },          // CENTRE
        { 3, 1.0f, 0.0f, { 55.0, 82.5, 96.25, 110.0 } },          // HIGHEST
        { 1, 0.5f, 1.0f, { 81.675, 97.2125, 136.125, 166.65 } },  // CENTRE, fine spread 1%
        { 2, 0.5f, -1.0f, { 110.0, 123.75 * 0.99, 137.5 * 1.01, 165.0 } },
        { 3, 0.0f, 1.0f, { 111.1, 108.9, 110.0, 110.0 } },
        { 0, 1.0f, 0.0f, { 55.0, 82.5, 96.25, 110.0 } },          // other modes: HIGHEST
        { 9, 1.0f, 0.0f, { 55.0, 82.5, 96.25, 110.0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.spreadMode << " spread " << c.spread << " fine " << c.fineSpread);
        VoiceEngine engine;
        VoiceSettings s;
        s.vcoType = vcoFlex;
        s.spreadMode = c.spreadMode;
        s.spread = c.spread;
        s.fineSpread = c.fineSpread;
        engine.applySettings (s);
        expectFrequencies (engine.voice (play (engine, 45)), c.expected);
    }
}

// Every type outside the listed modes must give the LOWEST, spread 1 frequencies from the FLEX
// table.
TEST (VoicePitch, VcoTypesOutsideTheListPlayFlex)
{
    for (int type : { -1, 5, INT_MAX })
    {
        VoiceEngine engine;
        VoiceSettings s;
        s.vcoType = type;
        s.spreadMode = 2;
        s.spread = 1.0f;
        engine.applySettings (s);
        // Note 45 under LOWEST at spread 1 gives 110 × {1, 1.25, 1.5, 2}, the same as the first
        // FLEX case.
        expectFrequencies (engine.voice (play (engine, 45)), { 110.0, 137.5, 165.0, 220.0 });
    }
}

struct FreeCase
{
    // These are the per-oscillator range selectors. In the cases, 1 scales an offset unit to 0.1
    // semitone, 2 to 1 semitone and 3 to 12 semitones.
    std::array<std::int32_t, 4> ranges;
    std::int32_t globalRange;
    std::array<float, 4> offsets;
    float global;
    Freqs expected;
};

// In the first case, offsets 1, 1, -0.5 and -1 with ranges 3, 1, 2 and 3 shift note 69 by +12,
// +0.1, -0.5 and -12 semitones.
TEST (VoicePitch, FreeDetunesInEqualTemperament)
{
    // For the global offset, range 1 counts 0.1 semitone per unit and range 2 counts 1. In the
    // last case, oscillator 1 gets 0.5 × 12 + 1 = 7 semitones, which gives note 76.
    const FreeCase cases[] = {
        { { 3, 1, 2, 3 }, 1, { 1.0f, 1.0f, -0.5f, -1.0f }, 0.0f, { 880.0, et (69.1), et (68.5), 220.0 } },
        { { 1, 1, 1, 1 }, 1, { 0.0f, 0.0f, 0.0f, 0.0f }, 1.0f, { et (69.1), et (69.1), et (69.1), et (69.1) } },
        { { 1, 1, 1, 1 }, 2, { 0.0f, 0.0f, 0.0f, 0.0f }, -1.0f, { et (68), et (68), et (68), et (68) } },
        // Ranges outside the lists: offsets count 12 semitones, the global offset 1.
        { { 0, 4, -1, 1 }, 0, { 0.5f, -0.5f, 1.0f, 0.0f }, 1.0f, { et (76), et (64), et (82), et (70) } },
    };

    for (const auto& c : cases)
    {
        VoiceEngine engine;
        VoiceSettings s;
        s.vcoType = vcoFree;
        s.microRanges = c.ranges;
        s.microGlobalRange = c.globalRange;
        s.microOffsets = c.offsets;
        s.microGlobal = c.global;
        engine.applySettings (s);
        expectFrequencies (engine.voice (play (engine, 69)), c.expected);
    }
}

//==============================================================================
struct BendCase
{
    bool mpe;
    int vcoType;
    float bend;
    // The channel is 3 for both the note and the bend, so the bend reaches this voice.
    double expected; // oscillator 1 on note 69
};

// Outside MPE the bend is a straight line in Hz. Bend 0.5 gives 440 + (493.88 - 440) × 0.5 ≈
// 466.94 Hz, a little above et (70) ≈ 466.16 Hz. In MPE, a bend of 24 adds 48 semitones: 440 × 16
// = 7040 Hz.
TEST (VoicePitch, BendLawOutsideAndInsideMpe)
{
    const double up2 = et (71), down2 = et (67);
    // Both dead zones give exactly 440 Hz. Non-MPE bends within ±0.01 are ignored and 0.011
    // already bends. In MPE, 0.02 is ignored and 0.03 moves by 0.06 semitone.
    const BendCase cases[] = {
        // Outside MPE: a straight line in Hz to the note two semitones away.
        { false, vcoBasic, 0.5f, 440.0 + (up2 - 440.0) * 0.5 },
        { false, vcoBasic, -0.5f, 440.0 + (440.0 - down2) * -0.5 },
        { false, vcoBasic, 1.0f, up2 },
        { false, vcoBasic, -1.0f, down2 },
        { false, vcoBasic, 0.01f, 440.0 },  // dead zone
        { false, vcoBasic, -0.01f, 440.0 },
        { false, vcoBasic, 0.011f, 440.0 + (up2 - 440.0) * 0.011f },
        { false, vcoChord, 0.5f, 440.0 + (up2 - 440.0) * 0.5 },
        { false, vcoFlex, 0.5f, 440.0 + (up2 - 440.0) * 0.5 },
        { false, vcoFree, 0.5f, et (70) }, // FREE: equal-tempered, bend range 2
        // MPE: equal temperament, 2 semitones per unit of bend (-24..24).
        { true, vcoBasic, 0.5f, et (70) },
        { true, vcoBasic, -0.5f, et (68) },
        { true, vcoBasic, 24.0f, 7040.0 },
        { true, vcoBasic, -24.0f, 27.5 },
        { true, vcoBasic, 0.02f, 440.0 }, // dead zone
        { true, vcoBasic, 0.03f, et (69.06) },
        { true, vcoFree, 6.0f, et (81) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.mpe ? "MPE" : "non-MPE") << " mode " << c.vcoType << " bend " << c.bend);
        VoiceEngine engine;
        engine.setMpeMode (c.mpe);
        VoiceSettings s;
        s.vcoType = c.vcoType;
        // FREE oscillator 1 is unshifted because microOffsets is cleared on the next line. All
        // types therefore start from exactly 440 Hz before the bend.
        s.spreadMode = 2; // FLEX oscillator 1 plays the note itself
        s.microOffsets = {};
        engine.applySettings (s);
        const int v = play (engine, 69, 3);
        engine.pitchBend (c.bend, 3);
        EXPECT_NEAR (engine.voice (v).frequencies[0], c.expected, c.expected * 1e-6);
    }
}

// The 14-bit value is centred on 8192. Values below divide by 8192 and values above by 8191, so 0
// maps to -1 and 16383 maps to +1 exactly.
TEST (VoicePitch, MidiPitchBendValuesAtTheVoice)
{
    struct Case
    {
        int value;
        float bend;
        double nonMpeHz, mpeHz; // note 69; MPE bends arrive multiplied by 24
    };
    // For 8534 the bend is 342 / 8191 ≈ 0.0418. In MPE that is scaled by 24 and by 2 semitones per
    // unit, about 2.004 semitones. The ±1 neighbours of 8192 stay inside the 0.01 and 0.02 dead
    // zones even after MPE's × 24.
    const Case cases[] = {
        { 0, -1.0f, et (67), 27.5 },
        { 8192, 0.0f, 440.0, 440.0 },
        { 16383, 1.0f, et (71), 7040.0 },
        { 8191, -1.0f / 8192.0f, 440.0, 440.0 }, // inside both dead zones
        { 8193, 1.0f / 8191.0f, 440.0, 440.0 },
        { 8534, 342.0f / 8191.0f, 440.0 + (et (71) - 440.0) * (342.0 / 8191.0), et (69.0 + 48.0 * 342.0 / 8191.0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const float bend = VoiceEngine::pitchBendFromMidi (c.value);
        EXPECT_FLOAT_EQ (bend, c.bend);

        for (bool mpe : { false, true })
        {
            VoiceEngine engine;
            engine.setMpeMode (mpe);
            engine.applySettings (VoiceSettings {});
            const int v = play (engine, 69, 1);
            // The MPE run scales the 14-bit bend by 24, which lets the same table reach the full
            // ±24 MPE range.
            engine.pitchBend (mpe ? bend * 24.0f : bend, 1);
            const double expected = mpe ? c.mpeHz : c.nonMpeHz;
            EXPECT_NEAR (engine.voice (v).frequencies[0], expected, expected * 1e-6) << (mpe ? "MPE" : "non-MPE");
        }
    }
}

// The readout frequency follows equal temperament without limit. The frequency actually played,
// recovered from phaseIncrement as increment × rate / 2π, is held between 16.35 Hz and 20000 Hz.
TEST (VoicePitch, PlayedFrequencyIsLimitedButTheReadoutIsNot)
{
    struct Case
    {
        int note, semitone;
        float mpeBend;
        double expectedReadout, expectedPlayed;
    };
    // Note 96 with an MPE bend of 24 asks for et (144), above 33 kHz, and plays 20000 Hz. Note 12
    // with -12 semitones asks for et (0), about 8.18 Hz, and plays 16.35 Hz.
    const Case cases[] = {
        { 96, 0, 24.0f, et (96 + 48), 20000.0 },
        { 12, -12, 0.0f, et (0), 16.35 },
        { 69, 0, 0.0f, 440.0, 440.0 },
    };

    for (bool family44 : { true, false })
    {
        for (const auto& c : cases)
        {
            VoiceEngine engine;
            engine.prepare (family44);
            engine.setMpeMode (true);
            VoiceSettings s;
            s.semitones = { c.semitone, 0, 0, 0 };
            engine.applySettings (s);
            const int v = play (engine, c.note, 1);
            engine.pitchBend (c.mpeBend, 1);

            const auto& voice = engine.voice (v);
            // prepare (true) pairs with 44100 Hz here and prepare (false) with 48000 Hz. The
            // limits must come out in Hz at both rates.
            const double rate = family44 ? 44100.0 : 48000.0;
            EXPECT_NEAR (voice.frequencies[0], c.expectedReadout, c.expectedReadout * 1e-6);
            EXPECT_NEAR (voice.oscillators[0].phaseIncrement * rate / (2.0 * M_PI), c.expectedPlayed,
                         c.expectedPlayed * 1e-6);
        }
    }
}

TEST (VoicePitch, TheTuningClientIsAskedForNotePitches)
{
    // Without a tuning master the client answers in equal temperament; the
    // voice must give the same pitches with the client as without one.
    TuningClient client;
    ASSERT_FALSE (client.hasMaster());

    for (int type : { vcoBasic, vcoChord, vcoModal, vcoFlex })
    {
        VoiceEngine with, without;
        with.setTuningClient (&client);
        VoiceSettings s;
        s.vcoType = type;
        with.applySettings (s);
        without.applySettings (s);
        const int a = play (with, 62);
        const int b = play (without, 62);
        // Frequencies are compared for exact equality, including the bent pitch, so the client
        // path must produce bit-identical values.
        with.pitchBend (0.3f, 0);
        without.pitchBend (0.3f, 0);
        EXPECT_EQ (with.voice (a).frequencies, without.voice (b).frequencies) << type;
    }
}

// Every float setting, the bend and all five trailing startNote arguments are NaN or infinite. The
// semitone offsets sit at INT_MAX and INT_MIN, and every derived value checked below must still be
// finite.
TEST (VoicePitch, NonFiniteSettingsNeverReachThePitches)
{
    const float nan = std::nanf ("");
    const float inf = INFINITY;

    for (int type : { vcoBasic, vcoChord, vcoModal, vcoFree, vcoFlex })
    {
        VoiceEngine engine;
        VoiceSettings s;
        s.vcoType = type;
        s.microOffsets = { nan, inf, -inf, nan };
        s.microGlobal = nan;
        s.spread = nan;
        s.fineSpread = inf;
        s.shape = nan;
        s.fmDepth = nan;
        s.fmFrequency = nan;
        s.semitones = { INT_MAX, INT_MIN, 0, 0 };
        engine.applySettings (s);
        // Unlike play(), this passes NaN in all five trailing arguments to cover the per-note
        // parameters too.
        const int v = engine.startNote (60, 1, nan, nan, nan, nan, nan);
        engine.pitchBend (nan, 0);

        const auto& voice = engine.voice (v);
        for (std::size_t k = 0; k < 4; ++k)
        {
            EXPECT_TRUE (std::isfinite (voice.frequencies[k])) << type;
            EXPECT_TRUE (std::isfinite (voice.oscillators[k].phaseIncrement)) << type;
            EXPECT_TRUE (std::isfinite (voice.oscillators[k].fmIncrement)) << type;
            EXPECT_TRUE (std::isfinite (voice.oscillators[k].shapeTarget)) << type;
            EXPECT_TRUE (std::isfinite (voice.oscillators[k].fmDepth)) << type;
        }
        EXPECT_TRUE (std::isfinite (voice.amp));
        EXPECT_TRUE (std::isfinite (voice.bend));
        EXPECT_TRUE (std::isfinite (voice.envelope.attackStep));
        EXPECT_TRUE (std::isfinite (voice.envelope.decayStep));
        EXPECT_TRUE (std::isfinite (voice.envelope.sustain));
        EXPECT_TRUE (std::isfinite (voice.envelope.releaseTime));
    }
}
} // namespace
