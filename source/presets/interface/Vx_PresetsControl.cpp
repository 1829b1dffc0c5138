#include "presets/interface/Vx_PresetsControl.h"

#include "editor/looks/Colours.h"
#include "presets/library/PresetFolders.h"

Vx_PresetsControl::Vx_PresetsControl (OrvanaAudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
                                      Vx_PresetsTable& table, PresetsDialog& dialog)
    : audioProcessor (processor), valueTreeState (state), presetsTable (table), presetsDialog (dialog)
{
    userPresetFolder = orvana::presets::defaultPresetFolders().user.getFullPathName();
}

Vx_PresetsControl::~Vx_PresetsControl() = default;

void Vx_PresetsControl::paint (juce::Graphics& g)
{
    g.fillAll (Vx_BackgroundColour);
}

void Vx_PresetsControl::resized() {}
