#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The granular macro page: the controls that act on all four granulators. */
class Vx_Gran_Macro final : public juce::Component
{
public:
    explicit Vx_Gran_Macro (juce::AudioProcessorValueTreeState& state);
    ~Vx_Gran_Macro() override;

    /** Modulation rings: 0 mix, 1 rate, 2 grain size, 3 pitch, 4 feedback,
        5 randomize, 6 window. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Gran_Macro)
};
