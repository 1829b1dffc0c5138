#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The AM macro page: depth, rate, shape and phase offset of all four AM oscillators. */
class Vx_AM_Macro final : public juce::Component
{
public:
    explicit Vx_AM_Macro (juce::AudioProcessorValueTreeState& state);
    ~Vx_AM_Macro() override;

    /** Recomputes the four buses' phase indicators from the parameters and repaints. */
    void updateBusPhases();
    /** Modulation rings: 0 depth, 1 phase offset, 2 shape, 3 rate. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_AM_Macro)
};
