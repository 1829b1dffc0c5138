#pragma once

// One pointer per automatable parameter to the framework's atomic plain value
// of that parameter, fetched once when the processor is built and fixed for its
// lifetime. The audio thread reads a parameter with one load through its member:
//     cache.attack->load()       cache.busosc[b - 1][o - 1]->load()
// Continuous parameters hold a value in their range, integer parameters a whole
// number, switches 0 or 1 (a switch is on at 0.5 or more).
//
// Members are named like the constants of ParameterIds (the identifier without
// its index digits; indexed families are arrays, index 0 is the family's first
// number):
//     bsemi, microf, audiolevel, gransize, pan, pdepth, platedecay, ampdrive,
//     plateon [4]; filterfreq, q, filtdrywet, filteron [3]; busosc[4][4];
//     amoffset[3] ("amoffset2" to "amoffset4"); pitchshiftbus, pitchsemibus [4]
//     ("pitchshift1".., "pitchsemi1".., next to the plain pitchshift and
//     pitchsemi); lfophase, lforate, lfonote, lfosync, lfoshape [8] (LFO index
//     0 to 7); adsrdepthr, ammoddepthr, granmoddepthr [10] (row r at r - 1);
//     lfodepthr, mididepthr [10][8] (row r - 1, source k).
//
// This header is free of the framework so that the engine can use it; the
// pointers are filled by bindParameterCache (ParameterCacheBinding.h).

#include <atomic>

namespace orvana
{
// The parameters as a set of 344 members of one type: pointers to the
// framework's values (ParameterCache) or the values themselves, copied once
// per block (ParameterValues).
template <typename T>
struct ParameterSet
{
    using Value = T;

    static constexpr int count = 344;

    // Envelope
    Value attack {};
    Value decay {};
    Value sustain {};
    Value release {};

    // Oscillators
    Value velocity {};
    Value fmfreq {};
    Value fmdepth {};
    Value spread {};
    Value finespread {};
    Value shape {};
    Value bsemi[4] {};
    Value microf[4] {};
    Value microg {};

    // Mixer and AM phases
    Value audiolevel[4] {};
    Value busosc[4][4] {};
    Value phaseoffset {};
    Value amoffset[3] {};

    // AM
    Value aminitphase {};
    Value amgain {};
    Value amfreq {};
    Value amnote {};
    Value amshape {};
    Value amdepth {};

    // Granular
    Value grandrywet {};
    Value granwindow {};
    Value grainlength {};
    Value pitchshift {};
    Value pitchsemi {};
    Value granfreq {};
    Value grannote {};
    Value feedback {};
    Value granrand {};
    Value gransize[4] {};
    Value pitchshiftbus[4] {};
    Value pitchsemibus[4] {};

    // Output, plates, drive and filters
    Value pan[4] {};
    Value trim {};
    Value pdepth[4] {};
    Value decaymaster {};
    Value platedrywet {};
    Value transdrive {};
    Value metalcuts {};
    Value platedecay[4] {};
    Value ampdrive[4] {};
    Value filterfreq[3] {};
    Value q[3] {};
    Value filtdrywet[3] {};

    // Switches
    Value hostsyncAM {};
    Value gransemitone {};
    Value squareAM {};
    Value mpemode {};
    Value hostsyncgran {};
    Value reverse {};
    Value filteron[3] {};
    Value plateon[4] {};
    Value quadouts {};

    // LFOs
    Value lfophase[8] {};
    Value lforate[8] {};
    Value lfonote[8] {};
    Value lfosync[8] {};
    Value lfoshape[8] {};

    // Modulation matrix depths
    Value adsrdepthr[10] {};
    Value ammoddepthr[10] {};
    Value granmoddepthr[10] {};
    Value lfodepthr[10][8] {};
    Value mididepthr[10][8] {};
};

using ParameterCache = ParameterSet<std::atomic<float>*>;
using ParameterValues = ParameterSet<float>;

static_assert (sizeof (ParameterCache) == ParameterCache::count * sizeof (ParameterCache::Value),
               "one pointer per parameter, nothing else");
static_assert (sizeof (ParameterValues) == ParameterValues::count * sizeof (float),
               "one value per parameter, nothing else");

// Loads every value behind `cache` into `values`, member by member.
inline void loadParameterValues (const ParameterCache& cache, ParameterValues& values) noexcept
{
    const auto* from = reinterpret_cast<std::atomic<float>* const*> (&cache);
    auto* to = reinterpret_cast<float*> (&values);
    for (int i = 0; i < ParameterCache::count; ++i)
        to[i] = from[i]->load (std::memory_order_relaxed);
}
} // namespace orvana
