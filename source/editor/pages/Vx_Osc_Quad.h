#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The oscillator quad page: the four oscillators' pitches and the settings of the VCO type. */
class Vx_Osc_Quad final : public juce::Component
{
public:
    explicit Vx_Osc_Quad (juce::AudioProcessorValueTreeState& state);
    ~Vx_Osc_Quad() override;

    /** Selects each oscillator setting's choice from the state tree. */
    void loadFromState();
    /** Shows the controls of a VCO type (0 BASIC .. 4 FLEX); another type is
        stored and changes no control. */
    void setVcoType (int type);
    /** The type last given to setVcoType (0 until the first call). */
    int getVcoType() const noexcept { return vcoType; }
    /** Modulation ring: 0 the FLEX spread knob. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;
    int vcoType = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Osc_Quad)
};
