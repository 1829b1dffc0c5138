/*
 * Helpers the pages call while building their controls: they bind sliders and buttons to
 * parameters, set up toggle buttons the same way on every page, and build caption text marks.
 */
#include "editor/pages/PageControls.h"

#include "editor/looks/Colours.h"

namespace orvana::editor::pages
{
SliderAttachment attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider)
{
    // The parameter is looked up first, so a missing id yields an empty pointer and no binding is
    // built.
    if (state.getParameter (parameterId) == nullptr)
        return {};
    return std::make_unique<SliderBinding> (state, parameterId, slider);
}

ButtonAttachment attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button)
{
    if (state.getParameter (parameterId) == nullptr)
        return {};
    return std::make_unique<ButtonBinding> (state, parameterId, button);
}

void setupToggleButton (juce::Component& page, juce::TextButton& button, const juce::String& text, juce::LookAndFeel& look,
                        bool wantsKeyboardFocus)
{
    button.setButtonText (text);
    page.addAndMakeVisible (button);
    button.setClickingTogglesState (true);
    button.setWantsKeyboardFocus (wantsKeyboardFocus);
    button.setLookAndFeel (&look);
}

TextMark caption (const juce::String& text, Rect area, float height, int style, juce::Justification justification)
{
    // The caption uses an empty typeface field, the given height and style, and ellipsis fitting
    // when the text overruns its area.
    return { text, FontSpec { {}, height, style }, Vx_CaptionColour, toRectangle (area), justification, TextFit::ellipsis };
}
} // namespace orvana::editor::pages
