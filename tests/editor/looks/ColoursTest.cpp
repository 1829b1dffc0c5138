// The grey scheme of the stock widgets and the three named colours every page paints with.
#include "editor/looks/Colours.h"

#include <gtest/gtest.h>

namespace
{
// The stock widgets' grey scheme, by the framework's numeric colour ids, so a
// wrong enumerator (the caret's colour set on the text, say) is caught too.
struct StockColour
{
    int id;
    const char* what;
    juce::Colour expected;
};

juce::Colour greyOf (float g) { return juce::Colour::fromFloatRGBA (g, g, g, 1.0f); }
} // namespace

TEST (Colours, StockWidgetsTakeTheGreyScheme)
{
    const StockColour table[] = {
        { 0x1000101, "text button, on", greyOf (0.2f) },
        { 0x1000100, "text button", greyOf (0.1f) },
        { 0x1000af0, "bubble background", greyOf (0.3f) },
        { 0x1000204, "caret", greyOf (0.9f) },
        { 0x1000201, "text editor text", greyOf (0.9f) },
        { 0x1000200, "text editor background", juce::Colour (0xff0d0d0e) },
        { 0x1000205, "text editor outline", greyOf (0.3f) },
        { 0x1000206, "text editor focused outline", greyOf (0.4f) },
        { 0x1000202, "text editor highlight", greyOf (0.3f) },
        { 0x1000600, "pop-up menu text", greyOf (0.5f) },
        { 0x1000700, "pop-up menu background", greyOf (0.1f) },
        { 0x1000900, "pop-up menu highlighted background", greyOf (0.3f) },
        { 0x1000800, "pop-up menu highlighted text", greyOf (0.9f) },
        { 0x1000b00, "combo box background", greyOf (0.12f) },
        { 0x1000a00, "combo box text", greyOf (0.9f) },
        { 0x1002800, "list box background", greyOf (0.05f) },
        { 0x1000400, "scroll bar thumb", greyOf (0.4f) },
    };

    Vx_LAFColours look;
    for (const auto& c : table)
    {
        EXPECT_TRUE (look.isColourSpecified (c.id)) << c.what;
        EXPECT_EQ (look.findColour (c.id), c.expected) << c.what;
        EXPECT_TRUE (look.findColour (c.id).isOpaque()) << c.what;
    }
}

TEST (Colours, NamedColoursHoldTheirValues)
{
    EXPECT_EQ (Vx_BackgroundColour.getARGB(), 0xff0d0d0eu);
    EXPECT_EQ (Vx_CaptionColour.getARGB(), 0xff0a0a0au);
    EXPECT_EQ (Vx_AccentColour.getARGB(), 0xffd5dff6u);
}
