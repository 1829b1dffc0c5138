#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The plates macro page: decay, metal cuts, drive and mix of all four plates. */
class Vx_Plates_Macro final : public juce::Component
{
public:
    explicit Vx_Plates_Macro (juce::AudioProcessorValueTreeState& state);
    ~Vx_Plates_Macro() override;

    /** Modulation rings: 0 mix, 1 plate decay, 2 metal cuts, 3 preamp drive. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Plates_Macro)
};
