// Writes the factory presets of the category "An Overview" through the preset
// library's own save, so they have the exact file format:
//
//     orvana_factory_presets <folder>      (normally resources/presets)
//
// Each preset starts from a fresh instance; the first is that instance
// itself, the others each show one side of the instrument. The output depends on nothing but this file: run it again and
// the files come out byte for byte the same.

#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"
#include "presets/library/PresetPaths.h"
#include "presets/library/PresetTransfer.h"

#include <functional>
#include <iostream>

namespace
{
const juce::String& category = orvana::presets::overviewCategory;

void set (OrvanaAudioProcessor& p, const juce::String& id, float plainValue)
{
    auto* parameter = p.getValueTreeState().getParameter (id);
    if (parameter == nullptr)
    {
        std::cerr << "no parameter " << id << "\n";
        std::exit (1);
    }
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void setting (OrvanaAudioProcessor& p, const juce::Identifier& key, int value)
{
    p.getValueTreeState().state.setProperty (key, value, nullptr);
}

// Oscillator k (1 to 4) into bus k only, at the given level.
void straightRouting (OrvanaAudioProcessor& p, float level)
{
    for (int b = 0; b < 4; ++b)
        for (int o = 0; o < 4; ++o)
            set (p, ParameterIds::busosc[b][o], b == o ? level : 0.0f);
}

// Each preset's "trim" sets its level: the loudest 400 ms of a held four-note
// chord lie within a few dB of the fresh instance's, played on one channel and
// as MPE (tests/host/FactoryLevelsTest.cpp through the bundle,
// tests/presets/FactoryPresetsTest.cpp in process). Where the output limiter
// holds a preset's peaks (the tremolo's pulses; the breath pad's resonance
// played without slide) more trim adds nothing: its level there is the
// limiter's threshold less the sound's crest.
struct FactoryPreset
{
    const char* name;
    const char* typeTag;
    std::function<void (OrvanaAudioProcessor&)> build;
};

const std::vector<FactoryPreset>& factoryPresets()
{
    using namespace ParameterIds;
    static const std::vector<FactoryPreset> list {
        { StateIds::defaultPresetName.toRawUTF8(), "Default", [] (OrvanaAudioProcessor&)
          {
              // The sound a fresh instance starts with, under the name it
              // starts with: the way back to it, and the row the bar marks.
          } },
        { "Four Steel Plates", "Plates", [] (OrvanaAudioProcessor& p)
          {
              // Short plucks ringing on in four plates of different size.
              set (p, attack, 5.0f);
              set (p, decay, 0.35f);
              set (p, sustain, 0.0f);
              set (p, release, 0.3f);
              set (p, shape, 0.3f);
              set (p, amdepth, 0.0f);
              set (p, platedrywet, 80.0f);
              set (p, decaymaster, 7.0f);
              set (p, metalcuts, 35.0f);
              const float decays[4] { -0.4f, 0.1f, 0.5f, 0.9f };
              const float depths[4] { 0.9f, 0.6f, 0.5f, 0.8f };
              for (int k = 0; k < 4; ++k)
              {
                  set (p, platedecay[k], decays[k]);
                  set (p, pdepth[k], depths[k]);
              }
              set (p, bsemi[1], 7.0f);
              set (p, bsemi[2], 12.0f);
              set (p, bsemi[3], -12.0f);
              set (p, trim, 0.30f);
          } },
        { "Grain Cloud", "Granular", [] (OrvanaAudioProcessor& p)
          {
              // A slow pad scattered into grains, a fifth and an octave up on two buses.
              set (p, attack, 400.0f);
              set (p, release, 1.5f);
              set (p, amdepth, 0.0f);
              set (p, grandrywet, 85.0f);
              set (p, grainlength, 120.0f);
              set (p, granfreq, 14.0f);
              set (p, granrand, 60.0f);
              set (p, feedback, 45.0f);
              set (p, granwindow, 3.0f);
              set (p, pitchsemibus[1], 7.0f);
              set (p, pitchsemibus[2], 12.0f);
              set (p, gransize[0], -0.5f);
              set (p, gransize[3], 0.6f);
              set (p, platedrywet, 35.0f);
              set (p, trim, 0.48f);
          } },
        { "Quadrature Tremolo", "AM", [] (OrvanaAudioProcessor& p)
          {
              // One AM rate, the four buses a quarter turn apart, panned wide.
              set (p, amdepth, 100.0f);
              set (p, amfreq, 5.0f);
              set (p, amshape, 1.6f);
              set (p, amgain, 2.5f);
              set (p, amoffset[0], 90.0f);
              set (p, amoffset[1], 180.0f);
              set (p, amoffset[2], -90.0f);
              set (p, pan[0], -1.0f);
              set (p, pan[1], -0.4f);
              set (p, pan[2], 0.4f);
              set (p, pan[3], 1.0f);
              // The plates fill the gaps between the pulses: with the dry
              // pulses alone the limiter held the set's quietest preset down.
              set (p, platedrywet, 50.0f);
              set (p, trim, 1.0f);
          } },
        { "Minor Seventh Stack", "Chords", [] (OrvanaAudioProcessor& p)
          {
              // Every key plays a minor seventh chord, spread open.
              setting (p, StateIds::vcotype, 1);
              setting (p, StateIds::chordtype, 18);
              setting (p, StateIds::inversion, 2);
              setting (p, StateIds::dropvoicing, 2);
              set (p, attack, 30.0f);
              set (p, release, 0.8f);
              set (p, shape, 0.55f);
              set (p, amdepth, 0.0f);
              straightRouting (p, 0.8f);
              set (p, filteron[0], 1.0f);
              set (p, filterfreq[0], 2800.0f);
              set (p, q[0], 1.5f);
              set (p, platedrywet, 40.0f);
              set (p, trim, 0.24f);
          } },
        { "Dorian Bells", "Modal", [] (OrvanaAudioProcessor& p)
          {
              // Four degrees of D Dorian from every key, struck and left to ring.
              setting (p, StateIds::vcotype, 2);
              setting (p, StateIds::modalkey, 3);
              setting (p, StateIds::modalmode, 2);
              set (p, attack, 5.0f);
              set (p, decay, 1.2f);
              set (p, sustain, 0.0f);
              set (p, release, 1.2f);
              set (p, shape, 0.15f);
              set (p, amdepth, 0.0f);
              set (p, fmdepth, 12.0f);
              set (p, fmfreq, 350.0f);
              set (p, platedrywet, 60.0f);
              set (p, decaymaster, 5.0f);
              set (p, trim, 0.24f);
          } },
        { "Glass FM Keys", "FM", [] (OrvanaAudioProcessor& p)
          {
              // Frequency modulation with a bright attack, tamed by filter 1.
              set (p, attack, 5.0f);
              set (p, decay, 0.8f);
              set (p, sustain, 0.45f);
              set (p, release, 0.5f);
              set (p, shape, 0.1f);
              set (p, fmdepth, 45.0f);
              set (p, fmfreq, 140.0f);
              set (p, velocity, 70.0f);
              set (p, amdepth, 0.0f);
              set (p, filteron[0], 1.0f);
              set (p, filterfreq[0], 5000.0f);
              set (p, q[0], 1.2f);
              set (p, platedrywet, 30.0f);
              set (p, trim, 0.20f);
          } },
        { "Three Filter Sweep", "Filters", [] (OrvanaAudioProcessor& p)
          {
              // Low-pass, band-pass and high-pass in series, each swept by its own LFO.
              set (p, shape, 0.9f);
              set (p, amdepth, 0.0f);
              for (int k = 0; k < 3; ++k)
                  set (p, filteron[k], 1.0f);
              set (p, filterfreq[0], 1800.0f);
              set (p, q[0], 2.0f);
              set (p, filterfreq[1], 900.0f);
              set (p, q[1], 1.5f);
              set (p, filtdrywet[1], 70.0f);
              set (p, filterfreq[2], 120.0f);
              set (p, q[2], 1.0f);
              for (int r = 0; r < 3; ++r)
              {
                  setting (p, StateIds::modrow[r], 19 + r);
                  set (p, lforate[r], 0.15f + 0.2f * (float) r);
                  set (p, lfodepthr[r][r], r == 2 ? 25.0f : 55.0f);
              }
              set (p, platedrywet, 30.0f);
              set (p, trim, 0.14f);
          } },
        { "MPE Breath Pad", "MPE", [] (OrvanaAudioProcessor& p)
          {
              // One voice per channel: slide opens filter 1, pressure drives the grains.
              set (p, mpemode, 1.0f);
              set (p, attack, 250.0f);
              set (p, release, 1.2f);
              set (p, shape, 0.6f);
              set (p, amdepth, 0.0f);
              set (p, filteron[0], 1.0f);
              set (p, filterfreq[0], 700.0f);
              set (p, q[0], 2.0f);
              set (p, grandrywet, 30.0f);
              setting (p, StateIds::modrow[0], 19);
              set (p, mididepthr[0][5], 70.0f);   // MPE slide
              setting (p, StateIds::modrow[1], 5);
              set (p, mididepthr[1][6], 60.0f);   // MPE pressure
              set (p, platedrywet, 45.0f);
              set (p, trim, 0.23f);
          } },
    };
    return list;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: orvana_factory_presets <folder>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI framework;

    const orvana::presets::PresetFolders folders { {}, juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]) };
    // What is no longer in the list goes.
    for (const auto& old : folders.user.getChildFile (category).findChildFiles (juce::File::findFiles, false, "*"))
        if (orvana::presets::hasPresetExtension (old))
            old.deleteFile();

    for (const auto& preset : factoryPresets())
    {
        OrvanaAudioProcessor p;
        preset.build (p);
        if (orvana::presets::savePreset (p, folders, category, preset.name, preset.typeTag)
            != orvana::presets::SaveResult::saved)
        {
            std::cerr << "could not write " << preset.name << "\n";
            return 1;
        }
        std::cout << category << "/" << preset.name << ".qmpreset\n";
    }
    return 0;
}
