#pragma once

#include "editor/looks/KnobLooks.h"

/** The medium tempo-note knob: a rotary slider on the plain medium dial with a
    caption, and a note label ("x1/16" .. "x16") in the caption's place while it
    turns. It has no modulation ring. */
class Vx_OrvMediumRotaryBPM : public juce::Component
{
public:
    Vx_OrvMediumRotaryBPM();
    ~Vx_OrvMediumRotaryBPM() override;

    /** Value suffix, caption text (the note label's text until the first turn)
        and font height; call after the slider is attached to its parameter. */
    void setup (const juce::String& suffix, const juce::String& captionText, float fontHeight);

    /** The note label shows the text of the slider's value rounded to a whole
        number, or nothing outside 1..15. */
    void updateNoteText();

    void resized() override;

    Vx_OrvMediumRotaryBPMLF look;
    // Before the slider, whose callbacks show, hide and write them.
    juce::Label caption;
    juce::Label noteLabel;
    juce::Slider slider { juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_OrvMediumRotaryBPM)
};
