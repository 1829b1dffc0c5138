#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The oscillator macro page: envelope, FM, shape and the four oscillators' levels. */
class Vx_Osc_Macro final : public juce::Component
{
public:
    explicit Vx_Osc_Macro (juce::AudioProcessorValueTreeState& state);
    ~Vx_Osc_Macro() override;

    /** Modulation rings: 0 shape slider, 1 FM depth, 2 FM frequency. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Osc_Macro)
};
