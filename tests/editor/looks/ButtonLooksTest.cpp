// Decisions of the button and combo-box looks, as tables: each look's face,
// colour and word per state, the filter faces and letters, and the combo
// look's font and dots.

#include "editor/looks/BoxLookAndFeel.h"
#include "editor/looks/ButtonLooks.h"
#include "editor/looks/Fonts.h"

#include <gtest/gtest.h>

namespace
{
using namespace orvana::editor;
using State = ButtonState;

// dark is the fill, outline and off-glyph colour. pale is the text and glyph colour on a filled
// face. paleFace is the off fill of the on/off frame. pressedGrey is the text colour of a pressed
// button that is still off.
const juce::Colour dark { 0xff232526 }, pale { 0xffd9e3ee }, paleFace { 0xffd9e4ef }, pressedGrey { 0xff8c8c8c };

// A grey level within one step of g (brightness and float greys may round apart).
::testing::AssertionResult isGrey (juce::Colour colour, float g)
{
    const int expected = juce::roundToInt (g * 255.0f);
    for (auto channel : { colour.getRed(), colour.getGreen(), colour.getBlue() })
        if (std::abs ((int) channel - expected) > 1)
            return ::testing::AssertionFailure() << colour.toDisplayString (true) << " is not grey " << g;
    if (! colour.isOpaque())
        return ::testing::AssertionFailure() << colour.toDisplayString (true) << " is not opaque";
    return ::testing::AssertionSuccess();
}

// Builds the failure-message label for a state: off, released and enabled reads "off", and all
// three flags set reads "on pressed disabled".
std::string describe (State s)
{
    return std::string (s.on ? "on" : "off") + (s.pressed ? " pressed" : "") + (s.enabled ? "" : " disabled");
}

//==============================================================================
TEST (BasicButtonLook, FilledWhenOnOutlinedWhenOffTextInThreeColours)
{
    // On, the face is a filled rounded rectangle inset by one pixel on every side, 40x16 becoming
    // (1, 1, 38, 14), with no outline. Off, only a one-pixel outline is drawn.
    const auto on = buttons::basicFrame (40, 16, true);
    ASSERT_TRUE (on.fill.has_value());
    EXPECT_FALSE (on.outline.has_value());
    EXPECT_EQ (on.fill->bounds, juce::Rectangle<float> (1, 1, 38, 14));
    EXPECT_EQ (on.fill->colour, dark);
    EXPECT_EQ (on.fill->cornerSize, 5.0f);

    const auto off = buttons::basicFrame (40, 16, false);
    EXPECT_FALSE (off.fill.has_value());
    ASSERT_TRUE (off.outline.has_value());
    EXPECT_EQ (off.outline->colour, dark);
    EXPECT_EQ (off.outline->lineWidth, 1.0f);

    // Text is pale whenever the button is on, pressedGrey while pressed but off, and the caption
    // colour when off and released, whether or not it is enabled. In every state the font is bold
    // 9 on the default face and the area is the whole button.
    struct Case { State state; juce::Colour colour; };
    const Case cases[] {
        { { true, false, true }, pale },
        { { true, true, true }, pale },
        { { false, true, true }, pressedGrey },
        { { false, false, true }, Vx_CaptionColour },
        { { false, false, false }, Vx_CaptionColour },
    };
    for (const auto& c : cases)
    {
        const auto text = buttons::basicText ("SYNC", 40, 16, c.state);
        EXPECT_EQ (text.colour, c.colour) << describe (c.state);
        EXPECT_EQ (text.text, "SYNC");
        EXPECT_EQ (text.font, (FontSpec { {}, 9.0f, juce::Font::bold }));
        EXPECT_EQ (text.area, juce::Rectangle<int> (0, 0, 40, 16));
    }
}

// A pressed button that is still off shows an empty word until it is released. Caller text passed
// through onOffOwnText gets the same colour per state. An off frame has both the paleFace fill and
// a dark outline, while an on frame is only filled.
TEST (OnOffButtonLook, WordAndColourPerState)
{
    struct Case { State state; const char* word; juce::Colour colour; };
    const Case cases[] {
        { { true, false, true }, "ON", pale },
        { { true, true, true }, "ON", pale },
        { { false, true, true }, "", pressedGrey },        // no word until released
        { { false, false, true }, "OFF", Vx_CaptionColour },
        { { false, false, false }, "OFF", Vx_CaptionColour },
    };
    for (const auto& c : cases)
    {
        const auto word = buttons::onOffWord (30, 16, c.state);
        EXPECT_EQ (word.text, juce::String (c.word)) << describe (c.state);
        EXPECT_EQ (word.colour, c.colour) << describe (c.state);
        EXPECT_EQ (word.font, (FontSpec { {}, 9.0f, juce::Font::bold }));
        const auto own = buttons::onOffOwnText ("x", 30, 16, c.state);
        EXPECT_EQ (own.colour, c.colour);
    }

    const auto on = buttons::onOffFrame (30, 16, true);
    ASSERT_TRUE (on.fill.has_value());
    EXPECT_EQ (on.fill->colour, dark);
    EXPECT_FALSE (on.outline.has_value());
    const auto off = buttons::onOffFrame (30, 16, false);
    ASSERT_TRUE (off.fill && off.outline);
    EXPECT_EQ (off.fill->colour, paleFace);
    EXPECT_EQ (off.outline->colour, dark);
}

TEST (SquareWaveButtonLook, GlyphInTheFaceColour)
{
    // Five one-pixel-thick rectangles trace one square pulse on a 21x15 button. Two uprights at x
    // 7 and x 13 run from y 4 to y 10 and are joined by a top bar, with a two-pixel foot at y 10
    // on each side.
    const juce::Rectangle<float> glyph[] { { 7, 4, 1, 7 }, { 7, 4, 6, 1 }, { 13, 4, 1, 7 }, { 5, 10, 2, 1 }, { 14, 10, 2, 1 } };
    for (bool on : { false, true })
    {
        const auto d = buttons::squareWave (21, 15, on);
        EXPECT_EQ (d.frame.fill.has_value(), on);
        EXPECT_EQ (d.frame.outline.has_value(), ! on);
        for (size_t i = 0; i < 5; ++i)
        {
            EXPECT_EQ (d.glyph[i].bounds, glyph[i]);
            EXPECT_EQ (d.glyph[i].colour, on ? pale : dark);
            EXPECT_EQ (d.glyph[i].lineWidth, 1.0f);
        }
    }
}

// filterFace takes (on, enabled) and picks one of four faces. The face is drawn from a 152x128
// source into 76x64, exactly half size.
TEST (FilterButtonLook, FacePerStateGlyphOrLettersPerType)
{
    using buttons::FilterFace;
    EXPECT_EQ (buttons::filterFace (true, true), FilterFace::on);
    EXPECT_EQ (buttons::filterFace (false, true), FilterFace::off);
    EXPECT_EQ (buttons::filterFace (true, false), FilterFace::disabledOn);
    EXPECT_EQ (buttons::filterFace (false, false), FilterFace::disabledOff);
    EXPECT_EQ (buttons::filterFacePlacement().destination, juce::Rectangle<int> (0, 0, 76, 64));
    EXPECT_EQ (buttons::filterFacePlacement().source, juce::Rectangle<int> (0, 0, 152, 128));

    using buttons::FilterGlyph;
    // Type 1 is low-pass, 2 is band-pass and 3 is high-pass. Any other value, such as 0, 7 or -1,
    // falls back to high-pass glyph and letters. Every glyph lands in the same 12x9 spot at (33,
    // 20), and only the low-pass source is narrower, at 21 pixels instead of 24.
    struct Case { int type; FilterGlyph glyph; int sourceWidth; const char* letters; };
    const Case cases[] {
        { 1, FilterGlyph::lowPass, 21, "LP" }, { 2, FilterGlyph::bandPass, 24, "BP" }, { 3, FilterGlyph::highPass, 24, "HP" },
        { 0, FilterGlyph::highPass, 24, "HP" }, { 7, FilterGlyph::highPass, 24, "HP" }, { -1, FilterGlyph::highPass, 24, "HP" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (buttons::filterGlyph (c.type), c.glyph) << c.type;
        const auto placement = buttons::filterGlyphPlacement (c.type);
        EXPECT_EQ (placement.destination, juce::Rectangle<int> (33, 20, 12, 9));
        EXPECT_EQ (placement.source, juce::Rectangle<int> (0, 0, c.sourceWidth, 18)) << c.type;

        const auto letters = buttons::filterLetters (c.type);
        EXPECT_EQ (letters.text, juce::String (c.letters)) << c.type;
        EXPECT_EQ (letters.font, (FontSpec { "Arial Narrow", 13.0f, juce::Font::bold | juce::Font::italic }));
        // The letters are near-black at 0.2 alpha, set in a 20x20 area at (32, 15), and shortened
        // with an ellipsis if they do not fit.
        EXPECT_EQ (letters.colour, juce::Colour::fromFloatRGBA (0.1f, 0.1f, 0.1f, 0.2f));
        EXPECT_EQ (letters.area, juce::Rectangle<int> (32, 15, 20, 20));
        EXPECT_EQ (letters.justification, juce::Justification (juce::Justification::centredLeft));
        EXPECT_EQ (letters.fit, TextFit::ellipsis);
    }

    // The letters are drawn on the embedded "Arial Narrow" face.
    const auto font = buttons::filterLetters (1).font.toFont();
    EXPECT_EQ (font.getTypefacePtr(), fonts::typeface ("Arial Narrow", juce::Font::bold | juce::Font::italic));
    EXPECT_EQ (font.getHeight(), 13.0f);
}

TEST (FilterSwitchLook, LampFromTheOnLampsWindow)
{
    // The lamp goes from a 105x120 source into 52x60.
    EXPECT_EQ (buttons::filterSwitchPlacement().destination, juce::Rectangle<int> (0, 0, 52, 60));
    EXPECT_EQ (buttons::filterSwitchPlacement().source, juce::Rectangle<int> (0, 0, 105, 120));
}

TEST (HeaderButtonLook, OutlineAndTextColourPerState)
{
    for (bool on : { false, true })
    {
        // A header frame always has both a fill and an outline. The fill is inset by one pixel
        // with a corner of 4, and only the outline colour follows the on state.
        const auto frame = buttons::headerFrame (100, 22, on);
        ASSERT_TRUE (frame.fill && frame.outline);
        EXPECT_EQ (frame.fill->bounds, juce::Rectangle<float> (1, 1, 98, 20));
        EXPECT_EQ (frame.fill->colour, Vx_BackgroundColour);
        EXPECT_EQ (frame.fill->cornerSize, 4.0f);
        EXPECT_EQ (frame.outline->colour, on ? Vx_AccentColour : juce::Colours::black);
        EXPECT_EQ (frame.outline->lineWidth, 1.3f);
    }
    // A 1x0 button would give a width and height of -1 after the inset. Instead they stay at 0, so
    // the bounds never go negative.
    EXPECT_EQ (buttons::headerFrame (1, 0, false).fill->bounds, juce::Rectangle<float> (1, 1, 0, 0));

    // Accent text appears only when the button is on, released and enabled. Off, released and
    // enabled gives 0.8 grey, and every other state, whether pressed or disabled, gives 0.3 grey.
    struct Case { State state; float grey; bool accent; };
    const Case cases[] {
        { { false, false, true }, 0.8f, false },
        { { true, false, true }, 0.0f, true },
        { { true, true, true }, 0.3f, false },    // pressed
        { { true, false, false }, 0.3f, false },  // on but disabled: grey text, pale outline
        { { false, false, false }, 0.3f, false },
        { { false, true, true }, 0.3f, false },
    };
    for (const auto& c : cases)
    {
        const auto text = buttons::headerText ("MOD MATRIX", 100, 22, c.state);
        if (c.accent)
            EXPECT_EQ (text.colour, Vx_AccentColour) << describe (c.state);
        else
            EXPECT_TRUE (isGrey (text.colour, c.grey)) << describe (c.state);
        EXPECT_EQ (text.font, (FontSpec { {}, 14.0f }));
        EXPECT_EQ (text.area, juce::Rectangle<int> (0, 0, 100, 22));
    }
}

TEST (SyncButtonLook, OutlineAndTextColourPerState)
{
    EXPECT_EQ (buttons::syncFrame (30, 20, true).outline->colour, Vx_AccentColour);
    // When off, the outline keeps the accent's hue but drops its brightness to 0.3.
    const auto dim = buttons::syncFrame (30, 20, false).outline->colour;
    EXPECT_EQ (dim, Vx_AccentColour.withBrightness (0.3f));
    EXPECT_NEAR (dim.getBrightness(), 0.3f, 0.01f);
    EXPECT_NEAR (dim.getHue(), Vx_AccentColour.getHue(), 0.02f);
    EXPECT_EQ (buttons::syncFrame (30, 20, false).fill->colour, Vx_BackgroundColour);

    struct Case { State state; float grey; bool accent; };
    // Accent only when on, released and enabled. Any pressed state gives 0.4 grey, even when
    // disabled. Otherwise, including on but disabled, the text is 0.9 grey.
    const Case cases[] {
        { { false, false, true }, 0.9f, false },
        { { true, false, true }, 0.0f, true },
        { { true, true, true }, 0.4f, false },   // pressed while on: grey, outline stays pale
        { { false, true, false }, 0.4f, false },
        { { true, false, false }, 0.9f, false }, // on but disabled
        { { false, false, false }, 0.9f, false },
    };
    for (const auto& c : cases)
    {
        const auto text = buttons::syncText ("sync", 30, 20, c.state);
        if (c.accent)
            EXPECT_EQ (text.colour, Vx_AccentColour) << describe (c.state);
        else
            EXPECT_TRUE (isGrey (text.colour, c.grey)) << describe (c.state);
        EXPECT_EQ (text.font, (FontSpec { {}, 11.0f }));
        // The 20-high button's text area is 18 high, two pixels shorter than the button.
        EXPECT_EQ (text.area, juce::Rectangle<int> (0, 0, 30, 18));
    }
}

TEST (ModeButtonLook, OrangeWhenOnBlueGreyWhenOff)
{
    // On or off, the text keeps the bold 12 font and fills the whole button; only the colour
    // changes.
    const auto on = buttons::modeText ("BASIC", 55, 24, true);
    const auto off = buttons::modeText ("FLEX", 58, 24, false);
    EXPECT_EQ (on.colour, juce::Colour (0xffe68c56));
    EXPECT_EQ (off.colour, juce::Colour (0xff757f8a));
    EXPECT_EQ (on.font, (FontSpec { {}, 12.0f, juce::Font::bold }));
    EXPECT_EQ (off.text, "FLEX");
    EXPECT_EQ (off.area, juce::Rectangle<int> (0, 0, 58, 24));
}

TEST (ButtonLooks, FontsOfTheStockButtonsAreTheWindowsFaces)
{
    juce::TextButton button ("X");
    Vx6_ButtonLF header;
    Vx_VCOMenuButtonLF mode;
    Vx_ModSyncButtonLF sync;
    Vx_BasicButtonLF basic;
    // The heights passed are the buttons' heights. The fonts returned match the specs checked
    // above: 14 for header, bold for mode, 11 for sync, and bold Verdana for basic.
    EXPECT_EQ (header.getTextButtonFont (button, 22).getHeight(), 14.0f);
    EXPECT_TRUE (mode.getTextButtonFont (button, 24).isBold());
    EXPECT_EQ (sync.getTextButtonFont (button, 20).getHeight(), 11.0f);
    EXPECT_EQ (basic.getTextButtonFont (button, 16).getTypefacePtr(), fonts::typeface ("Verdana", juce::Font::bold));
    // The derived looks carry the grey scheme of the stock widgets.
    EXPECT_EQ (header.findColour (juce::PopupMenu::backgroundColourId), grey (0.1f));
    EXPECT_EQ (sync.findColour (juce::TextEditor::backgroundColourId), Vx_BackgroundColour);
}

//==============================================================================
TEST (ComboLook, VerdanaRegular12ForTheBoxAndItsMenu)
{
    // The box and its popup menu both resolve to the same embedded plain Verdana at height 12.
    EXPECT_EQ (combo::font(), (FontSpec { "Verdana", 12.0f, juce::Font::plain }));
    Vx_BoxLookAndFeel look;
    juce::ComboBox box;
    for (const auto& font : { look.getComboBoxFont (box), look.getPopupMenuFont() })
    {
        EXPECT_EQ (font.getHeight(), 12.0f);
        EXPECT_FALSE (font.isBold());
        EXPECT_FALSE (font.isItalic());
        EXPECT_EQ (font.getTypefacePtr(), fonts::typeface ("Verdana", juce::Font::plain));
    }

    box.setBounds (0, 0, 95, 22);
    juce::Label label;
    look.positionComboBoxText (box, label);
    // For a 95x22 box the label is inset by one pixel at the left, top and bottom. That leaves 95
    // − 1 − 85 = 9 pixels on the right for the dots.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 1, 85, 20));
    EXPECT_EQ (label.getFont().getTypefacePtr(), fonts::typeface ("Verdana", juce::Font::plain));
    EXPECT_EQ (label.getFont().getHeight(), 12.0f);
}

TEST (ComboLook, RoundedBoxAndThreeDots)
{
    const auto d = combo::boxDrawing (95, 22, juce::Colour (0xff404040));
    EXPECT_EQ (d.box.bounds, juce::Rectangle<float> (0, 0, 95, 22));
    EXPECT_EQ (d.box.cornerSize, 3.0f);
    EXPECT_EQ (d.box.colour, juce::Colour (0xff404040));
    // The dots sit at x 89, inside the strip the label leaves free. They are listed middle first
    // (y 10), then above (6) and below (14), four pixels apart, each 1.5 pixels square in 0.9
    // grey.
    const float ys[] { 10, 6, 14 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (d.dots[i].bounds, juce::Rectangle<float> (89, ys[i], 1.5f, 1.5f));
        EXPECT_EQ (d.dots[i].colour, grey (0.9f));
    }
}
} // namespace
