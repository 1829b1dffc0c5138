#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The AM quad page: the phase of each bus's AM oscillator. */
class Vx_AM_Quad final : public juce::Component
{
public:
    explicit Vx_AM_Quad (juce::AudioProcessorValueTreeState& state);
    ~Vx_AM_Quad() override;

    /** Recomputes the four buses' phase indicators from the parameters and repaints. */
    void updateBusPhases();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_AM_Quad)
};
