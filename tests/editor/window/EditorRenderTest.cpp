// The whole window rendered at the smallest, the design and the largest scale,
// kept as artefacts, with pixel checks that only a correct layout passes.

#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "editor/looks/Painting.h"
#include "editor/window/EditorTestSupport.h"
#include "support/Artefacts.h"
#include "support/Pixels.h"

namespace view = orvana::editor::layout::view;
using orvana::test::EditorInstance;
using orvana::test::near;

namespace
{
struct Rendered
{
    juce::Image image;
    float scale;

    // The pixel at a design point.
    juce::Colour at (int x, int y) const
    {
        return image.getPixelAt ((int) ((float) x * scale + 0.5f), (int) ((float) y * scale + 0.5f));
    }

    // Pixels of a design rectangle (inset by a pixel against edge blending) that pass a test.
    template <typename Test>
    int count (const orvana::editor::Rect& r, Test&& test) const
    {
        const auto area = juce::Rectangle<float> ((float) r.x, (float) r.y, (float) r.width, (float) r.height)
                              * scale;
        const auto pixels = area.toNearestIntEdges().reduced (1);
        int n = 0;
        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
            for (int x = pixels.getX(); x < pixels.getRight(); ++x)
                n += test (image.getPixelAt (x, y)) ? 1 : 0;
        return n;
    }

    float area (const orvana::editor::Rect& r) const { return (float) (r.width * r.height) * scale * scale; }
};

const juce::Colour background { 0xff0d0d0e };
const juce::Colour orange { 0xffe68c56 };
const juce::Colour slate { 0xff757f8a };
} // namespace

TEST (EditorRender, TheWindowAtThreeScales)
{
    for (const double scale : { 0.75, 1.0, 1.5 })
    {
        SCOPED_TRACE (scale);
        EditorInstance instance;
        instance.root().setProperty (StateIds::editorscale, scale, nullptr);
        auto& editor = instance.open();
        ASSERT_EQ (editor.getWidth(), scale == 0.75 ? 892 : (int) (1190 * scale));

        Rendered r { orvana::test::snapshot (editor), (float) editor.getWidth() / 1190.0f };
        orvana::test::saveArtefact (r.image, "editor-window-" + juce::String (scale, 2));

        // The header: grey panels left and right, the wordmark's pale band between them.
        const auto panelGrey = juce::Colour::fromFloatRGBA (0.18f, 0.18f, 0.18f, 1.0f);
        EXPECT_TRUE (near (r.at (893, 26), panelGrey, 2));
        EXPECT_TRUE (near (r.at (8, 26), panelGrey, 2));
        EXPECT_TRUE (near (r.at (320, 20), background, 2));   // no panel under the preset bar's left
        const orvana::editor::Rect band { 300, 52, 590, 60 };
        EXPECT_GT (r.count (band, [] (juce::Colour c) { return c.getBrightness() > 0.6f; }), r.area (band) * 0.4f);

        // "BASIC" lit in orange, the other modes in slate, no orange there.
        auto orangeText = [] (juce::Colour c) { return near (c, orange, 40); };
        auto slateText = [] (juce::Colour c) { return near (c, slate, 40); };
        EXPECT_GT (r.count (view::modeButtons[0], orangeText), 10);
        for (int k = 1; k < 5; ++k)
        {
            EXPECT_EQ (r.count (view::modeButtons[k], orangeText), 0) << k;
            EXPECT_GT (r.count (view::modeButtons[k], slateText), 10) << k;
        }

        // The plates picture fills its place with more than the background.
        EXPECT_GT (r.count (view::fourPlatesView, [] (juce::Colour c) { return ! near (c, background, 6); }),
                   r.area (view::fourPlatesView) * 0.3f);

        // Text in every header button; the "MTS-ESP" label in slate (no tuning master).
        for (const auto& button : { view::sidechainButton, view::modMatrixButton, view::quadOutputButton, view::infoButton })
            EXPECT_GT (r.count (button, [] (juce::Colour c) { return c.getBrightness() > 0.55f; }), 8)
                << button.x;
        EXPECT_GT (r.count (view::tuningLabel, slateText), 10);

        // Every page paints its picture in its own place.
        for (const auto& page : { view::oscPages, view::mixerPage, view::amPages, view::granPages, view::platesPages,
                                  view::outputPage, view::filterViews[0], view::filterViews[1], view::filterViews[2] })
            EXPECT_GT (r.count (page, [] (juce::Colour c) { return c.getBrightness() > 0.5f; }), r.area (page) * 0.2f)
                << page.x << "," << page.y;

        // The pitch readouts are black boxes; the lamps grey squares.
        EXPECT_EQ (r.at (27 + 3, 299 + 3), juce::Colours::black);
    }
}

TEST (EditorRender, OverlaysOverTheWindow)
{
    EditorInstance instance;
    auto& editor = instance.open();
    auto& v = editor.getView();

    v.getInfoWindow().setVisible (true);
    const auto info = orvana::test::snapshot (editor);
    orvana::test::saveArtefact (info, "editor-window-info");
    // The veil darkens the header's panel; the panel's title is white.
    EXPECT_LT (info.getPixelAt (893, 26).getBrightness(), 0.1f);
    v.getInfoWindow().setVisible (false);

    const Rendered without { orvana::test::snapshot (editor), 1.0f };
    v.getModMatrixButton().setToggleState (true, juce::sendNotificationSync);
    const Rendered matrix { orvana::test::snapshot (editor), 1.0f };
    orvana::test::saveArtefact (matrix.image, "editor-window-matrix");

    // The matrix takes the whole lower row: where the pages showed their
    // pictures, its dark ground; above it the window is as it was.
    auto dark = [] (juce::Colour c) { return near (c, background, 3); };
    auto bright = [] (juce::Colour c) { return c.getBrightness() > 0.5f; };
    EXPECT_GT (matrix.count (view::modMatrixWindow, dark), matrix.area (view::modMatrixWindow) * 0.4f);
    EXPECT_LT (without.count (view::modMatrixWindow, dark), without.area (view::modMatrixWindow) * 0.3f);
    for (const auto& page : { view::mixerPage, view::amPages, view::granPages, view::platesPages })
        EXPECT_LT (matrix.count (page, bright), matrix.area (page) * 0.05f) << page.x;
    // Above it only its button changed (lit).
    const auto button = orvana::editor::toRectangle (view::modMatrixButton);
    int changed = 0;
    for (int y = 0; y < 330; ++y)
        for (int x = 0; x < 1190; ++x)
            if (! button.contains (x, y))
                changed += matrix.image.getPixelAt (x, y) != without.image.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (changed, 0);
    // Its own drawing: the grey heading over the target column and a row of
    // depth cells.
    const orvana::editor::Rect targetHeading { 8, 372, 100, 20 }, firstRow { 105, 410, 840, 22 };
    EXPECT_GT (matrix.count (targetHeading, [] (juce::Colour c) { return c.getBrightness() > 0.3f; }), 20);
    EXPECT_GT (matrix.count (firstRow, [] (juce::Colour c) { return ! near (c, background, 3); }), 100);
}

TEST (EditorRender, TheTuningLabelIsOrangeWhileAMasterIsPresent)
{
    EditorInstance instance;
    orvana::test::writableReadouts (*instance.processor).tuningMasterPresent.store (true);
    auto& editor = instance.open();
    Rendered r { orvana::test::snapshot (editor), 1.0f };
    EXPECT_GT (r.count (view::tuningLabel, [] (juce::Colour c) { return near (c, orange, 40); }), 10);
    EXPECT_EQ (r.count (view::tuningLabel, [] (juce::Colour c) { return near (c, slate, 20); }), 0);
}
