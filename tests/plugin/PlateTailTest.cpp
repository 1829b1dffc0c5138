// The plates' long tail through the whole processor: twelve notes held for a
// second and released, then nineteen seconds of ringing at the longest decay.
// The plates as they run (the higher banks in the plain form, groups of modes
// asleep once they have died away) against the same processor with every plate
// on the reference kernel (all banks in the delta form, nothing asleep).

#include <gtest/gtest.h>

#include "ProcessorTestAccess.h"
#include "support/ProcessorHarness.h"
#include "support/Sanitized.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>

using namespace orvana::test;

namespace
{
struct Tail
{
    std::vector<float> left, right;
    int sleepingGroups = 0;
};

Tail renderTail (bool reference, double rate, int blockSize)
{
    auto p = std::make_unique<OrvanaAudioProcessor>();
    for (int k = 0; k < 4; ++k)
        OrvanaProcessorTestAccess::plate (*p, k).setReferenceKernelForTest (reference);
    p->prepareToPlay (rate, blockSize);
    setParameter (*p, ParameterIds::sustain, 1.0f);
    setParameter (*p, ParameterIds::fmdepth, 40.0f);
    setParameter (*p, ParameterIds::decaymaster, 10.0f);
    setParameter (*p, ParameterIds::platedrywet, 100.0f);
    for (int k = 0; k < 4; ++k)
    {
        setParameter (*p, ParameterIds::plateon[k], 1.0f);
        setParameter (*p, ParameterIds::pdepth[k], 1.0f);
    }

    const int total = (int) std::lround (20.0 * rate);
    const int release = (int) std::lround (1.0 * rate);
    Tail t;
    t.left.resize ((size_t) total);
    t.right.resize ((size_t) total);
    juce::AudioBuffer<float> buffer (p->getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = std::min (blockSize, total - start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);
        view.clear();
        midi.clear();
        for (int note = 0; note < 12; ++note)
        {
            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 3 * note, (juce::uint8) 100), 0);
            if (release >= start && release < start + n)
                midi.addEvent (juce::MidiMessage::noteOff (1, 40 + 3 * note), release - start);
        }
        p->processBlock (view, midi);
        std::copy_n (view.getReadPointer (0), n, t.left.begin() + start);
        std::copy_n (view.getReadPointer (1), n, t.right.begin() + start);
    }
    for (int k = 0; k < 4; ++k)
        for (int bank = 0; bank < orvana::PlateModel::numBanks; ++bank)
            t.sleepingGroups += OrvanaProcessorTestAccess::plate (*p, k).getSleepingGroups (bank);
    return t;
}

double peakAfter (const std::vector<float>& x, double rate, double seconds)
{
    double peak = 0.0;
    for (size_t i = (size_t) (seconds * rate); i < x.size(); ++i)
        peak = std::max (peak, (double) std::abs (x[i]));
    return peak;
}
} // namespace

// Every sample within -100 dBFS of the reference, while the tail still sounds
// well above that at its end and groups of modes do sleep by then. Under a
// sanitizer only the first case, whose odd block size is the harder one.
TEST (PlateTail, TwentySecondsAtTheLongestDecayMatchTheReferenceKernel)
{
    struct Case
    {
        double rate;
        int blockSize;
    };
    const Case cases[] { { 44100.0, 441 }, { 48000.0, 256 } };
    for (const auto& c : std::span (cases, fullOrSanitized<size_t> (2, 1)))
    {
        SCOPED_TRACE ("rate " + std::to_string (c.rate));
        const auto reference = renderTail (true, c.rate, c.blockSize);
        const auto fast = renderTail (false, c.rate, c.blockSize);
        EXPECT_EQ (reference.sleepingGroups, 0);
        EXPECT_GT (fast.sleepingGroups, 0);

        double worst = 0.0;
        for (size_t i = 0; i < fast.left.size(); ++i)
            worst = std::max ({ worst, (double) std::abs (fast.left[i] - reference.left[i]),
                                (double) std::abs (fast.right[i] - reference.right[i]) });
        const double peak = peakAfter (reference.left, c.rate, 0.0);
        const double end = peakAfter (reference.left, c.rate, 19.0);
        RecordProperty ("worst_difference_dbfs", std::to_string (20.0 * std::log10 (std::max (worst, 1.0e-30))));
        std::printf ("rate %.0f: peak %.3g, last second %.3g, worst difference %.3g (%.1f dBFS), groups asleep %d\n", c.rate,
                     peak, end, worst, 20.0 * std::log10 (std::max (worst, 1.0e-30)), fast.sleepingGroups);
        EXPECT_GT (peak, 0.05);
        EXPECT_GT (end, 1.0e-4);
        EXPECT_LT (worst, 1.0e-5);
    }
}
