#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The granular quad page: grain size and pitch per bus. */
class Vx_Gran_Quad final : public juce::Component
{
public:
    explicit Vx_Gran_Quad (juce::AudioProcessorValueTreeState& state);
    ~Vx_Gran_Quad() override;

    /** Modulation rings: 0..3 grain size of buses 1..4, 4..7 pitch of buses 1..4. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Gran_Quad)
};
