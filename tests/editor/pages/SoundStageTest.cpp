// The output page and its sound stage: where a handle sits for a pan and a
// depth, the values a drag writes (snapped to the parameters before they are
// written), the change gestures a host sees (overlapping handles, a window
// closed mid-drag), and the handles following automation on the next tick.

#include <gtest/gtest.h>

#include "editor/pages/Vx_Output.h"
#include "editor/pages/SignalPathTestSupport.h"
#include "support/ProcessorHarness.h"

using namespace orvana::test;
namespace soundStage = orvana::editor::soundStage;
namespace output = orvana::editor::layout::output;

namespace
{
struct OutputFixture : LonePage<Vx_Output>
{
    OutputFixture() : LonePage (output::bounds) {}

    MouseGesture mouse { page.getStage() };

    juce::Rectangle<int> handle (int bus) { return page.getStage().getGrabber (bus).getBounds(); }
    // A press in the middle of a bus's handle, in stage coordinates.
    void grab (int bus)
    {
        const auto c = handle (bus).getCentre().toFloat();
        mouse.press (c.x, c.y);
    }
};
} // namespace

TEST (SoundStage, HandlePlacesForPansAndDepths)
{
    struct Case { float pan; int x; };
    for (const auto c : { Case { -1.0f, 0 }, Case { 1.0f, 270 }, Case { 0.0f, 135 }, Case { -0.3f, 94 }, Case { 0.9f, 256 } })
        EXPECT_EQ (soundStage::grabberLeft (c.pan), c.x) << c.pan;
    struct DepthCase { float depth; int y; };
    for (const auto c : { DepthCase { 0.0f, 0 }, DepthCase { 0.55f, 55 }, DepthCase { 1.0f, 100 }, DepthCase { 0.8f, 80 } })
        EXPECT_EQ (soundStage::grabberTop (c.depth), c.y) << c.depth;

    OutputFixture f;
    f.page.setPan (-1.0f, 1);
    EXPECT_EQ (f.handle (1), juce::Rectangle<int> (0, 50, 19, 35));
    f.page.setPan (1.0f, 4);
    EXPECT_EQ (f.handle (4).getX(), 270);  // its right part outside the pad
    f.page.setDepth (0.55f, 3);
    EXPECT_EQ (f.handle (3).getY(), 55);
    EXPECT_FLOAT_EQ (f.page.getPan (1), -1.0f);
    EXPECT_FLOAT_EQ (f.page.getDepth (3), 0.55f);

    // Bus 5 stores nothing, yet lays the stage out again and repaints the page.
    f.page.setVisible (true);
    ScopedRepaintSpy spy (f.page);
    f.page.setPan (0.5f, 5);
    f.page.setDepth (0.5f, 0);
    EXPECT_EQ (spy.count(), 2);
    EXPECT_FLOAT_EQ (f.page.getPan (4), 1.0f);
    EXPECT_EQ (f.handle (4).getX(), 270);
}

TEST (SoundStage, DragPositionsWriteSnappedValues)
{
    OutputFixture f;
    // Bus 2 where the view's refresh puts it for its defaults (-0.3, 0.7).
    f.page.setPan (-0.3f, 2);
    f.page.setDepth (0.7f, 2);
    ASSERT_EQ (f.handle (2), juce::Rectangle<int> (94, 70, 19, 35));

    struct Case { float x, y; float pan, depth; };  // a value < -1 stands for "unchanged"
    const Case cases[] {
        { 145.0f, 67.0f, 0.0f, 0.5f },
        { 10.0f, 10.0f, -2.0f, -2.0f },     // at or past the edges: nothing written
        { 279.0f, 119.0f, 0.99f, 1.0f },    // 0.9926 on the pan's step; 1.02 limited to 1
        { 11.0f, 118.0f, -0.99f, 1.0f },
        { 280.0f, 120.0f, -2.0f, -2.0f },
        { 100.0f, 18.0f, -0.33f, 0.01f },
    };
    f.grab (2);
    float lastPan = -0.3f, lastDepth = 0.7f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y));
        f.mouse.drag (c.x, c.y);
        lastPan = c.pan < -1.5f ? lastPan : storedAs (f.state, ParameterIds::pan[1], c.pan);
        lastDepth = c.depth < -1.5f ? lastDepth : storedAs (f.state, ParameterIds::pdepth[1], c.depth);
        EXPECT_EQ (plainValue (f.state, ParameterIds::pan[1]), lastPan);
        EXPECT_EQ (plainValue (f.state, ParameterIds::pdepth[1]), lastDepth);
        // Nor does the tree, once the framework has copied the values into it (no 1.02).
        f.state.copyState();
        EXPECT_EQ (treeValue (f.state, ParameterIds::pan[1]), lastPan);
        EXPECT_EQ (treeValue (f.state, ParameterIds::pdepth[1]), lastDepth);
        // The handle does not move with the mouse: the view moves it on its next tick.
        EXPECT_EQ (f.handle (2), juce::Rectangle<int> (94, 70, 19, 35));
    }
    f.mouse.release (0.0f, 0.0f);
    // Nothing else moved.
    EXPECT_FLOAT_EQ (plainValue (f.state, ParameterIds::pan[2]), 0.3f);
    EXPECT_FLOAT_EQ (plainValue (f.state, ParameterIds::pdepth[0]), 0.8f);
}

TEST (SoundStage, ADragIsOneGestureOnEachParameterOfTheBus)
{
    OutputFixture f;
    HostParameterLog host (f.processor);
    f.grab (1);
    f.mouse.drag (145.0f, 67.0f);
    f.mouse.drag (150.0f, 77.0f);
    f.mouse.release (150.0f, 77.0f);

    EXPECT_EQ (host.gestures(), juce::StringArray ({ "+pan1", "+pdepth1", "-pan1", "-pdepth1" }));
    // Between them the values, as the host hears them.
    ASSERT_FALSE (host.events.empty());
    EXPECT_EQ (host.events.front().kind, HostParameterLog::Kind::begin);
    EXPECT_EQ (host.events.back().kind, HostParameterLog::Kind::end);
    EXPECT_EQ (host.count (HostParameterLog::Kind::value, "pan1"), 2);
    EXPECT_EQ (host.count (HostParameterLog::Kind::value, "pdepth1"), 2);
    EXPECT_EQ (host.count (HostParameterLog::Kind::value), 4);
    EXPECT_FLOAT_EQ (plainValue (f.state, ParameterIds::pdepth[0]), 0.6f);

    // A press beside every handle grabs nothing: no gesture, no value.
    host.clear();
    f.mouse.press (280.0f, 130.0f);
    f.mouse.drag (200.0f, 60.0f);
    f.mouse.release (200.0f, 60.0f);
    EXPECT_TRUE (host.events.empty());
}

TEST (SoundStage, OverlappingHandlesAreAllGrabbedAndOnlyTheFirstMoves)
{
    OutputFixture f;
    for (int bus : { 2, 3 })
    {
        f.page.setPan (0.0f, bus);
        f.page.setDepth (0.5f, bus);
    }
    HostParameterLog host (f.processor);
    f.grab (2);
    EXPECT_TRUE (f.page.getStage().isGrabbed (2));
    EXPECT_TRUE (f.page.getStage().isGrabbed (3));
    EXPECT_FALSE (f.page.getStage().isGrabbed (1));
    EXPECT_EQ (host.gestures(), juce::StringArray ({ "+pan2", "+pdepth2", "+pan3", "+pdepth3" }));

    f.mouse.drag (200.0f, 90.0f);
    EXPECT_FLOAT_EQ (plainValue (f.state, ParameterIds::pan[1]), storedAs (f.state, ParameterIds::pan[1], 190.0f / 270.0f * 2.0f - 1.0f));
    EXPECT_FLOAT_EQ (plainValue (f.state, ParameterIds::pan[2]), 0.3f);   // bus 3 untouched
    EXPECT_FLOAT_EQ (plainValue (f.state, ParameterIds::pdepth[2]), 0.7f);

    f.mouse.release (200.0f, 90.0f);
    EXPECT_EQ (host.gestures(), juce::StringArray ({ "+pan2", "+pdepth2", "+pan3", "+pdepth3",
                                                     "-pan2", "-pdepth2", "-pan3", "-pdepth3" }));
    EXPECT_FALSE (f.page.getStage().isGrabbed (2));
    EXPECT_FALSE (f.page.getStage().isGrabbed (3));
}

TEST (SoundStage, AWindowClosedMidDragEndsEveryOpenGesture)
{
    EditorInstance instance;
    HostParameterLog host (*instance.processor);
    auto& v = instance.open().getView();
    auto& stage = v.getOutputPage().getStage();
    // Buses 2 and 3 on top of each other: one press opens four gestures.
    for (int bus : { 2, 3 })
    {
        setParameter (*instance.processor, ParameterIds::pan[bus - 1], 0.0f);
        setParameter (*instance.processor, ParameterIds::pdepth[bus - 1], 0.5f);
    }
    v.timerCallback();
    host.clear();
    MouseGesture mouse { stage };
    const auto c = stage.getGrabber (2).getBounds().getCentre().toFloat();
    mouse.press (c.x, c.y);
    mouse.drag (60.0f, 40.0f);
    ASSERT_EQ (host.count (HostParameterLog::Kind::begin), 4);

    instance.editor.reset();  // the host closes the window; no mouse-up follows
    EXPECT_EQ (host.count (HostParameterLog::Kind::end), 4);
    for (const auto* id : { "pan2", "pdepth2", "pan3", "pdepth3" })
        EXPECT_EQ (host.count (HostParameterLog::Kind::end, id), 1) << id;
}

TEST (SoundStage, HandlesFollowAutomationOnTheNextTick)
{
    EditorInstance instance;
    auto& p = *instance.processor;
    auto& v = instance.open().getView();
    auto& page = v.getOutputPage();
    const auto handle2 = [&page] { return page.getStage().getGrabber (2).getBounds(); };
    ASSERT_EQ (handle2().getX(), soundStage::grabberLeft (-0.3f));

    setParameter (p, ParameterIds::pan[1], 0.5f);
    setParameter (p, ParameterIds::pdepth[1], 0.25f);
    EXPECT_EQ (handle2().getX(), soundStage::grabberLeft (-0.3f));  // not before the tick
    v.timerCallback();
    EXPECT_EQ (handle2().getX(), soundStage::grabberLeft (0.5f));
    EXPECT_EQ (handle2().getY(), 25);
    EXPECT_FLOAT_EQ (page.getPan (2), 0.5f);
    EXPECT_FLOAT_EQ (page.getDepth (2), 0.25f);

    // Once per change: a tick with nothing new repaints nothing on the page.
    ScopedRepaintSpy spy (page);
    v.timerCallback();
    EXPECT_EQ (spy.count(), 0);
    setParameter (p, ParameterIds::pan[1], -0.5f);
    v.timerCallback();
    EXPECT_GT (spy.count(), 0);
    EXPECT_EQ (handle2().getX(), soundStage::grabberLeft (-0.5f));

    // A drag moves the handle at the next tick, to the value it wrote.
    MouseGesture mouse { page.getStage() };
    const auto c = handle2().getCentre().toFloat();
    mouse.press (c.x, c.y);
    mouse.drag (145.0f, 67.0f);
    mouse.release (145.0f, 67.0f);
    v.timerCallback();
    EXPECT_EQ (handle2(), juce::Rectangle<int> (135, 50, 19, 35));
}

TEST (SoundStage, TheTrimKnobShowsOneDecimal)
{
    OutputFixture f;
    auto& knob = f.page.getTrimKnob();
    EXPECT_EQ (knob.caption.getText(), "TRIM");
    EXPECT_EQ (knob.slider.getTextFromValue (knob.slider.getValue()), "0.8");
    setParameter (f.processor, ParameterIds::trim, 1.26f);
    EXPECT_EQ (knob.slider.getTextFromValue (knob.slider.getValue()), "1.3");
}
