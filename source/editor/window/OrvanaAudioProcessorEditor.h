#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OrvanaAudioProcessor;

// The plug-in window.
class OrvanaAudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    OrvanaAudioProcessorEditor (OrvanaAudioProcessor& processor,
                                juce::AudioProcessorValueTreeState& state);
    ~OrvanaAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    OrvanaAudioProcessor& audioProcessor;
    juce::AudioProcessorValueTreeState& valueTreeState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanaAudioProcessorEditor)
};
