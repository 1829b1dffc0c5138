#pragma once

// The modulation matrix: eight LFOs, the modulation envelope, the AM and
// granular levels and eight MIDI sources weighed by ten rows into one amount
// (-1 to 1) per modulation target, once per block.
//
// The processor gathers the plain values the update needs (parameters, row
// targets, tempo, MIDI sources, levels) into ModulationInputs, calls update,
// and publishes the amounts and source values it leaves.

#include "engine/kit/LinearSmoother.h"
#include "engine/modulation/Lfo.h"
#include "engine/modulation/ModTargetRanges.h"
#include "engine/modulation/ModulationEnvelope.h"

#include <array>
#include <cstdint>

namespace orvana
{
// The rate for a host tempo (beats per minute) and a note value: tempo times
// 1/16, 1/12, 1/8, 1/6, 1/4, 1/3, 1/2, 1, 2, 3, 4, 6, 8, 12 or 16 for note
// values 1 to 15 (rounded to the nearest whole number, halves away from zero);
// any other note value gives 100. Callers divide by 60 for Hz. A tempo that is
// not a positive finite number counts as no tempo: 100 beats per minute.
float tempoSyncRate (float tempo, float noteValue) noexcept;

// The parameters of one LFO ("lforate", "lfonote", "lfosync", "lfophase",
// "lfoshape" with the LFO's index).
struct LfoParameters
{
    float rate = 0.5f;         // Hz
    float note = 5.0f;         // note value 1 to 13, used while synced
    bool sync = false;
    float phaseDegrees = 0.0f; // 0 to 180
    float shape = 1.0f;        // 1 to 5
};

// One matrix row: its target (the row's target setting, 0 = none) and its 19
// depths (-100 to 100) in source order: LFO 1 to 8 ("lfodepthr{row}_0" to
// "_7"), modulation envelope ("adsrdepthr{row}"), AM level ("ammoddepthr"),
// granular level ("granmoddepthr"), MIDI 1 to 8 ("mididepthr{row}_0" to "_7").
struct ModRowInputs
{
    std::int32_t target = 0;
    std::array<float, 19> depths {};
};

struct ModulationInputs
{
    // Something sounds: a voice is active, or the audio input was active in
    // the previous block. Without either, everything is cleared.
    bool anyVoiceActive = false;
    bool audioInputWasActive = false;

    float tempo = 100.0f;   // beats per minute (the host's, or 100)
    int engineSamples = 0;  // samples the engine computes in this block
    int hostSamples = 0;    // samples of the block at the host rate

    std::array<LfoParameters, 8> lfos {};
    std::array<ModRowInputs, 10> rows {};

    float amLevel = 0.0f;        // the AM stage's level after its last sample
    float granularLevel = 0.0f;  // the granular level the previous block published

    // The MIDI sources as the MIDI pass left them: mod wheel, velocity,
    // aftertouch, key, MPE velocity, MPE slide, MPE pressure, MPE pitch bend.
    std::array<float, 8> midiSources {};

    // MPE mode: the slide and pressure sources are the smoothed raw values.
    bool mpeMode = false;
    float rawMpeSlide = 0.0f;
    float rawMpePressure = 0.0f;
};

class Modulation
{
public:
    static constexpr int numLfos = 8;
    static constexpr int numRows = 10;
    static constexpr int numRowSources = 19;
    static constexpr int numSourceValues = 11; // LFO 1 to 8, envelope, AM level, granular level
    static constexpr int numMidiSources = 8;
    static constexpr int numTargets = ModTargetRanges::numTargets;

    // Indices into the source values (and the first 11 row depths).
    static constexpr int envelopeSource = 8, amLevelSource = 9, granularLevelSource = 10;
    // The MIDI sources smoothed in MPE mode.
    static constexpr int mpeSlideSource = 5, mpePressureSource = 6;

    std::array<Lfo, numLfos> lfos {};
    ModulationEnvelope envelope {};
    ModTargetRanges ranges {};

    // The engine's sample period (1/44100 or 1/48000): every LFO and the
    // envelope take it; the LFOs' maps are decorrelated (LFO i advances by
    // 10000 i steps) and their phases restart; the envelope falls to 0.
    void prepare (float enginePeriod) noexcept;

    // Silence: every LFO at phase 0, the envelope at 0 and idle, all source
    // values and amounts 0. The LFOs' maps keep their state.
    void clear() noexcept;

    // The LFOs' rates, phase offsets and shapes at once, unsynced.
    void applyLfoParameters (const std::array<LfoParameters, numLfos>& parameters) noexcept;

    // A note-on: the voices' attack (ms), decay (s) and sustain.
    void restartEnvelope (float attackMs, float decaySeconds, float sustain) noexcept
    {
        envelope.restart (attackMs, decaySeconds, sustain);
    }

    // The block's update. Returns false when nothing sounds; everything has
    // then been cleared (as clear()). Otherwise steps the LFOs and the
    // envelope over the block's engine samples, in MPE mode steps the two
    // smoothers over its host samples, and gives every row's target the
    // clamped sum of its weighted sources; a later row naming the same target
    // overwrites an earlier one, a target no row names keeps its amount.
    bool update (const ModulationInputs& in, LinearSmoother& mpeSlide, LinearSmoother& mpePressure) noexcept;

    // The amount of a target (1 to 46), -1 to 1; 0 for a number outside.
    float amount (std::int32_t target) const noexcept
    {
        return ModTargetRanges::isTarget (target) ? amounts[(std::size_t) (target - 1)] : 0.0f;
    }

    // A target's value x moved by its present amount.
    float modulated (float x, std::int32_t target) const noexcept
    {
        return ModTargetRanges::isTarget (target) ? ranges.apply (x, target, amounts[(std::size_t) (target - 1)]) : x;
    }

    const std::array<float, numTargets>& getAmounts() const noexcept { return amounts; }
    // LFO 1 to 8, envelope, AM level, granular level.
    const std::array<float, numSourceValues>& getSourceValues() const noexcept { return sourceValues; }
    // The MIDI sources the last update used (in MPE mode with the smoothed
    // slide and pressure, which the caller publishes).
    const std::array<float, numMidiSources>& getMidiSourceValues() const noexcept { return midiSourceValues; }

private:
    void advanceLfos (int steps) noexcept;

    std::array<float, numTargets> amounts {};
    std::array<float, numSourceValues> sourceValues {};
    std::array<float, numMidiSources> midiSourceValues {};
};
} // namespace orvana
