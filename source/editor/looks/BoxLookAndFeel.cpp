/*
 * Combo-box drawing is built as plain values in the combo namespace: a filled rounded box, a
 * column of three dots, the label's bounds and one font spec. Vx_BoxLookAndFeel's overrides turn
 * these into painting, label layout and fonts, and inherit the grey colour scheme from
 * Vx_LAFColours.
 */
#include "editor/looks/BoxLookAndFeel.h"

namespace orvana::editor::combo
{
BoxDrawing boxDrawing (int width, int height, juce::Colour background)
{
    // The dots are 1.5-px squares 6 px in from the right edge, at y 6, 10 and 14; for a box 100
    // wide they sit at x 94.
    const auto dot = [width] (float y) {
        return FillMark { { (float) width - 6.0f, y, 1.5f, 1.5f }, 0.0f, grey (0.9f) };
    };
    return { FillMark { { 0.0f, 0.0f, (float) width, (float) height }, 3.0f, background },
             { dot (10.0f), dot (6.0f), dot (14.0f) } };
}

juce::Rectangle<int> textBounds (int width, int height) noexcept
{
    // The label keeps a 1-px border and gives up 10 px on the right to the dots; for a 100 × 20
    // box it is 90 × 18 at (1, 1).
    return { 1, 1, width - 10, height - 2 };
}

FontSpec font()
{
    return { "Verdana", 12.0f, juce::Font::plain };
}
} // namespace orvana::editor::combo

using namespace orvana::editor;

void Vx_BoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // The box's own background colour when it has one, else the scheme's.
    const auto drawing = combo::boxDrawing (width, height, box.findColour (juce::ComboBox::backgroundColourId));
    paint (g, drawing.box);
    for (const auto& dot : drawing.dots)
        paint (g, dot);
}

juce::Font Vx_BoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    // The box and its pop-up menu share one font spec.
    return combo::font().toFont();
}

void Vx_BoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (combo::textBounds (box.getWidth(), box.getHeight()));
    label.setFont (getComboBoxFont (box));
}

juce::Font Vx_BoxLookAndFeel::getPopupMenuFont()
{
    return combo::font().toFont();
}
