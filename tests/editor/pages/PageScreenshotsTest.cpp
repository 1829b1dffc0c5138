// Screenshots of the upper-row oscillator pages in the five VCO types and of
// the AM and granular pages, rendered in the window and kept as artefacts of
// the run, with a few pixels checked where only the right drawing puts them.

#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"
#include "editor/window/EditorTestSupport.h"
#include "support/Artefacts.h"

using namespace orvana::test;
namespace layout = orvana::editor::layout;
namespace view = orvana::editor::layout::view;

namespace
{
constexpr float shotScale = 2.0f;

/** The view's rectangle of a page, rendered at twice the design size. */
juce::Image shootArea (Vx_EditorView& v, orvana::editor::Rect area, const juce::String& name)
{
    const auto image = v.createComponentSnapshot (orvana::editor::toRectangle (area), true, shotScale)
                           .convertedToFormat (juce::Image::ARGB);
    saveArtefact (image, name);
    return image;
}

/** A pixel of the shot at a point of the page (design pixels). */
juce::Colour pixelAt (const juce::Image& shot, int x, int y)
{
    return shot.getPixelAt ((int) (x * shotScale) + 1, (int) (y * shotScale) + 1);
}

void showSettings (EditorInstance& instance, std::initializer_list<std::pair<const juce::Identifier*, int>> settings)
{
    for (const auto& [key, value] : settings)
        instance.root().setProperty (*key, value, nullptr);
    instance.view().updateFromState();
}

const juce::Colour panelFill { 0xffb7c5ce };

/** The share of a shot's pixels within a few steps of the picture's pixel at
    the same place. */
float shareLike (const juce::Image& shot, const juce::Image& picture)
{
    const int w = juce::jmin (shot.getWidth(), picture.getWidth()), h = juce::jmin (shot.getHeight(), picture.getHeight());
    int alike = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto a = shot.getPixelAt (x, y), b = picture.getPixelAt (x, y);
            alike += std::abs (a.getRed() - b.getRed()) <= 6 && std::abs (a.getGreen() - b.getGreen()) <= 6
                             && std::abs (a.getBlue() - b.getBlue()) <= 6 ? 1 : 0;
        }
    return (float) alike / (float) (shot.getWidth() * shot.getHeight());
}
} // namespace

TEST (PageScreenshots, OscillatorPagesInEveryVcoType)
{
    EditorInstance instance;
    instance.open();
    auto& v = instance.view();

    showSettings (instance, { { &StateIds::oscviewtype, 0 }, { &StateIds::vcotype, 0 } });
    const auto macro = shootArea (v, view::oscPages, "page_osc_macro");
    // The dark rule between the FM and envelope rows.
    EXPECT_EQ (pixelAt (macro, 150, layout::oscMacro::separator.y), Vx_BackgroundColour);

    const char* names[] { "basic", "chord", "modal", "free", "flex" };
    for (int type = 0; type < 5; ++type)
    {
        SCOPED_TRACE (names[type]);
        showSettings (instance, { { &StateIds::oscviewtype, 2 }, { &StateIds::vcotype, type } });
        ASSERT_TRUE (v.getOscQuadPage().isVisible());
        ASSERT_EQ (v.getOscQuadPage().getVcoType(), type);
        const auto shot = shootArea (v, view::oscPages, juce::String ("page_osc_quad_") + names[type]);

        // CHORD and MODAL: the inversion and drop-voicing panels; MODAL: the
        // wide key/mode/voicing panel; FLEX: the spread diagram.
        EXPECT_EQ (pixelAt (shot, 15, 210) == panelFill, type == 1 || type == 2);
        EXPECT_EQ (pixelAt (shot, 15, 140) == panelFill, type == 2);
        EXPECT_EQ (pixelAt (shot, 80, 105) == panelFill, type == 1 || type == 2);
        EXPECT_EQ (pixelAt (shot, 110, 200) == orvana::editor::grey (0.1f), type == 4);
        // FREE: the dashed cents rule reaches the fourth tick.
        const auto& rule = layout::oscQuad::centsRule;
        EXPECT_EQ (pixelAt (shot, rule.right() - 1, rule.y) == Vx_CaptionColour, type == 3);
        EXPECT_EQ (pixelAt (shot, rule.x, rule.y) == Vx_CaptionColour, type == 3);
    }
}

TEST (PageScreenshots, AmAndGranularPages)
{
    EditorInstance instance;
    instance.open();
    auto& v = instance.view();

    // Each page in its place over its own picture (the shot at twice the
    // design size meets the picture at its stored size), not the other tab's.
    struct Shot { const juce::Identifier& key; int value; orvana::editor::Rect area; juce::Component& page; const char* name;
                  const char* picture; const char* otherPicture; };
    const Shot shots[] {
        { StateIds::amquad, 0, view::amPages, v.getAmMacroPage(), "page_am_macro", "am_macro_png", "am_quad_png" },
        { StateIds::amquad, 1, view::amPages, v.getAmQuadPage(), "page_am_quad", "am_quad_png", "am_macro_png" },
        { StateIds::granquad, 0, view::granPages, v.getGranMacroPage(), "page_gran_macro", "gran_macro_png", "gran_quad_png" },
        { StateIds::granquad, 1, view::granPages, v.getGranQuadPage(), "page_gran_quad", "gran_quad_png", "gran_macro_png" },
    };
    for (const auto& s : shots)
    {
        SCOPED_TRACE (s.name);
        showSettings (instance, { { &s.key, s.value } });
        ASSERT_TRUE (s.page.isVisible());
        const auto shot = shootArea (v, s.area, s.name);
        const float own = shareLike (shot, orvana::editor::pictures::get (s.picture));
        const float other = shareLike (shot, orvana::editor::pictures::get (s.otherPicture));
        // The two granular pictures share most of their ground.
        EXPECT_GT (own, 0.75f);
        EXPECT_GT (own - other, 0.02f);
    }

    // The AM pages' zero marks and, with the default phase offset of 1, bus 2
    // a quarter turn to the right (7.25 px).
    showSettings (instance, { { &StateIds::amquad, 0 } });
    const auto macro = shootArea (v, view::amPages, "page_am_macro");
    const juce::Colour indicator { 0xff323232 };
    EXPECT_EQ (pixelAt (macro, 175, layout::amMacro::phaseZeroMark.y + 2), indicator);
    EXPECT_EQ (pixelAt (macro, 181, layout::amMacro::phaseRows[0].y + 2), indicator);
    EXPECT_NE (pixelAt (macro, 183, layout::amMacro::phaseRows[0].y + 2), indicator);
}
