// The oscillator macro page: the envelope outline, the knobs it follows, and
// the page's three rings.

#include <gtest/gtest.h>

#include "editor/pages/Vx_Osc_Macro.h"
#include "editor/window/EditorTestSupport.h"
#include "editor/pages/PageTestSupport.h"

using namespace orvana::test;
namespace layout = orvana::editor::layout;

namespace
{
struct OutlineCase
{
    const char* name;
    float attack, decay, sustain, release;
    std::array<float, 5> x;   // foot, peak, end of decay, end of sustain, end of release
    float sustainY;
};

// Outline: x accumulates from the foot at 5; the sustain segment is 70 wide.
const OutlineCase outlineCases[] {
    { "a new view", 20.0f, 1.0f, 0.5f, 1.0f, { 5.0f, 6.4f, 32.4f, 102.4f, 191.2f }, 26.0f },
    { "shortest settings", 5.0f, 0.01f, 0.5f, 0.01f, { 5.0f, 5.35f, 5.61f, 75.61f, 76.632f }, 26.0f },
    { "sustain 0 lies on the bottom line", 20.0f, 1.0f, 0.0f, 1.0f, { 5.0f, 6.4f, 32.4f, 102.4f, 191.2f }, 50.0f },
    { "sustain 1 is level with the peak", 20.0f, 1.0f, 1.0f, 1.0f, { 5.0f, 6.4f, 32.4f, 102.4f, 191.2f }, 2.0f },
    { "longest attack and decay", 900.0f, 5.0f, 0.5f, 0.01f, { 5.0f, 68.0f, 198.0f, 268.0f, 268.06f }, 26.0f },
    { "longest release ends at the right edge", 900.0f, 5.0f, 0.5f, 2.0f, { 5.0f, 68.0f, 198.0f, 268.0f, 280.0f }, 26.0f },
    { "longest release from the shortest rest", 5.0f, 0.01f, 0.2f, 2.0f, { 5.0f, 5.35f, 5.61f, 75.61f, 280.0f }, 40.4f },
};
} // namespace

TEST (OscMacroPage, EnvelopeOutlinePoints)
{
    for (const auto& c : outlineCases)
    {
        SCOPED_TRACE (c.name);
        const auto points = orvana::editor::envelope::outlinePoints (c.attack, c.decay, c.sustain, c.release);
        const float expectedY[5] { 50.0f, 2.0f, c.sustainY, c.sustainY, 50.0f };
        for (size_t i = 0; i < points.size(); ++i)
        {
            EXPECT_NEAR (points[i].x, c.x[i], 1.0e-3f) << "point " << i;
            EXPECT_NEAR (points[i].y, expectedY[i], 1.0e-4f) << "point " << i;
        }
    }

    // A view on its own draws the outline of 20 ms, 1 s, 0.5, 1 s.
    Vx_ADSRView view;
    EXPECT_EQ (view.attack, 20.0f);
    EXPECT_EQ (view.decay, 1.0f);
    EXPECT_EQ (view.sustain, 0.5f);
    EXPECT_EQ (view.release, 1.0f);
}

TEST (OscMacroPage, EnvelopeViewFollowsTheKnobsAlsoUnderAutomation)
{
    PageFixture<Vx_Osc_Macro> f (layout::oscMacro::bounds);
    auto& view = f.page.envelopeView;

    // Built from the parameters' defaults (10 ms, 1 s, 1, 0.2 s).
    EXPECT_FLOAT_EQ (view.attack, 10.0f);
    EXPECT_FLOAT_EQ (view.decay, 1.0f);
    EXPECT_FLOAT_EQ (view.sustain, 1.0f);
    EXPECT_FLOAT_EQ (view.release, 0.2f);

    automate (f.processor, ParameterIds::attack, 450.0f);
    automate (f.processor, ParameterIds::sustain, 0.25f);
    dispatchPendingMessages();
    EXPECT_NEAR (view.attack, 450.0f, 1.0e-3f);
    EXPECT_NEAR (view.sustain, 0.25f, 1.0e-6f);
    EXPECT_NEAR (f.page.attackKnob.slider.getValue(), 450.0, 1.0e-3);

    // The view lies under the envelope knobs.
    EXPECT_LT (f.page.getIndexOfChildComponent (&view), f.page.getIndexOfChildComponent (&f.page.attackKnob));
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (5, 180, 280, 50));
}

TEST (OscMacroPage, KnobsShowTheirParametersWithTheirCaptions)
{
    PageFixture<Vx_Osc_Macro> f (layout::oscMacro::bounds);
    auto& p = f.page;
    struct Case { Vx_OrvSmallRotary& knob; const char* caption; const char* text; };
    // Defaults: attack 10 ms, decay 1 s, sustain 1, release 0.2 s, FM 10 Hz and 0 %, velocity 50 %.
    const Case cases[] { { p.attackKnob, "A", "10ms" },     { p.decayKnob, "D", "1.0s" },
                         { p.sustainKnob, "S", "1.0" },     { p.releaseKnob, "R", "0.2s" },
                         { p.fmFreqKnob, "FM FREQ", "10Hz" }, { p.fmDepthKnob, "FM DEPTH", "0%" },
                         { p.velocityKnob, "VEL SENS", "50%" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        EXPECT_EQ (c.knob.caption.getText(), c.caption);
        EXPECT_EQ (c.knob.slider.getTextFromValue (c.knob.slider.getValue()), c.text);
    }
    EXPECT_NEAR (p.shapeSlider.getValue(), 0.75, 1.0e-6);
    EXPECT_EQ (&p.shapeSlider.getLookAndFeel(), &p.shapeLook);
    EXPECT_EQ (p.shapeSlider.getBounds(), juce::Rectangle<int> (205, 92, 90, 80));
}

TEST (OscMacroPage, RingsOfShapeAndFm)
{
    PageFixture<Vx_Osc_Macro> f (layout::oscMacro::bounds);
    auto& p = f.page;

    p.setModActive (Vx_Osc_Macro::fmDepthRing, true);
    p.setModValue (Vx_Osc_Macro::fmDepthRing, 0.3f);
    p.setModActive (Vx_Osc_Macro::fmFreqRing, true);
    p.setModValue (Vx_Osc_Macro::fmFreqRing, -0.4f);
    EXPECT_TRUE (p.fmDepthKnob.look.modActive);
    EXPECT_FLOAT_EQ (p.fmDepthKnob.look.modAmount, 0.3f);
    EXPECT_TRUE (p.fmFreqKnob.look.modActive);
    EXPECT_FLOAT_EQ (p.fmFreqKnob.look.modAmount, -0.4f);
    EXPECT_FALSE (p.velocityKnob.look.modActive);

    // The shape slider's ring: on, an amount with a repaint of the slider alone,
    // then off: cleared with one repaint, and a second off does nothing.
    ScopedRepaintSpy slider (p.shapeSlider);
    p.setModActive (Vx_Osc_Macro::shapeRing, true);
    EXPECT_EQ (slider.count(), 0);
    p.setModValue (Vx_Osc_Macro::shapeRing, 0.5f);
    EXPECT_TRUE (p.shapeLook.modActive);
    EXPECT_FLOAT_EQ (p.shapeLook.modAmount, 0.5f);
    EXPECT_EQ (slider.count(), 1);
    slider.reset();
    p.setModActive (Vx_Osc_Macro::shapeRing, false);
    p.setModActive (Vx_Osc_Macro::shapeRing, false);
    EXPECT_FALSE (p.shapeLook.modActive);
    EXPECT_FLOAT_EQ (p.shapeLook.modAmount, 0.0f);
    EXPECT_TRUE (p.shapeRingCleared);
    EXPECT_EQ (slider.count(), 1);

    // Indexes outside the page's rings change nothing.
    for (int index : { -1, 3, 46 })
    {
        p.setModActive (index, true);
        p.setModValue (index, 0.9f);
    }
    EXPECT_FALSE (p.shapeLook.modActive);
    EXPECT_FLOAT_EQ (p.fmDepthKnob.look.modAmount, 0.3f);
}
