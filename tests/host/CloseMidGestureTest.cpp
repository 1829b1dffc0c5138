// The window closed in the middle of a user's gesture, through the built VST3
// bundle: a real press sent through the X server and held (and dragged) on
// every kind of control that drags or opens a pop-up, a menu and a sub-menu
// open, an overlay's field focused and being selected; then the host closes
// the window while the button is still down. Afterwards the host goes on: no
// gesture is left open, audio renders, and another window opens and takes a
// drag. Under AddressSanitizer (CI runs this suite so) a control whose
// callbacks reach what the closing window has already destroyed fails here.

#include <gtest/gtest.h>

#include "HeldControls.h"

#include <cmath>
#include <optional>

using namespace orvana::test;
namespace layout = orvana::editor::layout;
namespace view = orvana::editor::layout::view;

namespace
{
/** The share of pixels that differ between two grabs of one rectangle. */
float changedShare (const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after)
{
    if (before.empty() || before.size() != after.size())
        return 0.0f;
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i] ? 1 : 0;
    return (float) changed / (float) before.size();
}

/** A few blocks with a note: all finite, and some sound. */
void expectAudioRuns (juce::AudioPluginInstance& plugin)
{
    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, 256);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    bool finite = true;
    for (int block = 0; block < 16; ++block)
    {
        midi.clear();
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        buffer.clear();
        plugin.processBlock (buffer, midi);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float v = buffer.getSample (c, i);
                finite = finite && std::isfinite (v);
                peak = std::max (peak, std::abs (v));
            }
    }
    midi.clear();
    midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    buffer.clear();
    plugin.processBlock (buffer, midi);
    EXPECT_TRUE (finite);
    EXPECT_GT (peak, 0.0f);
}

/** The window gone under a held button, then the host going on: the button
    let go over whatever lies there now, no gesture left open, audio, and a new
    window whose trim knob takes a drag. */
void closeAndExpectTheHostGoesOn (Hosted& hosted, std::optional<HeldWindow>& window, ParameterWatch& watch, Point heldAt)
{
    const auto screenPoint = window->onScreen (heldAt.x, heldAt.y);
    window.reset();
    xscreen::release (screenPoint.x, screenPoint.y);

    EXPECT_EQ (hosted.plugin->getActiveEditor(), nullptr);
    pumpUntil ([&] { return watch.openGestures() == 0; });
    EXPECT_EQ (watch.openGestures(), 0) << "a gesture the closed window can no longer end";
    expectAudioRuns (*hosted.plugin);

    HeldWindow again (*hosted.plugin);
    ASSERT_NE (again.editor, nullptr);
    ASSERT_TRUE (again.waitUntilShown());
    // A user's drag comes after the window's first tick, which ends what the
    // closed window left of its drag (the framework heard no release).
    ASSERT_TRUE (waitForATick (again, *hosted.plugin));
    // The plug-in last heard the button go down, in the window now gone: it
    // hears it come up over the new one, an idle part of the header (read
    // with the drag below, so that whatever it did counts there).
    again.raise();
    const auto idle = again.onScreen (600.0f, 80.0f);
    xscreen::release (idle.x, idle.y);
    watch.reset();
    const auto trim = onKnob (layout::output::trimKnob, view::outputPage);
    ASSERT_TRUE (again.drag (trim, trim.translated (0.0f, -30.0f)));
    pumpUntil ([&] { return watch.gesturesBegun() > 0 && watch.openGestures() == 0 && watch.valueChanges() > 0; });
    EXPECT_EQ (watch.gesturesBegun(), 1);
    EXPECT_EQ (watch.openGestures(), 0);
    EXPECT_GT (watch.valueChanges(), 0);
}

/** The instance, closed with the button held. */
struct Session : HeldSession
{
    void closeAndExpectTheHostGoesOn (Point heldAt)
    {
        ::closeAndExpectTheHostGoesOn (hosted, window, *watch, heldAt);
    }
};

class CloseWhileHeld : public ::testing::TestWithParam<HeldControl>
{
};

TEST_P (CloseWhileHeld, TheHostGoesOn)
{
    const auto& control = GetParam();
    ASSERT_TRUE (xscreen::available());
    Session session;
    ASSERT_TRUE (session.open());
    auto& window = session.window;
    auto& watch = *session.watch;
    for (const auto& r : control.clicksFirst)
        window->click (r);

    watch.reset();
    ASSERT_TRUE (window->press (control.at));
    window->dragHeld (control.at, control.dragBy);
    // The press took hold: the drag is under way, the button still down.
    if (control.inGesture)
    {
        pumpUntil ([&] { return watch.openGestures() > 0; });
        ASSERT_GT (watch.openGestures(), 0);
    }
    else
    {
        pumpUntil ([&] { return watch.valueChanges() > 0; });
        ASSERT_GT (watch.valueChanges(), 0);
    }

    session.closeAndExpectTheHostGoesOn (control.at + control.dragBy);
}

INSTANTIATE_TEST_SUITE_P (EveryDraggingKind, CloseWhileHeld, ::testing::ValuesIn (heldControls()),
                          [] (const ::testing::TestParamInfo<HeldControl>& info)
                          {
                              auto name = juce::String (info.param.name).replaceCharacter (' ', '_');
                              return name.toStdString();
                          });

//==============================================================================
// Pop-ups: a combo box's menu, held open by the button or left open, a chord
// sub-menu, the matrix's target menu.

/** A combo box, what brings it up and how the screen shows it there. */
struct ComboCase
{
    const char* name;
    std::vector<Rect> clicksFirst;
    Rect combo; // in the view's space
    bool (*shown) (const Shot&, Rect combo);
};

Rect onOscPage (Rect r) { return Window::inView (r, view::oscPages); }

// The oscillator page's combo boxes have dark faces (only on the page of
// their VCO type); the matrix covers the lower row's pale title bands.
bool darkFace (const Shot& s, Rect combo) { return s.share (combo, isDark) > 0.6f; }
bool matrixOpen (const Shot& s, Rect)
{
    for (const auto& band : lowerRowTitleBands)
        if (s.share (band, isPale) > 0.2f)
            return false;
    return true;
}

const ComboCase keyCombo { "key", { view::oscQuadTab, view::modeButtons[2] }, onOscPage (layout::oscQuad::keyCombo), darkFace };
const ComboCase chordCombo { "chord type", { view::oscQuadTab, view::modeButtons[1] },
                             onOscPage (layout::oscQuad::chordTypeCombo), darkFace };
const ComboCase matrixCombo { "matrix target", { view::modMatrixButton },
                              Window::inView (layout::modMatrix::targetCombo (0), view::modMatrixWindow), matrixOpen };

/** Below a combo, where its menu opens. */
Rect belowCombo (Rect combo) { return { combo.x, combo.bottom() + 2, juce::jmax (60, combo.width), 60 }; }

/** The window with a combo's menu open: a click on it (or a press kept down
    when `hold`), and the menu seen below the combo. */
void openMenu (const HeldWindow& w, const ComboCase& c, bool hold)
{
    for (const auto& r : c.clicksFirst)
        w.click (r);
    // What is below the combo, once the screen shows the page the clicks brought.
    ASSERT_TRUE (pumpUntil ([&] { return c.shown (w.shot(), c.combo); })) << "no " << c.name << " combo";
    const auto before = w.pixels (belowCombo (c.combo));
    if (hold)
        ASSERT_TRUE (w.press (centreOf (c.combo)));
    else
        ASSERT_TRUE (w.click (c.combo, 0));
    const auto menuShown = [&] { return changedShare (before, w.pixels (belowCombo (c.combo))) > 0.2f; };
    pumpUntil (menuShown);
    ASSERT_TRUE (menuShown()) << "no menu below the " << c.name << " combo";
}

TEST (CloseWithAPopUp, AComboMenuOpen)
{
    for (const auto* c : { &keyCombo, &matrixCombo })
    {
        SCOPED_TRACE (c->name);
        Session session;
        ASSERT_TRUE (session.open());
        auto& window = session.window;
        openMenu (*window, *c, false);
        // The pointer on the menu's first item.
        const auto item = centreOf (belowCombo (c->combo)).withY ((float) c->combo.bottom() + 10.0f);
        window->hover (item, 200);
        session.closeAndExpectTheHostGoesOn (item);
    }
}

TEST (CloseWithAPopUp, AComboMenuHeldOpenByTheButton)
{
    Session session;
    ASSERT_TRUE (session.open());
    auto& window = session.window;
    openMenu (*window, keyCombo, true);
    // Dragged down onto the items, the button still held.
    window->dragHeld (centreOf (keyCombo.combo), { 0.0f, 40.0f });
    session.closeAndExpectTheHostGoesOn (centreOf (keyCombo.combo).translated (0.0f, 40.0f));
}

TEST (CloseWithAPopUp, AChordSubMenuOpen)
{
    for (const bool pressOnItem : { false, true })
    {
        SCOPED_TRACE (pressOnItem ? "pressed on a chord" : "hovering");
        Session session;
        ASSERT_TRUE (session.open());
        auto& window = session.window;
        openMenu (*window, chordCombo, false);

        // The first group's row, hovered until its sub-menu opens to the right.
        const auto& combo = chordCombo.combo;
        const Rect rightOfMenu { combo.right() + 30, combo.bottom() + 2, 80, 40 };
        const auto before = window->pixels (rightOfMenu);
        const Point group { (float) combo.x + 20.0f, (float) combo.bottom() + 10.0f };
        window->hover (group.translated (-4.0f, 0.0f), 100);
        window->hover (group, 0);
        const auto subMenuShown = [&] { return changedShare (before, window->pixels (rightOfMenu)) > 0.2f; };
        pumpUntil (subMenuShown);
        ASSERT_TRUE (subMenuShown()) << "no chord sub-menu";

        // Across to the sub-menu's first chord.
        const Point chord { (float) rightOfMenu.x + 30.0f, group.y };
        window->hover (chord, 300);
        if (pressOnItem)
        {
            // On the menu itself: no raising of the window, which would cover
            // it. The menu's window has read the press when the window closes.
            const auto s = window->onScreen (chord.x, chord.y);
            ASSERT_TRUE (HeldWindow::whenTaken (s, [&] { return xscreen::press (s.x, s.y); }));
        }
        session.closeAndExpectTheHostGoesOn (chord);
    }
}

//==============================================================================
// The preset interface: the save overlay with its name typed and a field's
// text being selected by a held drag, and a row of the browser held.

TEST (CloseWithAPopUp, TheSaveOverlayWithAFieldInUse)
{
    namespace dialog = layout::presetsDialog;
    Session session;
    ASSERT_TRUE (session.open());
    auto& window = session.window;

    window->click (presetBarPart (layout::presetsControl::saveButton));
    ASSERT_TRUE (window->typeInto (dialogPart (dialog::nameField), "Held Name"));
    ASSERT_TRUE (window->typeInto (dialogPart (dialog::categoryField), "Held"));
    const auto field = dialogPart (dialog::categoryField);
    const Point from { (float) field.x + 4.0f, (float) field.y + (float) field.height * 0.5f };
    ASSERT_TRUE (window->press (from));
    window->dragHeld (from, { (float) field.width - 8.0f, 0.0f });
    session.closeAndExpectTheHostGoesOn (from.translated ((float) field.width - 8.0f, 0.0f));
    EXPECT_EQ (session.hosted.home.userPresets().findChildFiles (juce::File::findFiles, true, "*.qmpreset").size(), 0);
}

TEST (CloseWithAPopUp, ABrowserRowHeld)
{
    Session session;
    ASSERT_GT (session.hosted.home.copyFactoryPresets(), 1);
    ASSERT_TRUE (session.open());
    auto& window = session.window;

    window->click (presetBarPart (layout::presetsControl::browseButton));
    ASSERT_TRUE (waitForBrowser (*window, true));
    const auto row = centreOf (presetRow (1));
    ASSERT_TRUE (window->press (row));
    window->dragHeld (row, { 0.0f, 50.0f });
    session.closeAndExpectTheHostGoesOn (row.translated (0.0f, 50.0f));
}
} // namespace
