#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The audio-input page: the levels of the audio input into the four buses. */
class Vx_Osc_Audio final : public juce::Component
{
public:
    explicit Vx_Osc_Audio (juce::AudioProcessorValueTreeState& state);
    ~Vx_Osc_Audio() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;
    juce::Image audioPanelPicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Osc_Audio)
};
