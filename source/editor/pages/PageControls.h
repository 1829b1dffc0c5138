#pragma once

#include "editor/Layout.h"
#include "editor/looks/KnobLooks.h"
#include "editor/looks/Painting.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// What the module pages share when they put their controls together: the
// parameter attachments, the page buttons, the captions they paint and the
// modulation rings of the sliders that draw their own.
namespace orvana::editor::pages
{
using SliderAttachment = std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>;
using ButtonAttachment = std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>;

/** The slider bound to the parameter, or nothing when the state has no such parameter. */
SliderAttachment attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider);
/** The button bound to the switch (its toggle state follows the parameter at once),
    or nothing when the state has no such parameter. */
ButtonAttachment attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button);

/** A rectangle of the layout table as the framework's. */
inline juce::Rectangle<int> bounds (Rect r) noexcept { return toRectangle (r); }

/** A page button: its text, added visible, toggling on click, in the look. */
void setupToggleButton (juce::Component& page, juce::TextButton& button, const juce::String& text, juce::LookAndFeel& look);

/** A caption the page paints in the caption colour on the window's typeface. */
TextMark caption (const juce::String& text, Rect area, float height, int style = juce::Font::plain,
                  juce::Justification justification = juce::Justification::centred);

/** The ring of a slider whose look draws it (the shape, phase and window dials):
    the same switch as the knobs', repainting the slider once when it goes off. */
template <typename Look>
void switchSliderRing (Look& look, bool& cleared, juce::Slider& slider, bool on)
{
    if (knobs::switchRing (look.modActive, look.modAmount, cleared, on))
        slider.repaint();
}

/** The ring's amount of such a slider, and a repaint of the slider alone. */
template <typename Look>
void setSliderRingValue (Look& look, juce::Slider& slider, float amount)
{
    look.modAmount = amount;
    slider.repaint();
}
} // namespace orvana::editor::pages
