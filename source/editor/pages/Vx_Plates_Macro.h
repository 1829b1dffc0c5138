#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The plates macro page: decay, metal cuts, drive and mix of all four plates. */
class Vx_Plates_Macro final : public juce::Component
{
public:
    explicit Vx_Plates_Macro (juce::AudioProcessorValueTreeState& state);
    ~Vx_Plates_Macro() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Plates_Macro)
};
