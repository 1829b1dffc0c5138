/*
 * Helpers shared by the knob components: assemble runs in a knob's constructor, the setup
 * functions run once the slider is bound, and disconnect runs first in its destructor.
 */
#include "editor/controls/KnobParts.h"

#include "editor/Layout.h"
#include "editor/looks/Colours.h"
#include "editor/looks/KnobLooks.h"

namespace orvana::editor::knobs
{
void assemble (juce::Component& knob, juce::Slider& slider, juce::Label& caption, juce::LookAndFeel& look)
{
    // The caption goes in first so that the slider, added later, sits in front of it in the child
    // order and gets the mouse over the shared area.
    knob.addAndMakeVisible (caption);
    knob.addAndMakeVisible (slider);
    slider.setLookAndFeel (&look); // announced to the slider only when it changes
}

void disconnect (juce::Slider& slider) noexcept
{
    slider.onDragStart = nullptr;
    slider.onDragEnd = nullptr;
    slider.onValueChange = nullptr;
}

void showValueBox (juce::Slider& slider, bool dragging)
{
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, true, valueBoxWidth (dragging, slider.getWidth()),
                            layout::knobs::textBoxHeight);
}

void setupValueText (juce::Slider& slider, const juce::String& suffix, int decimals)
{
    slider.setTextValueSuffix (suffix);
    // Clearing the function the binding installed makes the slider fall back to its own text: the
    // suffix and the decimal places below.
    slider.textFromValueFunction = nullptr;
    // A negative count is clamped, so -2 displays as 0 places, a whole number.
    slider.setNumDecimalPlacesToDisplay (juce::jmax (0, decimals));
    slider.setTextBoxIsEditable (false);
    showValueBox (slider, false);
    slider.setColour (juce::Slider::textBoxTextColourId, Vx_CaptionColour);
}

void setupCaption (juce::Label& caption, const juce::String& text, float height)
{
    caption.setText (text, juce::dontSendNotification);
    caption.setFont (FontSpec { {}, height }.toFont()); // repaints only when the font changes
    caption.setColour (juce::Label::textColourId, Vx_CaptionColour);
    caption.setJustificationType (juce::Justification::centred);
}
} // namespace orvana::editor::knobs
