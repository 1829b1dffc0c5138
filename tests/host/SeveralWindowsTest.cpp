// Several instances of the built VST3 bundle, each with its window open, as
// tracks in a session: one instance goes (deleted while its window is open, as
// a host deletes a plug-in or its track, or only its window closed) and the
// other window goes on: its display timer moves a sound-stage handle that
// automation moved, and a click on a tab lights the tab.
//
// The windows of all instances share one handler of the plug-in's message
// queue and display connection, registered with the host's run loop; when one
// window left, that registration was dropped for all of them, and the other
// windows stood still until another one opened.

#include <gtest/gtest.h>

#include "WindowProbe.h"

#include <optional>

using namespace orvana::test;
namespace layout = orvana::editor::layout;
namespace view = orvana::editor::layout::view;

namespace
{
/** An instance hosted through the bundle, its window open at a place of its own. */
struct Track
{
    std::unique_ptr<juce::AudioPluginInstance> plugin = loadBundle (48000.0, 256);
    std::optional<Window> window;

    bool open (juce::Point<int> topLeft)
    {
        if (plugin == nullptr)
            return false;
        plugin->prepareToPlay (48000.0, 256);
        window.emplace (*plugin);
        if (window->editor == nullptr)
            return false;
        window->editor->setTopLeftPosition (topLeft);
        return true;
    }

    /** The host deletes the instance, window and all, in one go. */
    void remove()
    {
        window.reset();
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin.reset();
    }

    ~Track() { remove(); }
};

/** The display timer paints the window: "Pan1" automated from the host moves
    bus 1's handle (the timer's step, not a listener), and back. */
void expectTheTimerPaints (Track& track, const juce::String& what)
{
    SCOPED_TRACE (what);
    auto* pan = parameterNamed (*track.plugin, "Pan1");
    ASSERT_NE (pan, nullptr);

    const auto& w = *track.window;
    const auto rest = pan->getValue();
    const auto before = stageOnScreen (w);

    int differing = 0;
    const auto differs = [&] { return differing = differingPixels (stageOnScreen (w), before, 8); };

    pan->setValue (stageMiddle);
    const bool moved = pumpUntil ([&] { return differs() > handleMoved; });
    saveArtefact (w.shot().image, "several-windows-" + what);
    EXPECT_TRUE (moved) << "the handle stayed where it was: " << differing << " pixels changed";

    pan->setValue (rest);
    const bool back = pumpUntil ([&] { return differs() < handleBack; });
    EXPECT_TRUE (back) << "the handle did not come back: " << differing << " pixels differ";
}

/** The window takes a click: the oscillator's quad tab lights, then its main tab again. */
void expectTheWindowTakesClicks (const Window& w)
{
    const auto lit = [&] (Rect tab) { return w.shot().share (tab, isOrange) > 0.3f; };
    EXPECT_TRUE (w.click (view::oscQuadTab)) << "the window read no press";
    EXPECT_TRUE (pumpUntil ([&] { return lit (view::oscQuadTab) && ! lit (view::oscMainTab); }));
    EXPECT_TRUE (w.click (view::oscMainTab)) << "the window read no press";
    EXPECT_TRUE (pumpUntil ([&] { return lit (view::oscMainTab) && ! lit (view::oscQuadTab); }));
}

struct Leaving
{
    const char* name;
    int leaving; // the track (0 opened first, 1 second) that goes
    bool deleted; // the whole instance deleted with its window open, or only its window closed
};
} // namespace

TEST (SeveralWindows, TheOtherWindowsGoOnWhenOneInstanceGoes)
{
    TemporaryHome home;
    const Leaving cases[] {
        { "second-deleted-open", 1, true },
        { "first-deleted-open", 0, true },
        { "second-closed", 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Track tracks[2];
        ASSERT_TRUE (tracks[0].open ({ 0, 0 }));
        ASSERT_TRUE (tracks[1].open ({ 400, 300 }));
        auto& staying = tracks[1 - c.leaving];
        auto& going = tracks[c.leaving];
        // Each window on the screen (raised above the other for a look).
        ASSERT_TRUE (tracks[0].window->waitUntilShown());
        ASSERT_TRUE (tracks[1].window->waitUntilShown());
        expectTheTimerPaints (staying, juce::String (c.name) + "-before");

        if (c.deleted)
            going.remove();
        else
            going.window.reset();

        expectTheTimerPaints (staying, juce::String (c.name) + "-after");
        expectTheWindowTakesClicks (*staying.window);

        // A window opened again beside it: both go on.
        if (! c.deleted)
        {
            going.window.emplace (*going.plugin);
            ASSERT_NE (going.window->editor, nullptr);
            going.window->editor->setTopLeftPosition (400, 300);
            ASSERT_TRUE (going.window->waitUntilShown());
            expectTheTimerPaints (going, juce::String (c.name) + "-reopened");
            expectTheTimerPaints (staying, juce::String (c.name) + "-beside-reopened");
        }
        if (HasFatalFailure() || HasFailure())
            return;
    }
}
