// Cost of the plate resonators.
//
//   BM_FourAwakePlates        four plates (types 1 to 4) at 48000 Hz, kept awake by
//                             noise, run a block at a time as the processor runs them;
//                             reports ns per mode update and the share of one core
//   BM_FourAwakePlatesPerSample  the same, one sample per call (each bank then
//                             streams its coefficients and states once per step)
//   BM_BankKernel             the fast mode loop alone on a 2248-mode bank, 256 steps
//                             per call, per instruction set compiled in, in the delta
//                             form (form 0, the lowest bank's) and the plain form (1)
//   BM_BankReference          the plain scalar loop on the same bank
//   BM_KernelSpeedup          both on the same bank in turns: the fast kernel's
//                             speed-up over the plain loop
//   BM_SetDecay               one recomputation of a plate's coefficients
//
// On a shared machine, run with --benchmark_repetitions=5 and read the "min"
// rows: the least disturbed runs.

#include <benchmark/benchmark.h>

#include "engine/plates/PlateBank.h"
#include "engine/plates/PlateModel.h"

#include <hwy/targets.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using orvana::PlateModel;

constexpr double engineRate = 48000.0;

// Registered below as the "min" statistic over repetitions, so each benchmark also reports its
// least disturbed run.
double smallest (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); }

/** Mode updates per engine sample of one plate: every bank's modes divided by its stride. */
double modeUpdatesPerSample (const PlateModel& plate)
{
    // Sums each bank's mode count over its stride; for example, a bank of 1000 modes at stride 4
    // adds 250 updates per engine sample.
    double n = 0.0;
    for (int k = 0; k < PlateModel::numBanks; ++k)
        n += static_cast<double> (plate.getBankModes (k)) / PlateModel::bankStride[static_cast<std::size_t> (k)];
    return n;
}

// The four plates (types 1 to 4) share one noise block as input and one output buffer, which each
// plate overwrites in turn, so only the timing of the rendered output matters.
struct FourPlates
{
    std::vector<std::unique_ptr<PlateModel>> plates;
    std::vector<float> input;
    std::vector<float> output;

    explicit FourPlates (int blockSize)
        : input (static_cast<std::size_t> (blockSize)), output (static_cast<std::size_t> (blockSize))
    {
        // The fixed seed gives every run the same input block.
        std::mt19937 rng (7);
        std::uniform_real_distribution<float> noise (-0.1f, 0.1f);
        for (auto& x : input)
            x = noise (rng);
        for (int type = 1; type <= 4; ++type)
        {
            auto p = std::make_unique<PlateModel>();
            p->prepare (false, type);
            // A decay of 10 keeps the plates ringing through the run; BM_FourAwakePlates checks
            // afterwards that none went to sleep.
            p->setDecay (10.0f);
            plates.push_back (std::move (p));
        }
    }

    // With kIsRate | kInvert the reported value is elapsed seconds over the given value: seconds /
    // (updates * 1e-9) gives nanoseconds per update, and seconds / (samples / engineRate / 100)
    // gives 100 times compute time over audio time. For example, 512000 samples are 10.67 s of
    // audio; rendering them in 0.5 s reads as about 4.7 %.
    void setCounters (benchmark::State& state, int samplesPerIteration) const
    {
        const double samples = static_cast<double> (state.iterations()) * samplesPerIteration;
        const double updates = samples * (modeUpdatesPerSample (*plates[0]) + modeUpdatesPerSample (*plates[1])
                                          + modeUpdatesPerSample (*plates[2]) + modeUpdatesPerSample (*plates[3]));
        // Per second of audio: the time for engineRate samples.
        state.counters["ns_per_mode_update"] = benchmark::Counter (updates * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        // Compute time over audio time, in per cent.
        state.counters["core_share_pct"] = benchmark::Counter (samples / engineRate / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        // Updates over samples is the per-sample mode count of all four plates, so scaling by
        // engineRate gives updates per second of audio.
        state.counters["mode_updates_per_s_audio"] = updates / samples * engineRate;
    }
};

void BM_FourAwakePlates (benchmark::State& state)
{
    // The argument is the block length handed to processBlock, from 64 to 1024 samples.
    const int blockSize = static_cast<int> (state.range (0));
    FourPlates rig (blockSize);
    for (auto _ : state)
    {
        for (auto& p : rig.plates)
            p->processBlock (rig.input.data(), rig.output.data(), blockSize);
        benchmark::DoNotOptimize (rig.output.data());
        benchmark::ClobberMemory();
    }
    // If a plate fell asleep during the run, the figures no longer describe four awake plates, so
    // the run is flagged instead of reported.
    for (auto& p : rig.plates)
        if (! p->isAwake())
            state.SkipWithError ("a plate fell asleep");
    rig.setCounters (state, blockSize);
}
BENCHMARK (BM_FourAwakePlates)->Arg (64)->Arg (256)->Arg (512)->Arg (1024)->ComputeStatistics ("min", smallest);

void BM_FourAwakePlatesPerSample (benchmark::State& state)
{
    // Fixed at 512 so the result can be set against the 512-sample row of BM_FourAwakePlates.
    const int blockSize = 512;
    FourPlates rig (blockSize);
    for (auto _ : state)
    {
        for (auto& p : rig.plates)
            for (int i = 0; i < blockSize; ++i)
                rig.output[static_cast<std::size_t> (i)] = p->processSample (rig.input[static_cast<std::size_t> (i)]);
        benchmark::DoNotOptimize (rig.output.data());
        benchmark::ClobberMemory();
    }
    rig.setCounters (state, blockSize);
}
BENCHMARK (BM_FourAwakePlatesPerSample)->ComputeStatistics ("min", smallest);

//==============================================================================
// The mode loops alone, on a bank of 2248 modes with decays of 0.5 to 20 s.
struct BankRig
{
    static constexpr int modes = 2248;
    // Rounds the mode count up to a whole number of layout lanes; the fast-kernel arrays use this
    // length, and their extra entries keep zero coefficients.
    static constexpr int padded = (modes + orvana::plates::layoutLanes - 1) / orvana::plates::layoutLanes * orvana::plates::layoutLanes;
    // Each call runs the kernel's largest step count, and u and out hold exactly that many
    // samples.
    static constexpr int steps = orvana::plates::maxKernelSteps;

    std::vector<float> a1, a2, e, weight, z, v, u, out;
    std::vector<double> plainA1, plainA2, b, gain, y1, y2;
    double previousSum = 0.0;
    float previousFastSum = 0.0f;

    // Only e starts at 1.0 across the padding; the other padded entries stay zero.
    BankRig()
        : a1 (padded), a2 (padded), e (padded, 1.0f), weight (padded), z (padded), v (padded), u (steps), out (steps),
          plainA1 (modes), plainA2 (modes), b (modes), gain (modes), y1 (modes), y2 (modes)
    {
        std::mt19937 rng (3);
        std::uniform_real_distribution<double> unit (0.0, 1.0);
        // One step of a bank run at a stride of 4, that is 4 / 48000 s.
        const double delta = 4.0 / engineRate;
        for (std::size_t m = 0; m < (std::size_t) modes; ++m)
        {
            // Random modes between 20 and 4120 Hz with decay times between 0.5 and 20 s.
            const double hz = 20.0 + 4100.0 * unit (rng);
            const double tau = 0.5 + 19.5 * unit (rng);
            const double sd = PlateModel::decayConstant / (2.0 * tau) * delta;
            // Pole radius per step; a longer tau gives a smaller sd and r closer to 1.
            const double r = std::exp (-sd);
            const double halfSine = std::sin (3.141592653589793 * hz * delta);
            a2[m] = (float) (r * r);
            // Expanding with the half-angle identity, e equals 1 - 2 r cos(2 pi hz delta) + r
            // squared.
            e[m] = (float) ((1.0 - r) * (1.0 - r) + 4.0 * r * halfSine * halfSine);
            b[m] = 16.0 * (1.0 - sd);
            gain[m] = unit (rng) - 0.5;
            weight[m] = (float) (gain[m] * b[m]);
            // The plain a1 is derived from the float-rounded a2 and e, and the fast kernel takes
            // its float rounding, so both loops start from the same coefficients.
            plainA1[m] = orvana::plates::plainA1 (a2[m], e[m]);
            a1[m] = (float) plainA1[m];
            // Takes the float-rounded a2, not the double r squared, so the reference loop matches
            // the fast bank's coefficient.
            plainA2[m] = a2[m];
        }
        std::uniform_real_distribution<float> noise (-1.0e-4f, 1.0e-4f);
        for (auto& x : u)
            x = noise (rng);
    }

    orvana::plates::BankView view (orvana::plates::BankForm form)
    {
        // The fast kernel works on the float arrays and z, v state, with the padded length as its
        // mode count.
        return { form, a1.data(), a2.data(), e.data(), weight.data(), z.data(), v.data(), &previousFastSum, nullptr, nullptr, 0.0f, 0.0f, padded };
    }
};

void BM_BankKernel (benchmark::State& state)
{
    const auto targets = hwy::SupportedAndGeneratedTargets();
    const auto index = static_cast<std::size_t> (state.range (0));
    // The argument indexes the instruction sets both compiled in and supported by this machine;
    // indices beyond them are skipped.
    if (index >= targets.size())
    {
        state.SkipWithError ("instruction set not available here");
        return;
    }
    // Forces dispatch to the chosen instruction set; setting 0 after the loop lifts this
    // restriction before the next benchmark runs.
    hwy::SetSupportedTargetsForTest (targets[index]);
    // The second argument picks the plain form when nonzero and the delta form otherwise.
    const auto form = state.range (1) != 0 ? orvana::plates::BankForm::plain : orvana::plates::BankForm::delta;
    state.SetLabel (std::string (orvana::plates::bankKernelTarget()) + (state.range (1) != 0 ? " plain" : " delta"));

    BankRig rig;
    const auto view = rig.view (form);
    for (auto _ : state)
    {
        orvana::plates::runBank (view, rig.u.data(), rig.out.data(), BankRig::steps);
        benchmark::DoNotOptimize (rig.out.data());
        benchmark::ClobberMemory();
    }
    hwy::SetSupportedTargetsForTest (0);

    // Each pass updates every one of the 2248 modes once per step.
    const double updates = static_cast<double> (state.iterations()) * BankRig::modes * BankRig::steps;
    state.counters["ns_per_mode_update"] = benchmark::Counter (updates * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Four instruction-set indices times two forms make eight runs.
BENCHMARK (BM_BankKernel)->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 } })->ComputeStatistics ("min", smallest);

void BM_BankReference (benchmark::State& state)
{
    BankRig rig;
    // The reference loop keeps its own double coefficients and state, apart from the fast kernel's
    // arrays.
    const orvana::plates::ReferenceBankView view { rig.plainA1.data(), rig.plainA2.data(), rig.b.data(), rig.gain.data(),
                                                  rig.y1.data(), rig.y2.data(), &rig.previousSum, BankRig::modes };
    for (auto _ : state)
    {
        orvana::plates::runBankReference (view, rig.u.data(), rig.out.data(), BankRig::steps);
        benchmark::DoNotOptimize (rig.out.data());
        benchmark::ClobberMemory();
    }
    const double updates = static_cast<double> (state.iterations()) * BankRig::modes * BankRig::steps;
    state.counters["ns_per_mode_update"] = benchmark::Counter (updates * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_BankReference)->ComputeStatistics ("min", smallest);

void BM_KernelSpeedup (benchmark::State& state)
{
    BankRig rig;
    const auto fast = rig.view (orvana::plates::BankForm::delta);
    const orvana::plates::ReferenceBankView plain { rig.plainA1.data(), rig.plainA2.data(), rig.b.data(), rig.gain.data(),
                                                   rig.y1.data(), rig.y2.data(), &rig.previousSum, BankRig::modes };
    using Clock = std::chrono::steady_clock;
    double fastSeconds = 0.0, plainSeconds = 0.0;
    // Both loops run in every pass, one after the other, so they see the same machine conditions;
    // ClobberMemory before each clock read keeps the writes to out inside the timed span.
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        orvana::plates::runBank (fast, rig.u.data(), rig.out.data(), BankRig::steps);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        orvana::plates::runBankReference (plain, rig.u.data(), rig.out.data(), BankRig::steps);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        fastSeconds += std::chrono::duration<double> (t1 - t0).count();
        plainSeconds += std::chrono::duration<double> (t2 - t1).count();
    }
    state.SetLabel (orvana::plates::bankKernelTarget());
    // The ratio of the summed times: for example, 3 s for the plain loop against 0.5 s for the
    // fast one reads as 6.
    state.counters["speedup"] = plainSeconds / fastSeconds;
}
BENCHMARK (BM_KernelSpeedup)->ComputeStatistics ("min", smallest);

//==============================================================================
void BM_SetDecay (benchmark::State& state)
{
    auto plate = std::make_unique<PlateModel>();
    plate->prepare (false, 1);
    float decay = 1.0f;
    for (auto _ : state)
    {
        // The decay goes 1, 1.25, ..., 9.0, 9.25, then back to 1, so every call sets a new value.
        decay = decay > 9.0f ? 1.0f : decay + 0.25f; // always moves by more than 0.1
        plate->setDecay (decay);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_SetDecay)->ComputeStatistics ("min", smallest);
} // namespace
