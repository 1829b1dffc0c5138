#pragma once

#include "engine/voices/AdsrEnvelope.h"
#include "engine/voices/Vco.h"

#include <array>
#include <cstdint>

namespace orvana
{
class TuningClient;

// Oscillator modes ("vcotype").
enum VcoType : std::int32_t
{
    vcoBasic = 0,
    vcoChord = 1,
    vcoModal = 2,
    vcoFree = 3,
    vcoFlex = 4, // and any other value
};

// One voice: four oscillators, one amplitude envelope, and the settings from
// which the four oscillator pitches follow. A plain value type; the voice
// engine owns twelve of them.
struct SynthVoice
{
    static constexpr int numOscillators = 4;
    static constexpr int modalScaleSize = 70; // 10 octaves x 7 degrees
    static constexpr float retireLevel = 0.000001f;

    const TuningClient* tuningClient = nullptr; // not owned; null: 12-TET from 440 Hz
    std::array<Vco, numOscillators> oscillators {};
    AdsrEnvelope envelope {};
    float amp = 0.0f;
    float bend = 0.0f;                           // -1..1, in MPE mode -24..24
    std::array<float, numOscillators> microOffsets {};
    float microGlobal = 0.0f;
    float spread = 0.0f;                         // fraction ("spread" / 100)
    float fineSpread = 0.0f;
    std::array<float, numOscillators> frequencies {}; // Hz before limiting (read-outs)
    std::array<std::int32_t, modalScaleSize> modalScale {};
    std::array<std::int32_t, numOscillators> notes {}; // BASIC, CHORD, MODAL (read-outs)
    std::int32_t bendRange = 2;
    std::int32_t note = 12;
    std::int32_t vcoType = vcoBasic;
    std::int32_t chordType = 1;
    std::int32_t inversion = 1;
    std::int32_t dropVoicing = 1;
    std::int32_t voicing = 1;
    std::array<std::int32_t, numOscillators> microRanges { 1, 1, 1, 1 };
    std::int32_t microGlobalRange = 1;
    std::int32_t spreadMode = 1;
    std::array<std::int32_t, numOscillators> semitones {};
    bool mpe = false;
    bool active = false;

    SynthVoice() noexcept;

    // Sets the engine's sample period of the oscillators and the envelope.
    void setSamplePeriod (float period) noexcept;

    // Computes the four oscillator frequencies for the voice's mode, stores
    // them (unlimited) in frequencies and sets the oscillator increments.
    void updatePitches() noexcept;

    // Inversion, then drop voicing, of notes 1 to 4 (CHORD and MODAL).
    void applyInversionAndDrop() noexcept;

    // Hz of note n with the voice's pitch bend.
    double noteToFrequency (int n) const noexcept;

    // Hz of note n from the tuning client, without bend.
    double tunedFrequency (int n) const noexcept;

    // Makes the voice inactive at once: phases 0, envelope silent, notes and
    // frequencies 0.
    void retire() noexcept;

    // One computed sample of an active voice (the plain form of what the
    // voice engine renders with SIMD): the envelope step, the four
    // oscillator outputs weighted by the envelope and amplitude, and
    // retirement once the envelope has run out (that sample still counts).
    void nextSample (float (&out)[numOscillators]) noexcept;

    // The weight of the oscillator outputs for envelope value e.
    float outputWeight (float e) const noexcept
    {
        return envelope.attacking ? amp * e : amp * e * e;
    }

    bool shouldRetire (float e) const noexcept
    {
        return e < retireLevel && ! envelope.attacking;
    }
};
} // namespace orvana
