// The window hidden by its host while a mouse button is held on a control,
// through the built VST3 bundle with real X events. A host hides its window
// (Ardour's close does) by unmapping its top-level window; the plug-in's
// window inside it goes off the screen, and the button's release goes to
// whatever lies under the pointer then, never to the plug-in. Here, for every
// kind of control a held button drags: press and drag, hide the host's
// window, let the button go where the window was, show the window again and
// move the pointer over it with no button held, then click an idle part of
// it. The gesture under way ended while the window was hidden, nothing
// follows the pointer afterwards (no parameter changes), and a drag on
// another control then moves that control alone. Also the window hidden and
// shown again between two ticks of its timer while the release goes elsewhere
// (over nothing, to another client's window, to a client that has taken the
// pointer, on another screen of the display), and the window back before the
// button comes up: the held button drags nothing over it. The pointer and its
// button are the X server's own (XTEST): the server breaks the window's hold
// on the pointer as it would for a user's mouse, and decides where the
// release goes.

#include <gtest/gtest.h>

#include "HeldControls.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace orvana::test;
namespace layout = orvana::editor::layout;
namespace view = orvana::editor::layout::view;

namespace
{
/** Every parameter's value as the host knows it. */
std::vector<float> parameterValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* parameter : plugin.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

/** The indices of the parameters whose values differ between two readings. */
std::vector<int> changedParameters (const std::vector<float>& before, const std::vector<float>& after)
{
    std::vector<int> changed;
    for (size_t i = 0; i < std::min (before.size(), after.size()); ++i)
        if (before[i] != after[i])
            changed.push_back ((int) i);
    return changed;
}

juce::String namesOf (juce::AudioPluginInstance& plugin, const std::vector<int>& indices)
{
    juce::StringArray names;
    for (const auto i : indices)
        names.add (plugin.getParameters()[i]->getName (64));
    return names.joinIntoString (", ");
}

/** Presses on a control and drags it, the button kept down: the drag under
    way. `held` gets what the held control moves: the parameters its drag
    changed, and the one whose gesture it began (a knob already at its end
    moves nothing). */
void pressAndDrag (HeldSession& session, const HeldControl& control, std::vector<int>& held)
{
    auto& plugin = *session.hosted.plugin;
    auto& window = *session.window;
    auto& watch = *session.watch;
    for (const auto& r : control.clicksFirst)
        window.click (r);
    pumpMessages (100);

    watch.reset();
    const auto beforeDrag = parameterValues (plugin);
    ASSERT_TRUE (window.press (control.at));
    window.dragHeld (control.at, control.dragBy);
    ASSERT_TRUE (xscreen::buttonHeld());
    held = changedParameters (beforeDrag, parameterValues (plugin));
    if (control.inGesture)
    {
        ASSERT_GT (watch.openGestures(), 0);
        held.push_back (watch.lastGestureParameter());
    }
    else
        ASSERT_FALSE (held.empty()) << "the drag moved nothing";
}

/** The window on the screen again after its release went elsewhere: the
    pointer moved over it with no button held (across the control, above and
    below it and away over the header and back; then a click on an idle part
    of the header) changes nothing, and a drag on another control moves that
    control and nothing else (the held one least of all). Every gesture the
    host heard begin, it heard end. */
void expectNothingFollowsThePointer (HeldSession& session, const HeldControl& control, const std::vector<int>& held)
{
    auto& plugin = *session.hosted.plugin;
    auto& window = *session.window;
    auto& watch = *session.watch;
    ASSERT_EQ (plugin.getActiveEditor(), window.editor) << "a hidden window lives on";
    EXPECT_FALSE (xscreen::buttonHeld());
    EXPECT_EQ (watch.openGestures(), 0) << "the gesture under the lost button is still open";

    const auto shown = parameterValues (plugin);
    const int gesturesBeforeMoving = watch.gesturesBegun();
    window.raise();
    for (const auto by : { Point { 0.0f, 0.0f }, Point { 0.0f, -60.0f }, Point { 0.0f, 60.0f }, Point { 50.0f, 20.0f } })
        window.hover (control.at + by, 80);
    window.hover ({ 600.0f, 80.0f }, 80);
    window.hover (control.at, 80);
    window.clickAt (600.0f, 80.0f);
    const auto moved = changedParameters (shown, parameterValues (plugin));
    EXPECT_TRUE (moved.empty()) << "moved by the pointer with no button held: " << namesOf (plugin, moved);
    EXPECT_EQ (watch.gesturesBegun(), gesturesBeforeMoving);
    EXPECT_EQ (watch.openGestures(), 0);

    const auto other = control.name == juce::String ("trim") ? onKnob (layout::platesMacro::decayKnob, view::platesPages)
                                                             : onKnob (layout::output::trimKnob, view::outputPage);
    const auto beforeOther = parameterValues (plugin);
    const int gesturesBeforeOther = watch.gesturesBegun();
    ASSERT_TRUE (window.drag (other, other.translated (0.0f, -30.0f)));
    const auto movedByOther = changedParameters (beforeOther, parameterValues (plugin));
    ASSERT_EQ (movedByOther.size(), 1u) << namesOf (plugin, movedByOther);
    EXPECT_EQ (std::count (held.begin(), held.end(), movedByOther[0]), 0) << namesOf (plugin, movedByOther);
    EXPECT_EQ (watch.gesturesBegun(), gesturesBeforeOther + 1);
    EXPECT_EQ (watch.openGestures(), 0);
}

class HideWhileHeld : public ::testing::TestWithParam<HeldControl>
{
};

TEST_P (HideWhileHeld, NothingFollowsThePointerOnceShownAgain)
{
    const auto& control = GetParam();
    ASSERT_TRUE (xscreen::available());
    HeldSession session;
    ASSERT_TRUE (session.open());
    auto& window = *session.window;
    std::vector<int> held;
    pressAndDrag (session, control, held);
    if (HasFatalFailure())
        return;

    // The host hides its window with the button still down: within a few
    // ticks of the window's timer the host has heard the gesture end.
    const auto heldAt = window.onScreen (control.at.x + control.dragBy.x, control.at.y + control.dragBy.y);
    window.hide();
    pumpMessages (300);
    EXPECT_EQ (session.watch->openGestures(), 0) << "the hidden window holds a gesture open";

    // The button comes up where the window was (nothing of it lies there
    // now, so the plug-in does not hear it), and the window comes back.
    xscreen::release (heldAt.x, heldAt.y);
    pumpMessages (100);
    window.show();
    pumpMessages (300);
    expectNothingFollowsThePointer (session, control, held);
}

//==============================================================================
// The release lost between two ticks of the window's timer: the window hidden
// and shown again, or moved into another window and back (the server unmaps
// and maps it on the way), while the button comes up elsewhere, with no
// message run in between (the plug-in hears nothing until the window is
// back). The server broke the window's hold on the pointer when it unmapped
// the window, so the release goes to the window under the pointer or to a
// client that has taken the pointer. The window is on the screen at every
// tick; only the server's word that no button is held tells the plug-in that
// the drag is over.

/** Where the release goes while the window is hidden. */
enum class ReleaseGoes
{
    nowhere, // nothing lies under the pointer but the screen's root
    toAnotherWindow, // another client's window lies under the pointer
    toAGrabbingClient, // another client has taken the pointer (its menu, say)
    whileTheWindowIsMoved, // the host's window moved into another (docked) and back
    onAnotherScreen, // the pointer on another screen of the display (needs a display of two)
};

struct LostRelease
{
    const char* name;
    ReleaseGoes goes;
};

void PrintTo (const LostRelease& lost, std::ostream* out) { *out << lost.name; }

class ReleaseLostWhileHidden : public ::testing::TestWithParam<LostRelease>
{
};

/** Brings the pointer back to the first screen, where the windows are, when
    the test leaves (a failed one too). */
struct PointerBackOnTheFirstScreen
{
    ~PointerBackOnTheFirstScreen()
    {
        if (xscreen::screens() > 1)
            xscreen::moveToScreen (0, 1800, 1000);
    }
};

TEST_P (ReleaseLostWhileHidden, NothingFollowsThePointerOnceShownAgain)
{
    const auto goes = GetParam().goes;
    ASSERT_TRUE (xscreen::available());
    if (goes == ReleaseGoes::onAnotherScreen && xscreen::screens() < 2)
        GTEST_SKIP() << "the display has one screen (ctest runs this case on a virtual display of two)";
    const auto table = heldControls();
    // A knob (a relative drag), a slider whose press sets the value, the
    // sound stage's handle (two gestures) and the mixer's BLEED (no gesture).
    for (const auto* name : { "trim", "mixer cell", "stage handle", "mixer bleed" })
    {
        SCOPED_TRACE (name);
        // On another screen the drag is to end while the pointer is still
        // there, which the gesture's end shows; BLEED's drag has none.
        if (goes == ReleaseGoes::onAnotherScreen && juce::String (name) == "mixer bleed")
            continue;
        const PointerBackOnTheFirstScreen pointerBack;
        const auto control = *std::find_if (table.begin(), table.end(), [&] (const auto& c) { return c.name == juce::String (name); });
        HeldSession session;
        ASSERT_TRUE (session.open());
        auto& window = *session.window;
        const auto heldAt = window.onScreen (control.at.x + control.dragBy.x, control.at.y + control.dragBy.y);

        // The other client's window: under the held point, below the host's
        // window (the press raises it), or away from it when it grabs.
        std::optional<xscreen::OtherClientWindow> other;
        if (goes == ReleaseGoes::toAnotherWindow)
            other.emplace (heldAt.x - 10, heldAt.y - 10, 20, 20);
        else if (goes == ReleaseGoes::toAGrabbingClient)
            other.emplace (0, 0, 20, 20);
        else if (goes == ReleaseGoes::whileTheWindowIsMoved)
            other.emplace (1890, 1050, 30, 30); // a small panel in the screen's corner

        std::vector<int> held;
        pressAndDrag (session, control, held);
        if (HasFatalFailure())
            return;

        if (goes == ReleaseGoes::whileTheWindowIsMoved)
        {
            // Into the panel, away from the pointer; the release over
            // nothing; back where it was.
            const auto hostWindow = (unsigned long) (juce::pointer_sized_uint) window.editor->getWindowHandle();
            const auto wasAt = xscreen::positionOf (hostWindow);
            xscreen::reparent (hostWindow, other->id, 0, 0);
            ASSERT_TRUE (xscreen::release (heldAt.x, heldAt.y));
            xscreen::reparent (hostWindow, 0, wasAt.x, wasAt.y);
            window.raise();
            ASSERT_EQ (xscreen::positionOf (hostWindow).x, wasAt.x);
            ASSERT_EQ (xscreen::positionOf (hostWindow).y, wasAt.y);
        }
        else
        {
            window.hide();
            if (goes == ReleaseGoes::toAGrabbingClient)
                ASSERT_TRUE (other->grabPointer()) << "the hidden window still holds the pointer";
            if (goes == ReleaseGoes::onAnotherScreen)
            {
                ASSERT_TRUE (xscreen::moveToScreen (1, 100, 100));
                ASSERT_TRUE (xscreen::release (100, 100));
            }
            else
                ASSERT_TRUE (xscreen::release (heldAt.x, heldAt.y));
            if (goes == ReleaseGoes::toAGrabbingClient)
                other->ungrabPointer();
            window.show();
            if (other)
                EXPECT_EQ (other->releasesHeard(), 1) << "the release did not reach the other client";
        }

        if (goes == ReleaseGoes::onAnotherScreen)
        {
            // The window is on the screen at every tick; the server, asked
            // about the pointer, says it is on another screen, with no
            // button held. The drag ends while it is there. Then the pointer
            // comes back, beside the window.
            EXPECT_TRUE (pumpUntil ([&] { return session.watch->openGestures() == 0; }, 5000))
                << "the drag went on while the pointer was on the other screen";
            ASSERT_TRUE (xscreen::moveToScreen (0, 1800, 1000));
        }
        pumpMessages (300);
        expectNothingFollowsThePointer (session, control, held);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryWay, ReleaseLostWhileHidden,
                          ::testing::Values (LostRelease { "over_nothing", ReleaseGoes::nowhere },
                                             LostRelease { "over_another_clients_window", ReleaseGoes::toAnotherWindow },
                                             LostRelease { "to_a_client_that_took_the_pointer", ReleaseGoes::toAGrabbingClient },
                                             LostRelease { "while_the_window_is_moved_into_another_and_back",
                                                           ReleaseGoes::whileTheWindowIsMoved },
                                             LostRelease { "on_another_screen", ReleaseGoes::onAnotherScreen }),
                          [] (const ::testing::TestParamInfo<LostRelease>& info) { return std::string (info.param.name); });

// The window back while the button is still down: what the button then does
// over it is no drag, and its release sets nothing. A knob (a relative drag)
// and a mixer cell (a slider whose press sets the value where it lands).
TEST (ShownAgainWhileHeld, TheButtonDragsNothingOverTheWindow)
{
    const auto table = heldControls();
    for (const auto* name : { "trim", "mixer cell" })
    {
        SCOPED_TRACE (name);
        const auto control = *std::find_if (table.begin(), table.end(), [&] (const auto& c) { return c.name == juce::String (name); });
        HeldSession session;
        ASSERT_TRUE (session.open());
        auto& plugin = *session.hosted.plugin;
        auto& window = *session.window;
        auto& watch = *session.watch;

        watch.reset();
        ASSERT_TRUE (window.press (control.at));
        window.dragHeld (control.at, control.dragBy);
        ASSERT_GT (watch.openGestures(), 0);
        window.hide();
        pumpMessages (300);
        EXPECT_EQ (watch.openGestures(), 0) << "the hidden window holds a gesture open";
        window.show();
        pumpMessages (300);

        // The held pointer moves back across the control and away, and the
        // button comes up over the window.
        const auto shown = parameterValues (plugin);
        const int gesturesBeforeMoving = watch.gesturesBegun();
        window.raise();
        const auto from = control.at + control.dragBy;
        window.dragHeld (from, Point { 0.0f, 70.0f });
        window.dragHeld (from + Point { 0.0f, 70.0f }, Point { 40.0f, -120.0f });
        const auto end = window.onScreen (from.x + 40.0f, from.y - 50.0f);
        xscreen::release (end.x, end.y);
        pumpMessages (100);
        const auto moved = changedParameters (shown, parameterValues (plugin));
        EXPECT_TRUE (moved.empty()) << "moved by a button pressed before the window went: " << namesOf (plugin, moved);
        EXPECT_EQ (watch.gesturesBegun(), gesturesBeforeMoving);
        EXPECT_EQ (watch.openGestures(), 0);

        // The next press is a press again.
        const auto trimAgain = onKnob (layout::output::trimKnob, view::outputPage);
        const auto beforeDrag = parameterValues (plugin);
        ASSERT_TRUE (window.drag (trimAgain, trimAgain.translated (0.0f, 30.0f)));
        EXPECT_EQ (changedParameters (beforeDrag, parameterValues (plugin)).size(), 1u);
        EXPECT_EQ (watch.openGestures(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryDraggingKind, HideWhileHeld, ::testing::ValuesIn (heldControls()),
                          [] (const ::testing::TestParamInfo<HeldControl>& info)
                          {
                              auto name = juce::String (info.param.name).replaceCharacter (' ', '_');
                              return name.toStdString();
                          });
} // namespace
