#pragma once

#include "editor/Layout.h"
#include "editor/controls/ParameterBinding.h"
#include "editor/looks/KnobLooks.h"
#include "editor/looks/Painting.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// What the module pages share when they put their controls together: the
// parameter bindings, the page buttons, the captions they paint and the
// modulation rings of the sliders that draw their own.
namespace orvana::editor::pages
{
using SliderAttachment = std::unique_ptr<SliderBinding>;
using ButtonAttachment = std::unique_ptr<ButtonBinding>;

/** The slider bound to the parameter, or nothing when the state has no such parameter. */
SliderAttachment attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider);
/** The button bound to the switch (its toggle state follows the parameter at once),
    or nothing when the state has no such parameter. */
ButtonAttachment attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button);

/** The caption height of every knob on the pages. */
inline constexpr float knobCaptionHeight = 12.0f;

/** A medium or small knob added visible to its page and set up with its value
    suffix, decimal places and caption; call once its slider is attached, so it
    takes its range and value from the parameter. */
template <typename Knob>
void addKnob (juce::Component& page, Knob& knob, const juce::String& suffix, int decimals, const juce::String& caption)
{
    page.addAndMakeVisible (knob);
    knob.setup (suffix, decimals, caption, knobCaptionHeight);
}

/** The knob of a ring index over two rows of four knobs: 0..3 the first row,
    4..7 the second; none for any other index. */
template <typename Knob>
Knob* knobOfTwoRows (std::array<Knob, 4>& first, std::array<Knob, 4>& second, int index) noexcept
{
    if (index >= 0 && index < 4)
        return &first[(size_t) index];
    if (index >= 4 && index < 8)
        return &second[(size_t) (index - 4)];
    return nullptr;
}

/** A page button: its text, added visible, toggling on click, in the look,
    and whether a click gives it the keyboard focus (a button's default). */
void setupToggleButton (juce::Component& page, juce::TextButton& button, const juce::String& text, juce::LookAndFeel& look,
                        bool wantsKeyboardFocus = true);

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
