// What the preset bar, browser and overlay draw: the looks' decisions as
// tables, and screenshots of the three (kept as artefacts) with pixel checks.

#include <gtest/gtest.h>

#include "presets/interface/PresetWindow.h"
#include "support/Artefacts.h"
#include "support/Pixels.h"

using namespace orvana::test;
namespace looks = orvana::presets::looks;
using orvana::editor::ButtonState;

namespace
{
// Within `tolerance` steps of grey g in each channel (blending rounds).
::testing::AssertionResult isGrey (juce::Colour colour, float g, int tolerance = 1)
{
    // Grey g becomes one level per channel: 0.05 × 255 = 12.75 rounds to 13, so with tolerance 1
    // each channel must lie in 12..14.
    const int expected = juce::roundToInt (g * 255.0f);
    // Only red, green and blue are compared; alpha never affects the result.
    for (auto channel : { colour.getRed(), colour.getGreen(), colour.getBlue() })
        if (std::abs ((int) channel - expected) > tolerance)
            return ::testing::AssertionFailure() << colour.toDisplayString (true) << " is not grey " << g;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST (PresetLooks, BrowseArrowAndIconButtonsPerState)
{
    // The fill is inset one pixel on each side: 27 by 25 gives a 25 by 23 fill at (1, 1), with
    // 5-pixel corners.
    const auto on = looks::browseFrame (27, 25, true);
    ASSERT_TRUE (on.fill && on.outline);
    EXPECT_EQ (on.fill->bounds, juce::Rectangle<float> (1, 1, 25, 23));
    EXPECT_EQ (on.fill->cornerSize, 5.0f);
    EXPECT_TRUE (isGrey (on.fill->colour, 0.05f));
    EXPECT_EQ (on.outline->colour, juce::Colour (0xffd9e3ee));
    // Switched off, the frame has no fill and keeps only a 1-pixel outline, in the grey the fill
    // had when on.
    const auto off = looks::browseFrame (27, 25, false);
    EXPECT_FALSE (off.fill.has_value());
    ASSERT_TRUE (off.outline.has_value());
    EXPECT_TRUE (isGrey (off.outline->colour, 0.05f));
    EXPECT_EQ (off.outline->lineWidth, 1.0f);

    // Each case pairs a button state with the grey that every bar must take in it.
    struct Case { ButtonState state; float grey; };
    const Case bars[] { { { false, false, true }, 0.8f }, { { true, false, true }, 0.99f },
                        { { true, true, true }, 0.5f }, { { false, true, true }, 0.5f } };
    for (const auto& c : bars)
    {
        const auto marks = looks::browseBars (c.state);
        for (size_t i = 0; i < marks.size(); ++i)
        {
            EXPECT_TRUE (isGrey (marks[i].colour, c.grey));
            // Bars stack 4 pixels apart from y 8, so bar 0 spans y 8..10 and bar 1 spans y 12..14,
            // each 13 wide from x 7.
            EXPECT_EQ (marks[i].bounds, juce::Rectangle<float> (7.0f, 8.0f + 4.0f * (float) i, 13.0f, 2.0f));
        }
    }

    // The first argument picks the glyph: true draws ">", false draws "<".
    EXPECT_EQ (looks::arrowText (true, 35, 30, false).text, ">");
    EXPECT_EQ (looks::arrowText (false, 40, 30, false).text, "<");
    EXPECT_TRUE (isGrey (looks::arrowText (false, 40, 30, false).colour, 0.9f));
    // The last argument dims the arrow from grey 0.9 to 0.6.
    EXPECT_TRUE (isGrey (looks::arrowText (false, 40, 30, true).colour, 0.6f));
    EXPECT_EQ (looks::arrowText (true, 35, 30, false).area, juce::Rectangle<int> (0, 0, 35, 30));
    EXPECT_EQ (looks::arrowText (true, 35, 30, false).font, (orvana::editor::FontSpec { {}, 20.0f, juce::Font::bold }));

    EXPECT_EQ (looks::iconButtonOutline (27, 25, false).colour, juce::Colours::black);
    EXPECT_TRUE (isGrey (looks::iconButtonOutline (27, 25, true).colour, 0.25f));
    EXPECT_EQ (looks::saveIconPlacement().destination, juce::Rectangle<int> (6, 6, 15, 15));
    // The delete icon's 48 by 48 source is scaled into 17 by 17 at (5, 4).
    EXPECT_EQ (looks::deleteIconPlacement().destination, juce::Rectangle<int> (5, 4, 17, 17));
    EXPECT_EQ (looks::deleteIconPlacement().source, juce::Rectangle<int> (0, 0, 48, 48));

    // A press toggles the browser strictly between x 50 and 270.
    for (auto [x, toggles] : { std::pair { 50.0f, false }, { 50.5f, true }, { 269.9f, true }, { 270.0f, false }, { 10.0f, false } })
        EXPECT_EQ (orvana::presets::bar::pressTogglesBrowser (x), toggles) << x;
}

TEST (PresetLooks, BrowserRowsAlternateAndTheSelectionStandsOut)
{
    namespace browser = orvana::presets::browser;
    // Unselected rows alternate by parity: even rows (0, 4) are grey 0.13 and odd rows are 0.2.
    EXPECT_TRUE (isGrey (browser::rowFill (0, false), 0.13f));
    EXPECT_TRUE (isGrey (browser::rowFill (1, false), 0.2f));
    EXPECT_TRUE (isGrey (browser::rowFill (4, false), 0.13f));
    // Selection overrides parity, whatever the row.
    for (int row : { 0, 1, 7 })
        EXPECT_EQ (browser::rowFill (row, true), juce::Colour (0xff626970));

    const auto text = browser::rowText ("Warm", 228, 25);
    // The text starts 7 pixels in and keeps the full width and height it was given.
    EXPECT_EQ (text.area, juce::Rectangle<int> (7, 0, 228, 25));
    EXPECT_EQ (text.justification, juce::Justification::centredLeft);

    const auto lists = browser::listBounds (285);
    // At height 285 the lists are 250 high from y 30, with a one-pixel gap between them: 5 + 175 =
    // 180, so the next list starts at 181, and 181 + 175 = 356 puts the third at 357.
    EXPECT_EQ (lists[0], juce::Rectangle<int> (5, 30, 175, 250));
    EXPECT_EQ (lists[1], juce::Rectangle<int> (181, 30, 175, 250));
    EXPECT_EQ (lists[2], juce::Rectangle<int> (357, 30, 228, 250));
}

TEST (PresetLooks, ScreenshotsOfTheBarTheBrowserAndTheOverlay)
{
    PresetWindow w;
    // Two factory and two user categories; the last preset has no tag.
    w.addPreset (w.factory(), "An Overview", "A Default Instrument", 1.0f, "Intro");
    w.addPreset (w.factory(), "An Overview", "Glass Bells", 1.0f, "Keys");
    w.addPreset (w.factory(), "Pads", "Slow Plate Wash", 1.0f, "Pad");
    w.addPreset (w.factory(), "Pads", "Warm Quad Drift", 1.0f, "Pad");
    w.addPreset (w.user(), "My Sounds", "Bright Pluck", 0.8f, "Keys");
    w.addPreset (w.user(), "My Sounds", "Dark Drone", 0.8f, "Drone");
    w.addPreset (w.user(), "My Sounds", "Metal Rain", 0.8f, "Drone");
    w.addPreset (w.user(), "Sketches", "Idea 2", 0.8f);
    auto& bar = w.open();

    // The bar as it opens: the default name, no delete button (a factory category).
    const auto barShot = snapshot (bar, 2.0f);
    saveArtefact (barShot, "preset-bar");
    // The bar was shot at scale 2, so bar point (45, 2) is pixel (90, 4).
    EXPECT_TRUE (isGrey (barShot.getPixelAt (2 * 45, 2 * 2), 0.18f));
    EXPECT_GT (brightPixels (barShot, { 2 * 40, 0, 2 * 235, 2 * 30 }), 200) << "the name";
    EXPECT_GT (brightPixels (barShot, { 0, 0, 2 * 40, 2 * 30 }), 20) << "the previous arrow";
    EXPECT_GT (brightPixels (barShot, { 2 * 280, 0, 2 * 35, 2 * 30 }), 20) << "the next arrow";
    EXPECT_GT (brightPixels (barShot, { 2 * 405, 0, 2 * 27, 2 * 30 }), 20) << "the browse bars";
    // The delete button's place, x 330..357, must hold no bright pixel while a factory category is
    // selected.
    EXPECT_EQ (brightPixels (barShot, { 2 * 330, 2 * 3, 2 * 27, 2 * 25 }), 0) << "no delete button";

    // The browser open on a user category, with a preset loaded.
    w.click (bar.getBrowseButton());
    w.pickCategory ("My Sounds");
    // A tick after each pick lets the selection load before the next step.
    w.tick();
    w.pickPreset ("Dark Drone");
    w.tick();
    ASSERT_EQ (bar.getCurrentPresetName(), "Dark Drone");
    const juce::Rectangle<int> upperCentre { 290, 0, 611, 345 };
    const auto browserShot = w.canvas.createComponentSnapshot (upperCentre, true, 1.0f).convertedToFormat (juce::Image::ARGB);
    saveArtefact (browserShot, "preset-browser");
    // Converts window coordinates into the snapshot's own coordinates by subtracting the
    // rectangle's origin.
    auto at = [&] (int x, int y) { return browserShot.getPixelAt (x - upperCentre.getX(), y - upperCentre.getY()); };
    // With the browser's origin at (300, 52), x 180 is the one-pixel gap between the first list
    // (5..179) and the second (181 on).
    EXPECT_TRUE (isColour (at (300 + 180, 52 + 100), juce::Colour (0xffc2d0de))) << "the panel between the lists";
    // Row 3's centre is y 52 + 30 + 3 × 25 + 12 = 169.
    EXPECT_TRUE (isColour (at (300 + 10, 52 + 30 + 25 * 3 + 12), juce::Colour (0xff626970))) << "\"My Sounds\" selected";
    EXPECT_TRUE (isGrey (at (300 + 10, 52 + 30 + 25 * 0 + 12), 0.13f)) << "row 0";
    EXPECT_TRUE (isGrey (at (300 + 10, 52 + 30 + 25 * 1 + 12), 0.2f)) << "row 1";
    // x 362 lies inside the third list, which starts at 357.
    EXPECT_TRUE (isColour (at (300 + 362, 52 + 30 + 25 * 1 + 3), juce::Colour (0xff626970))) << "\"Dark Drone\" selected";
    const auto header = juce::Rectangle<int> (300 + 14, 52 + 2, 100, 25).translated (-upperCentre.getX(), -upperCentre.getY());
    // The header holds 100 × 25 = 2500 pixels; more than 30 of them must be at or below brightness
    // 0.4.
    EXPECT_GT (header.getWidth() * header.getHeight() - brightPixels (browserShot, header, 0.4f), 30)
        << "dark header letters on the pale panel";
    // The delete button shows because a user category is selected.
    EXPECT_TRUE (bar.getDeleteButton().isVisible());

    // The overlay in save mode, then in delete mode, over the open browser.
    w.click (bar.getSaveButton());
    w.dialog.getNameField().setText ("Dark Drone Long");
    const auto saveShot = snapshot (w.canvas);
    saveArtefact (saveShot, "preset-overlay-save");
    EXPECT_TRUE (isGrey (saveShot.getPixelAt (310, 115), 0.1f)) << "the panel";
    // The veil's expected grey is 0.15 × 0.7 + (13 / 255) × 0.3 ≈ 0.120, about 31 of 255 per
    // channel, with tolerance 2.
    EXPECT_TRUE (isGrey (saveShot.getPixelAt (100, 600), 0.15f * 0.7f + (13.0f / 255.0f) * 0.3f, 2)) << "the veil";
    EXPECT_TRUE (isColour (saveShot.getPixelAt (715, 265), Vx_BackgroundColour)) << "inside the name field";
    EXPECT_GT (brightPixels (saveShot, { 0, 120, 1190, 20 }), 50) << "the title";
    EXPECT_GT (brightPixels (saveShot, { 425, 160, 100, 30 }), 20) << "\"Category\"";

    // The save overlay is cancelled first, so the same overlay then opens in delete mode.
    w.click (w.dialog.getCancelButton());
    w.click (bar.getDeleteButton());
    const auto deleteShot = snapshot (w.canvas);
    saveArtefact (deleteShot, "preset-overlay-delete");
    // The point that lay inside the name field in save mode now shows the panel grey.
    EXPECT_TRUE (isGrey (deleteShot.getPixelAt (715, 265), 0.1f)) << "no name field";
    EXPECT_EQ (brightPixels (deleteShot, { 0, 120, 1190, 20 }), 0) << "no title at the top";
    // The question row sits lower, at y 210, where the save title row was at y 120.
    EXPECT_GT (brightPixels (deleteShot, { 0, 210, 1190, 20 }), 50) << "the question";
    EXPECT_EQ (brightPixels (deleteShot, { 425, 160, 100, 30 }), 0) << "no captions";
}
