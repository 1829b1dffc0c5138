#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The plates quad page: each bus's plate switch, decay and drive. */
class Vx_Plates_Quad final : public juce::Component
{
public:
    explicit Vx_Plates_Quad (juce::AudioProcessorValueTreeState& state);
    ~Vx_Plates_Quad() override;

    /** Modulation rings: 0..3 drive of buses 1..4, 4..7 decay of buses 1..4. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Plates_Quad)
};
