// The plates' long tail through the whole processor: the heavy patch at the
// longest decay ("Decay Master" at 10), twelve notes from the start, held
// throughout or released after one second. Each iteration renders the 20
// seconds from a fresh processor in 256-sample blocks at 48000 Hz and times
// only the blocks between `from` and `to` (tenths of a second), in processor
// time (std::clock: time the process lost to others on a shared machine does
// not count); realtime_x is audio time over compute time of that stretch.
//
//   plateTailHeld      the notes held: the stretch 1 s to 20 s with every plate
//                      driven
//   plateTailReleased  the notes released at 1 s: the whole tail (1 to 20 s) and
//                      its parts (1-2 s, 2-10 s, 10-20 s), the plates ringing out
//
// On a shared machine, pin it (taskset -c N) and run with
// --benchmark_repetitions=5; compare the medians.

#include <benchmark/benchmark.h>

#include "HeavyPatch.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"

#include <ctime>
#include <memory>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr double totalSeconds = 20.0;
constexpr double releaseSeconds = 1.0;

void renderTail (benchmark::State& state, bool release)
{
    const double from = (double) state.range (0) / 10.0;
    const double to = (double) state.range (1) / 10.0;
    const int totalBlocks = (int) (totalSeconds * rate / blockSize);
    const int releaseBlock = (int) (releaseSeconds * rate / blockSize);
    const int firstTimed = (int) (from * rate / blockSize);
    const int lastTimed = (int) (to * rate / blockSize);

    juce::ScopedJuceInitialiser_GUI juce;
    double timedSamples = 0.0;
    for (auto _ : state)
    {
        auto p = std::make_unique<OrvanaAudioProcessor>();
        p->prepareToPlay (rate, blockSize);
        orvana::bench::setUpHeavyPatch (*p);
        orvana::bench::setParameter (*p, ParameterIds::decaymaster, 10.0f);
        juce::AudioBuffer<float> buffer (p->getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;

        double seconds = 0.0;
        for (int b = 0; b < totalBlocks; ++b)
        {
            midi.clear();
            if (b == 0)
                midi = orvana::bench::twelveNotes();
            if (release && b == releaseBlock)
                for (int n = 0; n < 12; ++n)
                    midi.addEvent (juce::MidiMessage::noteOff (1, 40 + 3 * n), 0);
            const bool timed = b >= firstTimed && b < lastTimed;
            const auto start = std::clock();
            p->processBlock (buffer, midi);
            if (timed)
                seconds += (double) (std::clock() - start) / CLOCKS_PER_SEC;
            benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
        }
        state.SetIterationTime (seconds);
        timedSamples += (double) (lastTimed - firstTimed) * blockSize;
    }
    state.counters["ns_per_sample"] = benchmark::Counter (timedSamples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter (timedSamples / rate, benchmark::Counter::kIsRate);
}

void plateTailHeld (benchmark::State& state) { renderTail (state, false); }
void plateTailReleased (benchmark::State& state) { renderTail (state, true); }
} // namespace

BENCHMARK (plateTailHeld)->Args ({ 10, 200 })->ArgNames ({ "from", "to" })->UseManualTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK (plateTailReleased)
    ->Args ({ 10, 200 })
    ->Args ({ 10, 20 })
    ->Args ({ 20, 100 })
    ->Args ({ 100, 200 })
    ->ArgNames ({ "from", "to" })
    ->UseManualTime()
    ->Iterations (2)
    ->Unit (benchmark::kMillisecond);
