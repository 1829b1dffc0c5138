// Every modulation target through the whole processor: a matrix row with a
// constant source (the mod wheel, held) on target t moves the stage value the
// target names, and no stage value of another target. A wrong target number at
// a call site, or a target wired to the wrong bus, fails here.

#include <gtest/gtest.h>

#include "plugin/ProcessorTestAccess.h"
#include "support/ProcessorHarness.h"

#include <map>
#include <set>
#include <string>

using namespace orvana::test;
using Access = OrvanaProcessorTestAccess;

namespace
{
using Signature = std::map<std::string, double>;

std::string key (const char* name, int index) { return std::string (name) + std::to_string (index); }

// The stage values the targets reach, as the processor leaves them after a block.
Signature stageValues (const OrvanaAudioProcessor& p)
{
    Signature s;
    const auto& am = Access::amStage (p);
    s["amDepth"] = am.depth;
    s["amShape"] = am.oscillators[0].shape;
    s["amIncrement"] = am.oscillators[0].phaseIncrement;
    for (int k = 1; k < 4; ++k)
        s[key ("amPhaseOffset", k + 1)] = am.oscillators[(size_t) k].phaseOffsetTarget;
    s["granularMix"] = Access::granularMixRamp (p);
    s["plateMix"] = Access::plateMixRamp (p);
    for (int k = 0; k < 4; ++k)
    {
        const auto& g = Access::granular (p, k);
        s[key ("grainRate", k + 1)] = g.getRate();
        s[key ("grainSize", k + 1)] = g.getGrainSize();
        s[key ("grainPitch", k + 1)] = g.getPitchRatio();
        s[key ("grainWindow", k + 1)] = g.getWindowType();
        s[key ("grainHop", k + 1)] = g.getHop();
        s[key ("plateDecay", k + 1)] = Access::plate (p, k).getLastDecay();
        s[key ("preampCut", k + 1)] = Access::preamp (p, k).cutFilter.cutoffTarget;
        s[key ("preampDrive", k + 1)] = Access::preamp (p, k).bell.gain;
    }
    for (int k = 0; k < 3; ++k)
        s[key ("filterCutoff", k + 1)] = Access::filterBank (p, k).section.cutoffTarget;

    const auto& engine = p.getVoiceEngine();
    const auto& v = engine.voice (engine.getLastStartedVoice());
    s["vcoShape"] = v.oscillators[0].shapeTarget;
    s["vcoFmDepth"] = v.oscillators[0].fmDepth;
    s["vcoFmIncrement"] = v.oscillators[0].fmIncrement;
    for (int k = 0; k < 4; ++k)
        s[key ("vcoMicro", k + 1)] = v.microOffsets[(size_t) k];
    s["vcoMicroGlobal"] = v.microGlobal;
    s["vcoSpread"] = v.spread;
    return s;
}

// Which stage values each target moves; everything else must stay.
std::set<std::string> movedBy (int target)
{
    auto buses = [] (const char* name) { return std::set<std::string> { key (name, 1), key (name, 2), key (name, 3), key (name, 4) }; };
    switch (target)
    {
        case 1: return { "amDepth" };
        case 2: return { "amPhaseOffset2", "amPhaseOffset3", "amPhaseOffset4" };
        case 3: return { "amShape" };
        case 4: return { "amIncrement" };
        case 5: return { "granularMix" };
        case 6: { auto s = buses ("grainRate"); s.merge (buses ("grainHop")); return s; }
        case 7: return buses ("grainSize");
        case 8: return buses ("grainPitch");
        case 9: return {}; // feedback: heard only (below)
        case 10: return buses ("grainHop");
        case 11: return buses ("grainWindow");
        case 12: return { "plateMix" };
        case 13: return buses ("plateDecay");
        case 14: return buses ("preampCut");
        case 15: return buses ("preampDrive");
        case 16: return { "vcoShape" };
        case 17: return { "vcoFmDepth" };
        case 18: return { "vcoFmIncrement" };
        case 19: case 20: case 21: return { key ("filterCutoff", target - 18) };
        case 22: case 23: case 24: return { key ("amPhaseOffset", target - 20) };
        case 25: case 26: case 27: case 28: return { key ("grainSize", target - 24) };
        case 29: case 30: case 31: case 32: return { key ("grainPitch", target - 28) };
        case 33: case 34: case 35: case 36: return { key ("preampDrive", target - 32) };
        case 37: case 38: case 39: case 40: return { key ("plateDecay", target - 36) };
        case 41: case 42: case 43: case 44: return { key ("vcoMicro", target - 40) };
        case 45: return { "vcoMicroGlobal" };
        case 46: return { "vcoSpread" };
        default: return {};
    }
}

struct Played
{
    Signature stages;
    std::vector<float> audio;
    float amount = 0.0f;
};

// Every control at the middle of its range, so that a target can move either
// way; the switches set as a plain patch needs them (filters and plates on, no
// sync, MPE or semitone pitch).
Played play (int target, int vcoType)
{
    OrvanaAudioProcessor p;
    for (const auto& entry : ParameterIds::layoutOrder())
        p.getValueTreeState().getParameter (entry.id)->setValueNotifyingHost (0.5f);
    for (const auto* id : { &ParameterIds::mpemode, &ParameterIds::quadouts, &ParameterIds::hostsyncAM,
                            &ParameterIds::hostsyncgran, &ParameterIds::gransemitone, &ParameterIds::reverse })
        setParameter (p, *id, 0.0f);
    for (int i = 0; i < 8; ++i)
        setParameter (p, ParameterIds::lfosync[i], 0.0f);
    for (int k = 0; k < 3; ++k)
        setParameter (p, ParameterIds::filteron[k], 1.0f);
    for (int k = 0; k < 4; ++k)
        setParameter (p, ParameterIds::plateon[k], 1.0f);
    // Only the mod wheel feeds the matrix: row 1, depth 60 %.
    for (int r = 0; r < 10; ++r)
    {
        for (int k = 0; k < 8; ++k)
        {
            setParameter (p, ParameterIds::lfodepthr[r][k], 0.0f);
            setParameter (p, ParameterIds::mididepthr[r][k], 0.0f);
        }
        setParameter (p, ParameterIds::adsrdepthr[r], 0.0f);
        setParameter (p, ParameterIds::ammoddepthr[r], 0.0f);
        setParameter (p, ParameterIds::granmoddepthr[r], 0.0f);
    }
    setParameter (p, ParameterIds::mididepthr[0][0], 60.0f);
    setParameter (p, ParameterIds::granfreq, 40.0f); // grains start within the render
    setSetting (p, StateIds::modrow[0], target);
    setSetting (p, StateIds::vcotype, vcoType);

    p.prepareToPlay (48000.0, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);
    Played played;
    played.audio = render (p, 48000.0, 256, 0.25, midi);
    played.stages = stageValues (p);
    played.amount = p.getModAmounts()[(size_t) std::max (0, target - 1)];
    return played;
}
} // namespace

TEST (ModulationTargets, EachTargetMovesItsOwnStageAndNoOther)
{
    // The oscillator pitch targets are heard in the modes they belong to.
    auto modeOf = [] (int target) { return target >= 41 && target <= 45 ? orvana::vcoFree : target == 46 ? orvana::vcoFlex : orvana::vcoBasic; };
    std::map<int, Played> plain;
    for (int mode : { orvana::vcoBasic, orvana::vcoFree, orvana::vcoFlex })
        plain[mode] = play (0, mode);

    for (int target = 1; target <= 46; ++target)
    {
        SCOPED_TRACE (testing::Message() << "target " << target);
        const auto& unmodulated = plain.at (modeOf (target));
        const auto modulated = play (target, modeOf (target));
        EXPECT_FLOAT_EQ (modulated.amount, 0.6f);
        const auto moved = movedBy (target);
        for (const auto& [name, value] : unmodulated.stages)
        {
            const double now = modulated.stages.at (name);
            if (moved.count (name) != 0)
                EXPECT_NE (now, value) << name << " should move";
            else
                EXPECT_EQ (now, value) << name << " should stay";
        }
        EXPECT_NE (modulated.audio, unmodulated.audio) << "the target is heard";
        EXPECT_TRUE (allFinite (modulated.audio));
    }
}
