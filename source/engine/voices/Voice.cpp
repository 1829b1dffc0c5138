/*
 * Turns a voice's note and settings into four oscillator frequencies and renders the voice one
 * sample at a time. updatePitches builds four notes by vcoType (semitone offsets, a chord row or
 * scale degrees), reshapes chord and modal notes by inversion and drop, and converts them to Hz
 * through the tuning client or equal temperament with bend; the free and flex modes compute Hz
 * directly. nextSample steps the envelope once and weights all four oscillators by it.
 */
#include "engine/voices/Voice.h"

#include "engine/voices/PitchTables.h"
#include "platform/TuningClient.h"

#include <cmath>

namespace orvana
{
namespace
{
// Degree steps above the found scale degree for notes 2, 3 and 4, by
// "voicing" 1..4 (TRIAD+12, ORVANA, QUARTAL, QUINTAL).
constexpr std::array<std::array<int, 3>, 4> modalVoicingSteps { {
    { 2, 4, 7 },
    { 2, 4, 6 },
    { 3, 6, 9 },
    { 4, 8, 12 },
} };

// A voicing outside 1..4 plays as TRIAD+12.
constexpr int voicingRow (int voicing) noexcept
{
    return (voicing >= 1 && voicing <= 4) ? voicing - 1 : 0;
}

// First position of n in the scale, or -1 when n is not in it.
int modalIndexOf (const std::array<std::int32_t, SynthVoice::modalScaleSize>& scale, int n) noexcept
{
    for (int i = 0; i < SynthVoice::modalScaleSize; ++i)
        if (scale[static_cast<std::size_t> (i)] == n)
            return i;
    return -1;
}
} // namespace

SynthVoice::SynthVoice() noexcept
{
    // Until a scale is set, every degree reads note 10, so the upper three notes of a modal chord
    // are all note 10.
    modalScale.fill (10);
}

void SynthVoice::setSamplePeriod (float period) noexcept
{
    for (auto& osc : oscillators)
        osc.samplePeriod = period;
    envelope.samplePeriod = period;
}

double SynthVoice::tunedFrequency (int n) const noexcept
{
    // Masked to 0..127 before the lookup: 130 plays as 2 and -1 as 127.
    const int key = n & 0x7F;
    return tuningClient != nullptr ? tuningClient->noteToFrequency (key, TuningClient::noChannel)
                                   : equalTemperedFrequency (static_cast<double> (key));
}

double SynthVoice::noteToFrequency (int n) const noexcept
{
    const double c = tunedFrequency (n);
    const double b = bend;

    // With bendRange 2 and bend 0.5, 440 Hz towards 493.88 Hz gives 466.94 Hz; a negative bend
    // moves towards the note below the same way, and a bend within ±0.01 plays the tuned note
    // exactly.
    if (! mpe)
    {
        // A straight line in Hz towards the neighbouring note bendRange away.
        if (bend > 0.01f)
            return c + (tunedFrequency (n + bendRange) - c) * b;
        if (bend < -0.01f)
            return c + (c - tunedFrequency (n - bendRange)) * b;
        return c;
    }

    // MPE bends in equal temperament by a fractional note, bypassing the tuning and the 0..127
    // mask; within ±0.02 the tuned note plays.
    if (bend < -0.02f || bend > 0.02f)
        return equalTemperedFrequency (static_cast<double> (bendRange) * b + static_cast<double> (n));

    return c;
}

void SynthVoice::applyInversionAndDrop() noexcept
{
    const int a = notes[0], b = notes[1], c = notes[2], d = notes[3];
    // When the fourth note doubles the root, inversions raise the next note instead of repeating
    // that octave: {60, 64, 67, 72} under inversion 2 gives {64, 67, 72, 76}.
    const bool octave = d == a + 12; // the fourth note doubles the root

    switch (inversion)
    {
        case 2: notes = { b, c, d, (octave ? b : a) + 12 }; break;
        case 3: notes = { c, d, (octave ? b : a) + 12, (octave ? c : b) + 12 }; break;
        case 4: notes = { d, (octave ? b : a) + 12, (octave ? c : b) + 12, (octave ? d : c) + 12 }; break;
        case 5: notes = { a, c, d, b + 12 }; break;
        case 6: notes = { a, d, b + 12, c + 12 }; break;
        case 7: notes = { a, b + 12, c + 12, d + 12 }; break;
        default: break; // ROOT
    }

    // Lowers the note at a position after inversion by an octave, only above 23, so a drop never
    // takes a note below 12.
    auto drop = [this] (int index)
    {
        if (notes[static_cast<std::size_t> (index)] > 23)
            notes[static_cast<std::size_t> (index)] -= 12;
    };

    switch (dropVoicing)
    {
        case 2: drop (1); break;
        case 3: drop (2); break;
        case 4: drop (1); drop (3); break;
        default: break; // NONE
    }
}

void SynthVoice::updatePitches() noexcept
{
    std::array<double, numOscillators> f {};

    switch (vcoType)
    {
        case vcoBasic:
        {
            for (std::size_t k = 0; k < numOscillators; ++k)
            {
                notes[k] = note + semitones[k];
                f[k] = noteToFrequency (notes[k]);
            }
            break;
        }

        case vcoChord:
        {
            const auto& r = voices::pitch::chordIntervals (chordType);
            notes = { note, note + r[0], note + r[1], note + r[2] };
            applyInversionAndDrop();
            for (std::size_t k = 0; k < numOscillators; ++k)
                f[k] = noteToFrequency (notes[k]);
            break;
        }

        case vcoModal:
        {
            // Play from the note, or from the semitone below when the note is
            // not in the scale.
            int root = note;
            // When neither the note nor the semitone below is in the scale, the chord is built
            // from scale position 0 but keeps note - 1 as its root.
            int i = modalIndexOf (modalScale, root);
            if (i < 0)
            {
                root = note - 1;
                i = modalIndexOf (modalScale, root);
                if (i < 0)
                    i = 0;
            }

            const auto& steps = modalVoicingSteps[static_cast<std::size_t> (voicingRow (voicing))];
            auto degree = [this, i] (int step)
            {
                // Steps past the end of the scale repeat its last degree.
                const int index = i + step < modalScaleSize ? i + step : modalScaleSize - 1;
                return modalScale[static_cast<std::size_t> (index)];
            };

            notes = { root, degree (steps[0]), degree (steps[1]), degree (steps[2]) };
            applyInversionAndDrop();
            for (std::size_t k = 0; k < numOscillators; ++k)
                f[k] = noteToFrequency (notes[k]);
            break;
        }

        case vcoFree:
        {
            // Equal temperament around the bent note; the tuning is not asked.
            const double p = note + static_cast<double> (bendRange) * bend;
            // Offset units: a per-oscillator range of 1 is 0.1 semitone, 2 is one semitone and
            // anything else an octave; a global range of 1 scales the global offset by 0.1.
            const double g = microGlobal * (microGlobalRange == 1 ? 0.1 : 1.0);
            for (std::size_t k = 0; k < numOscillators; ++k)
            {
                const double range = microRanges[k] == 1 ? 0.1 : (microRanges[k] == 2 ? 1.0 : 12.0);
                f[k] = equalTemperedFrequency (p + microOffsets[k] * range + g);
            }
            break;
        }

        default: // FLEX
        {
            const double d = noteToFrequency (note);
            const double h = spread;
            // Spread h is a fraction and fineSpread a percentage: with d 100 Hz, h 0.2 and no fine
            // spread, CENTRE gives 90, 95, 110 and 120 Hz, LOWEST 100, 105, 110 and 120 Hz, and
            // HIGHEST 90, 95, 97.5 and 100 Hz.
            const double phi = fineSpread / 100.0;

            if (spreadMode == 1) // CENTRE
                f = { d * (1.0 - h / 2.0) * (1.0 - phi), d * (1.0 - h / 4.0) * (1.0 + phi),
                      d * (1.0 + h / 2.0) * (1.0 - phi), d * (1.0 + h) * (1.0 + phi) };
            else if (spreadMode == 2) // LOWEST
                f = { d, d * (1.0 + h / 4.0) * (1.0 + phi), d * (1.0 + h / 2.0) * (1.0 - phi), d * (1.0 + h) };
            else // HIGHEST
                f = { d * (1.0 - h / 2.0) * (1.0 + phi), d * (1.0 - h / 4.0) * (1.0 - phi), d * (1.0 - h / 8.0), d };
            break;
        }
    }

    for (std::size_t k = 0; k < numOscillators; ++k)
    {
        // The stored frequency shows 0 when the result is not finite, while the oscillator clamps
        // the value itself (NaN to its lowest frequency).
        const auto hz = static_cast<float> (f[k]);
        frequencies[k] = std::isfinite (hz) ? hz : 0.0f;
        oscillators[k].setFrequency (hz);
    }
}

void SynthVoice::retire() noexcept
{
    // Phases start from 0 for the next note.
    active = false;
    for (auto& osc : oscillators)
        osc.resetPhases();
    envelope.silence();
    notes = {};
    frequencies = {};
}

void SynthVoice::nextSample (float (&out)[numOscillators]) noexcept
{
    const float e = envelope.nextSample();
    const float w = outputWeight (e);

    for (std::size_t k = 0; k < numOscillators; ++k)
        out[k] = oscillators[k].nextSample() * w;

    // Checked after this sample's output is written, so retiring affects only later samples.
    if (shouldRetire (e))
        retire();
}
} // namespace orvana
