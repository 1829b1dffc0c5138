/*
 * Helpers that drive an OrvanaAudioProcessor as a host would, through its value-tree state and
 * processBlock, and then measure the audio it renders. Parameters are given in plain units and
 * converted to the normalized 0..1 range before the host is notified; settings are written
 * straight onto the state tree. A test typically calls soloOscillator, then settle so the ramps
 * reach their targets, then render with note MIDI in the first block, and finally checks the
 * samples with measureFrequency, cents, amplitudeAt or allFinite.
 */
#pragma once

// Drives an OrvanaAudioProcessor the way a host does, and measures what comes out.

#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"

#include <cmath>
#include <vector>

namespace orvana::test
{
inline void setParameter (OrvanaAudioProcessor& p, const juce::String& id, float plainValue)
{
    // An unknown id throws, so a misspelt id fails the test at once instead of dereferencing null.
    auto* param = p.getValueTreeState().getParameter (id);
    if (param == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    // setValueNotifyingHost takes a normalized value, so the plain value is mapped through the
    // parameter's own range first.
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

inline float getParameter (OrvanaAudioProcessor& p, const juce::String& id)
{
    // The raw parameter value is the plain, unnormalized value, read from its atomic.
    return p.getValueTreeState().getRawParameterValue (id)->load();
}

inline void setSetting (OrvanaAudioProcessor& p, const juce::Identifier& key, int value)
{
    // A null undo manager keeps the change out of any undo history.
    p.getValueTreeState().state.setProperty (key, value, nullptr);
}

// Routes only oscillator `osc` (1..4) into bus 1 and makes the sound plain.
inline void soloOscillator (OrvanaAudioProcessor& p, int osc)
{
    // Clears all sixteen bus/oscillator routings and sets only bus index 0: osc 3 sets
    // busosc[0][2] to 1 and the other fifteen to 0.
    for (int b = 0; b < 4; ++b)
        for (int o = 0; o < 4; ++o)
            setParameter (p, ParameterIds::busosc[b][o], (b == 0 && o == osc - 1) ? 1.0f : 0.0f);
    setParameter (p, ParameterIds::shape, 0.0f);
    setParameter (p, ParameterIds::fmdepth, 0.0f);
    setParameter (p, ParameterIds::pan[0], 0.0f);
    setParameter (p, ParameterIds::platedrywet, 0.0f);
    setParameter (p, ParameterIds::amdepth, 0.0f);
}

// Renders `seconds` of audio in blocks of `blockSize`, with `midiAtStart` in the
// first block; returns the left channel.
inline std::vector<float> render (OrvanaAudioProcessor& p, double rate, int blockSize, double seconds,
                                  const juce::MidiBuffer& midiAtStart, std::vector<float>* rightOut = nullptr)
{
    // The length is rounded to whole samples: 48000 Hz for 0.5 s gives 24000.
    const int total = (int) std::lround (rate * seconds);
    std::vector<float> left ((size_t) total);
    if (rightOut != nullptr)
        rightOut->assign ((size_t) total, 0.0f);
    // The buffer gets as many channels as the wider of the input and output layouts, and it is
    // allocated once at blockSize.
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += blockSize)
    {
        // The last block may be short: 24000 samples in blocks of 512 gives 46 full blocks (23552
        // samples) and a final block of 448.
        const int n = juce::jmin (blockSize, total - start);
        // The view aliases the buffer's channel pointers with only n samples, so the processor
        // sees the exact block length without a new allocation.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);
        view.clear();
        // MIDI is cleared every block and refilled only when start is 0, so the start events reach
        // the processor exactly once.
        midi.clear();
        if (start == 0)
            midi = midiAtStart;
        p.processBlock (view, midi);
        for (int i = 0; i < n; ++i)
        {
            left[(size_t) (start + i)] = view.getSample (0, i);
            if (rightOut != nullptr)
                (*rightOut)[(size_t) (start + i)] = view.getSample (1, i);
        }
    }
    return left;
}

// Lets the ramps (routing gains, mixes) reach their targets before a test plays.
inline void settle (OrvanaAudioProcessor& p, double rate, int blockSize, double seconds = 0.5)
{
    // Renders with an empty MIDI buffer and discards the output; only the processor's internal
    // state advances.
    render (p, rate, blockSize, seconds, {});
}

// Frequency from the upward zero crossings (linearly interpolated) of
// signal[from, end).
inline double measureFrequency (const std::vector<float>& signal, double rate, size_t from)
{
    // A value of -1 marks "no crossing yet"; it cannot clash with a real crossing, since every
    // crossing position is at least zero.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < signal.size(); ++i)
    {
        const double a = signal[i - 1], b = signal[i];
        if (a < 0.0 && b >= 0.0)
        {
            // Linear interpolation of the zero point: for a = -0.2 and b = 0.6, t = (i - 1) +
            // 0.25.
            const double t = (double) (i - 1) + a / (a - b);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    // With fewer than two crossings there is no full period to measure, so 0 is returned.
    if (crossings < 2)
        return 0.0;
    // There are crossings - 1 periods between the first and last crossings: 5 crossings spanning
    // 400 samples at 48000 Hz gives 4 * 48000 / 400 = 480 Hz.
    return (crossings - 1) * rate / (last - first);
}

// 1200 cents to the octave: a value 1% high gives 1200 * log2(1.01), about 17.2 cents.
inline double cents (double measured, double expected) { return 1200.0 * std::log2 (measured / expected); }

// Amplitude of the component at `frequency` (Hann-windowed single-bin DFT).
inline double amplitudeAt (const std::vector<float>& signal, double rate, double frequency, size_t from)
{
    const size_t n = signal.size() - from;
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        // A Hann window over the n samples, zero at both ends, which reduces leakage from other
        // components into this bin.
        const double w = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (double) i / (double) (n - 1));
        const double phase = 2.0 * juce::MathConstants<double>::pi * frequency * (double) i / rate;
        re += w * signal[from + i] * std::cos (phase);
        im -= w * signal[from + i] * std::sin (phase);
        windowSum += w;
    }
    // Dividing by the window's sum undoes its gain, and the factor 2 restores the one-sided
    // amplitude, so a sine of peak 0.5 at this frequency measures about 0.5.
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

inline bool allFinite (const std::vector<float>& v)
{
    // Any NaN or infinity makes the whole signal fail.
    for (float x : v)
        if (! std::isfinite (x))
            return false;
    return true;
}
} // namespace orvana::test
