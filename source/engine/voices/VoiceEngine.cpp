/*
 * Runs twelve voices and mixes them into four oscillator sums. startNote takes the lowest free
 * voice and records its key in noteTable; noteOff, releaseAll and releaseForSteal end notes
 * through the voices' envelopes. applySettings and pitchBend write into the voices and recompute
 * pitches. render copies the sounding voices' oscillator state into the shared lanes and computes
 * envelope weights in chunks of at most renderChunk samples. It then hands each chunk to the SIMD
 * renderer, retires voices whose envelope ran out, and copies the changed state back;
 * renderReference gets the same sums one voice at a time.
 */
#include "engine/voices/VoiceEngine.h"

#include "engine/voices/PitchTables.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace orvana
{
namespace
{
float finiteOr (float value, float fallback) noexcept
{
    // NaN and infinities become the fallback, so a bad parameter cannot reach the pitch or gain
    // math.
    return std::isfinite (value) ? value : fallback;
}

// "modalkey" and "modalmode" are stored 1-based; the scale builder wants 0-based.
int oneBasedToIndex (int value) noexcept
{
    // The guard keeps INT_MIN - 1 from overflowing: 1 becomes 0, and INT_MIN becomes -1, which is
    // outside the builder's range.
    return value > INT_MIN ? value - 1 : -1;
}
} // namespace

VoiceEngine::VoiceEngine() noexcept
{
    // -1 marks a note-table entry that holds no key.
    noteTable.fill (-1);
    // force is needed because modalKey and modalMode already hold 0, which would otherwise skip
    // building the scales.
    setModalScale (0, 0, true);
}

void VoiceEngine::setTuningClient (const TuningClient* client) noexcept
{
    for (auto& v : voices)
        v.tuningClient = client;
}

void VoiceEngine::prepare (bool family44) noexcept
{
    const float period = family44 ? 1.0f / 44100.0f : 1.0f / 48000.0f;

    for (auto& v : voices)
    {
        v.setSamplePeriod (period);
        v.retire();
    }

    clear();
}

void VoiceEngine::clear() noexcept
{
    for (auto& v : voices)
    {
        v.retire();
        // A retiring voice keeps its oscillators' shapes for its next note;
        // a cleared engine starts them from 0.
        for (auto& osc : v.oscillators)
            osc.shape = 0.0f;
    }

    noteTable.fill (-1);
    lastStartedVoice = 0;
    publishActiveVoices();
}

int VoiceEngine::countFreeVoices() const noexcept
{
    int free = 0;
    for (const auto& v : voices)
        free += v.active ? 0 : 1;
    return free;
}

int VoiceEngine::startNote (int note, int channel, float ampFactor,
                            float attackMs, float decaySeconds, float sustain, float releaseSeconds) noexcept
{
    // Takes the lowest-numbered inactive voice; with twelve voices sounding the loop leaves j at
    // -1.
    int j = -1;
    for (int i = 0; i < numVoices; ++i)
    {
        if (! voices[static_cast<std::size_t> (i)].active)
        {
            j = i;
            break;
        }
    }

    if (j < 0)
        return -1; // no free voice: the note is dropped

    // In MPE mode the channel is the key, so noteOff and pitchBend look the voice up by channel.
    noteTable[static_cast<std::size_t> (j)] = mpe ? channel : note;
    lastStartedVoice = j;

    auto& v = voices[static_cast<std::size_t> (j)];
    // Maps ampFactor 0..1 to an amplitude of 0.01..0.30, e.g. 0.5 gives 0.155; a NaN factor gives
    // 0.30.
    v.amp = finiteOr (ampFactor, 1.0f) * 0.29f + 0.01f;
    v.note = note;
    // The bend is reset before updatePitches so the new note does not inherit the bend of the
    // voice's previous note.
    v.bend = 0.0f;
    v.updatePitches();
    v.envelope.start (attackMs, decaySeconds, sustain, releaseSeconds);
    v.active = true;
    publishActiveVoices();

    // Runs after the voice is marked active, so countFreeVoices sees the free voice just taken.
    releaseForSteal (j);
    return j;
}

void VoiceEngine::releaseForSteal (int newVoice) noexcept
{
    if (countFreeVoices() != 0)
        return;

    int picked = -1;
    for (int i = 0; i < numVoices; ++i)
    {
        if (i == newVoice)
            continue;
        // The highest entry wins and the strict > keeps the lower index on ties: entries 60, 72,
        // 72 pick voice 1. A released voice's -1 loses against any held key.
        if (picked < 0 || noteTable[static_cast<std::size_t> (i)] > noteTable[static_cast<std::size_t> (picked)])
            picked = i;
    }

    if (picked >= 0 && voices[static_cast<std::size_t> (picked)].active)
        voices[static_cast<std::size_t> (picked)].envelope.releaseFast();
}

void VoiceEngine::noteOff (int note, int channel) noexcept
{
    const int key = mpe ? channel : note;

    for (std::size_t i = 0; i < noteTable.size(); ++i)
    {
        // Only the first match, the lowest index, is released; its entry is cleared even when the
        // voice has already retired.
        if (noteTable[i] == key)
        {
            if (voices[i].active)
                voices[i].envelope.release();
            noteTable[i] = -1;
            return;
        }
    }
}

void VoiceEngine::releaseAll() noexcept
{
    for (auto& v : voices)
        if (v.active)
            v.envelope.releaseFast();
}

void VoiceEngine::pitchBend (float value, int channel) noexcept
{
    // Outside MPE mode the channel is ignored and the last started voice bends.
    int index = lastStartedVoice;

    if (mpe)
    {
        const auto it = std::find (noteTable.begin(), noteTable.end(), channel);
        if (it == noteTable.end())
            return;
        index = static_cast<int> (it - noteTable.begin());
    }

    auto& v = voices[static_cast<std::size_t> (index)];
    // A bend for a voice that has already retired is dropped.
    if (v.active)
    {
        v.bend = finiteOr (value, 0.0f);
        v.updatePitches();
    }
}

float VoiceEngine::pitchBendFromMidi (int value14) noexcept
{
    const int v = std::clamp (value14, 0, 16383);
    if (v == 8192)
        return 0.0f;
    // The two halves divide differently so that both ends land exactly: 0 gives -1 and 16383 gives
    // +1, while 12288 gives 4096/8191.
    return v > 8192 ? static_cast<float> (v - 8192) / 8191.0f
                    : static_cast<float> (v - 8192) / 8192.0f;
}

void VoiceEngine::setMpeMode (bool enabled) noexcept
{
    mpe = enabled;
    for (auto& v : voices)
        v.mpe = enabled;
}

void VoiceEngine::setFmFrequency (float hz) noexcept
{
    for (auto& v : voices)
        for (auto& osc : v.oscillators)
            osc.setFmFrequency (hz);
}

void VoiceEngine::setModalScale (int key, int modeRow, bool force) noexcept
{
    key = voices::pitch::modalKey (key);
    modeRow = voices::pitch::modeRow (modeRow);

    // Without force, an unchanged key and mode keep the scales already built.
    if (! force && key == modalKey && modeRow == modalMode)
        return;

    modalKey = key;
    modalMode = modeRow;

    const auto& m = voices::pitch::modeIntervals (modeRow);
    std::array<std::int32_t, SynthVoice::modalScaleSize> scale {};
    // Each octave takes seven slots, starting with the root at 7o and followed by base + m[d]. For
    // example, key 2 puts 14 at slot 7.
    for (int o = 0; o < 10; ++o)
    {
        const int base = key + 12 * o;
        scale[static_cast<std::size_t> (7 * o)] = base;
        for (std::size_t d = 0; d < m.size(); ++d)
            scale[static_cast<std::size_t> (7 * o) + 1 + d] = base + m[d];
    }

    for (auto& v : voices)
        v.modalScale = scale;
}

void VoiceEngine::applySettings (const VoiceSettings& s) noexcept
{
    // The scales are rebuilt only while the mode is MODAL; in other modes the stored key and mode
    // stay as they were.
    if (s.vcoType == vcoModal)
        setModalScale (oneBasedToIndex (s.modalKey), oneBasedToIndex (s.modalMode), false);

    for (auto& v : voices)
    {
        v.vcoType = s.vcoType;
        v.chordType = s.chordType;
        v.inversion = s.inversion;
        v.dropVoicing = s.dropVoicing;
        v.voicing = s.voicing;
        v.microRanges = s.microRanges;
        v.microGlobalRange = s.microGlobalRange;
        v.spreadMode = s.spreadMode;
        for (std::size_t k = 0; k < v.semitones.size(); ++k)
        {
            v.semitones[k] = std::clamp (s.semitones[k], -128, 128);
            v.microOffsets[k] = finiteOr (s.microOffsets[k], 0.0f);
        }
        v.microGlobal = finiteOr (s.microGlobal, 0.0f);
        v.spread = finiteOr (s.spread, 0.0f);
        v.fineSpread = finiteOr (s.fineSpread, 0.0f);

        // Inactive voices get their pitches at the next startNote.
        if (v.active)
            v.updatePitches();
    }

    // A NaN shape fails the > test and gives 0; values are capped at 1 before the root, so 0.25
    // becomes 0.5.
    const float shape = s.shape > 0.0f ? std::sqrt (std::min (s.shape, 1.0f)) : 0.0f;
    // An fmDepth of 100 becomes 0.1 radians per sample.
    const float fmDepth = finiteOr (s.fmDepth, 0.0f) * 0.001f;
    for (auto& v : voices)
    {
        for (auto& osc : v.oscillators)
        {
            osc.setShapeTarget (shape);
            osc.setFmDepth (fmDepth);
        }
    }

    setFmFrequency (s.fmFrequency);
}

void VoiceEngine::publishActiveVoices() noexcept
{
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < voices.size(); ++i)
        if (voices[i].active)
            mask |= 1u << i;
    // Relaxed ordering is enough, because readers only test the mask for zero.
    activeVoices.store (mask, std::memory_order_relaxed);
}

void VoiceEngine::renderReference (float* const oscSums[numOscillators], int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        float sums[numOscillators] {};
        for (auto& v : voices)
        {
            if (! v.active)
                continue;

            float out[numOscillators];
            // nextSample may retire the voice; the sample it returns is still added.
            v.nextSample (out);
            for (int k = 0; k < numOscillators; ++k)
                sums[k] += out[k];
        }

        for (int k = 0; k < numOscillators; ++k)
            oscSums[k][i] = sums[k];
    }

    publishActiveVoices();
}

void VoiceEngine::render (float* const oscSums[numOscillators], int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    // Voices can only leave this set during the call, because render starts no notes.
    std::uint32_t live = 0; // voices whose lanes are in use
    for (std::size_t v = 0; v < voices.size(); ++v)
        if (voices[v].active)
            live |= 1u << v;

    if (live == 0)
    {
        for (int k = 0; k < numOscillators; ++k)
            std::fill (oscSums[k], oscSums[k] + numSamples, 0.0f);
        return;
    }

    constexpr std::size_t lanesPerVoice = numOscillators;
    constexpr std::size_t stride = detail::weightStride;
    constexpr std::size_t rows = detail::maxRenderSamples + 1;

    // Oscillator state of the sounding voices into lanes. The lanes of the
    // other voices keep whatever finite values they last had.
    std::uint32_t fm = 0;
    for (std::size_t v = 0; v < voices.size(); ++v)
    {
        if ((live & (1u << v)) == 0)
            continue;

        for (std::size_t k = 0; k < lanesPerVoice; ++k)
        {
            const auto& osc = voices[v].oscillators[k];
            const std::size_t lane = v * lanesPerVoice + k;
            lanes.phase[lane] = osc.phase;
            lanes.phaseIncrement[lane] = osc.phaseIncrement;
            lanes.fmPhase[lane] = osc.fmPhase;
            lanes.fmIncrement[lane] = osc.fmIncrement;
            lanes.fmDepth[lane] = osc.fmDepth;
            lanes.shape[lane] = osc.shape;
            lanes.shapeTarget[lane] = osc.shapeTarget;
            // A voice counts as FM when any of its oscillators has a depth above 0; the renderer
            // then takes its FM path for that voice's group.
            if (osc.fmDepth > 0.0f)
                fm |= 1u << v;
        }
    }

    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (renderChunk, numSamples - done);
        std::uint32_t retiring = 0, gliding = 0;

        // Envelopes first: they do not depend on the oscillators. Each voice
        // gets its weight per sample and the number of samples it runs.
        for (std::size_t v = 0; v < voices.size(); ++v)
        {
            const std::uint32_t bit = 1u << v;
            float* weights = lanes.voiceWeights + v;

            if ((live & bit) == 0)
            {
                // An idle voice's weight column is zeroed once, including the spare row. The bit
                // stays set until the voice is live again, when its column gets real weights.
                if ((zeroWeightVoices & bit) == 0)
                {
                    for (std::size_t i = 0; i < rows; ++i)
                        weights[i * stride] = 0.0f;
                    zeroWeightVoices |= bit;
                }
                continue;
            }

            zeroWeightVoices &= ~bit;
            auto& voice = voices[v];
            // The envelope is stepped on a copy and written back after the pass.
            AdsrEnvelope env = voice.envelope;
            const float amp = voice.amp;
            int runs = n;

            // A sustaining envelope is not stepped at all; its weight uses the same non-attacking
            // formula as outputWeight.
            if (! (env.attacking || env.decaying || env.releasing) && env.level >= SynthVoice::retireLevel)
            {
                // Sustaining: the level stands still for the whole pass.
                const float w = amp * env.level * env.level;
                for (int i = 0; i < n; ++i)
                    weights[static_cast<std::size_t> (i) * stride] = w;
            }
            else
            {
                for (int i = 0; i < n; ++i)
                {
                    const float e = env.nextSample();
                    weights[static_cast<std::size_t> (i) * stride] = env.attacking ? amp * e : amp * e * e;

                    // This is the same test as shouldRetire. If the level drops at i = 9, runs is
                    // 10, so that sample still sounds and weights 10..n-1 are 0.
                    if (e < SynthVoice::retireLevel && ! env.attacking)
                    {
                        runs = i + 1;
                        retiring |= bit;
                        for (int j = runs; j < n; ++j)
                            weights[static_cast<std::size_t> (j) * stride] = 0.0f;
                        break;
                    }
                }
            }

            voice.envelope = env;

            for (std::size_t k = 0; k < lanesPerVoice; ++k)
            {
                const std::size_t lane = v * lanesPerVoice + k;
                lanes.activeSamples[lane] = static_cast<float> (runs);
                const float shape = lanes.shape[lane], target = lanes.shapeTarget[lane];
                // A voice glides when any oscillator's shape is more than one step from its
                // target, which makes the renderer recompute the shape terms every sample.
                if (target - shape > Vco::shapeStep || shape - target > Vco::shapeStep)
                    gliding |= bit;
            }
        }

        lanes.liveVoices = live;
        lanes.stoppingVoices = retiring;
        lanes.fmVoices = fm;
        lanes.glidingVoices = gliding;

        float* const out[numOscillators] { oscSums[0] + done, oscSums[1] + done, oscSums[2] + done, oscSums[3] + done };
        detail::renderOscillatorLanes (lanes, n, out);

        for (std::size_t v = 0; v < voices.size(); ++v)
        {
            if ((retiring & (1u << v)) == 0)
                continue;

            // The shape stays where the voice left it; phases go back to 0.
            auto& voice = voices[v];
            // retire() resets the oscillators, and the shape is then restored from the lane, so
            // the next note starts from where this one left off.
            voice.retire();
            for (std::size_t k = 0; k < lanesPerVoice; ++k)
            {
                const std::size_t lane = v * lanesPerVoice + k;
                voice.oscillators[k].shape = lanes.shape[lane];
                // The lanes are zeroed to match the retired oscillators, because a lane of a voice
                // that is not live keeps its last values.
                lanes.phase[lane] = 0.0f;
                lanes.fmPhase[lane] = 0.0f;
            }
        }

        live &= ~retiring;
        done += n;

        // Once every voice has retired, the rest of the output is zero and no further passes run.
        if (live == 0)
        {
            for (int k = 0; k < numOscillators; ++k)
                std::fill (oscSums[k] + done, oscSums[k] + numSamples, 0.0f);
            break;
        }
    }

    // Lanes back into the oscillators of the voices still sounding.
    for (std::size_t v = 0; v < voices.size(); ++v)
    {
        if ((live & (1u << v)) == 0)
            continue;

        // Only phase, FM phase and shape are copied back, since the renderer changes no other lane
        // field.
        for (std::size_t k = 0; k < lanesPerVoice; ++k)
        {
            auto& osc = voices[v].oscillators[k];
            const std::size_t lane = v * lanesPerVoice + k;
            osc.phase = lanes.phase[lane];
            osc.fmPhase = lanes.fmPhase[lane];
            osc.shape = lanes.shape[lane];
        }
    }

    publishActiveVoices();
}
} // namespace orvana
