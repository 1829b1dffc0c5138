#pragma once

#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"

#include <array>

namespace orvana::editor::combo
{
/** A rounded box in the combo's background colour and a vertical mark of
    three dots where the framework draws its arrow. */
struct BoxDrawing
{
    FillMark box;
    std::array<FillMark, 3> dots;
};

BoxDrawing boxDrawing (int width, int height, juce::Colour background);
/** Where the selected item's text sits. */
juce::Rectangle<int> textBounds (int width, int height) noexcept;
/** "Verdana" Regular 12: the box's text and its pop-up menu. */
FontSpec font();
} // namespace orvana::editor::combo

/** Every combo box of the window: modulation targets and the oscillator
    quad page's choices. */
class Vx_BoxLookAndFeel : public Vx_LAFColours
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getPopupMenuFont() override;
};
