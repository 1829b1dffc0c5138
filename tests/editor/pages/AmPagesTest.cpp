// The AM pages: the bus-phase indicators as bars, SYNC following automation,
// RESET through the value objects without a gesture, the square-wave button,
// the macro page's rings, and the phase refresh that the editor defers when a
// parameter changes on another thread.

#include <gtest/gtest.h>

#include "editor/pages/AmBusPhases.h"
#include "editor/pages/PageTestSupport.h"
#include "editor/pages/Vx_AM_Macro.h"
#include "editor/pages/Vx_AM_Quad.h"
#include "editor/window/EditorTestSupport.h"
#include "support/Artefacts.h"
#include "support/AllocationCounter.h"

#include <atomic>

using namespace orvana::test;
namespace layout = orvana::editor::layout;
namespace amPhases = orvana::editor::amPhases;

namespace
{
// Bus phases, in turns, from the phase offset and the three offsets in degrees.
struct PhaseCase
{
    const char* name;
    float phaseOffset;
    std::array<float, 3> offsetDegrees;
    std::array<float, 3> turns;
};

const PhaseCase phaseCases[] {
    { "bus 2 at 180 with the full offset", 1.0f, { 180.0f, 0.0f, 0.0f }, { 0.75f, 0.5f, 0.75f } },
    { "bus 4 at 180 wraps past 360", 1.0f, { 0.0f, 0.0f, 180.0f }, { 0.25f, 0.5f, 0.25f } },
    { "bus 3 at 180 stops at exactly 360", 1.0f, { 0.0f, 180.0f, 0.0f }, { 0.25f, 1.0f, 0.75f } },
    { "all at -180 with no offset", 0.0f, { -180.0f, -180.0f, -180.0f }, { -0.5f, -0.5f, -0.5f } },
    { "nothing", 0.0f, { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f } },
    { "half the offset", 0.5f, { 90.0f, -90.0f, 0.0f }, { 0.375f, 0.0f, 0.375f } },
};

std::array<float, 3> normalised (const std::array<float, 3>& degrees)
{
    return { (degrees[0] + 180.0f) / 360.0f, (degrees[1] + 180.0f) / 360.0f, (degrees[2] + 180.0f) / 360.0f };
}

void setPhases (OrvanaAudioProcessor& p, const PhaseCase& c)
{
    setParameter (p, ParameterIds::phaseoffset, c.phaseOffset);
    for (size_t b = 0; b < 3; ++b)
        setParameter (p, ParameterIds::amoffset[b], c.offsetDegrees[b]);
}

bool isIndicator (juce::Colour c) { return c == juce::Colour (0xff323232); }
} // namespace

TEST (AmPages, BusPhasesAsBarWidthsAndPositions)
{
    for (const auto& c : phaseCases)
    {
        SCOPED_TRACE (c.name);
        const auto phases = amPhases::busPhases (c.phaseOffset, normalised (c.offsetDegrees));
        for (size_t b = 0; b < 3; ++b)
            EXPECT_NEAR (phases[b], c.turns[b], 1.0e-5f) << "bus " << b + 2;
    }

    // Bars in a row at (175, 110): right of the zero column above 0, else left.
    struct BarCase { float phase; float x, width; };
    const BarCase bars[] { { 0.75f, 175.0f, 19.75f }, { 0.25f, 175.0f, 7.25f }, { 1.0f, 175.0f, 26.0f },
                           { -0.5f, 162.5f, 13.5f }, { 0.0f, 175.0f, 1.0f }, { -0.1f, 172.5f, 3.5f } };
    for (const auto& b : bars)
    {
        SCOPED_TRACE (b.phase);
        const auto r = amPhases::bar (b.phase, layout::amMacro::phaseRows[0]);
        EXPECT_NEAR (r.getX(), b.x, 1.0e-4f);
        EXPECT_NEAR (r.getWidth(), b.width, 1.0e-4f);
        EXPECT_EQ (r.getY(), 110.0f);
        EXPECT_EQ (r.getHeight(), 5.0f);
    }
}

TEST (AmPages, BothPagesDrawTheIndicatorsOfTheParameters)
{
    PageFixture<Vx_AM_Macro> macro (layout::amMacro::bounds);
    auto& state = macro.processor.getValueTreeState();
    Vx_AM_Quad quad (state);
    quad.setBounds (0, 0, 204, 353);

    // The first case: bus 2 0.75 (19.75 px right), bus 3 0.5, bus 4 0.75.
    setPhases (macro.processor, phaseCases[0]);
    macro.page.updateBusPhases();   // the editor's listener does this in the window
    for (const auto& phases : { macro.page.getBusPhases(), quad.getBusPhases() })
        for (size_t b = 0; b < 3; ++b)
            EXPECT_NEAR (phases[b], phaseCases[0].turns[b], 1.0e-5f);

    struct Page { juce::Component& component; const orvana::editor::Rect (&rows)[3]; orvana::editor::Rect zero; const char* name; };
    for (const auto& page : { Page { macro.page, layout::amMacro::phaseRows, layout::amMacro::phaseZeroMark, "am_macro_phases" },
                              Page { quad, layout::amQuad::phaseRows, layout::amQuad::phaseZeroMark, "am_quad_phases" } })
    {
        SCOPED_TRACE (page.name);
        const auto image = snapshot (page.component, 1.0f);
        EXPECT_TRUE (isIndicator (image.getPixelAt (page.zero.x, page.zero.y + 2)));
        const int y = page.rows[0].y + 2;
        // 19.75 px from x = 175: 193 is covered, 194 three quarters, 195 not at all.
        EXPECT_TRUE (isIndicator (image.getPixelAt (193, y)));
        EXPECT_FALSE (isIndicator (image.getPixelAt (195, y)));
        EXPECT_FALSE (isIndicator (image.getPixelAt (174, y)));
        // Bus 3 at 0.5: 13.5 px.
        EXPECT_TRUE (isIndicator (image.getPixelAt (187, page.rows[1].y + 2)));
        EXPECT_FALSE (isIndicator (image.getPixelAt (190, page.rows[1].y + 2)));
    }

    // Negative phases reach left of the zero column.
    setPhases (macro.processor, phaseCases[3]);
    const auto image = snapshot (quad, 1.0f);
    EXPECT_TRUE (isIndicator (image.getPixelAt (163, layout::amQuad::phaseRows[2].y + 2)));
    EXPECT_FALSE (isIndicator (image.getPixelAt (161, layout::amQuad::phaseRows[2].y + 2)));
    EXPECT_FALSE (isIndicator (image.getPixelAt (177, layout::amQuad::phaseRows[2].y + 2)));
}

TEST (AmPages, QuadPageFollowsItsOffsetSlidersButNotTheStartPhase)
{
    PageFixture<Vx_AM_Quad> f (layout::amQuad::bounds);
    ScopedRepaintSpy spy (f.page);
    setParameter (f.processor, ParameterIds::amoffset[1], 90.0f);
    EXPECT_NEAR (f.page.getBusPhases()[1], 0.75f, 1.0e-5f);   // 90 + 180 x 1 (phase offset at its default 1)
    EXPECT_GT (spy.count(), 0);

    // The start phase moves its slider and nothing else.
    const auto before = f.page.getBusPhases();
    setParameter (f.processor, ParameterIds::aminitphase, 45.0f);
    EXPECT_EQ (f.page.getBusPhases(), before);
    EXPECT_NEAR (f.page.phaseSliders[0].getValue(), 45.0, 1.0e-4);

    // "phaseoffset" alone reaches the quad page at its next refresh.
    setParameter (f.processor, ParameterIds::phaseoffset, 0.0f);
    EXPECT_EQ (f.page.getBusPhases(), before);
    f.page.updateBusPhases();
    EXPECT_NEAR (f.page.getBusPhases()[1], 0.25f, 1.0e-5f);

    EXPECT_EQ (&f.page.phaseSliders[0].getLookAndFeel(), &f.page.absoluteLook);
    EXPECT_EQ (f.page.absoluteLook.absoluteMode, 1);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ (&f.page.phaseSliders[i].getLookAndFeel(), &f.page.relativeLook);
    EXPECT_EQ (f.page.relativeLook.absoluteMode, 0);
}

TEST (AmPages, SyncSwapsTheRateKnobForTheTempoKnobOnAutomation)
{
    PageFixture<Vx_AM_Macro> f (layout::amMacro::bounds);
    auto& p = f.page;
    EXPECT_TRUE (p.rateKnob.isVisible());
    EXPECT_FALSE (p.noteKnob.isVisible());
    EXPECT_EQ (p.rateKnob.getBounds(), p.noteKnob.getBounds());

    automate (f.processor, ParameterIds::hostsyncAM, 1.0f);
    // Nothing moves off the message thread; the attachment delivers it there.
    EXPECT_TRUE (p.rateKnob.isVisible());
    dispatchPendingMessages();
    EXPECT_TRUE (p.syncButton.getToggleState());
    EXPECT_FALSE (p.rateKnob.isVisible());
    EXPECT_TRUE (p.noteKnob.isVisible());

    // And back by a click on SYNC, which writes the parameter.
    clickAt (p, centreOf (layout::amMacro::syncButton));
    EXPECT_EQ (getParameter (f.processor, ParameterIds::hostsyncAM), 0.0f);
    EXPECT_TRUE (p.rateKnob.isVisible());
    EXPECT_FALSE (p.noteKnob.isVisible());

    // A page built while SYNC is on starts with the tempo knob.
    Vx_AM_Macro second (f.processor.getValueTreeState());
    setParameter (f.processor, ParameterIds::hostsyncAM, 1.0f);
    Vx_AM_Macro third (f.processor.getValueTreeState());
    EXPECT_TRUE (third.noteKnob.isVisible());
    EXPECT_FALSE (third.rateKnob.isVisible());
}

TEST (AmPages, ResetZeroesTheFourPhasesWithoutAGesture)
{
    // Both when the state tree already holds the parameters' latest values
    // and when it does not yet (the framework copies them in on a timer, so a
    // phase moved a moment before RESET is still 0 in the tree).
    for (const bool treeInStep : { true, false })
    {
        SCOPED_TRACE (treeInStep ? "tree in step" : "tree behind the parameters");
        PageFixture<Vx_AM_Quad> f (layout::amQuad::bounds);
        auto& p = f.processor;
        setParameter (p, ParameterIds::aminitphase, 45.0f);
        setParameter (p, ParameterIds::amoffset[0], 90.0f);
        setParameter (p, ParameterIds::amoffset[1], -30.0f);
        setParameter (p, ParameterIds::amoffset[2], 0.0f);   // already 0: stays 0
        setParameter (p, ParameterIds::phaseoffset, 0.6f);
        if (treeInStep)
            (void) p.getValueTreeState().copyState();   // copies the parameter values into the tree
        ASSERT_EQ ((double) p.getValueTreeState().getParameterAsValue (ParameterIds::amoffset[0]).getValue(),
                   treeInStep ? 90.0 : 0.0);

        HostView host (p, { &ParameterIds::aminitphase, &ParameterIds::amoffset[0], &ParameterIds::amoffset[1],
                            &ParameterIds::amoffset[2], &ParameterIds::phaseoffset });
        auto* hit = clickAt (f.page, centreOf (layout::amQuad::resetButton));
        ASSERT_EQ (hit, &f.page.resetButton);
        EXPECT_FALSE (f.page.resetButton.getToggleState());

        for (const auto* id : { &ParameterIds::aminitphase, &ParameterIds::amoffset[0], &ParameterIds::amoffset[1],
                                &ParameterIds::amoffset[2] })
        {
            EXPECT_EQ (getParameter (p, *id), 0.0f) << *id;
            EXPECT_EQ ((double) p.getValueTreeState().getParameterAsValue (*id).getValue(), 0.0) << *id;
        }
        EXPECT_FLOAT_EQ (getParameter (p, ParameterIds::phaseoffset), 0.6f);
        EXPECT_EQ (host.gestures, 0);
        EXPECT_EQ (host.valueChanges[ParameterIds::aminitphase], 1);
        EXPECT_EQ (host.valueChanges[ParameterIds::amoffset[0]], 1);
        EXPECT_EQ (host.valueChanges[ParameterIds::amoffset[1]], 1);
        EXPECT_EQ (host.valueChanges[ParameterIds::amoffset[2]], 0);
        EXPECT_EQ (host.valueChanges[ParameterIds::phaseoffset], 0);
        // The sliders followed, and the indicators with them: 0 + 90 x 0.6 = 54 degrees for bus 2.
        EXPECT_EQ (f.page.phaseSliders[1].getValue(), 0.0);
        EXPECT_NEAR (f.page.getBusPhases()[0], 0.15f, 1.0e-5f);

        // Also after the state has been replaced (a preset, a restore): the
        // value objects are fetched afresh.
        juce::MemoryBlock saved;
        setParameter (p, ParameterIds::amoffset[2], 120.0f);
        p.getStateInformation (saved);
        p.setStateInformation (saved.getData(), (int) saved.getSize());
        ASSERT_FLOAT_EQ (getParameter (p, ParameterIds::amoffset[2]), 120.0f);
        f.page.resetPhases();
        EXPECT_EQ (getParameter (p, ParameterIds::amoffset[2]), 0.0f);
        EXPECT_EQ (host.gestures, 0);
    }
}

TEST (AmPages, SquareWaveButtonSwitchesTheDrawnWave)
{
    PageFixture<Vx_AM_Macro> f (layout::amMacro::bounds);
    auto& p = f.page;
    EXPECT_FALSE (p.shapeLook.squareMode);
    EXPECT_EQ (&p.squareButton.getLookAndFeel(), &p.squareLook);
    EXPECT_TRUE (p.squareButton.getButtonText().isEmpty());
    EXPECT_FALSE (p.squareButton.getWantsKeyboardFocus());
    EXPECT_FALSE (p.syncButton.getWantsKeyboardFocus());

    const auto sineWave = snapshot (p.shapeSlider, 1.0f);
    clickAt (p, centreOf (layout::amMacro::squareButton));
    EXPECT_EQ (getParameter (f.processor, ParameterIds::squareAM), 1.0f);
    EXPECT_TRUE (p.shapeLook.squareMode);
    const auto squareWave = snapshot (p.shapeSlider, 1.0f);
    // The pulse's top edge at y = 22 across 38 + c .. 53 - c (c = (1.3 - 1) x 5 = 1.5).
    int differing = 0;
    for (int x = 33; x <= 58; ++x)
        for (int y = 18; y <= 42; ++y)
            differing += sineWave.getPixelAt (x, y) != squareWave.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 20);

    // Automation turns it off again; the look follows on the message thread.
    automate (f.processor, ParameterIds::squareAM, 0.0f);
    dispatchPendingMessages();
    EXPECT_FALSE (p.squareButton.getToggleState());
    EXPECT_FALSE (p.shapeLook.squareMode);
}

TEST (AmPages, MacroPageRings)
{
    PageFixture<Vx_AM_Macro> f (layout::amMacro::bounds);
    auto& p = f.page;
    for (int index = 0; index < 4; ++index)
    {
        p.setModActive (index, true);
        p.setModValue (index, 0.1f * (float) (index + 1));
    }
    EXPECT_TRUE (p.depthKnob.look.modActive);
    EXPECT_FLOAT_EQ (p.depthKnob.look.modAmount, 0.1f);
    EXPECT_TRUE (p.phaseLook.modActive);
    EXPECT_FLOAT_EQ (p.phaseLook.modAmount, 0.2f);
    EXPECT_TRUE (p.shapeLook.modActive);
    EXPECT_FLOAT_EQ (p.shapeLook.modAmount, 0.3f);
    EXPECT_TRUE (p.rateKnob.look.modActive);
    EXPECT_FLOAT_EQ (p.rateKnob.look.modAmount, 0.4f);
    EXPECT_FALSE (p.gainKnob.look.modActive);

    // Clearing a slider's ring repaints that slider once, however often it is asked.
    for (auto [index, slider] : { std::pair { 1, &p.phaseSlider }, std::pair { 2, &p.shapeSlider } })
    {
        ScopedRepaintSpy spy (*slider);
        for (int tick = 0; tick < 3; ++tick)
            p.setModActive (index, false);
        EXPECT_EQ (spy.count(), 1) << index;
    }
    EXPECT_FALSE (p.phaseLook.modActive);
    EXPECT_EQ (p.phaseLook.modAmount, 0.0f);
    EXPECT_FALSE (p.shapeLook.modActive);

    // The depth knob draws the alternative dial.
    EXPECT_EQ (p.depthKnob.look.dialStyle, 2);
    EXPECT_EQ (p.rateKnob.look.dialStyle, 1);
}

//==============================================================================
// The phase refresh the editor's parameter listener asks for.

namespace
{
/** Two parameter listeners of the value-tree state, one registered before the
    editor's and one after, so that the editor's listener runs between them
    whichever way the framework walks its list: the first to run arms the
    allocation counter on the calling thread, the second reads it. */
struct ListenerSpan
{
    struct Edge final : juce::AudioProcessorValueTreeState::Listener
    {
        explicit Edge (ListenerSpan& s) : span (s) {}
        void parameterChanged (const juce::String&, float) override { span.edge(); }
        ListenerSpan& span;
    };

    void edge()
    {
        if (! open)
        {
            AllocationCounter::arm();
            open = true;
            return;
        }
        allocations += AllocationCounter::allocations();
        AllocationCounter::disarm();
        open = false;
        ++spans;
    }

    Edge before { *this }, after { *this };
    bool open = false;
    std::size_t allocations = 0;
    int spans = 0;
};
} // namespace

TEST (AmPages, PhaseRefreshFromAnotherThreadWaitsForTheMessageThread)
{
    EditorInstance instance;
    auto& state = instance.state();
    ListenerSpan span;
    state.addParameterListener (ParameterIds::amoffset[0], &span.before);
    auto& view = instance.open().getView();
    state.addParameterListener (ParameterIds::amoffset[0], &span.after);

    auto& page = view.getAmMacroPage();
    auto* offset = state.getParameter (ParameterIds::amoffset[0]);

    // On the message thread: at once.
    offset->setValueNotifyingHost (offset->convertTo0to1 (180.0f));
    EXPECT_NEAR (page.getBusPhases()[0], 0.75f, 1.0e-5f);

    // From another thread: nothing of the window is touched there (no repaint
    // reaches the page), the editor's listener allocates nothing, and the next
    // tick on the message thread redraws the indicators.
    for (const float degrees : { 0.0f, -90.0f, 45.0f })
    {
        SCOPED_TRACE (degrees);
        const auto before = page.getBusPhases();
        span.spans = 0;
        span.allocations = 0;
        {
            ScopedRepaintSpy spy (page);
            std::thread host ([&] { offset->setValueNotifyingHost (offset->convertTo0to1 (degrees)); });
            host.join();
            EXPECT_EQ (spy.count(), 0);
        }
        EXPECT_EQ (span.spans, 1);
        if (AllocationCounter::isAvailable())
        {
            EXPECT_EQ (span.allocations, 0u);
        }
        EXPECT_EQ (page.getBusPhases(), before);
        view.timerCallback();
        EXPECT_NEAR (page.getBusPhases()[0], (degrees + 90.0f) / 360.0f, 1.0e-5f);
        dispatchPendingMessages();
    }

    state.removeParameterListener (ParameterIds::amoffset[0], &span.before);
    state.removeParameterListener (ParameterIds::amoffset[0], &span.after);
}

TEST (AmPages, PhaseRefreshNeverOutlivesTheEditor)
{
    EditorInstance instance;
    auto* offset = instance.state().getParameter (ParameterIds::amoffset[1]);
    const int treeHolders = instance.root().getReferenceCount();

    // Automation runs on its own thread the whole time while the window opens
    // and closes, so each window closes with a refresh asked for and not yet
    // taken; a request left behind by a closed window goes nowhere (under the
    // address sanitizer: touches nothing freed).
    std::atomic<bool> running { true };
    std::atomic<int> changes { 0 };
    std::thread host ([&]
    {
        for (int i = 0; running.load(); ++i)
        {
            offset->setValueNotifyingHost ((float) (i % 100) / 100.0f);
            ++changes;
        }
    });
    auto waitForChanges = [&changes]
    {
        for (const int from = changes.load(); changes.load() < from + 2;)
            std::this_thread::yield();
    };
    for (int round = 0; round < 10; ++round)
    {
        instance.open();
        dispatchPendingMessages();
        waitForChanges();
        instance.editor->getView().timerCallback();
        waitForChanges();
        instance.editor.reset();
        waitForChanges();
        dispatchPendingMessages();
    }
    running = false;
    host.join();
    dispatchPendingMessages();

    // Nothing of the closed windows holds the state, and a window opened now
    // takes the host's next change on its first tick.
    EXPECT_EQ (instance.root().getReferenceCount(), treeHolders);
    auto& page = instance.open().getView().getAmMacroPage();
    automate (*instance.processor, ParameterIds::amoffset[1], -180.0f);
    instance.editor->getView().timerCallback();
    EXPECT_NEAR (page.getBusPhases()[1], 0.0f, 1.0e-5f);
}
