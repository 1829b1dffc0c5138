#pragma once

#include "editor/looks/KnobLooks.h"

/** The small round knob of the module pages: a rotary slider on the small
    dial, a caption below it, a value box while it turns and a modulation ring;
    while disabled it shows no pointer.
    Pages attach `slider` to a parameter, call `setup` once and place the knob. */
class Vx_OrvSmallRotary : public juce::Component
{
public:
    Vx_OrvSmallRotary();
    ~Vx_OrvSmallRotary() override;

    /** Value suffix, decimal places, caption text and caption font height;
        call after the slider is attached to its parameter. */
    void setup (const juce::String& suffix, int decimalPlaces, const juce::String& captionText, float fontHeight);

    /** On: the ring shows from the next amount. Off: clears it, repainting once
        after an activation and never again until the next activation. */
    void setModActive (bool active);
    /** The ring's amount (-1..1) and a repaint of the slider; ignored while the
        slider is disabled. */
    void setModValue (float amount);

    void resized() override;

    Vx_OrvSmallRotaryLF look;
    // Before the slider, whose drag callbacks show and hide it.
    juce::Label caption;
    juce::Slider slider { juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow };
    bool ringCleared = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_OrvSmallRotary)
};
