// The plates pages: the macro page's knobs and their value texts, the quad
// page's switches, knobs and ring map, the rings the display timer lights on
// both, and the quad page opened and closed with its attachments released
// before the switches they watch (run under AddressSanitizer as well).

#include <gtest/gtest.h>

#include "editor/pages/Vx_Plates_Macro.h"
#include "editor/pages/Vx_Plates_Quad.h"
#include "editor/pages/SignalPathTestSupport.h"
#include "support/ProcessorHarness.h"

using namespace orvana::test;
namespace view = orvana::editor::layout::view;
namespace platesQuad = orvana::editor::layout::platesQuad;

namespace
{
juce::String valueText (juce::Slider& slider) { return slider.getTextFromValue (slider.getValue()); }

// A rectangle of a page moved into the view's space.
orvana::editor::Rect inView (orvana::editor::Rect r, orvana::editor::Rect page)
{
    return { r.x + page.x, r.y + page.y, r.width, r.height };
}
} // namespace

TEST (PlatesPages, TheMacroKnobsShowTheirParametersWithTheirUnits)
{
    EditorInstance instance;
    auto& page = instance.open().getView().getPlatesMacroPage();

    struct Case { Vx_OrvMediumRotary& knob; const juce::String& id; const char* caption; const char* atDefault; float value; const char* text; };
    const Case cases[] {
        { page.getDecayKnob(), ParameterIds::decaymaster, "PLATE DECAY", "3.0s", 7.26f, "7.3s" },
        { page.getMetalCutsKnob(), ParameterIds::metalcuts, "METAL CUTS", "50%", 12.4f, "12%" },
        { page.getDriveKnob(), ParameterIds::transdrive, "PREAMP DRIVE", "0%", 99.5f, "100%" },
        { page.getMixKnob(), ParameterIds::platedrywet, "MIX", "50%", 0.0f, "0%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        EXPECT_EQ (c.knob.caption.getText(), c.caption);
        EXPECT_EQ (valueText (c.knob.slider), c.atDefault);
        // The knob follows its parameter (automation, presets) and turns it.
        setParameter (*instance.processor, c.id, c.value);
        EXPECT_EQ (valueText (c.knob.slider), c.text);
        c.knob.slider.setValue (c.knob.slider.getMinimum(), juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (plainValue (instance.state(), c.id), (float) c.knob.slider.getMinimum());
    }
    // Only the mix dial sits in the dashed ring.
    EXPECT_NE (page.getMixKnob().look.dialStyle, 1);
    EXPECT_EQ (page.getDecayKnob().look.dialStyle, 1);
    EXPECT_EQ (page.getMetalCutsKnob().look.dialStyle, 1);
    EXPECT_EQ (page.getDriveKnob().look.dialStyle, 1);
}

TEST (PlatesPages, TheQuadSwitchOfPlateThreeWritesItsParameter)
{
    EditorInstance instance;
    auto& v = instance.open().getView();
    instance.root().setProperty (StateIds::platesquad, 1, nullptr);
    v.updateFromState();
    auto& page = v.getPlatesQuadPage();
    ASSERT_TRUE (page.isVisible());
    HostParameterLog host (*instance.processor);

    // A click at the third row's switch, through the window's stacking order.
    const auto row3 = inView (platesQuad::onOffButtons[2], view::platesPages);
    auto* hit = clickAt (v, centreOf (row3));
    ASSERT_EQ (hit, &page.getOnOffButton (3));
    EXPECT_EQ (plainValue (instance.state(), ParameterIds::plateon[2]), 0.0f);
    for (int n : { 1, 2, 4 })
        EXPECT_EQ (plainValue (instance.state(), ParameterIds::plateon[n - 1]), 1.0f) << n;
    // A click is one edit to the host, inside a gesture.
    EXPECT_EQ (host.gestures(), juce::StringArray ({ "+plate3on", "-plate3on" }));

    clickAt (v, centreOf (row3));
    EXPECT_EQ (plainValue (instance.state(), ParameterIds::plateon[2]), 1.0f);

    // The switch follows its parameter.
    setParameter (*instance.processor, ParameterIds::plateon[0], 0.0f);
    EXPECT_FALSE (page.getOnOffButton (1).getToggleState());
}

TEST (PlatesPages, TheQuadKnobsShowOneDecimalAndNoUnit)
{
    EditorInstance instance;
    auto& page = instance.open().getView().getPlatesQuadPage();
    struct Case { float decay; const char* decayText; float drive; const char* driveText; };
    const Case cases[] { { -0.7f, "-0.7", 0.13f, "0.1" }, { -0.18f, "-0.2", -1.0f, "-1.0" },
                         { 0.41f, "0.4", 0.56f, "0.6" }, { 1.0f, "1.0", 0.0f, "0.0" } };
    for (int n = 1; n <= 4; ++n)
    {
        SCOPED_TRACE (n);
        const auto& c = cases[n - 1];
        EXPECT_EQ (page.getDecayKnob (n).caption.getText(), "DECAY");
        EXPECT_EQ (page.getDriveKnob (n).caption.getText(), "DRIVE");
        EXPECT_EQ (valueText (page.getDecayKnob (n).slider), "0.0");
        setParameter (*instance.processor, ParameterIds::platedecay[n - 1], c.decay);
        setParameter (*instance.processor, ParameterIds::ampdrive[n - 1], c.drive);
        EXPECT_EQ (valueText (page.getDecayKnob (n).slider), c.decayText);
        EXPECT_EQ (valueText (page.getDriveKnob (n).slider), c.driveText);
    }
}

TEST (PlatesPages, TheQuadRingIndexesAreDriveThenDecay)
{
    OrvanaAudioProcessor processor;
    Vx_Plates_Quad page (processor.getValueTreeState());
    for (int index = 0; index < 8; ++index)
    {
        SCOPED_TRACE (index);
        page.setModActive (index, true);
        page.setModValue (index, 0.1f * (float) (index + 1));
    }
    page.setModActive (8, true);   // no such ring: nothing happens
    page.setModValue (-1, 0.9f);
    for (int n = 1; n <= 4; ++n)
    {
        EXPECT_TRUE (page.getDriveKnob (n).look.modActive);
        EXPECT_FLOAT_EQ (page.getDriveKnob (n).look.modAmount, 0.1f * (float) n);
        EXPECT_TRUE (page.getDecayKnob (n).look.modActive);
        EXPECT_FLOAT_EQ (page.getDecayKnob (n).look.modAmount, 0.1f * (float) (n + 4));
    }
    page.setModActive (5, false);
    EXPECT_FALSE (page.getDecayKnob (2).look.modActive);
    EXPECT_FLOAT_EQ (page.getDecayKnob (2).look.modAmount, 0.0f);
}

TEST (PlatesPages, TheTimerLightsTheRingsOfTheVisiblePlatesPage)
{
    EditorInstance instance;
    auto& p = *instance.processor;
    auto& v = instance.open().getView();
    auto& r = writableReadouts (p);
    auto& macro = v.getPlatesMacroPage();
    auto& quad = v.getPlatesQuadPage();

    // Targets 12..15 on the macro page, 33..36 the quad drives, 37..40 the quad decays.
    struct Ring { int target; Vx_OrvMediumRotaryLF* medium; Vx_OrvSmallRotaryLF* small; };
    const Ring macroRings[] { { 12, &macro.getMixKnob().look, nullptr }, { 13, &macro.getDecayKnob().look, nullptr },
                              { 14, &macro.getMetalCutsKnob().look, nullptr }, { 15, &macro.getDriveKnob().look, nullptr } };
    std::vector<Ring> quadRings;
    for (int n = 1; n <= 4; ++n)
        quadRings.push_back ({ 32 + n, nullptr, &quad.getDriveKnob (n).look });
    for (int n = 1; n <= 4; ++n)
        quadRings.push_back ({ 36 + n, nullptr, &quad.getDecayKnob (n).look });

    auto amountFor = [] (int target) { return 0.01f * (float) target; };
    auto shown = [] (const Ring& ring) { return ring.medium != nullptr ? ring.medium->modActive : ring.small->modActive; };
    auto amount = [] (const Ring& ring) { return ring.medium != nullptr ? ring.medium->modAmount : ring.small->modAmount; };

    for (int t = 1; t <= 46; ++t)
        r.modAmounts[(size_t) (t - 1)].store (amountFor (t));
    r.audioInputActive.store (true); // something sounds

    // The macro page is shown: its four rings light, the quad page's stay dark.
    v.timerCallback();
    for (const auto& ring : macroRings)
    {
        EXPECT_TRUE (shown (ring)) << ring.target;
        EXPECT_FLOAT_EQ (amount (ring), amountFor (ring.target)) << ring.target;
    }
    for (const auto& ring : quadRings)
        EXPECT_FALSE (shown (ring)) << ring.target;

    // The quad page: its eight rings by the index map; the macro rings keep their last amounts.
    instance.root().setProperty (StateIds::platesquad, 1, nullptr);
    v.updateFromState();
    for (int t = 1; t <= 46; ++t)
        r.modAmounts[(size_t) (t - 1)].store (-amountFor (t));
    v.timerCallback();
    for (const auto& ring : quadRings)
    {
        EXPECT_TRUE (shown (ring)) << ring.target;
        EXPECT_FLOAT_EQ (amount (ring), -amountFor (ring.target)) << ring.target;
    }
    for (const auto& ring : macroRings)
        EXPECT_FLOAT_EQ (amount (ring), amountFor (ring.target)) << ring.target;

    // Silence clears every ring, shown or hidden.
    r.audioInputActive.store (false);
    v.timerCallback();
    for (const auto& ring : macroRings)
        EXPECT_FALSE (shown (ring)) << ring.target;
    for (const auto& ring : quadRings)
        EXPECT_FALSE (shown (ring)) << ring.target;
}

TEST (PlatesPages, TheQuadPageOpensAndClosesCleanly)
{
    // Every attachment must go before the switch and knob it watches: in the
    // other order a button attachment unregisters from a destroyed button,
    // which AddressSanitizer reports as a use after free.
    OrvanaAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        auto page = std::make_unique<Vx_Plates_Quad> (state);
        page->setBounds (0, 0, platesQuad::bounds.width, platesQuad::bounds.height);
        setParameter (processor, ParameterIds::plateon[1], round % 2 == 0 ? 0.0f : 1.0f);
        EXPECT_EQ (page->getOnOffButton (2).getToggleState(), round % 2 != 0);
        page->getOnOffButton (4).setToggleState (round % 2 == 0, juce::sendNotificationSync);
        page.reset();
        // Changes after the page has gone reach no listener of it.
        setParameter (processor, ParameterIds::plateon[1], 1.0f);
        setParameter (processor, ParameterIds::platedecay[0], 0.5f);
    }

    // And within the whole window, opened and closed with the quad page shown.
    EditorInstance instance;
    instance.root().setProperty (StateIds::platesquad, 1, nullptr);
    for (int round = 0; round < 2; ++round)
    {
        instance.open();
        EXPECT_TRUE (instance.view().getPlatesQuadPage().isVisible());
        instance.editor.reset();
        setParameter (*instance.processor, ParameterIds::plateon[3], round % 2 == 0 ? 0.0f : 1.0f);
    }
}
