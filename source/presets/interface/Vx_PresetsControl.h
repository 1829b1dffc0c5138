#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OrvanaAudioProcessor;
class PresetsDialog;
class Vx_PresetsTable;

/** The preset bar of the header: the current preset's name, the browser,
    previous and next, save and delete. */
class Vx_PresetsControl final : public juce::Component
{
public:
    Vx_PresetsControl (OrvanaAudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
                       Vx_PresetsTable& table, PresetsDialog& dialog);
    ~Vx_PresetsControl() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The folder user presets are saved in, as found when the bar was built. */
    juce::String userPresetFolder;

private:
    OrvanaAudioProcessor& audioProcessor;
    juce::AudioProcessorValueTreeState& valueTreeState;
    Vx_PresetsTable& presetsTable;
    PresetsDialog& presetsDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_PresetsControl)
};
