#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The oscillator macro page: envelope, FM, shape and the four oscillators' levels. */
class Vx_Osc_Macro final : public juce::Component
{
public:
    explicit Vx_Osc_Macro (juce::AudioProcessorValueTreeState& state);
    ~Vx_Osc_Macro() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Osc_Macro)
};
