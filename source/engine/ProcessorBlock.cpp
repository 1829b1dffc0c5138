// The audio callback: MIDI, the block-rate update, then the per-sample chain
// of the four buses into the limited stereo output and the quad outputs.

#include "engine/OrvanaAudioProcessor.h"

#include "engine/drive/DriveLanes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Moves `value` towards `target` by `step` when farther away than one step.
inline float stepTowards (float value, float target, float step) noexcept
{
    if (target - value > step)
        return value + step;
    if (value - target > step)
        return value - step;
    return value;
}
} // namespace

// Drive and plates of the four buses over n computed samples: busBeforeDrive
// in, plateSignal out (the plate's wet signal after its depth).
void OrvanaAudioProcessor::processPlates (int n) noexcept
{
    // The four buses' drive stages in one four-lane loop.
    static_assert (numBuses == 4);
    if (driveInUse)
    {
        const float* const in[numBuses] { busBeforeDrive[0], busBeforeDrive[1], busBeforeDrive[2], busBeforeDrive[3] };
        float* const out[numBuses] { plateSignal[0], plateSignal[1], plateSignal[2], plateSignal[3] };
        orvana::processDrive (preamps, dcBlockers, in, out, n);
    }
    else
        for (int k = 0; k < numBuses; ++k)
            std::copy_n (busBeforeDrive[k], n, plateSignal[k]);

    // A plate switched off gets silence: it rings out, then sleeps.
    const float* plateIn[numBuses] {};
    float* const plateOut[numBuses] { plateSignal[0], plateSignal[1], plateSignal[2], plateSignal[3] };
    for (int k = 0; k < numBuses; ++k)
        plateIn[k] = isOn (params.plateon[k]) ? plateSignal[k] : silentInput;
    orvana::PlateModel::processBlocks (plates, plateIn, plateOut, n);

    for (int k = 0; k < numBuses; ++k)
    {
        float* const s = plateSignal[k];
        for (int j = 0; j < n; ++j)
        {
            const float depth = ramp (Ramps::plateDepth (k)).next (params.pdepth[k]);
            s[j] *= depth * 0.5f + 0.05f;
        }
    }
}

// A render (an export, a bounce) begins where the host goes over from
// real-time to offline processing: nothing of what played before belongs to
// it. Hosts say it in different ways. Some stop and restart the plug-in around
// a render (the host's reset and prepareToPlay); Ardour 7 does that only after
// an export, and before one only switches to offline processing, at the start
// of its pre-roll: without this, an export after playback began with the
// playback's tails ringing and its sustain pedal down. Every block calls this,
// whether it holds the engine or not (before the MIDI it keeps or plays); the
// first that holds it starts the render.
void OrvanaAudioProcessor::noticeRenderStart() noexcept
{
    const bool offline = isNonRealtime();
    if (offline && ! offlineAtLastBlock)
    {
        renderStartPending = true;
        // MIDI kept by blocks before the render belongs to the playback.
        numKeptMidi = 0;
        keptMidiOverflowed = false;
    }
    offlineAtLastBlock = offline;
}

// The engine restarted as for a host's stop, and the sustain pedal up, as a
// new instance has it. A stop leaves the pedal to the player who holds it; a
// render's MIDI comes whole from the host's tracks, and a pedal the playback
// left down (hosts lift the notes at a stop, not the pedal) would hold every
// note of the render until the tracks lift it.
void OrvanaAudioProcessor::startRender() noexcept
{
    resetNow();
    sustainHeld = false;
}

void OrvanaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    if (notPrepared)
        return;

    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0)
        return;

    // Audio runs: outside calls wait for the next block. A block longer than
    // any since the host prepared (some send more than they announce) gives
    // them longer before audio counts as standing still.
    if (numSamples > longestBlock)
    {
        longestBlock = numSamples;
        idleAfterMilliseconds.store (idleTimeFor (numSamples), std::memory_order_relaxed);
    }
    lastBlockStart.store (millisecondClock(), std::memory_order_release);

    // The engine is ours for the block. Only while audio has stood still can
    // the message thread hold it, for a few microseconds; this block then
    // stays silent rather than wait, and its MIDI waits for the next block.
    EngineClaim claim (engineOwner, EngineClaim::audioThread);
    if (! claim.held())
    {
        for (int ch = 0; ch < juce::jmin (buffer.getNumChannels(), getTotalNumOutputChannels()); ++ch)
            buffer.clear (ch, 0, numSamples);
        noticeRenderStart();
        keepMidiForNextBlock (midi);
        midi.clear();
        return;
    }

    serviceHandOffs();
    noticeRenderStart();
    if (std::exchange (renderStartPending, false))
        startRender();

    const int numChannels = buffer.getNumChannels();
    const int outs = juce::jmin (getTotalNumOutputChannels(), numChannels);
    const int ins = juce::jmin (getTotalNumInputChannels(), numChannels);

    processMidi (midi);
    midi.clear();

    updateBlockParameters (numSamples);

    if (outs <= 0)
        return;

    float* const out0 = buffer.getWritePointer (0);
    float* const out1 = buffer.getWritePointer (outs >= 2 ? 1 : 0);
    const float* const in0 = ins > 0 ? buffer.getReadPointer (0) : nullptr;
    const float* const in1 = ins > 1 ? buffer.getReadPointer (1) : in0;
    const float* const in2 = ins > 2 ? buffer.getReadPointer (2) : nullptr;
    const float* const in3 = ins > 3 ? buffer.getReadPointer (3) : nullptr;

    // Values of this block.
    const auto& settings = blockSettings;
    const bool audioView = settings.oscViewType == 1;
    const bool quadOn = isOn (params.quadouts) && outs > 9;
    std::array<float, numBuses> inputLevel {};
    std::array<float, numBuses> panTarget {};
    for (int k = 0; k < numBuses; ++k)
    {
        inputLevel[(size_t) k] = params.audiolevel[k];
        panTarget[(size_t) k] = 0.9f * params.pan[k];
    }
    const float granMixTarget = modulated (params.grandrywet, T::grainMix);
    const float plateMixTarget = modulated (params.platedrywet, T::platesMix);
    const float trimTarget = params.trim;
    const float depthTarget = modulated (params.amdepth, T::amDepth) / 100.0f;
    const float amGainTarget = params.amgain;
    const float amShape = modulated (params.amshape, T::amShape);
    std::array<bool, 3> filterOn {};
    for (int k = 0; k < 3; ++k)
        filterOn[(size_t) k] = isOn (params.filteron[k]);
    const float granFeedback = modulated (params.feedback, T::grainFeedback);
    const float granRandom = modulated (params.granrand, T::grainHopRandom);
    const bool granReverse = isOn (params.reverse);
    std::array<float, 3> filterMixTarget {};
    for (int k = 0; k < 3; ++k)
        filterMixTarget[(size_t) k] = params.filtdrywet[k];

    bool inputActive = false;
    float minGain = 1.0f;
    std::array<float, numBuses> granPeak {};
    std::array<float, numBuses> busPeak {};

    float* const oscSums[4] { oscSumStorage[0], oscSumStorage[1], oscSumStorage[2], oscSumStorage[3] };
    const int hostChunkMax = highRatePath ? 2 * platePass : platePass;

    for (int start = 0; start < numSamples;)
    {
        const int hostChunk = juce::jmin (numSamples - start, hostChunkMax);
        const int end = start + hostChunk;

        // Computed samples in this chunk; at the high rates every other host
        // sample, the alternation carried on from the previous block.
        const bool skipAtChunkStart = skipNextHostSample;
        int computedInChunk = hostChunk;
        if (highRatePath)
            computedInChunk = skipAtChunkStart ? hostChunk / 2 : (hostChunk + 1) / 2;

        // Pass 1: each bus from its source through filter 3, a stage at a
        // time over the chunk's computed samples. Nothing here depends on the
        // plates, so the chunk's plate input is complete before the plates
        // run; no stage depends on a later one, so running each over the
        // whole chunk before the next gives what a sample at a time gives.
        // First the ramps and the sources, host sample by host sample.
        int j = 0;
        for (int i = start; i < end; ++i)
        {
            const float gw = ramp (Ramps::granularMix).next (granMixTarget) * 0.01f;
            std::array<float, 3> fw {};
            for (int k = 0; k < 3; ++k)
                fw[(size_t) k] = ramp (Ramps::filterMix (k)).next (filterMixTarget[(size_t) k]) * 0.01f;

            const bool computed = ! highRatePath || ! skipNextHostSample;
            if (highRatePath)
                skipNextHostSample = ! skipNextHostSample;
            if (! computed)
                continue;

            granularMixRun[j] = gw;
            for (int k = 0; k < 3; ++k)
                filterMixRun[k][j] = fw[(size_t) k];

            const int r = j % renderChunk;
            if (r == 0 && ! audioView)
                voiceEngine.render (oscSums, juce::jmin (renderChunk, computedInChunk - j));

            auto& x = busChain[j];

            // Source: the audio input or the voices through the mixer.
            if (audioView)
            {
                float inL = in0 != nullptr ? in0[i] : 0.0f;
                float inR = in1 != nullptr ? in1[i] : 0.0f;
                if (in2 != nullptr) inL += in2[i];
                if (in3 != nullptr) inR += in3[i];
                if (std::abs (inL) > 0.0f || std::abs (inR) > 0.0f)
                    inputActive = true;
                x = { inputLevel[0] * inL, inputLevel[1] * inL, inputLevel[2] * inR, inputLevel[3] * inR };
            }
            else
            {
                for (int b = 0; b < numBuses; ++b)
                {
                    float sum = 0.0f;
                    for (int o = 0; o < 4; ++o)
                        sum += ramp (Ramps::routing (b, o)).next (routingTargets[(size_t) Ramps::route (b, o)]) * oscSums[o][r];
                    x[(size_t) b] = sum;
                }
            }
            ++j;
        }
        const int m = j;

        // Filter 1, AM, filter 2.
        filterBanks[0].processRun (busChain, m, filterOn[0], settings.filterTypes[0], filterMixRun[0]);
        for (j = 0; j < m; ++j)
        {
            if (j % renderChunk == 0)
                amStage.render (juce::jmin (renderChunk, m - j), amShape);
            amStage.apply (busChain[j], depthTarget, amGainTarget);
        }
        filterBanks[1].processRun (busChain, m, filterOn[1], settings.filterTypes[1], filterMixRun[1]);

        // Granular, bus by bus up to the output limiters, which then run
        // side by side; then each bus mixed with its input.
        {
            float* const grains[numBuses] { granularRun[0], granularRun[1], granularRun[2], granularRun[3] };
            orvana::Limiter* limiters[numBuses] {};
            for (int k = 0; k < numBuses; ++k)
            {
                auto& engine = granularEngines[(size_t) k];
                for (j = 0; j < m; ++j)
                    grains[k][j] = engine.processSampleBeforeLimiter (busChain[j][(size_t) k], granFeedback, granRandom, granReverse);
                limiters[k] = &engine.outputLimiter();
            }
            orvana::limitFourMono (limiters, grains, m);
            for (int k = 0; k < numBuses; ++k)
            {
                float peak = granPeak[(size_t) k];
                for (j = 0; j < m; ++j)
                {
                    const float x = busChain[j][(size_t) k];
                    const float g = grains[k][j];
                    peak = juce::jmax (peak, std::abs (g));
                    const float gw = granularMixRun[j];
                    busChain[j][(size_t) k] = g * gw + (1.0f - gw) * x;
                }
                granPeak[(size_t) k] = peak;
            }
        }

        // Filter 3.
        filterBanks[2].processRun (busChain, m, filterOn[2], settings.filterTypes[2], filterMixRun[2]);
        for (j = 0; j < m; ++j)
            for (int k = 0; k < numBuses; ++k)
                busBeforeDrive[k][j] = busChain[j][(size_t) k];

        // Pass 2: drive and plates over the chunk's computed samples.
        processPlates (m);

        // Pass 3: plate mix, pan, limiter and the outputs, host sample by
        // host sample, with the alternation of pass 1 replayed.
        skipNextHostSample = skipAtChunkStart;
        j = 0;
        for (int i = start; i < end; ++i)
        {
            const float pw = ramp (Ramps::plateMix).next (plateMixTarget) * 0.01f;
            const float t = ramp (Ramps::trim).next (trimTarget);

            const bool computed = ! highRatePath || ! skipNextHostSample;
            if (highRatePath)
                skipNextHostSample = ! skipNextHostSample;

            float left = 0.0f, right = 0.0f;
            float limiterGain = lastLimiterGain;

            if (computed)
            {
                std::array<float, numBuses> u {};
                for (int k = 0; k < numBuses; ++k)
                    u[(size_t) k] = plateSignal[k][j] * pw + (1.0f - pw) * busBeforeDrive[k][j];
                ++j;

                // Constant-power pan into stereo.
                for (int k = 0; k < numBuses; ++k)
                {
                    auto& ps = panStates[(size_t) k];
                    const float moved = stepTowards (ps.pan, panTarget[(size_t) k], 0.0002f);
                    if (moved != ps.pan || ! panGainsValid)
                    {
                        ps.pan = moved;
                        const float theta = ps.pan * ps.angleScale;
                        const float c = std::cos (theta), sn = std::sin (theta);
                        panGainLeft[(size_t) k] = (c - sn) * ps.levelScale;
                        panGainRight[(size_t) k] = (c + sn) * ps.levelScale;
                    }
                    left += panGainLeft[(size_t) k] * u[(size_t) k];
                    right += panGainRight[(size_t) k] * u[(size_t) k];
                }
                panGainsValid = true;

                limiterGain = mainLimiter.processSample (left * t, right * t, left, right);
                lastLimiterGain = limiterGain;
                lastBusOut = u;
            }

            if (highRatePath)
            {
                left = 2.0f * outputInterpolators[0].process (left);
                right = 2.0f * outputInterpolators[1].process (right);
            }

            out0[i] = left;
            out1[i] = right;

            minGain = juce::jmin (minGain, limiterGain);
            for (int k = 0; k < numBuses; ++k)
                busPeak[(size_t) k] = juce::jmax (busPeak[(size_t) k], std::abs (lastBusOut[(size_t) k]));

            if (quadOn)
            {
                for (int k = 0; k < numBuses; ++k)
                {
                    float a = 0.0f, b = 0.0f;
                    const float v = t * lastBusOut[(size_t) k];
                    quadLimiters[(size_t) k].processSample (v, v, a, b);
                    buffer.setSample (2 * (k + 1), i, a);
                    buffer.setSample (2 * (k + 1) + 1, i, b);
                }
            }
        }

        start = end;
    }

    // Output channels that carry nothing of ours are silent, not whatever the
    // host's buffer held (scratch memory or the second input).
    if (! quadOn)
        for (int ch = 2; ch < outs; ++ch)
            buffer.clear (ch, 0, numSamples);

    readouts.publish (readouts.audioInputActive, inputActive);

    // Granular level: the largest of the last ring-length blocks.
    const float level = juce::jmin (1.0f, granPeak[0] + granPeak[1] + granPeak[2] + granPeak[3]);
    granularLevelRing[(size_t) granularLevelRingIndex] = level;
    if (++granularLevelRingIndex >= granularLevelRingLength)
        granularLevelRingIndex = 0;
    float ringMax = 0.0f;
    for (int k = 0; k < granularLevelRingLength; ++k)
        ringMax = juce::jmax (ringMax, granularLevelRing[(size_t) k]);
    readouts.publish (readouts.modSourceValues[10], ringMax);

    for (int k = 0; k < numBuses; ++k)
        readouts.publish (readouts.busPeaks[(size_t) k], 2.0f * busPeak[(size_t) k]);
    readouts.publish (readouts.outputGain, minGain);
}
