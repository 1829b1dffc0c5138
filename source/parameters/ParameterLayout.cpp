/*
 * Builds the plugin's automatable parameters. A set of small factory helpers turns an ID string
 * into a JUCE parameter ID and creates one float, int or bool parameter with the given range and
 * default. createParameterLayout calls these helpers section by section and pushes each result
 * into a single vector. The push order becomes the order of the returned layout, so moving or
 * inserting a push changes every later parameter's position. The loops push 344 parameters in all,
 * and a debug assertion checks that total against ParameterIds::count.
 */
#include "parameters/ParameterLayout.h"

#include "parameters/ParameterIds.h"

#include <vector>

namespace
{
// Every parameter gets version hint 0, so all IDs share one version and none is marked as newer.
juce::ParameterID makeId (const juce::String& id)
{
    return { id, 0 };
}
} // namespace

// Uses JUCE's min/max constructor, which sets up the 0.01 step linear range itself. For attack (5
// to 900), a value is therefore stored in 0.01 ms increments across the whole travel.
std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::String& id, const juce::String& name,
                                                               float minimum, float maximum, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (makeId (id), name, minimum, maximum, defaultValue);
}

// Passes the caller's range unchanged, so its interval and skew decide both snapping and how the
// normalised position maps to a value.
std::unique_ptr<juce::AudioParameterFloat> makeRangedFloatParameter (const juce::String& id, const juce::String& name,
                                                                     const juce::NormalisableRange<float>& range,
                                                                     float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (makeId (id), name, range, defaultValue);
}

std::unique_ptr<juce::AudioParameterInt> makeIntParameter (const juce::String& id, const juce::String& name,
                                                           int minimum, int maximum, int defaultValue)
{
    return std::make_unique<juce::AudioParameterInt> (makeId (id), name, minimum, maximum, defaultValue);
}

std::unique_ptr<juce::AudioParameterBool> makeBoolParameter (const juce::String& id, const juce::String& name,
                                                             bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool> (makeId (id), name, defaultValue);
}

// With a skew of 1.0 this maps exactly like makeFloatParameter over 0 to 180. It differs only in
// fixing that range in one place.
std::unique_ptr<juce::AudioParameterFloat> makePhaseParameter (const juce::String& id, const juce::String& name,
                                                               float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (makeId (id), name,
                                                        juce::NormalisableRange<float> { 0.0f, 180.0f, 0.01f, 1.0f },
                                                        defaultValue);
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace ParameterIds;

    // The shaped ranges (start, end, interval, skew; skew below 1 favours the low end).
    const juce::NormalisableRange<float> fmFreqRange { 1.0f, 900.0f, 0.1f, 0.4f };
    // JUCE maps a normalised position x to start + (end - start) * x^(1/skew). For amfreq, x = 0.5
    // gives 0.5 + 149.5 * 0.5^2.5 ≈ 26.9 Hz rather than the linear 75.25 Hz.
    const juce::NormalisableRange<float> amFreqRange { 0.5f, 150.0f, 0.1f, 0.4f };
    // At mid travel grain length is 5 + 295 * 0.5^(1/0.6) ≈ 98 ms, so half of the control covers
    // roughly the shortest third of the range.
    const juce::NormalisableRange<float> grainLengthRange { 5.0f, 300.0f, 0.1f, 0.6f };
    // A skew of 0.63 puts 0.5^(1/0.63) ≈ 1/3 at mid travel, giving 0.5 + 1.5/3 ≈ 1.0. The default
    // of 1.0 therefore sits near the centre of the control.
    const juce::NormalisableRange<float> pitchShiftRange { 0.5f, 2.0f, 0.01f, 0.63f };
    // Mid travel is 30 + 14970 * 0.5^(1/0.3) ≈ 1515 Hz, so the 1000 Hz default filter frequencies
    // sit just below the centre.
    const juce::NormalisableRange<float> filterFreqRange { 30.0f, 15000.0f, 0.1f, 0.3f };

    // Holds the base class so that float, int and bool parameters can share one ordered container.
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> p;
    // Reserving the expected count up front means the vector never reallocates while the loops
    // push.
    p.reserve ((size_t) ParameterIds::count);

    // Envelope
    p.push_back (makeFloatParameter (attack, attackName, 5.0f, 900.0f, 10.0f));
    p.push_back (makeFloatParameter (decay, decayName, 0.01f, 5.0f, 1.0f));
    p.push_back (makeFloatParameter (sustain, sustainName, 0.0f, 1.0f, 1.0f));
    p.push_back (makeFloatParameter (release, releaseName, 0.01f, 2.0f, 0.2f));

    // Oscillators
    for (int n = 0; n < 4; ++n)
        p.push_back (makeIntParameter (bsemi[n], bsemiName[n], -12, 12, 0));

    p.push_back (makeFloatParameter (spread, spreadName, 0.0f, 100.0f, 100.0f));
    p.push_back (makeFloatParameter (finespread, finespreadName, -1.0f, 1.0f, 0.0f));

    // Defaults are indexed by oscillator: microf[1] starts at 0.3 and microf[3] at -0.23. Only
    // microf[0] starts centred.
    const float microDefaults[4] { 0.0f, 0.3f, 0.13f, -0.23f };
    for (int n = 0; n < 4; ++n)
        p.push_back (makeFloatParameter (microf[n], microfName[n], -1.0f, 1.0f, microDefaults[n]));

    p.push_back (makeFloatParameter (microg, microgName, -1.0f, 1.0f, 0.0f));
    p.push_back (makeRangedFloatParameter (fmfreq, fmfreqName, fmFreqRange, 10.0f));
    p.push_back (makeFloatParameter (fmdepth, fmdepthName, 0.0f, 100.0f, 0.0f));
    p.push_back (makeFloatParameter (velocity, velocityName, 0.0f, 100.0f, 50.0f));
    p.push_back (makeFloatParameter (shape, shapeName, 0.0f, 1.0f, 0.75f));

    // Mixer: the routing matrix starts as the identity
    for (int n = 0; n < 4; ++n)
        p.push_back (makeFloatParameter (audiolevel[n], audiolevelName[n], 0.0f, 2.0f, 0.7f));

    // Pushes 16 parameters bus by bus. Within bus b, oscillators run 0 to 3, and only the entry
    // where b equals o defaults to 1.
    for (int b = 0; b < 4; ++b)
        for (int o = 0; o < 4; ++o)
            p.push_back (makeFloatParameter (busosc[b][o], busoscName[b][o], 0.0f, 1.0f, b == o ? 1.0f : 0.0f));

    // AM
    p.push_back (makeFloatParameter (phaseoffset, phaseoffsetName, 0.0f, 1.0f, 1.0f));

    for (int n = 0; n < 3; ++n)
        p.push_back (makeFloatParameter (amoffset[n], amoffsetName[n], -180.0f, 180.0f, 0.0f));

    p.push_back (makeFloatParameter (amgain, amgainName, 1.0f, 5.0f, 3.0f));
    p.push_back (makeRangedFloatParameter (amfreq, amfreqName, amFreqRange, 1.4f));
    p.push_back (makeIntParameter (amnote, amnoteName, 1, 15, 7));
    p.push_back (makeFloatParameter (amshape, amshapeName, 1.0f, 2.0f, 1.3f));
    p.push_back (makeFloatParameter (amdepth, amdepthName, 0.0f, 100.0f, 100.0f));
    p.push_back (makeFloatParameter (aminitphase, aminitphaseName, -90.0f, 90.0f, 0.0f));

    // Granular
    p.push_back (makeFloatParameter (grandrywet, grandrywetName, 0.0f, 100.0f, 0.0f));
    p.push_back (makeIntParameter (granwindow, granwindowName, 1, 10, 1));
    p.push_back (makeRangedFloatParameter (grainlength, grainlengthName, grainLengthRange, 50.0f));
    p.push_back (makeRangedFloatParameter (pitchshift, pitchshiftName, pitchShiftRange, 1.0f));
    p.push_back (makeIntParameter (pitchsemi, pitchsemiName, -12, 12, 0));
    p.push_back (makeFloatParameter (granfreq, granfreqName, 1.0f, 50.0f, 4.0f));
    p.push_back (makeIntParameter (grannote, grannoteName, 5, 15, 9));
    p.push_back (makeFloatParameter (feedback, feedbackName, 0.0f, 97.0f, 30.0f));
    p.push_back (makeFloatParameter (granrand, granrandName, 0.0f, 100.0f, 0.0f));

    for (int n = 0; n < 4; ++n)
        p.push_back (makeFloatParameter (gransize[n], gransizeName[n], -1.0f, 1.0f, 0.0f));

    // Each bus pushes its shift and then its semitone parameter before the next bus starts, so the
    // pair interleaves as shift0, semi0, shift1 and so on. Splitting this into two loops would
    // reorder the layout.
    for (int n = 0; n < 4; ++n)
    {
        p.push_back (makeRangedFloatParameter (pitchshiftbus[n], pitchshiftbusName[n], pitchShiftRange, 1.0f));
        p.push_back (makeIntParameter (pitchsemibus[n], pitchsemibusName[n], -12, 12, 0));
    }

    // Output stage: the pans come before the plate depths
    const float panDefaults[4] { -0.9f, -0.3f, 0.3f, 0.9f };
    // Defaults spread the four channels symmetrically, from -0.9 (left) to 0.9 (right).
    for (int n = 0; n < 4; ++n)
        p.push_back (makeFloatParameter (pan[n], panName[n], -1.0f, 1.0f, panDefaults[n]));

    const float depthDefaults[4] { 0.8f, 0.7f, 0.7f, 0.8f };
    for (int n = 0; n < 4; ++n)
        p.push_back (makeFloatParameter (pdepth[n], pdepthName[n], 0.0f, 1.0f, depthDefaults[n]));

    p.push_back (makeFloatParameter (trim, trimName, 0.1f, 2.0f, 0.8f));
    p.push_back (makeFloatParameter (decaymaster, decaymasterName, 0.3f, 10.0f, 3.0f));
    p.push_back (makeFloatParameter (platedrywet, platedrywetName, 0.0f, 100.0f, 50.0f));
    p.push_back (makeFloatParameter (transdrive, transdriveName, 0.0f, 100.0f, 0.0f));
    p.push_back (makeFloatParameter (metalcuts, metalcutsName, 0.0f, 100.0f, 50.0f));

    for (int n = 0; n < 4; ++n)
        p.push_back (makeFloatParameter (platedecay[n], platedecayName[n], -1.0f, 1.0f, 0.0f));

    for (int n = 0; n < 4; ++n)
        p.push_back (makeFloatParameter (ampdrive[n], ampdriveName[n], -1.0f, 1.0f, 0.0f));

    // Filters
    for (int n = 0; n < 3; ++n)
    {
        p.push_back (makeRangedFloatParameter (filterfreq[n], filterfreqName[n], filterFreqRange, 1000.0f));
        p.push_back (makeFloatParameter (q[n], qName[n], 1.0f, 10.0f, 5.0f));
        p.push_back (makeFloatParameter (filtdrywet[n], filtdrywetName[n], 0.0f, 100.0f, 100.0f));
    }

    // Switches: only the four plates start on
    p.push_back (makeBoolParameter (hostsyncAM, hostsyncAMName, false));
    p.push_back (makeBoolParameter (squareAM, squareAMName, false));
    p.push_back (makeBoolParameter (gransemitone, gransemitoneName, false));
    p.push_back (makeBoolParameter (hostsyncgran, hostsyncgranName, false));
    p.push_back (makeBoolParameter (reverse, reverseName, false));

    for (int n = 0; n < 3; ++n)
        p.push_back (makeBoolParameter (filteron[n], filteronName[n], false));

    for (int n = 0; n < 4; ++n)
        p.push_back (makeBoolParameter (plateon[n], plateonName[n], true));

    p.push_back (makeBoolParameter (quadouts, quadoutsName, false));
    p.push_back (makeBoolParameter (mpemode, mpemodeName, false));

    // LFOs: phase k starts at 10 k degrees
    p.push_back (makeFloatParameter (lfophase[0], lfophaseName[0], 0.0f, 180.0f, 0.0f));
    // lfophase[0] above is built with makeFloatParameter, which yields the same 0 to 180 range and
    // 0.01 step. The loop starts at 1 so that phase k defaults to 10k degrees, reaching 70 at k =
    // 7.
    for (int k = 1; k < 8; ++k)
        p.push_back (makePhaseParameter (lfophase[k], lfophaseName[k], 10.0f * (float) k));

    for (int k = 0; k < 8; ++k)
        p.push_back (makeFloatParameter (lforate[k], lforateName[k], 0.1f, 7.0f, 0.5f));

    for (int k = 0; k < 8; ++k)
        p.push_back (makeIntParameter (lfonote[k], lfonoteName[k], 1, 13, 5));

    for (int k = 0; k < 8; ++k)
        p.push_back (makeIntParameter (lfoshape[k], lfoshapeName[k], 1, 5, 1));

    for (int k = 0; k < 8; ++k)
        p.push_back (makeBoolParameter (lfosync[k], lfosyncName[k], false));

    // Modulation matrix depths, all -100 to 100 from 0
    for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 8; ++k)
            p.push_back (makeFloatParameter (lfodepthr[r][k], lfodepthrName[r][k], -100.0f, 100.0f, 0.0f));

    for (int r = 0; r < 10; ++r)
        p.push_back (makeFloatParameter (adsrdepthr[r], adsrdepthrName[r], -100.0f, 100.0f, 0.0f));

    for (int r = 0; r < 10; ++r)
        p.push_back (makeFloatParameter (ammoddepthr[r], ammoddepthrName[r], -100.0f, 100.0f, 0.0f));

    for (int r = 0; r < 10; ++r)
        p.push_back (makeFloatParameter (granmoddepthr[r], granmoddepthrName[r], -100.0f, 100.0f, 0.0f));

    // Like the LFO depth matrix, this is pushed row first. Entry [r][k] lands r * 8 + k places
    // into its 80-parameter block.
    for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 8; ++k)
            p.push_back (makeFloatParameter (mididepthr[r][k], mididepthrName[r][k], -100.0f, 100.0f, 0.0f));

    // The pushes above total 344. A missing, doubled or extra push makes this assertion fail in
    // debug builds only; release builds return whatever was pushed.
    jassert (p.size() == (size_t) ParameterIds::count);

    // Builds the layout from the whole vector, so the parameters reach the layout in exactly their
    // push order.
    return { p.begin(), p.end() };
}
