#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The 4 x 4 mixer: the routing of the four oscillators into the four buses. */
class Vx_Mixer_Macro final : public juce::Component
{
public:
    explicit Vx_Mixer_Macro (juce::AudioProcessorValueTreeState& state);
    ~Vx_Mixer_Macro() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Mixer_Macro)
};
