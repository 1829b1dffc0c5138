// The four-bus loops against the units they stand for, in the same run: the
// drive stage (four preamps and DC blockers), a gliding filter bank a run at a
// time and the plates' rate-conversion low-passes four at once. Each pair
// computes the same samples, bit for bit.

#include <benchmark/benchmark.h>

#include "engine/drive/DriveLanes.h"
#include "engine/filters/FilterBank.h"
#include "engine/plates/PlateFilter.h"

#include <array>
#include <random>
#include <vector>

namespace
{
constexpr int blockLength = 256; // the processor's pass of computed samples

std::array<std::vector<float>, 4> noiseRows (int count)
{
    std::mt19937 random (29);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::array<std::vector<float>, 4> rows;
    for (auto& row : rows)
    {
        row.resize ((std::size_t) count);
        for (auto& v : row)
            v = noise (random);
    }
    return rows;
}

void perSampleCounter (benchmark::State& state, int samplesPerIteration)
{
    state.SetItemsProcessed (state.iterations() * samplesPerIteration);
    state.counters["per_sample"] = benchmark::Counter (static_cast<double> (state.iterations()) * samplesPerIteration,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

//==============================================================================
// Drive of the four buses over a pass. Argument 0: each bus's preamp and DC
// blocker one after another (the units); 1: the four-lane loop; 2: the
// four-lane loop with drive and tone gliding all the time (a new target per
// pass, as modulation gives).
void driveFourBuses (benchmark::State& state)
{
    const int mode = static_cast<int> (state.range (0));
    std::array<orvana::Preamp, 4> preamps;
    std::array<orvana::DcBlocker, 4> dcBlockers;
    for (std::size_t k = 0; k < 4; ++k)
    {
        preamps[k].prepare (48000.0);
        preamps[k].setDrive (0.6f);
        preamps[k].setCutFrequency (0.5f);
    }
    const auto input = noiseRows (blockLength);
    std::array<std::vector<float>, 4> output;
    for (auto& row : output)
        row.resize ((std::size_t) blockLength);
    const float* in[4] { input[0].data(), input[1].data(), input[2].data(), input[3].data() };
    float* out[4] { output[0].data(), output[1].data(), output[2].data(), output[3].data() };
    float sweep = 0.0f;

    for (auto _ : state)
    {
        if (mode == 2)
        {
            sweep = sweep > 1.0f ? 0.0f : sweep + 0.01f;
            for (auto& p : preamps)
            {
                p.setDrive (0.3f + 0.5f * sweep);
                p.setCutFrequency (0.2f + 0.6f * sweep);
            }
        }
        if (mode == 0)
            for (std::size_t k = 0; k < 4; ++k)
            {
                preamps[k].processBlock (in[k], out[k], blockLength);
                dcBlockers[k].processBlock (out[k], out[k], blockLength);
            }
        else
            orvana::processDrive (preamps, dcBlockers, in, out, blockLength);
        benchmark::DoNotOptimize (out[0][0]);
    }
    perSampleCounter (state, blockLength);
}
BENCHMARK (driveFourBuses)->Arg (0)->Arg (1)->Arg (2);

//==============================================================================
// One filter bank with its cutoff gliding (a new target per pass, as filter 1
// under an LFO). Argument 0: the stage per sample; 1: the stage a run at a time.
void glidingFilterBank (benchmark::State& state)
{
    const bool run = state.range (0) != 0;
    orvana::FilterBank bank;
    bank.prepare (48000.0);
    bank.setTargets (800.0f, 2.0f);
    const auto rows = noiseRows (blockLength);
    std::vector<orvana::FilterBank::Buses> frames ((std::size_t) blockLength);
    std::vector<float> wet ((std::size_t) blockLength, 1.0f);
    float sweep = 0.0f;

    for (auto _ : state)
    {
        sweep = sweep > 1.0f ? 0.0f : sweep + 0.01f;
        bank.setTargets (800.0f * (1.0f + sweep), 2.0f);
        for (std::size_t i = 0; i < frames.size(); ++i)
            for (std::size_t k = 0; k < 4; ++k)
                frames[i][k] = rows[k][i];
        if (run)
            bank.processRun (frames.data(), blockLength, true, orvana::FilterBank::lowPass, wet.data());
        else
            for (auto& x : frames)
                bank.process (x, true, orvana::FilterBank::lowPass, 1.0f);
        benchmark::DoNotOptimize (frames[0][0]);
    }
    perSampleCounter (state, blockLength);
}
BENCHMARK (glidingFilterBank)->Arg (0)->Arg (1);

//==============================================================================
// The low-passes of four plates (the quarter-band and the half-band design,
// input and output each). Argument 0: each filter alone; 1: four at once.
void fourPlateLowpasses (benchmark::State& state)
{
    namespace plates = orvana::plates;
    const bool together = state.range (0) != 0;
    std::array<std::array<plates::LowpassHistory, 4>, 4> histories {};
    auto rows = noiseRows (blockLength);
    std::array<std::vector<float>, 4> out;
    for (auto& row : out)
        row.resize ((std::size_t) blockLength);
    const plates::LowpassDesign designs[4] { plates::LowpassDesign::quarterBand, plates::LowpassDesign::halfBand,
                                             plates::LowpassDesign::quarterBand, plates::LowpassDesign::halfBand };

    for (auto _ : state)
    {
        for (std::size_t f = 0; f < 4; ++f)
        {
            if (together)
            {
                plates::LowpassHistory* h[4] { &histories[f][0], &histories[f][1], &histories[f][2], &histories[f][3] };
                const float* in[4] { rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data() };
                float* o[4] { out[0].data(), out[1].data(), out[2].data(), out[3].data() };
                plates::runLowpass4 (designs[f], h, in, o, blockLength);
            }
            else
            {
                for (std::size_t k = 0; k < 4; ++k)
                    plates::runLowpass (designs[f], histories[f][k], rows[k].data(), out[k].data(), blockLength);
            }
        }
        benchmark::DoNotOptimize (out[0][0]);
    }
    perSampleCounter (state, blockLength);
}
BENCHMARK (fourPlateLowpasses)->Arg (0)->Arg (1);
} // namespace
