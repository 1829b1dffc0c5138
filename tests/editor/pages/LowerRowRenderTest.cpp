// The signal-path pages rendered in the window with their defaults and kept
// as artefacts: the lower row (mixer diagonal, filter strips on LP, BP and HP,
// plates macro page), the plates quad page, the strips switched on, the output
// page with its pans, depths and sound stage, and the audio-input page; with
// pixel checks that only a correct drawing passes.

#include <gtest/gtest.h>

#include "editor/looks/Painting.h"
#include "editor/pages/SignalPathTestSupport.h"
#include "support/Artefacts.h"
#include "support/Pixels.h"
#include "support/ProcessorHarness.h"

using namespace orvana::test;
using orvana::editor::Rect;
namespace view = orvana::editor::layout::view;
namespace layout = orvana::editor::layout;

namespace
{
Rect inPage (const Rect& r, const Rect& page) { return { page.x + r.x, page.y + r.y, r.width, r.height }; }

juce::Image windowAtScaleOne (EditorInstance& instance)
{
    return snapshot (*instance.editor);
}

void keep (const juce::Image& window, const Rect& r, const juce::String& name)
{
    saveArtefact (window.getClippedImage (orvana::editor::toRectangle (r)), name);
}

bool dark (juce::Colour c) { return c.getBrightness() < 0.25f; }
bool bright (juce::Colour c) { return c.getBrightness() > 0.75f; }
// The white face of a dial, brighter than any page panel under it.
bool dialFace (juce::Colour c) { return c.getBrightness() > 0.92f && c.getSaturation() < 0.1f; }
} // namespace

TEST (LowerRowRender, TheLowerRowWithDefaults)
{
    EditorInstance instance;
    instance.open();
    const auto window = windowAtScaleOne (instance);
    ASSERT_EQ (window.getWidth(), 1190);
    keep (window, { 0, 340, 1190, 360 }, "lower-row-defaults");
    keep (window, view::mixerPage, "page-mixer");
    keep (window, view::platesPages, "page-plates-macro");
    keep (window, { 300, 340, 651, 353 }, "filter-strips-defaults");

    // The mixer's diagonal: dark cells where a bus takes its own oscillator, light elsewhere.
    for (int b = 0; b < 4; ++b)
        for (int o = 0; o < 4; ++o)
        {
            const auto cell = inPage (layout::mixer::routingKnob (b, o), view::mixerPage);
            const auto c = window.getPixelAt (cell.x + cell.width / 2, cell.y + cell.height / 2);
            EXPECT_TRUE (near (c, b == o ? juce::Colour (35, 38, 39) : juce::Colour (161, 174, 186), 3))
                << b << "," << o << " " << c.toDisplayString (false);
        }
    // The bus captions and the BLEED texts are drawn.
    for (const auto& caption : layout::mixer::busCaptions)
        EXPECT_GT (countPixels (window, inPage (caption, view::mixerPage), dark), 10) << caption.y;
    EXPECT_GT (countPixels (window, inPage (layout::mixer::bleedCaption, view::mixerPage), dark), 20);

    // The plates macro page: four dials, and "DRY" and "WET" beside the mix dial.
    EXPECT_GT (countPixels (window, inPage (layout::platesMacro::dryCaption, view::platesPages), dark), 8);
    EXPECT_GT (countPixels (window, inPage (layout::platesMacro::wetCaption, view::platesPages), dark), 8);
    for (const auto& knob : { layout::platesMacro::mixKnob, layout::platesMacro::decayKnob, layout::platesMacro::metalCutsKnob,
                              layout::platesMacro::driveKnob })
        EXPECT_GT (countPixels (window, inPage (knob, view::platesPages), dialFace), 400) << knob.x << "," << knob.y;

    // The filter strips (off by default): every type button shows its face.
    for (int s = 0; s < 3; ++s)
        for (const auto& button : { layout::filterStrip::hpButton, layout::filterStrip::bpButton, layout::filterStrip::lpButton })
        {
            const auto letters = inPage (inPage (layout::filterTypeButton::disabledText, button), view::filterViews[s]);
            EXPECT_GT (countPixels (window, letters, [] (juce::Colour c) { return c.getBrightness() < 0.7f; }), 5)
                << s << "," << button.y;
        }
}

TEST (LowerRowRender, StripsSwitchedOnShowTheirGlyphs)
{
    EditorInstance instance;
    for (int f = 0; f < 3; ++f)
        setParameter (*instance.processor, ParameterIds::filteron[f], 1.0f);
    instance.open();
    const auto window = windowAtScaleOne (instance);
    keep (window, { 300, 340, 651, 353 }, "filter-strips-on");
    keep (window, view::filterViews[0], "filter-strip-1-on");

    // The lit type (LP, BP, HP on strips 1, 2, 3) differs from the unlit ones.
    const Rect faces[3] { layout::filterStrip::lpButton, layout::filterStrip::bpButton, layout::filterStrip::hpButton };
    for (int s = 0; s < 3; ++s)
    {
        const auto lit = inPage (inPage (layout::filterTypeButton::glyph, faces[s]), view::filterViews[s]);
        const auto unlit = inPage (inPage (layout::filterTypeButton::glyph, faces[(s + 1) % 3]), view::filterViews[s]);
        const int litBright = countPixels (window, lit, bright), unlitBright = countPixels (window, unlit, bright);
        EXPECT_NE (litBright, unlitBright) << s;
    }
}

TEST (LowerRowRender, ThePlatesQuadPage)
{
    EditorInstance instance;
    instance.root().setProperty (StateIds::platesquad, 1, nullptr);
    setParameter (*instance.processor, ParameterIds::plateon[2], 0.0f);
    instance.open();
    const auto window = windowAtScaleOne (instance);
    keep (window, view::platesPages, "page-plates-quad");

    // Switch 3 is off: a pale face; the others dark.
    for (int n = 0; n < 4; ++n)
    {
        const auto sw = inPage (layout::platesQuad::onOffButtons[n], view::platesPages);
        const auto c = window.getPixelAt (sw.x + 3, sw.y + 3);
        EXPECT_EQ (c.getBrightness() > 0.6f, n == 2) << n << " " << c.toDisplayString (false);
    }
    // Eight small dials.
    for (int n = 0; n < 4; ++n)
        for (const auto& knob : { layout::platesQuad::decayKnobs[n], layout::platesQuad::driveKnobs[n] })
            EXPECT_GT (countPixels (window, inPage (knob, view::platesPages), dialFace), 200) << knob.x << "," << knob.y;
}

TEST (LowerRowRender, TheOutputPageWithItsDefaults)
{
    EditorInstance instance;
    instance.open();
    const auto window = windowAtScaleOne (instance);
    keep (window, view::outputPage, "page-output");

    const auto& page = view::outputPage;
    // "LIMITER" in its box, "SOUND STAGE" over the pad, numbers in the eight boxes.
    EXPECT_GT (countPixels (window, inPage (layout::output::limiterCaption, page), bright), 10);
    EXPECT_GT (countPixels (window, inPage (layout::output::stageCaption, page), [] (juce::Colour c) { return c.getBrightness() > 0.5f; }), 10);
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_GT (countPixels (window, inPage (layout::output::panTexts[n], page), bright), 10) << n;
        EXPECT_GT (countPixels (window, inPage (layout::output::depthTexts[n], page), bright), 10) << n;
    }
    // The four handles where the default pans and depths put them.
    const float pans[] { -0.9f, -0.3f, 0.3f, 0.9f }, depths[] { 0.8f, 0.7f, 0.7f, 0.8f };
    for (int n = 0; n < 4; ++n)
    {
        const Rect handle { page.x + layout::output::stage.x + orvana::editor::soundStage::grabberLeft (pans[n]),
                            page.y + layout::output::stage.y + orvana::editor::soundStage::grabberTop (depths[n]), 19, 35 };
        const Rect outline { handle.x + 1, handle.y + 10, 2, 15 };  // the outline's left side
        EXPECT_GT (countPixels (window, outline, [] (juce::Colour c) { return c.getBrightness() > 0.35f; }), 10) << n;
        // and nothing but the pad beside it
        EXPECT_EQ (countPixels (window, Rect { handle.x - 4, handle.y + 10, 2, 15 }, [] (juce::Colour c) { return c.getBrightness() > 0.35f; }), 0) << n;
    }
}

TEST (LowerRowRender, TheAudioInputPage)
{
    EditorInstance instance;
    instance.root().setProperty (StateIds::oscviewtype, 1, nullptr);
    instance.open();
    const auto window = windowAtScaleOne (instance);
    keep (window, view::oscPages, "page-audio-input");
    const auto& page = view::oscPages;
    for (const auto& caption : { layout::oscAudio::leftCaption, layout::oscAudio::audioCaption, layout::oscAudio::rightCaption })
        EXPECT_GT (countPixels (window, inPage (caption, page), [] (juce::Colour c) { return c.getBrightness() < 0.5f; }), 8)
            << caption.x;
    for (const auto& knob : layout::oscAudio::busKnobs)
        EXPECT_GT (countPixels (window, inPage (knob, page), dialFace), 400) << knob.x << "," << knob.y;
}
