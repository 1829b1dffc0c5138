// The live modulation display of the display timer: which control each of the
// 46 targets lights, on which pages, from which amount on, the matrix meters,
// and the clearing once everything falls silent.

#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "editor/controls/Vx_OrvMediumRotary.h"
#include "editor/controls/Vx_OrvSmallRotary.h"
#include "editor/looks/Painting.h"
#include "editor/looks/SliderLooks.h"
#include "editor/overlays/MatrixTestSupport.h"
#include "editor/window/EditorTestSupport.h"
#include "support/Artefacts.h"

#include <limits>
#include <optional>
#include <vector>

namespace layout = orvana::editor::layout;
using orvana::editor::ModulationRing;
using orvana::editor::toRectangle;
using orvana::test::EditorInstance;
using orvana::test::publishOnlyAmount;
using orvana::test::ScopedRepaintSpy;
using orvana::test::setSounding;
using Page = ModulationRing::Page;
using Shown = ModulationRing::Shown;

namespace
{
/** What a control's modulation ring shows. */
struct RingState
{
    bool active = false;
    float amount = 0.0f;
};

/** The ring of a knob component or of a slider whose look draws one. */
std::optional<RingState> ringOf (juce::Component& c)
{
    if (auto* k = dynamic_cast<Vx_OrvMediumRotary*> (&c))
        return RingState { k->look.modActive, k->look.modAmount };
    if (auto* k = dynamic_cast<Vx_OrvSmallRotary*> (&c))
        return RingState { k->look.modActive, k->look.modAmount };
    if (auto* s = dynamic_cast<juce::Slider*> (&c))
    {
        auto& look = s->getLookAndFeel();
        if (auto* l = dynamic_cast<Vx_PhaseRotarySliderLF*> (&look))
            return RingState { l->modActive, l->modAmount };
        if (auto* l = dynamic_cast<Vx_AMShapeRotarySliderLF*> (&look))
            return RingState { l->modActive, l->modAmount };
        if (auto* l = dynamic_cast<Vx_OscShapeRotarySliderLF*> (&look))
            return RingState { l->modActive, l->modAmount };
        if (auto* l = dynamic_cast<Vx_GranRotarySliderLF*> (&look))
            return RingState { l->modActive, l->modAmount };
    }
    return std::nullopt;
}

/** Every control with a ring on a page, however deep it sits. */
void collectRingControls (juce::Component& page, juce::Component& c, std::vector<juce::Component*>& out)
{
    for (auto* child : c.getChildren())
    {
        if (ringOf (*child))
            out.push_back (child);
        else
            collectRingControls (page, *child, out);
    }
}

/** The visible control with a ring whose bounds, in the page's space, are the
    layout's rectangle (a rectangle two controls share holds one visible). */
juce::Component* ringControlAt (juce::Component& page, const orvana::editor::Rect& r)
{
    std::vector<juce::Component*> controls;
    collectRingControls (page, page, controls);
    const auto wanted = toRectangle (r);
    for (auto* c : controls)
        if (c->isVisible() && page.getLocalArea (c->getParentComponent(), c->getBounds()) == wanted)
            return c;
    return nullptr;
}

/** A target's page, the page settings that show it, and its control. */
struct Expected
{
    int target;
    Page page;
    Shown shown;
    int index;
    orvana::editor::Rect control {};
};

// Written from the description of the window, not from the timer's table.
std::vector<Expected> expectedRings()
{
    std::vector<Expected> rows {
        { 1, Page::amMacro, Shown::pageVisible, 0, layout::amMacro::depthKnob },
        { 2, Page::amMacro, Shown::pageVisible, 1, layout::amMacro::phaseSlider },
        { 3, Page::amMacro, Shown::pageVisible, 2, layout::amMacro::shapeSlider },
        { 4, Page::amMacro, Shown::pageVisible, 3, layout::amMacro::rateKnob },
        { 5, Page::granMacro, Shown::pageVisible, 0, layout::granMacro::mixKnob },
        { 6, Page::granMacro, Shown::pageVisible, 1, layout::granMacro::rateKnob },
        { 7, Page::granMacro, Shown::pageVisible, 2, layout::granMacro::grainSizeKnob },
        { 8, Page::granMacro, Shown::pageVisible, 3, layout::granMacro::pitchKnob },
        { 9, Page::granMacro, Shown::pageVisible, 4, layout::granMacro::feedbackKnob },
        { 10, Page::granMacro, Shown::pageVisible, 5, layout::granMacro::randomizeKnob },
        { 11, Page::granMacro, Shown::pageVisible, 6, layout::granMacro::windowSlider },
        { 12, Page::platesMacro, Shown::pageVisible, 0, layout::platesMacro::mixKnob },
        { 13, Page::platesMacro, Shown::pageVisible, 1, layout::platesMacro::decayKnob },
        { 14, Page::platesMacro, Shown::pageVisible, 2, layout::platesMacro::metalCutsKnob },
        { 15, Page::platesMacro, Shown::pageVisible, 3, layout::platesMacro::driveKnob },
        { 16, Page::oscMacro, Shown::pageVisible, 0, layout::oscMacro::shapeSlider },
        { 17, Page::oscMacro, Shown::pageVisible, 1, layout::oscMacro::fmDepthKnob },
        { 18, Page::oscMacro, Shown::pageVisible, 2, layout::oscMacro::fmFreqKnob },
        { 19, Page::filter1, Shown::always, 0, layout::filterStrip::freqKnob },
        { 20, Page::filter2, Shown::always, 0, layout::filterStrip::freqKnob },
        { 21, Page::filter3, Shown::always, 0, layout::filterStrip::freqKnob },
    };
    for (int t = 22; t <= 24; ++t)
        rows.push_back ({ t, Page::none, Shown::never, 0 });
    for (int bus = 0; bus < 4; ++bus)
        rows.push_back ({ 25 + bus, Page::granQuad, Shown::pageVisible, bus, layout::granQuad::grainSizeKnobs[bus] });
    for (int bus = 0; bus < 4; ++bus)
        rows.push_back ({ 29 + bus, Page::granQuad, Shown::pageVisible, 4 + bus, layout::granQuad::pitchKnobs[bus] });
    for (int bus = 0; bus < 4; ++bus)
        rows.push_back ({ 33 + bus, Page::platesQuad, Shown::pageVisible, bus, layout::platesQuad::driveKnobs[bus] });
    for (int bus = 0; bus < 4; ++bus)
        rows.push_back ({ 37 + bus, Page::platesQuad, Shown::pageVisible, 4 + bus, layout::platesQuad::decayKnobs[bus] });
    for (int t = 41; t <= 45; ++t)
        rows.push_back ({ t, Page::none, Shown::never, 0 });
    rows.push_back ({ 46, Page::oscQuad, Shown::flexSpread, 0, layout::oscQuad::spreadKnob });
    return rows;
}

juce::Component* pageOf (Vx_EditorView& v, Page page)
{
    switch (page)
    {
        case Page::amMacro: return &v.getAmMacroPage();
        case Page::granMacro: return &v.getGranMacroPage();
        case Page::granQuad: return &v.getGranQuadPage();
        case Page::platesMacro: return &v.getPlatesMacroPage();
        case Page::platesQuad: return &v.getPlatesQuadPage();
        case Page::oscMacro: return &v.getOscMacroPage();
        case Page::oscQuad: return &v.getOscQuadPage();
        case Page::filter1: return &v.getFilterView (0);
        case Page::filter2: return &v.getFilterView (1);
        case Page::filter3: return &v.getFilterView (2);
        case Page::none: break;
    }
    return nullptr;
}

/** An open editor whose pages are set by the state; every filter on, so that
    the strips' FREQ knobs take amounts. */
struct DisplayFixture
{
    DisplayFixture()
    {
        for (const auto& id : ParameterIds::filteron)
            orvana::test::setParameter (p(), id, 1.0f);
        instance.open();
        orvana::test::dispatchPendingMessages();
    }

    OrvanaAudioProcessor& p() { return *instance.processor; }
    Vx_EditorView& view() { return instance.view(); }

    /** Shows the pages a page's rings need: its own, and FLEX on the quad oscillator page. */
    void show (Page page)
    {
        auto root = instance.root();
        root.setProperty (StateIds::amquad, 0, nullptr);
        root.setProperty (StateIds::granquad, page == Page::granQuad ? 1 : 0, nullptr);
        root.setProperty (StateIds::platesquad, page == Page::platesQuad ? 1 : 0, nullptr);
        root.setProperty (StateIds::oscviewtype, page == Page::oscQuad ? 2 : 0, nullptr);
        root.setProperty (StateIds::vcotype, page == Page::oscQuad ? 4 : 0, nullptr);
        view().updateFromState();
    }

    /** Every ring control of every page, with its page. */
    std::vector<std::pair<Page, juce::Component*>> allRingControls()
    {
        std::vector<std::pair<Page, juce::Component*>> all;
        for (auto page : { Page::amMacro, Page::granMacro, Page::granQuad, Page::platesMacro, Page::platesQuad,
                           Page::oscMacro, Page::oscQuad, Page::filter1, Page::filter2, Page::filter3 })
        {
            std::vector<juce::Component*> controls;
            collectRingControls (*pageOf (view(), page), *pageOf (view(), page), controls);
            for (auto* c : controls)
                all.emplace_back (page, c);
        }
        return all;
    }

    /** A silent tick: every ring and meter cleared. */
    void silence()
    {
        setSounding (p(), false);
        publishOnlyAmount (p(), 0, 0.0f);
        view().timerCallback();
    }

    EditorInstance instance;
};
} // namespace

// Readable failures (found by argument-dependent look-up).
namespace orvana::editor
{
static std::ostream& operator<< (std::ostream& os, ModulationRing::Page page) { return os << "page " << (int) page; }
static std::ostream& operator<< (std::ostream& os, ModulationRing::Shown shown) { return os << "shown " << (int) shown; }
} // namespace orvana::editor

//==============================================================================
TEST (ModulationDisplay, EveryTargetHasItsPageConditionAndRingIndex)
{
    for (const auto& e : expectedRings())
    {
        SCOPED_TRACE (e.target);
        const auto ring = orvana::editor::modulationRingOf (e.target);
        EXPECT_EQ (ring.target, e.target);
        EXPECT_EQ (ring.page, e.page);
        EXPECT_EQ (ring.shown, e.shown);
        EXPECT_EQ (ring.index, e.index);
    }
    EXPECT_EQ (expectedRings().size(), 46u);
    for (int outside : { -1, 0, 47, std::numeric_limits<int>::max() })
    {
        const auto ring = orvana::editor::modulationRingOf (outside);
        EXPECT_EQ (ring.page, Page::none) << outside;
        EXPECT_EQ (ring.shown, Shown::never) << outside;
    }
}

TEST (ModulationDisplay, OnlyAmountsBeyondTheThresholdMoveARing)
{
    struct Case { float amount; bool moves; };
    const Case cases[] {
        { 0.0f, false }, { 0.001f, false }, { -0.001f, false }, { 0.0009f, false },
        { 0.00101f, true }, { -0.00101f, true }, { 0.5f, true }, { -1.0f, true },
        { std::numeric_limits<float>::quiet_NaN(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (orvana::editor::amountMovesRing (c.amount), c.moves) << c.amount;
}

//==============================================================================
TEST (ModulationDisplay, EachSoundingTargetLightsItsOwnControlAndNoOther)
{
    DisplayFixture f;
    const auto controls = f.allRingControls();
    ASSERT_FALSE (controls.empty());

    for (const auto& e : expectedRings())
    {
        SCOPED_TRACE (e.target);
        f.silence();
        f.show (e.page == Page::none ? Page::amMacro : e.page);
        juce::Component* control = nullptr;
        if (e.page != Page::none)
        {
            control = ringControlAt (*pageOf (f.view(), e.page), e.control);
            ASSERT_NE (control, nullptr) << "no control with a ring at the layout's place";
        }

        std::optional<ScopedRepaintSpy> pageSpy;
        if (e.page != Page::none)
            pageSpy.emplace (*pageOf (f.view(), e.page));
        setSounding (f.p(), true);
        publishOnlyAmount (f.p(), e.target, 0.5f);
        f.view().timerCallback();

        // The update repaints its control, nothing else of the page.
        if (pageSpy)
        {
            EXPECT_GE (pageSpy->count(), 1);
            const juce::Rectangle<int> place (e.control.x, e.control.y, e.control.width, e.control.height);
            EXPECT_TRUE (place.contains (pageSpy->area())) << pageSpy->area().toString();
        }
        for (const auto& [page, c] : controls)
        {
            const auto ring = *ringOf (*c);
            if (c == control)
            {
                EXPECT_TRUE (ring.active);
                EXPECT_EQ (ring.amount, 0.5f);
            }
            else
            {
                EXPECT_FALSE (ring.active) << "a control of page " << page << " lit too";
            }
        }
    }
}

TEST (ModulationDisplay, RingsFollowOnlyOnShownPages)
{
    DisplayFixture f;
    f.show (Page::amMacro);
    auto* depth = ringControlAt (f.view().getAmMacroPage(), layout::amMacro::depthKnob);
    ASSERT_NE (depth, nullptr);

    setSounding (f.p(), true);
    publishOnlyAmount (f.p(), 1, 0.5f);
    f.view().timerCallback();
    EXPECT_EQ (ringOf (*depth)->amount, 0.5f);

    // On the quad page the macro page's ring keeps its last amount...
    f.instance.root().setProperty (StateIds::amquad, 1, nullptr);
    f.view().updateFromState();
    publishOnlyAmount (f.p(), 1, -0.7f);
    f.view().timerCallback();
    EXPECT_TRUE (ringOf (*depth)->active);
    EXPECT_EQ (ringOf (*depth)->amount, 0.5f);

    // ...and back on the macro page, until a tick finds an amount beyond the threshold.
    f.instance.root().setProperty (StateIds::amquad, 0, nullptr);
    f.view().updateFromState();
    EXPECT_EQ (ringOf (*depth)->amount, 0.5f);
    publishOnlyAmount (f.p(), 1, 0.0005f);
    f.view().timerCallback();
    EXPECT_EQ (ringOf (*depth)->amount, 0.5f);
    publishOnlyAmount (f.p(), 1, -0.7f);
    f.view().timerCallback();
    EXPECT_EQ (ringOf (*depth)->amount, -0.7f);

    // The filter strips are always shown; a row's target removed while sound
    // goes on leaves the ring at its last amount.
    auto* freq = ringControlAt (f.view().getFilterView (1), layout::filterStrip::freqKnob);
    ASSERT_NE (freq, nullptr);
    publishOnlyAmount (f.p(), 20, 0.25f);
    f.view().timerCallback();
    EXPECT_EQ (ringOf (*freq)->amount, 0.25f);
    publishOnlyAmount (f.p(), 20, 0.0f);
    f.view().timerCallback();
    EXPECT_TRUE (ringOf (*freq)->active);
    EXPECT_EQ (ringOf (*freq)->amount, 0.25f);
}

TEST (ModulationDisplay, TheSpreadRingFollowsEveryAmountInFlexOnly)
{
    DisplayFixture f;
    f.show (Page::oscQuad);
    ASSERT_EQ (f.view().getOscQuadPage().getVcoType(), 4);
    auto* spread = ringControlAt (f.view().getOscQuadPage(), layout::oscQuad::spreadKnob);
    ASSERT_NE (spread, nullptr);

    setSounding (f.p(), true);
    for (const float amount : { 0.5f, 0.0005f, 0.0f, -0.0002f })
    {
        publishOnlyAmount (f.p(), 46, amount);
        f.view().timerCallback();
        EXPECT_TRUE (ringOf (*spread)->active) << amount;
        EXPECT_EQ (ringOf (*spread)->amount, amount);
    }

    // Switched to another VCO type while lit, the first silent tick still
    // clears it: the ring would otherwise show again with FLEX, long after.
    f.instance.root().setProperty (StateIds::vcotype, 0, nullptr);
    f.view().updateFromState();
    ASSERT_TRUE (ringOf (*spread)->active);
    f.silence();
    EXPECT_FALSE (ringOf (*spread)->active);
    EXPECT_EQ (ringOf (*spread)->amount, 0.0f);

    // In another VCO type the spread knob is left alone while sound goes on...
    setSounding (f.p(), true);
    publishOnlyAmount (f.p(), 46, 0.5f);
    f.view().timerCallback();
    EXPECT_FALSE (ringOf (*spread)->active);
    // ...and on the quad page hidden, FLEX or not.
    f.show (Page::oscQuad);
    f.instance.root().setProperty (StateIds::oscviewtype, 0, nullptr);
    f.view().updateFromState();
    f.view().timerCallback();
    EXPECT_FALSE (ringOf (*spread)->active);
}

TEST (ModulationDisplay, TheFirstSilentTickClearsEverythingOnceAndLaterOnesNothing)
{
    DisplayFixture f;
    f.show (Page::granMacro);
    auto& matrix = f.view().getModMatrixWindow();
    orvana::test::clickAt (f.view(), orvana::test::centreOf (layout::view::modMatrixButton));
    ASSERT_TRUE (matrix.isVisible());

    // Rings lit on several pages, meters moving.
    auto& readouts = orvana::test::writableReadouts (f.p());
    for (auto& s : readouts.modSourceValues)
        s.store (0.4f);
    for (auto& m : readouts.midiSourceValues)
        m.store (-0.3f);
    setSounding (f.p(), true);
    for (auto& a : readouts.modAmounts)
        a.store (0.6f);
    f.view().timerCallback();
    auto* window = ringControlAt (f.view().getGranMacroPage(), layout::granMacro::windowSlider);
    auto* freq = ringControlAt (f.view().getFilterView (2), layout::filterStrip::freqKnob);
    auto* depth = ringControlAt (f.view().getAmMacroPage(), layout::amMacro::depthKnob);
    ASSERT_TRUE (window != nullptr && freq != nullptr && depth != nullptr);
    EXPECT_TRUE (ringOf (*window)->active);
    EXPECT_TRUE (ringOf (*freq)->active);
    EXPECT_EQ (matrix.getLfoMeter (3), 0.4f);
    EXPECT_EQ (matrix.getMidiMeter (3), -0.3f);
    EXPECT_TRUE (ringOf (*depth)->active);
    // The AM quad page shown: its macro page's ring is cleared all the same.
    // (A refresh from the state clears the meters; the next tick fills them.)
    f.instance.root().setProperty (StateIds::amquad, 1, nullptr);
    f.view().updateFromState();
    f.view().timerCallback();
    EXPECT_TRUE (ringOf (*depth)->active);
    EXPECT_EQ (matrix.getLfoMeter (3), 0.4f);

    // Silence: everything off and at 0, each control and strip repainted once.
    ScopedRepaintSpy windowSpy (*window), freqSpy (*freq), depthSpy (*depth), matrixSpy (matrix);
    setSounding (f.p(), false);
    f.view().timerCallback();
    for (const auto& [page, c] : f.allRingControls())
    {
        EXPECT_FALSE (ringOf (*c)->active) << page;
        EXPECT_EQ (ringOf (*c)->amount, 0.0f) << page;
    }
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (matrix.getLfoMeter (i), 0.0f);
        EXPECT_EQ (matrix.getMidiMeter (i), 0.0f);
    }
    EXPECT_EQ (windowSpy.count(), 1);
    EXPECT_EQ (freqSpy.count(), 1);
    EXPECT_EQ (depthSpy.count(), 1);
    EXPECT_EQ (matrixSpy.count(), 2);   // the two meter strips

    windowSpy.reset(), freqSpy.reset(), depthSpy.reset(), matrixSpy.reset();
    for (int tick = 0; tick < 3; ++tick)
        f.view().timerCallback();
    EXPECT_EQ (windowSpy.count() + freqSpy.count() + depthSpy.count() + matrixSpy.count(), 0);
}

TEST (ModulationDisplay, MetersFollowTheSourcesOnlyWhileTheMatrixIsOpen)
{
    DisplayFixture f;
    auto& matrix = f.view().getModMatrixWindow();
    auto& readouts = orvana::test::writableReadouts (f.p());
    readouts.modSourceValues[0].store (0.9f);
    readouts.modSourceValues[10].store (0.3f);
    readouts.midiSourceValues[7].store (-0.4f);
    setSounding (f.p(), true);

    ScopedRepaintSpy spy (matrix);
    f.view().timerCallback();
    EXPECT_EQ (matrix.getLfoMeter (0), 0.0f);
    EXPECT_EQ (spy.count(), 0);

    orvana::test::clickAt (f.view(), orvana::test::centreOf (layout::view::modMatrixButton));
    ASSERT_TRUE (matrix.isVisible());
    spy.reset();
    f.view().timerCallback();
    EXPECT_EQ (matrix.getLfoMeter (0), 0.9f);
    EXPECT_EQ (matrix.getEnvelopeMeter (2), 0.3f);
    EXPECT_EQ (matrix.getMidiMeter (7), -0.4f);
    // Only the two strips, never the whole overlay with its 190 cells.
    EXPECT_EQ (spy.area(), juce::Rectangle<int> (100, 53, 478, 2).getUnion ({ 580, 53, 350, 2 }));

    // Closed while sounding: the meters keep their values; silence clears them
    // whether the overlay is open or not.
    orvana::test::clickAt (f.view(), orvana::test::centreOf (layout::view::modMatrixButton));
    ASSERT_FALSE (matrix.isVisible());
    readouts.modSourceValues[0].store (-0.2f);
    f.view().timerCallback();
    EXPECT_EQ (matrix.getLfoMeter (0), 0.9f);
    setSounding (f.p(), false);
    f.view().timerCallback();
    EXPECT_EQ (matrix.getLfoMeter (0), 0.0f);
    EXPECT_EQ (matrix.getMidiMeter (7), 0.0f);
}

TEST (ModulationDisplay, TheWindowWithEveryRingOfItsShownPagesLit)
{
    DisplayFixture f;
    f.show (Page::amMacro);
    auto& editor = *f.instance.editor;
    const auto silent = orvana::test::snapshot (editor);

    // Every target at +0.6, then at -0.6: a ring grows towards the travel its
    // knob has left on that side, so a knob at an end shows one of the two.
    setSounding (f.p(), true);
    auto& readouts = orvana::test::writableReadouts (f.p());
    juce::Image lit[2];
    for (int side = 0; side < 2; ++side)
    {
        for (auto& a : readouts.modAmounts)
            a.store (side == 0 ? 0.6f : -0.6f);
        f.view().timerCallback();
        lit[side] = orvana::test::snapshot (editor);
    }
    orvana::test::saveArtefact (lit[0], "modulation-rings-positive");
    orvana::test::saveArtefact (lit[1], "modulation-rings-negative");

    // Each lit control's picture changed where its ring is drawn; a control
    // no target acts on (the AM page's GAIN knob) did not change at all.
    const auto changedPixels = [&] (juce::Component& page, const orvana::editor::Rect& r)
    {
        const auto area = editor.getLocalArea (&page, toRectangle (r));
        int n = 0;
        for (const auto& image : lit)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    n += silent.getPixelAt (x, y) != image.getPixelAt (x, y) ? 1 : 0;
        return n;
    };
    auto& v = f.view();
    EXPECT_GT (changedPixels (v.getAmMacroPage(), layout::amMacro::depthKnob), 20);
    EXPECT_GT (changedPixels (v.getAmMacroPage(), layout::amMacro::phaseSlider), 20);
    EXPECT_GT (changedPixels (v.getGranMacroPage(), layout::granMacro::windowSlider), 20);
    EXPECT_GT (changedPixels (v.getOscMacroPage(), layout::oscMacro::shapeSlider), 20);
    EXPECT_GT (changedPixels (v.getPlatesMacroPage(), layout::platesMacro::decayKnob), 20);
    EXPECT_GT (changedPixels (v.getFilterView (0), layout::filterStrip::freqKnob), 20);
    EXPECT_EQ (changedPixels (v.getAmMacroPage(), layout::amMacro::gainKnob), 0);
}
