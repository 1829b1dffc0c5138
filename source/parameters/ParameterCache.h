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
struct ParameterCache
{
    using Value = std::atomic<float>*;

    static constexpr int count = 344;

    // Envelope
    Value attack = nullptr;
    Value decay = nullptr;
    Value sustain = nullptr;
    Value release = nullptr;

    // Oscillators
    Value velocity = nullptr;
    Value fmfreq = nullptr;
    Value fmdepth = nullptr;
    Value spread = nullptr;
    Value finespread = nullptr;
    Value shape = nullptr;
    Value bsemi[4] {};
    Value microf[4] {};
    Value microg = nullptr;

    // Mixer and AM phases
    Value audiolevel[4] {};
    Value busosc[4][4] {};
    Value phaseoffset = nullptr;
    Value amoffset[3] {};

    // AM
    Value aminitphase = nullptr;
    Value amgain = nullptr;
    Value amfreq = nullptr;
    Value amnote = nullptr;
    Value amshape = nullptr;
    Value amdepth = nullptr;

    // Granular
    Value grandrywet = nullptr;
    Value granwindow = nullptr;
    Value grainlength = nullptr;
    Value pitchshift = nullptr;
    Value pitchsemi = nullptr;
    Value granfreq = nullptr;
    Value grannote = nullptr;
    Value feedback = nullptr;
    Value granrand = nullptr;
    Value gransize[4] {};
    Value pitchshiftbus[4] {};
    Value pitchsemibus[4] {};

    // Output, plates, drive and filters
    Value pan[4] {};
    Value trim = nullptr;
    Value pdepth[4] {};
    Value decaymaster = nullptr;
    Value platedrywet = nullptr;
    Value transdrive = nullptr;
    Value metalcuts = nullptr;
    Value platedecay[4] {};
    Value ampdrive[4] {};
    Value filterfreq[3] {};
    Value q[3] {};
    Value filtdrywet[3] {};

    // Switches
    Value hostsyncAM = nullptr;
    Value gransemitone = nullptr;
    Value squareAM = nullptr;
    Value mpemode = nullptr;
    Value hostsyncgran = nullptr;
    Value reverse = nullptr;
    Value filteron[3] {};
    Value plateon[4] {};
    Value quadouts = nullptr;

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

static_assert (sizeof (ParameterCache) == ParameterCache::count * sizeof (ParameterCache::Value),
               "one pointer per parameter, nothing else");
} // namespace orvana
