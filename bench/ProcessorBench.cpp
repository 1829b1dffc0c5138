// The whole processor's audio callback, as a host drives it.

#include <benchmark/benchmark.h>

#include "HeavyPatch.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"

#include <chrono>
#include <memory>
#include <random>

namespace
{
using orvana::bench::setParameter;

// Twelve sustained notes started, `warmUpBlocks` blocks to settle, then the
// timed loop; reports nanoseconds per sample and the realtime factor.
void playTwelveNotesAndMeasure (benchmark::State& state, OrvanaAudioProcessor& p, double rate,
                                int blockSize, int warmUpBlocks)
{
    juce::AudioBuffer<float> buffer (p.getTotalNumOutputChannels(), blockSize);
    auto midi = orvana::bench::twelveNotes();
    for (int i = 0; i < juce::jmax (1, warmUpBlocks); ++i)
    {
        p.processBlock (buffer, midi);
        midi.clear();
    }

    for (auto _ : state)
    {
        midi.clear();
        p.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }

    const double samples = (double) state.iterations() * blockSize;
    state.SetItemsProcessed ((int64_t) samples);
    state.counters["ns_per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Audio time over compute time: samples per second of compute / sample rate.
    state.counters["realtime_x"] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate);
}

// 12 voices sounding, all four oscillators of each routed to the buses: the
// path of voices, mixer, pan and limiter (plates switched off and asleep;
// the granular and AM stages still run, at mix 0 and depth 0).
void twelveVoices (benchmark::State& state)
{
    const double rate = 48000.0;
    const int blockSize = (int) state.range (0);
    const bool fm = state.range (1) != 0;

    juce::ScopedJuceInitialiser_GUI juce;
    auto p = std::make_unique<OrvanaAudioProcessor>();
    p->prepareToPlay (rate, blockSize);
    setParameter (*p, ParameterIds::fmdepth, fm ? 40.0f : 0.0f);
    setParameter (*p, ParameterIds::sustain, 1.0f);
    setParameter (*p, ParameterIds::amdepth, 0.0f);
    setParameter (*p, ParameterIds::platedrywet, 0.0f);
    for (int k = 0; k < 4; ++k)
        setParameter (*p, ParameterIds::plateon[k], 0.0f);

    playTwelveNotesAndMeasure (state, *p, rate, blockSize, 1);
}
} // namespace

// The heavy patch: 12 voices with FM, three filters, AM, granular at 100 %,
// drive and four awake plates.
void heavyPatch (benchmark::State& state)
{
    const double rate = 48000.0;
    const int blockSize = (int) state.range (0);

    juce::ScopedJuceInitialiser_GUI juce;
    auto p = std::make_unique<OrvanaAudioProcessor>();
    p->prepareToPlay (rate, blockSize);
    orvana::bench::setUpHeavyPatch (*p);

    // A second to let everything start sounding (grains, plates awake).
    playTwelveNotesAndMeasure (state, *p, rate, blockSize, (int) (rate / blockSize));
}

// The heavy patch's block that starts with a host's stop handed to the audio
// thread (reset while audio runs) and plays twelve new notes: everything
// cleared and set as prepared, the plates woken anew. heavyPatch is the
// ordinary block beside it.
void heavyPatchBlockAfterStop (benchmark::State& state)
{
    const double rate = 48000.0;
    const int blockSize = (int) state.range (0);

    juce::ScopedJuceInitialiser_GUI juce;
    auto p = std::make_unique<OrvanaAudioProcessor>();
    p->prepareToPlay (rate, blockSize);
    orvana::bench::setUpHeavyPatch (*p);

    juce::AudioBuffer<float> buffer (p->getTotalNumOutputChannels(), blockSize);
    auto midi = orvana::bench::twelveNotes();
    for (int i = 0; i < (int) (rate / blockSize); ++i)
    {
        p->processBlock (buffer, midi);
        midi.clear();
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        p->reset(); // a block ran just now: queued for the next
        midi = orvana::bench::twelveNotes();
        state.ResumeTiming();
        p->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
}

// A minute of random automation at 48000 Hz in 256-sample blocks, as the
// soak test drives it: every block's cost against its real time (5.33 ms).
void randomAutomation (benchmark::State& state)
{
    const double rate = 48000.0;
    const int blockSize = 256;
    const int blocks = (int) (60.0 * rate / blockSize);

    juce::ScopedJuceInitialiser_GUI juce;
    for (auto _ : state)
    {
        auto p = std::make_unique<OrvanaAudioProcessor>();
        p->prepareToPlay (rate, blockSize);
        juce::AudioBuffer<float> buffer (p->getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;
        std::mt19937 rng (11);
        auto& params = p->getParameters();
        auto& root = p->getValueTreeState().state;

        double worst = 0.0, total = 0.0;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = (int) (rng() % 12); i > 0; --i)
            {
                auto* param = params[(int) (rng() % 344u)];
                if (param != p->getValueTreeState().getParameter (ParameterIds::mpemode))
                    param->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (rng));
            }
            if (b % 50 == 0)
            {
                root.setProperty (StateIds::vcotype, (int) (rng() % 5), nullptr);
                root.setProperty (StateIds::modrow[rng() % 10], (int) (rng() % 47), nullptr);
            }
            midi.clear();
            for (int e = (int) (rng() % 4); e > 0; --e)
            {
                const int note = 12 + (int) (rng() % 85);
                if (rng() % 2)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) (1 + rng() % 127)), 0);
                else
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            }
            const auto start = std::chrono::steady_clock::now();
            p->processBlock (buffer, midi);
            const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            worst = std::max (worst, seconds);
            total += seconds;
        }
        const double realTime = blockSize / rate;
        state.counters["worst_block_us"] = worst * 1.0e6;
        state.counters["mean_block_us"] = total / blocks * 1.0e6;
        state.counters["worst_share_of_realtime"] = worst / realTime;
    }
}

BENCHMARK (randomAutomation)->Iterations (1)->Unit (benchmark::kMillisecond);

BENCHMARK (heavyPatch)->Arg (256)->ArgName ("block")->Unit (benchmark::kMicrosecond);
BENCHMARK (heavyPatchBlockAfterStop)->Arg (256)->ArgName ("block")->Unit (benchmark::kMicrosecond);

BENCHMARK (twelveVoices)->ArgsProduct ({ { 256 }, { 0, 1 } })->ArgNames ({ "block", "fm" })->Unit (benchmark::kMicrosecond);

