/*
 * Provides the grey() helper and the grey scheme of the stock widgets. Vx_LAFColours registers
 * that scheme once, in its constructor, so every look derived from it starts with these colours.
 */
#include "editor/looks/Colours.h"

namespace orvana::editor
{
juce::Colour grey (float g, float alpha) noexcept
{
    // Each channel is set to g; for example, grey (0.9f) gives red, green and blue of 0.9 at full
    // alpha.
    return juce::Colour::fromFloatRGBA (g, g, g, alpha);
}
} // namespace orvana::editor

using orvana::editor::grey;

Vx_LAFColours::Vx_LAFColours()
{
    setColour (juce::TextButton::buttonOnColourId, grey (0.2f));
    setColour (juce::TextButton::buttonColourId, grey (0.1f));
    setColour (juce::BubbleComponent::backgroundColourId, grey (0.3f));
    setColour (juce::CaretComponent::caretColourId, grey (0.9f));
    setColour (juce::TextEditor::textColourId, grey (0.9f));
    // Text editors use the window's background fill rather than a grey.
    setColour (juce::TextEditor::backgroundColourId, Vx_BackgroundColour);
    setColour (juce::TextEditor::outlineColourId, grey (0.3f));
    setColour (juce::TextEditor::focusedOutlineColourId, grey (0.4f));
    setColour (juce::TextEditor::highlightColourId, grey (0.3f));
    setColour (juce::PopupMenu::textColourId, grey (0.5f));
    setColour (juce::PopupMenu::backgroundColourId, grey (0.1f));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, grey (0.3f));
    setColour (juce::PopupMenu::highlightedTextColourId, grey (0.9f));
    // Vx_BoxLookAndFeel::drawComboBox reads this colour through findColour for the box fill,
    // unless a box sets its own.
    setColour (juce::ComboBox::backgroundColourId, grey (0.12f));
    setColour (juce::ComboBox::textColourId, grey (0.9f));
    setColour (juce::ListBox::backgroundColourId, grey (0.05f));
    setColour (juce::ScrollBar::thumbColourId, grey (0.4f));
}

Vx_LAFColours::~Vx_LAFColours() = default;
