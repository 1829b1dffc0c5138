// The three filter banks, the modulation update and the AM stage, each as the
// processor runs them: the banks and the AM stage once per engine sample for
// the four buses, the modulation update once per block.

#include <benchmark/benchmark.h>

#include "engine/am/AmOscillator.h"
#include "engine/filters/FilterBank.h"
#include "engine/kit/LinearSmoother.h"
#include "engine/modulation/Modulation.h"

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
constexpr int blockLength = 4096;

std::vector<std::array<float, 4>> noiseFrames (int count)
{
    std::mt19937 random (17);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<std::array<float, 4>> frames ((std::size_t) count);
    for (auto& f : frames)
        for (auto& v : f)
            v = noise (random);
    return frames;
}

void perSampleCounter (benchmark::State& state, int samplesPerIteration)
{
    state.SetItemsProcessed (state.iterations() * samplesPerIteration);
    state.counters["per_sample"] = benchmark::Counter (static_cast<double> (state.iterations()) * samplesPerIteration,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

//==============================================================================
// Filters 1 to 3 all on (low-pass, band-pass, high-pass) over the four buses.
// Argument 0: steady cutoffs; 1: every cutoff gets a new target every 64
// samples, as a modulated cutoff does, so the coefficients glide all the time.
void filterBanksAllOn (benchmark::State& state)
{
    const bool moving = state.range (0) != 0;
    std::array<orvana::FilterBank, 3> banks;
    const float cutoffs[3] { 800.0f, 2000.0f, 5000.0f };
    for (std::size_t k = 0; k < 3; ++k)
    {
        banks[k].prepare (48000.0);
        banks[k].setTargets (cutoffs[k], 2.0f + 3.0f * static_cast<float> (k));
    }
    const auto input = noiseFrames (blockLength);
    float sweep = 0.0f;

    for (auto _ : state)
    {
        for (int start = 0; start < blockLength; start += 64)
        {
            if (moving)
            {
                sweep = sweep > 1.0f ? 0.0f : sweep + 0.01f;
                for (std::size_t k = 0; k < 3; ++k)
                    banks[k].setTargets (cutoffs[k] * (1.0f + sweep), 5.0f);
            }
            for (int n = start; n < start + 64; ++n)
            {
                auto x = input[(std::size_t) n];
                banks[0].process (x, true, orvana::FilterBank::lowPass, 1.0f);
                banks[1].process (x, true, orvana::FilterBank::bandPass, 0.7f);
                banks[2].process (x, true, orvana::FilterBank::highPass, 0.5f);
                benchmark::DoNotOptimize (x);
            }
        }
    }
    perSampleCounter (state, blockLength);
}
BENCHMARK (filterBanksAllOn)->Arg (0)->Arg (1);

//==============================================================================
// The modulation update of one block: all ten rows with targets and all 19
// depths outside the dead zone, the eight LFOs in all shapes (two synced), the
// envelope attacking (restarted every block) and MPE smoothing on.
void modulationUpdate (benchmark::State& state)
{
    const int block = static_cast<int> (state.range (0));
    orvana::Modulation modulation;
    modulation.prepare (1.0f / 48000.0f);
    orvana::ModulationInputs in;
    in.anyVoiceActive = true;
    in.tempo = 123.0f;
    in.engineSamples = in.hostSamples = block;
    for (std::size_t i = 0; i < 8; ++i)
        in.lfos[i] = orvana::LfoParameters { 0.3f + 0.8f * static_cast<float> (i), 6.0f, i % 4 == 3, 15.0f * static_cast<float> (i),
                                             static_cast<float> (1 + i % 5) };
    for (std::size_t r = 0; r < 10; ++r)
    {
        in.rows[r].target = static_cast<std::int32_t> (1 + 4 * r);
        for (std::size_t j = 0; j < 19; ++j)
            in.rows[r].depths[j] = (j % 2 == 0 ? 1.0f : -1.0f) * (5.0f + static_cast<float> (j + r));
    }
    in.amLevel = 0.4f;
    in.granularLevel = 0.2f;
    in.midiSources = { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f };
    in.mpeMode = true;
    in.rawMpeSlide = 0.9f;
    in.rawMpePressure = 0.1f;
    orvana::LinearSmoother slide, pressure;
    slide.configure (3.3333333f / 48000.0f, 0.0f, 1);
    pressure.configure (3.3333333f / 48000.0f, 0.0f, 1);

    for (auto _ : state)
    {
        modulation.restartEnvelope (900.0f, 5.0f, 0.5f);
        modulation.envelope.level = 0.0f;
        benchmark::DoNotOptimize (modulation.update (in, slide, pressure));
        benchmark::DoNotOptimize (modulation.getAmounts().data());
    }
    perSampleCounter (state, block);
}
BENCHMARK (modulationUpdate)->Arg (64)->Arg (512)->Arg (4096);

//==============================================================================
// The AM stage for the four buses with distinct phase offsets, as the
// processor runs it: the modulators rendered a chunk of 64 engine samples at a
// time, then applied sample by sample. Argument 0: sine-power mode (shape
// 1.3); 1: square mode.
void amStage (benchmark::State& state)
{
    const bool square = state.range (0) != 0;
    orvana::AmStage stage;
    stage.prepare (1.0f / 48000.0f);
    stage.restartPhases (0.0f, square);
    stage.setBlockParameters (37.0f, 1.0f, { 10.0f, -20.0f, 30.0f }, square);
    const auto input = noiseFrames (blockLength);

    for (auto _ : state)
    {
        for (int start = 0; start < blockLength; start += orvana::AmStage::maxChunk)
        {
            stage.render (orvana::AmStage::maxChunk, 1.3f);
            for (int n = start; n < start + orvana::AmStage::maxChunk; ++n)
            {
                auto x = input[(std::size_t) n];
                stage.apply (x, 1.0f, 3.0f);
                benchmark::DoNotOptimize (x);
            }
        }
        benchmark::DoNotOptimize (stage.level);
    }
    perSampleCounter (state, blockLength);
}
BENCHMARK (amStage)->Arg (0)->Arg (1);

// The same, rendering one sample at a time (process).
void amStageSampleBySample (benchmark::State& state)
{
    const bool square = state.range (0) != 0;
    orvana::AmStage stage;
    stage.prepare (1.0f / 48000.0f);
    stage.restartPhases (0.0f, square);
    stage.setBlockParameters (37.0f, 1.0f, { 10.0f, -20.0f, 30.0f }, square);
    const auto input = noiseFrames (blockLength);

    for (auto _ : state)
    {
        for (int n = 0; n < blockLength; ++n)
        {
            auto x = input[(std::size_t) n];
            stage.process (x, 1.0f, 3.0f, 1.3f);
            benchmark::DoNotOptimize (x);
        }
        benchmark::DoNotOptimize (stage.level);
    }
    perSampleCounter (state, blockLength);
}
BENCHMARK (amStageSampleBySample)->Arg (0)->Arg (1);
} // namespace
