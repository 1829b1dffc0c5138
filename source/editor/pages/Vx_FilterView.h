#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** One filter strip of the lower row (filter 1, 2 or 3 of every bus): the on
    switch, the HP, BP and LP type buttons and the FREQ, Q and MIX knobs. */
class Vx_FilterView final : public juce::Component
{
public:
    Vx_FilterView (juce::AudioProcessorValueTreeState& state, int filterNumber);
    ~Vx_FilterView() override;

    /** Lights the type button of the strip's type key in the state tree. */
    void updateTypeButtons();
    /** Enables the type buttons, FREQ and Q while the filter is on. */
    void updateEnablement();
    /** Switches the FREQ knob's modulation ring on or off. */
    void setModActive (bool active);
    /** Passes a modulation amount to the FREQ knob's ring. */
    void setModValue (float amount);

    int getFilterNumber() const noexcept { return filterNumber; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image stripPicture;
    int filterNumber = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_FilterView)
};
