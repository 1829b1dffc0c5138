// The granular stage of the four buses over 64-sample blocks at 48 kHz, with
// grain size and pitch swept every block the way an LFO on the modulation
// matrix moves them.
//
// Besides Google Benchmark's own time per pass, every block is timed on its own:
//   block_mean_us      mean cost of one block (four engines, 64 samples)
//   block_worst_us     the slowest block seen in any pass (includes preemption
//                      and other noise of a shared machine)
//   block_worst_min_us the slowest block of the sequence when each block is
//                      credited with its fastest run over the passes (every
//                      pass renders the same sequence from the same state), so
//                      noise that hits one pass drops out
//   worst_load         block_worst_min_us over the real time of a block
//                      (64 / 48000 s = 1333 us); the budget is 0.25
//   raw_over_budget    how many timed blocks, noise included, took longer than
//                      a quarter of their real time

#include "engine/granular/GranularEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int numBuses = 4;
constexpr int blockSize = 64;
constexpr double engineRate = 48000.0;
constexpr int secondsPerPass = 20;
constexpr int blocksPerPass = static_cast<int> (secondsPerPass * engineRate) / blockSize;
constexpr double blockRealTimeUs = 1.0e6 * blockSize / engineRate;
constexpr double twoPi = 6.283185307179586;

struct Scenario
{
    float rate;        // grains per second
    float feedback;    // percent
    float hopRandom;   // percent
    bool reverse;
    bool sweepWindow;  // window type stepped through 1 .. 10 as well
    double lfoHz;      // sweep rate of size and pitch
};

// Grain size (5 .. 300 ms) and pitch (0.25 .. 4, i.e. two octaves either way)
// of bus k in block b: two sines of the block index, each bus a quarter turn on.
struct Sweep
{
    float sizeMs, pitch;
    int window;
};

Sweep sweepAt (const Scenario& s, int block, int bus)
{
    const double t = block * blockSize / engineRate;
    const double phase = twoPi * (s.lfoHz * t + 0.25 * bus);
    const double lfoSize = std::sin (phase);
    const double lfoPitch = std::sin (1.37 * phase + 1.0);
    Sweep w;
    w.sizeMs = static_cast<float> (152.5 + 147.5 * lfoSize);
    w.pitch = static_cast<float> (std::exp2 (2.0 * lfoPitch));
    w.window = s.sweepWindow ? 1 + (block / 37 + bus) % 10 : 1;
    return w;
}

void runGranular (benchmark::State& state, Scenario s)
{
    std::unique_ptr<std::array<orvana::GranularEngine, numBuses>> engines;

    // A noisy bus signal per engine.
    std::vector<float> input (static_cast<std::size_t> (blocksPerPass) * blockSize * numBuses);
    std::mt19937 rng (12345);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (auto& x : input)
        x = noise (rng);

    std::vector<double> fastest (static_cast<std::size_t> (blocksPerPass), 1.0e30);
    double worstRaw = 0.0, totalUs = 0.0;
    std::int64_t blocksTimed = 0, overBudget = 0;
    float sink = 0.0f;

    for (auto _ : state)
    {
        // Every pass renders the same sequence from the same state: fresh engines.
        state.PauseTiming();
        engines.reset();
        engines = std::make_unique<std::array<orvana::GranularEngine, numBuses>>();
        for (int k = 0; k < numBuses; ++k)
        {
            auto& e = (*engines)[(std::size_t) k];
            e.prepare (false, k + 1);
            e.setRate (s.rate);
            e.reset();
        }
        state.ResumeTiming();

        const float* in = input.data();
        for (int b = 0; b < blocksPerPass; ++b)
        {
            const auto start = std::chrono::steady_clock::now();

            // The block-rate update, then the per-sample chain of the four buses.
            for (int k = 0; k < numBuses; ++k)
            {
                const Sweep w = sweepAt (s, b, k);
                auto& e = (*engines)[(std::size_t) k];
                e.setGrainSize (w.sizeMs);
                e.setPitchRatio (w.pitch);
                e.setWindowType (w.window);
            }
            for (int i = 0; i < blockSize; ++i)
            {
                for (int k = 0; k < numBuses; ++k)
                    sink += (*engines)[(std::size_t) k].processSample (in[k], s.feedback, s.hopRandom, s.reverse);
                in += numBuses;
            }

            const auto stop = std::chrono::steady_clock::now();
            const double us = std::chrono::duration<double, std::micro> (stop - start).count();
            fastest[(std::size_t) b] = std::min (fastest[(std::size_t) b], us);
            worstRaw = std::max (worstRaw, us);
            if (us > 0.25 * blockRealTimeUs)
                ++overBudget;
            totalUs += us;
            ++blocksTimed;
        }
        benchmark::DoNotOptimize (sink);
    }

    const double worstMin = *std::max_element (fastest.begin(), fastest.end());
    state.counters["block_mean_us"] = totalUs / static_cast<double> (std::max<std::int64_t> (1, blocksTimed));
    state.counters["block_worst_us"] = worstRaw;
    state.counters["block_worst_min_us"] = worstMin;
    state.counters["worst_load"] = worstMin / blockRealTimeUs;
    state.counters["raw_over_budget"] = static_cast<double> (overBudget);
    state.SetItemsProcessed (blocksTimed);
}

// Default grain rate and feedback, no jitter: the four engines start their
// grains on the same sample, so every grain start costs four grains (and four
// window rebuilds) in one block.
void BM_GranularLfoDefaults (benchmark::State& state)
{
    runGranular (state, { 4.0f, 30.0f, 0.0f, false, false, 0.5 });
}

// Fastest grains, maximum feedback, full jitter (back-to-back grains), reverse,
// and the window type stepped as well.
void BM_GranularLfoHeavy (benchmark::State& state)
{
    runGranular (state, { 50.0f, 97.0f, 100.0f, true, true, 0.5 });
}

// Fast grains without jitter: all four engines start together 50 times a second,
// while a fast sweep changes size and pitch between every two grains.
void BM_GranularLfoLockstep (benchmark::State& state)
{
    runGranular (state, { 50.0f, 97.0f, 0.0f, false, false, 3.0 });
}
} // namespace

BENCHMARK (BM_GranularLfoDefaults)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_GranularLfoHeavy)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_GranularLfoLockstep)->Unit (benchmark::kMillisecond)->Iterations (5);
