// The keyboard through the built VST3 bundle, as a user meets it in a host:
// the host's window holds the X input focus, the user clicks the plug-in's
// controls (a knob, tabs, a switch, the browser's rows, combo boxes, an
// item of a menu and of a sub-menu) and strikes keys on the server's keyboard (XTEST). The
// X focus must stay with the host's window, never ours, and a key struck
// over the plug-in's window must reach the host's; only the save overlay's
// fields take keys, while they are typed into, and the host's window has
// the focus again once the overlay closes.

#include <gtest/gtest.h>

#include "HeldControls.h"

#include <atomic>
#include <sstream>
#include <string>

using namespace orvana::test;
namespace layout = orvana::editor::layout;
namespace view = orvana::editor::layout::view;
namespace dialog = orvana::editor::layout::presetsDialog;

namespace
{
/** The keys the host's window hears. */
class HostKeyWatch final : public juce::KeyListener
{
public:
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        ++keys;
        if (key.getKeyCode() == juce::KeyPress::spaceKey)
            ++spaces;
        return false;
    }

    std::atomic<int> keys { 0 }, spaces { 0 };
};

/** The instance with its window open in the host's, the host's window
    holding the X focus and listening for keys. */
struct Keyboard : HeldSession
{
    HostKeyWatch watch;
    unsigned long host = 0, ours = 0;

    ~Keyboard()
    {
        if (window && window->editor != nullptr)
            window->editor->removeKeyListener (&watch);
    }

    bool open()
    {
        if (! HeldSession::open())
            return false;
        auto& w = *window;
        w.raise();
        host = (unsigned long) (juce::pointer_sized_uint) w.editor->getWindowHandle();
        const auto inside = w.onScreen (600.0f, 80.0f);
        ours = xscreen::windowAt (inside.x, inside.y);
        if (host == 0 || ours == 0 || ours == host || ! xscreen::isWithin (ours, host))
            return false;
        w.editor->addKeyListener (&watch);

        // The host gives its window the focus, as its window manager would.
        // The framework's host hands it on to the plug-in's window as soon as
        // it hears of it (its embedding keeps the keys for the window it
        // embeds), which hands it back.
        xscreen::focus (host);
        return pumpUntil ([&] { return w.editor->hasKeyboardFocus (true); });
    }

    bool focusIsOurs() const { return xscreen::isWithin (xscreen::focusedWindow(), ours); }
    bool focusIsTheHosts() const
    {
        const auto focus = xscreen::focusedWindow();
        return xscreen::isWithin (focus, host) && ! xscreen::isWithin (focus, ours);
    }

    /** After a click (or a host's focus): the focus leaves the plug-in's
        window (at once: the click has been read), and stays with the host's. */
    void expectTheHostsFocus (const char* after)
    {
        SCOPED_TRACE (after);
        pumpUntil ([&] { return ! focusIsOurs(); });
        letPendingMessagesRun();
        EXPECT_TRUE (focusIsTheHosts()) << std::hex << "focus 0x" << xscreen::focusedWindow() << ", ours 0x" << ours;
    }

    /** Whether a pop-up (a menu, a window of its own) lies at a design point
        of the canvas, over the window. */
    bool popUpAt (Point p) const
    {
        const auto s = window->onScreen (p.x, p.y);
        const auto at = xscreen::windowAt (s.x, s.y);
        return at != 0 && ! xscreen::isWithin (at, host);
    }

    /** A click on an item of an open menu at a design point, on the menu
        itself (the window is not raised over it), once the menu has read it.
        The framework's menu takes no release in its first quarter second (a
        press on a combo may be dragged onto an item and let go there): the
        click comes once the menu, made before it showed, has been on the
        screen that long, whatever the machine's load. */
    bool clickMenuItem (Point p, juce::uint32 menuShownAt) const
    {
        pumpUntil ([&] { return juce::Time::getMillisecondCounter() > menuShownAt + 250; });
        const auto s = window->onScreen (p.x, p.y);
        return HeldWindow::whenTaken (s, [&] { return xscreen::click (s.x, s.y); });
    }

    /** The space bar struck with the pointer over the plug-in's window (an idle
        part of its header): the host's window hears it. */
    void expectSpaceReachesTheHost (const char* after)
    {
        SCOPED_TRACE (after);
        window->hover ({ 600.0f, 80.0f }, 0);
        const int before = watch.spaces.load();
        ASSERT_TRUE (xscreen::strikeKey ("space"));
        EXPECT_TRUE (pumpUntil ([&] { return watch.spaces.load() > before; })) << "the host never heard the space bar";
    }
};

/** Where the save overlay's panel shows (dark grey), or does not. */
bool overlayShown (const Window& w)
{
    const Rect panelProbe { 310, 110, 100, 20 };
    return w.shot().share (panelProbe, [] (juce::Colour c) { return isNear (c, 0xff1a1a1a, 6); }) > 0.8f;
}

/** What the screen shows where the save overlay should have gone, for the
    failure's message. The overlay's components live in the bundle's own copy
    of the framework, out of the host's reach: the screen tells instead. The
    screenshot is kept as an artefact under the name, and the message says
    which window lies at the overlay's panel and whether ours is on the
    screen (a window gone off it leaves its last pixels in the host's window,
    which nobody paints then). Whether the window still
    paints: the host moves "Pan1" and the sound stage's handle moves on the
    screen (under the overlay's shade too, beside its panel). Then the server
    has the window draw all of itself again (an exposure, which changes no
    pixel itself): a window that paints shows what its components are now, so
    an overlay gone then was closed but its area never painted again, and one
    still there is still open. */
std::string whatShowsOfTheOverlay (Keyboard& k, const juce::String& name)
{
    auto& w = *k.window;
    std::ostringstream out;
    out << "the screen kept as " << saveArtefact (w.shot().image, name).getFullPathName() << "; X focus 0x" << std::hex
        << xscreen::focusedWindow() << " (ours, 0x" << k.ours << ", only while a field is typed into)";
    const auto probe = w.onScreen (360.0f, 120.0f);
    out << "; at the overlay's panel the window 0x" << xscreen::windowAt (probe.x, probe.y) << std::dec << "; ours "
        << (xscreen::isViewable (k.ours) ? "on the screen" : "off the screen") << "; ";

    bool paints = false;
    if (auto* pan = parameterNamed (*k.hosted.plugin, "Pan1"))
    {
        const auto rest = pan->getValue();
        const auto before = stageOnScreen (w);
        pan->setValue (stageMiddle);
        paints = pumpUntil ([&] { return differingPixels (stageOnScreen (w), before, 8) > handleMoved; });
        pan->setValue (rest);
    }
    out << (paints ? "the window still paints (the sound stage follows the host's pan)"
                   : "the window paints nothing of its timer's (the sound stage never followed the host's pan)");

    xscreen::askToRepaint (k.ours);
    const bool goneOnceExposed = pumpUntil ([&] { return ! overlayShown (w); });
    saveArtefact (w.shot().image, name + "-exposed");
    out << "; once the window was to draw all of itself again, "
        << (goneOnceExposed ? "the overlay went: it was closed, but its area was never painted again"
                            : paints ? "the overlay still showed: it is still open"
                                     : "the overlay still showed: the window paints nothing");
    return out.str();
}

/** A point on the menu of a combo, a few items down from the combo (the menu
    opens over it, with the item chosen on the combo itself). */
Point onMenuBelow (Rect combo) { return { (float) combo.x + 20.0f, (float) combo.bottom() + 52.0f }; }
} // namespace

TEST (HostKeys, ClicksOnControlsLeaveTheKeysWithTheHost)
{
    Keyboard k;
    ASSERT_TRUE (k.open());
    auto& w = *k.window;
    // Before any click the focus is the host's, and a key struck over the
    // window reaches the host.
    k.expectTheHostsFocus ("the host's window focused");
    k.expectSpaceReachesTheHost ("no click yet");

    struct Click
    {
        const char* what;
        Point at;
    };
    const auto granPart = [] (Rect r) { return centreOf (Window::inView (r, view::granPages)); };
    const Click clicks[] {
        { "a knob", onKnob (layout::output::trimKnob, view::outputPage) },
        { "a tab", centreOf (view::oscQuadTab) },
        { "the other tab", centreOf (view::oscMainTab) },
        { "a switch", granPart (layout::granMacro::reverseButton) },
        { "the switch again", granPart (layout::granMacro::reverseButton) },
        { "the preset bar's browse button", centreOf (presetBarPart (layout::presetsControl::browseButton)) },
    };
    for (const auto& c : clicks)
    {
        ASSERT_TRUE (w.clickAt (c.at.x, c.at.y, 0)) << c.what;
        k.expectTheHostsFocus (c.what);
        k.expectSpaceReachesTheHost (c.what);
    }

    // The browser's rows.
    waitForBrowser (w, true);
    ASSERT_TRUE (browserShown (w.shot()));
    const auto list = Window::inView (layout::presetsTable::categoryList, view::presetsTable);
    for (int row : { 0, 1, 0 })
    {
        ASSERT_TRUE (w.clickAt ((float) list.x + 40.0f, (float) list.y + (float) layout::presetsTable::rowHeight * ((float) row + 0.5f), 0));
        k.expectTheHostsFocus ("a row of the browser");
    }
    k.expectSpaceReachesTheHost ("the browser's rows");
    w.clickAt ((float) view::presetsControl.x + 150.0f, (float) view::presetsControl.y + 15.0f, 0);
    waitForBrowser (w, false);

    // A combo box, its menu open, and an item of the menu picked: the first
    // row's modulation target, which the state then holds.
    const auto combo = Window::inView (layout::modMatrix::targetCombo (0), view::modMatrixWindow);
    ASSERT_TRUE (w.click (view::modMatrixButton, 0));
    const auto item = onMenuBelow (combo);
    ASSERT_TRUE (w.click (combo, 0));
    ASSERT_TRUE (pumpUntil ([&] { return k.popUpAt (item); })) << "no menu below the combo";
    const auto menuShownAt = juce::Time::getMillisecondCounter();
    k.expectTheHostsFocus ("a combo box");
    const auto picked = [&] { auto s = ourState (*k.hosted.plugin); return s != nullptr && s->getIntAttribute ("modrow1") != 0; };
    ASSERT_TRUE (k.clickMenuItem (item, menuShownAt));
    ASSERT_TRUE (pumpUntil (picked)) << "the menu closed without its item";
    k.expectTheHostsFocus ("an item of the combo box's menu");
    k.expectSpaceReachesTheHost ("the combo box");
    ASSERT_TRUE (w.click (view::modMatrixButton, 0));

    // A chord from a sub-menu of the chord-type combo (a window of its own,
    // which the server would hand the focus to the screen's root as it goes).
    ASSERT_TRUE (w.click (view::oscQuadTab, 0));
    ASSERT_TRUE (w.click (view::modeButtons[1], 0));
    const auto chordCombo = Window::inView (layout::oscQuad::chordTypeCombo, view::oscPages);
    const auto chordBefore = ourState (*k.hosted.plugin)->getIntAttribute ("chordtype");
    const auto chordPicked = [&] { auto s = ourState (*k.hosted.plugin); return s != nullptr && s->getIntAttribute ("chordtype") != chordBefore; };
    // The first group's row, hovered until its sub-menu opens to the right.
    const Point group { (float) chordCombo.x + 20.0f, (float) chordCombo.bottom() + 10.0f };
    ASSERT_TRUE (w.click (chordCombo, 0));
    ASSERT_TRUE (pumpUntil ([&] { return k.popUpAt (group); })) << "no chord menu";
    const Point rightOfMenu { (float) chordCombo.right() + 70.0f, (float) chordCombo.bottom() + 20.0f };
    const auto subMenuShown = [&]
    {
        const auto a = w.onScreen (group.x, group.y), b = w.onScreen (rightOfMenu.x, rightOfMenu.y);
        return k.popUpAt (rightOfMenu) && xscreen::windowAt (b.x, b.y) != xscreen::windowAt (a.x, a.y);
    };
    w.hover (group.translated (-4.0f, 0.0f), 0);
    w.hover (group, 0);
    ASSERT_TRUE (pumpUntil (subMenuShown)) << "no chord sub-menu";
    const auto subMenuShownAt = juce::Time::getMillisecondCounter();
    // Across to the sub-menu, and down to its second chord (its first is
    // the one chosen).
    const Point chord { rightOfMenu.x - 10.0f, group.y + 20.0f };
    w.hover ({ chord.x, group.y }, 0);
    w.hover (chord, 0);
    ASSERT_TRUE (k.clickMenuItem (chord, subMenuShownAt));
    ASSERT_TRUE (pumpUntil (chordPicked)) << "the sub-menu closed without its chord";
    k.expectTheHostsFocus ("a chord of a sub-menu");
    k.expectSpaceReachesTheHost ("a chord of a sub-menu");
    EXPECT_EQ (k.watch.keys.load(), k.watch.spaces.load()) << "the host heard keys nobody struck";
}

TEST (HostKeys, TheNameFieldTakesTheKeysWhileTypedIntoAndGivesThemBack)
{
    Keyboard k;
    ASSERT_TRUE (k.open());
    auto& w = *k.window;
    const auto& home = k.hosted.home;
    const auto typeInto = [&] (Rect field, const std::string& text)
    {
        ASSERT_TRUE (w.click (dialogPart (field), 0));
        ASSERT_TRUE (pumpUntil ([&] { return k.focusIsOurs(); })) << "the field did not take the keys";
        // Its whole text selected and typed over, on the server's keyboard.
        ASSERT_TRUE (xscreen::strikeKey ("a", "Control_L"));
        ASSERT_TRUE (xscreen::typeOnKeyboard (text));
    };

    // Saved with Return: the overlay takes the keys for its name field as it
    // opens; typed keys, blanks too, go into the fields, none to the host.
    ASSERT_TRUE (w.click (presetBarPart (layout::presetsControl::saveButton), 0));
    ASSERT_TRUE (pumpUntil ([&] { return overlayShown (w) && k.focusIsOurs(); })) << "the overlay opened without the keys";
    const int hostKeys = k.watch.keys.load();
    typeInto (dialog::categoryField, "Keys");
    typeInto (dialog::nameField, "Typed Name");
    // Escape changes nothing (the overlay has no Escape of its own).
    ASSERT_TRUE (xscreen::strikeKey ("Escape"));
    letPendingMessagesRun();
    EXPECT_TRUE (overlayShown (w));
    EXPECT_TRUE (k.focusIsOurs());
    ASSERT_TRUE (xscreen::strikeKey ("Return"));
    const auto saved = home.userPresets().getChildFile ("Keys/Typed Name.qmpreset");
    EXPECT_TRUE (pumpUntil ([&] { return saved.existsAsFile(); })) << saved.getFullPathName();
    if (! pumpUntil ([&] { return ! overlayShown (w); }))
        ADD_FAILURE() << "the overlay still shows after Return: " << whatShowsOfTheOverlay (k, "host-keys-overlay-after-return");
    EXPECT_EQ (k.watch.keys.load(), hostKeys) << "keys typed into the fields reached the host";
    k.expectTheHostsFocus ("the overlay closed by Return");
    k.expectSpaceReachesTheHost ("the overlay closed by Return");

    // Cancelled: nothing saved, and the keys are the host's again.
    ASSERT_TRUE (w.click (presetBarPart (layout::presetsControl::saveButton), 0));
    ASSERT_TRUE (pumpUntil ([&] { return overlayShown (w) && k.focusIsOurs(); }));
    typeInto (dialog::nameField, "Not Saved");
    ASSERT_TRUE (w.click (dialogPart (dialog::cancelButton), 0));
    if (! pumpUntil ([&] { return ! overlayShown (w); }))
        ADD_FAILURE() << "the overlay still shows after Cancel: " << whatShowsOfTheOverlay (k, "host-keys-overlay-after-cancel");
    k.expectTheHostsFocus ("the overlay cancelled");
    k.expectSpaceReachesTheHost ("the overlay cancelled");
    EXPECT_FALSE (home.userPresets().getChildFile ("Keys/Not Saved.qmpreset").existsAsFile());
}
