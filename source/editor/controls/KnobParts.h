#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the three knob components share: how a knob is put together, how its
// value text and caption are set up, and the value box that shows while it turns.
namespace orvana::editor::knobs
{
/** Adds the caption and then the slider as visible children of the knob and
    gives the slider the knob's look. */
void assemble (juce::Component& knob, juce::Slider& slider, juce::Label& caption, juce::LookAndFeel& look);

/** Clears the slider's callbacks. A knob calls it first in its destructor:
    a slider destroyed under a drag (the window closed while the mouse button
    is held) ends the drag from its own destructor, and the knob's drag-end
    handler would then reach the half-destroyed slider and the labels. */
void disconnect (juce::Slider& slider) noexcept;

/** The value box's width for the drag state (read-only, below, 15 high). */
void showValueBox (juce::Slider& slider, bool dragging);

/** The slider's own value text: the value with `decimals` places (0 or less:
    the nearest whole number) and the suffix, in place of the text the parameter
    attachment installed; the box below, read-only, 0 wide until a drag starts. */
void setupValueText (juce::Slider& slider, const juce::String& suffix, int decimals);

/** Caption text, a plain font of the window's typeface at `height`, the caption
    colour, centred. */
void setupCaption (juce::Label& caption, const juce::String& text, float height);
} // namespace orvana::editor::knobs
