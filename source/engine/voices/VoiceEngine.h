#pragma once

#include "engine/voices/Voice.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace orvana
{
namespace detail
{
inline constexpr int numRenderLanes = 48;   // 12 voices x 4 oscillators
inline constexpr int maxRenderSamples = 64; // samples computed per inner pass
inline constexpr int weightStride = 16;     // floats per sample row of voiceWeights

// The oscillators of all voices as lanes (voice v, oscillator k at lane
// 4v + k), structure of arrays, with the voices' weights of one pass.
struct OscillatorLanes
{
    alignas (32) float phase[numRenderLanes];
    alignas (32) float phaseIncrement[numRenderLanes];
    alignas (32) float fmPhase[numRenderLanes];
    alignas (32) float fmIncrement[numRenderLanes];
    alignas (32) float fmDepth[numRenderLanes];
    alignas (32) float shape[numRenderLanes];
    alignas (32) float shapeTarget[numRenderLanes];
    // Samples the lane runs in this pass: 0 for an idle voice (its lanes may
    // be computed but are neither heard nor kept), fewer than the pass for a
    // voice that retires in it.
    alignas (32) float activeSamples[numRenderLanes];
    // Weight of voice v at sample i at [i * weightStride + v]; one spare row
    // so that whole vectors can be loaded from any voice of the last row.
    alignas (32) float voiceWeights[(maxRenderSamples + 1) * weightStride];

    // Per pass, bit v for voice v: its lanes are in use (live), stop inside
    // the pass (stopping), have FM (fm), or have a shape more than one step
    // from its target (gliding). Lanes of voices that are not live are
    // computed only when they share a vector with a live voice; their
    // weights are 0 and their results are not kept.
    std::uint32_t liveVoices;
    std::uint32_t stoppingVoices;
    std::uint32_t fmVoices;
    std::uint32_t glidingVoices;
};

// Renders numSamples (1..maxRenderSamples) of all lanes: out[j][i] is the sum
// over the lanes 4v + j of waveform x weight. A lane of a stopping voice stops
// advancing after activeSamples samples.
void renderOscillatorLanes (OscillatorLanes& lanes, int numSamples, float* const out[4]) noexcept;
} // namespace detail

// The settings the block-rate update writes into every voice, as plain
// values: ints straight from the state tree's root properties, floats from
// the parameters after modulation.
struct VoiceSettings
{
    std::int32_t vcoType = vcoBasic;        // "vcotype"
    std::int32_t chordType = 1;             // "chordtype"
    std::int32_t inversion = 1;             // "inversion"
    std::int32_t dropVoicing = 1;           // "dropvoicing"
    std::int32_t voicing = 1;               // "voicing"
    std::int32_t modalKey = 1;              // "modalkey" as stored, 1..12 for C..B
    std::int32_t modalMode = 1;             // "modalmode" as stored, 1..7 for Ionian..Locrian
    std::array<std::int32_t, 4> microRanges { 1, 1, 1, 1 }; // "microM1".."microM4"
    std::int32_t microGlobalRange = 1;      // "microG"
    std::int32_t spreadMode = 1;            // "spreadmode"
    std::array<std::int32_t, 4> semitones {}; // "bsemi1".."bsemi4", rounded to whole numbers
    std::array<float, 4> microOffsets {};   // "microf1".."microf4" after modulation, -1..1
    float microGlobal = 0.0f;               // "microg" after modulation, -1..1
    float spread = 1.0f;                    // "spread" after modulation, divided by 100
    float fineSpread = 0.0f;                // "finespread", -1..1
    float shape = 0.0f;                     // "shape" after modulation, 0..1 (the oscillators use its square root)
    float fmDepth = 0.0f;                   // "fmdepth" after modulation, 0..100 (x 0.001 radians per sample)
    float fmFrequency = 10.0f;              // "fmfreq" after modulation, Hz
};

// Twelve voices with their note table: allocation, release, stealing, pitch
// bend, the modal scales, and the rendering of all voices into four
// oscillator sums.
//
// Threads: everything runs on the audio thread, except isAnyVoiceActive(),
// which any thread may call at any time. releaseAll() and setMpeMode() are
// not safe against a running render: callers from the message thread hand
// them over to the audio thread between two blocks.
class VoiceEngine
{
public:
    static constexpr int numVoices = 12;
    static constexpr int numOscillators = SynthVoice::numOscillators;
    static constexpr int renderChunk = detail::maxRenderSamples;

    VoiceEngine() noexcept;

    VoiceEngine (const VoiceEngine&) = delete;
    VoiceEngine& operator= (const VoiceEngine&) = delete;

    //==========================================================================
    // Life cycle.

    // Gives every voice the tuning client (not owned; null: 12-TET from 440 Hz).
    void setTuningClient (const TuningClient* client) noexcept;

    // Sample period 1/44100 (family44) or 1/48000, every voice silent, note
    // table emptied.
    void prepare (bool family44) noexcept;

    // Every voice silent at once, note table emptied, last started voice 0,
    // and nothing of the notes played kept: the oscillators' shapes start
    // again from 0 and glide to their targets, as in a new engine.
    void clear() noexcept;

    //==========================================================================
    // Notes (the MIDI pass).

    // Starts the note on the lowest-numbered free voice and returns its
    // index; -1 when no voice is free (the note is dropped). ampFactor is the
    // velocity factor 1 - sensitivity/100 x (1 - velocity/127); attack in
    // milliseconds, decay and release in seconds, sustain 0..1.
    int startNote (int note, int channel, float ampFactor,
                   float attackMs, float decaySeconds, float sustain, float releaseSeconds) noexcept;

    // Releases the lowest voice started with this key (the note, or the
    // channel in MPE mode) and frees its note-table entry.
    void noteOff (int note, int channel) noexcept;

    // Fast release of every active voice; the note table is kept.
    void releaseAll() noexcept;

    // Outside MPE mode bends the last started voice (value -1..1); in MPE
    // mode the first voice started on that channel (value -24..24).
    void pitchBend (float value, int channel) noexcept;

    // A 14-bit pitch-bend value (0..16383) as -1..1: 8192 is 0, 0 is -1,
    // 16383 is +1.
    static float pitchBendFromMidi (int value14) noexcept;

    // In MPE mode voices are keyed by channel and bend by 48 semitones
    // (MPE pitch bend arrives as -24..24). Releases nothing.
    void setMpeMode (bool enabled) noexcept;

    //==========================================================================
    // Block-rate settings.

    // Writes the settings into every voice (and the modal scales while the
    // mode is MODAL, the oscillators' shape, FM depth and FM rate), then
    // recomputes the pitches of the active voices.
    void applySettings (const VoiceSettings& settings) noexcept;

    // FM rate of every oscillator, in Hz.
    void setFmFrequency (float hz) noexcept;

    // Rebuilds every voice's modal scale for key 0..11 and mode row 0..6,
    // unless they are already built for these and force is false. A key or
    // row outside its range builds key 0 (C) or row 0 (Ionian).
    void setModalScale (int key, int modeRow, bool force) noexcept;

    //==========================================================================
    // Rendering, after the block's notes and settings.

    // oscSums[j][i], j = 0..3, i = 0..numSamples-1, becomes the sum over the
    // active voices of oscillator j+1's output (envelope and amplitude
    // applied) at computed sample i, i.e. at the engine's rate (every other
    // host sample at 88200 and 96000 Hz). Voices that run out retire; the
    // sample at which a voice retires still counts. All oscillators of all
    // voices are computed together with SIMD, renderChunk samples per inner
    // pass; any numSamples works, but each call has a fixed cost, so render
    // a block's computed samples in as few calls as the caller's buffers
    // allow. Allocates nothing.
    void render (float* const oscSums[numOscillators], int numSamples) noexcept;

    // The same, computed one voice and one oscillator at a time with the
    // voices' own nextSample(); agrees with render() up to float rounding.
    void renderReference (float* const oscSums[numOscillators], int numSamples) noexcept;

    //==========================================================================
    // Queries.

    // True when any voice sounds. Safe from any thread.
    bool isAnyVoiceActive() const noexcept { return activeVoices.load (std::memory_order_relaxed) != 0; }

    int countFreeVoices() const noexcept;

    // Steal policy after a note-on on newVoice: when that took the last free
    // voice, the other voice with the highest note-table entry (lowest index
    // on ties) goes into a fast release.
    void releaseForSteal (int newVoice) noexcept;

    const SynthVoice& voice (int index) const noexcept { return voices[static_cast<std::size_t> (index)]; }
    std::int32_t noteTableEntry (int index) const noexcept { return noteTable[static_cast<std::size_t> (index)]; }
    int getLastStartedVoice() const noexcept { return lastStartedVoice; }
    int getModalKey() const noexcept { return modalKey; }
    int getModalMode() const noexcept { return modalMode; }
    bool isMpeMode() const noexcept { return mpe; }

private:
    void publishActiveVoices() noexcept;

    std::array<SynthVoice, numVoices> voices {};
    std::array<std::int32_t, numVoices> noteTable {};
    std::int32_t lastStartedVoice = 0;
    std::int32_t modalKey = 0;
    std::int32_t modalMode = 0;
    bool mpe = false;

    // Bit i set while voice i is active, for readers on other threads.
    std::atomic<std::uint32_t> activeVoices { 0 };

    // Work space of render().
    detail::OscillatorLanes lanes {};
    std::uint32_t zeroWeightVoices = 0; // voices whose weight column is all zeros
};

} // namespace orvana
