// The window closed in the middle of a user's gesture, through the built VST3
// bundle: a real press sent through the X server and held (and dragged) on
// every kind of control that drags or opens a pop-up, a menu and a sub-menu
// open, an overlay's field focused and being selected; then the host closes
// the window while the button is still down. Afterwards the host goes on: no
// gesture is left open, audio renders, and another window opens and takes a
// drag. Under AddressSanitizer (CI runs this suite so) a control whose
// callbacks reach what the closing window has already destroyed fails here.

#include <gtest/gtest.h>

#include "WindowProbe.h"

#include <atomic>
#include <cmath>
#include <optional>

using namespace orvana::test;
namespace layout = orvana::editor::layout;
namespace view = orvana::editor::layout::view;

namespace
{
using Point = juce::Point<float>;

Point centreOf (Rect r) { return { (float) r.x + (float) r.width * 0.5f, (float) r.y + (float) r.height * 0.5f }; }
Point inParent (Point p, Rect parent) { return { p.x + (float) parent.x, p.y + (float) parent.y }; }
// Knobs take a press anywhere on their dial; this point lies above the caption.
Point onKnob (Rect knob, Rect parent)
{
    return inParent ({ (float) knob.x + (float) knob.width * 0.5f, (float) knob.y + (float) knob.height * 0.4f }, parent);
}

/** What the plug-in tells the host about its parameters: gestures begun and
    ended, and value changes. */
class ParameterWatch final : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterWatch (juce::AudioPluginInstance& p) : plugin (p)
    {
        for (auto* parameter : plugin.getParameters())
            parameter->addListener (this);
    }
    ~ParameterWatch() override
    {
        for (auto* parameter : plugin.getParameters())
            parameter->removeListener (this);
    }
    ParameterWatch (const ParameterWatch&) = delete;
    ParameterWatch& operator= (const ParameterWatch&) = delete;

    int openGestures() const { return begun.load() - ended.load(); }
    int gesturesBegun() const { return begun.load(); }
    int valueChanges() const { return changes.load(); }
    void reset()
    {
        begun = 0;
        ended = 0;
        changes = 0;
    }

private:
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }

    juce::AudioPluginInstance& plugin;
    std::atomic<int> begun { 0 }, ended { 0 }, changes { 0 };
};

/** The window, and what the tests do to it with the button held. */
struct HeldWindow : Window
{
    using Window::Window;

    /** Presses at a design point and keeps the button down. */
    bool press (Point p) const
    {
        raise();
        const auto s = onScreen (p.x, p.y);
        const bool sent = xscreen::press (s.x, s.y);
        pumpMessages (60);
        return sent;
    }

    /** Moves the held pointer by a design offset in a few steps, letting the
        window answer each. */
    bool dragHeld (Point from, Point by) const
    {
        constexpr int steps = 6;
        bool sent = true;
        for (int i = 1; i <= steps; ++i)
        {
            const auto s = onScreen (from.x + by.x * (float) i / steps, from.y + by.y * (float) i / steps);
            sent = xscreen::moveHeld (s.x, s.y) && sent;
            pumpMessages (25);
        }
        pumpMessages (60);
        return sent;
    }

    void hover (Point p, int settleMs) const
    {
        const auto s = onScreen (p.x, p.y);
        xscreen::hover (s.x, s.y);
        pumpMessages (settleMs);
    }

    /** The screen's pixels over a design rectangle of the window (pop-ups included). */
    std::vector<std::uint32_t> pixels (Rect r) const
    {
        const auto a = onScreen ((float) r.x, (float) r.y);
        const auto b = onScreen ((float) r.right(), (float) r.bottom());
        return xscreen::grab (a.x, a.y, b.x - a.x, b.y - a.y);
    }
};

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

/** The plug-in in the host, prepared, with its user presets in a temporary home. */
struct Hosted
{
    TemporaryHome home;
    std::unique_ptr<juce::AudioPluginInstance> plugin = loadBundle (48000.0, 256);

    Hosted()
    {
        if (plugin != nullptr)
            plugin->prepareToPlay (48000.0, 256);
    }
    ~Hosted()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }
};

/** The window gone under a held button, then the host going on: the button
    let go over whatever lies there now, no gesture left open, audio, and a new
    window whose trim knob takes a drag. */
void closeAndExpectTheHostGoesOn (Hosted& hosted, std::optional<HeldWindow>& window, ParameterWatch& watch, Point heldAt)
{
    const auto screenPoint = window->onScreen (heldAt.x, heldAt.y);
    window.reset();
    pumpMessages (300);
    xscreen::release (screenPoint.x, screenPoint.y);
    pumpMessages (100);

    EXPECT_EQ (hosted.plugin->getActiveEditor(), nullptr);
    EXPECT_EQ (watch.openGestures(), 0) << "a gesture the closed window can no longer end";
    expectAudioRuns (*hosted.plugin);

    HeldWindow again (*hosted.plugin);
    ASSERT_NE (again.editor, nullptr);
    pumpMessages (300);
    // The plug-in last heard the button go down, in the window now gone: it
    // hears it come up over the new one, an idle part of the header.
    again.raise();
    const auto idle = again.onScreen (600.0f, 80.0f);
    xscreen::release (idle.x, idle.y);
    pumpMessages (100);
    watch.reset();
    const auto trim = onKnob (layout::output::trimKnob, view::outputPage);
    ASSERT_TRUE (again.drag (trim, trim.translated (0.0f, -30.0f)));
    EXPECT_EQ (watch.gesturesBegun(), 1);
    EXPECT_EQ (watch.openGestures(), 0);
    EXPECT_GT (watch.valueChanges(), 0);
}

/** A control pressed and dragged: what brings it up, where it is held and how
    far the held pointer moves. */
struct HeldControl
{
    const char* name;
    std::vector<Rect> clicksFirst;
    Point at;
    Point dragBy;
    /** Whether the drag runs inside a parameter gesture (else it moves values without one). */
    bool inGesture = true;
};

// Names the case in test listings (the default prints its bytes).
void PrintTo (const HeldControl& control, std::ostream* out)
{
    *out << control.name;
}

std::vector<HeldControl> heldControls()
{
    namespace quad = layout::oscQuad;
    namespace am = layout::amMacro;
    namespace matrix = layout::modMatrix;
    const auto amPart = [] (Rect r) { return Window::inView (r, view::amPages); };
    const Point up { 0.0f, -30.0f };
    return {
        // The medium knob.
        { "plate decay", {}, onKnob (layout::platesMacro::decayKnob, view::platesPages), up },
        // The small knob: a filter strip's, the output page's, and the quad page's in FLEX.
        { "filter mix", {}, onKnob (layout::filterStrip::mixKnob, view::filterViews[0]), up },
        { "trim", {}, onKnob (layout::output::trimKnob, view::outputPage), up },
        { "flex spread", { view::oscQuadTab, view::modeButtons[4] }, onKnob (quad::spreadKnob, view::oscPages), up },
        // The tempo-note knob, shown with SYNC on.
        { "am rate synced", { amPart (am::syncButton) }, onKnob (am::noteKnob, view::amPages), up },
        // Plain sliders in their looks: a cents slider in FREE, a mixer cell,
        // a depth cell and an LFO shape knob of the matrix.
        { "cents slider", { view::oscQuadTab, view::modeButtons[3] },
          inParent (centreOf (quad::centsSliders[0]), view::oscPages), up },
        { "mixer cell", {}, inParent (centreOf (layout::mixer::routingKnob (0, 1)), view::mixerPage), up },
        { "matrix depth", { view::modMatrixButton }, inParent (centreOf (matrix::depthCell (0, 0)), view::modMatrixWindow), up },
        { "matrix lfo shape", { view::modMatrixButton }, inParent (centreOf (matrix::shapeKnob (0)), view::modMatrixWindow), up },
        // The page's own drags: the mixer's BLEED and a sound-stage handle.
        { "mixer bleed", {}, inParent (centreOf (layout::mixer::bleedArea), view::mixerPage), up, false },
        // Bus 1's handle where its defaults put it (pan -0.9, depth 0.8), by its centre.
        { "stage handle", {},
          inParent (inParent ({ 0.05f * (float) layout::stage::travel.width + (float) layout::stage::grabberSize.width * 0.5f,
                                0.8f * (float) layout::stage::travel.height + (float) layout::stage::grabberSize.height * 0.5f },
                              layout::output::stage),
                    view::outputPage),
          { 40.0f, -10.0f } },
    };
}

/** An instance hosted through the bundle with its window open and its
    parameters watched. */
struct Session
{
    Hosted hosted;
    std::optional<ParameterWatch> watch;
    std::optional<HeldWindow> window;

    /** Opens the window; false when the bundle or its editor could not be had. */
    bool open()
    {
        if (hosted.plugin == nullptr)
            return false;
        watch.emplace (*hosted.plugin);
        window.emplace (*hosted.plugin);
        if (window->editor == nullptr)
            return false;
        pumpMessages (300);
        return true;
    }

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
    pumpMessages (100);

    watch.reset();
    ASSERT_TRUE (window->press (control.at));
    window->dragHeld (control.at, control.dragBy);
    // The press took hold: the drag is under way, the button still down.
    if (control.inGesture)
        ASSERT_GT (watch.openGestures(), 0);
    else
        ASSERT_GT (watch.valueChanges(), 0);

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

/** A combo box and what brings it up. */
struct ComboCase
{
    const char* name;
    std::vector<Rect> clicksFirst;
    Rect combo; // in the view's space
};

Rect onOscPage (Rect r) { return Window::inView (r, view::oscPages); }

const ComboCase keyCombo { "key", { view::oscQuadTab, view::modeButtons[2] }, onOscPage (layout::oscQuad::keyCombo) };
const ComboCase chordCombo { "chord type", { view::oscQuadTab, view::modeButtons[1] },
                             onOscPage (layout::oscQuad::chordTypeCombo) };
const ComboCase matrixCombo { "matrix target", { view::modMatrixButton },
                              Window::inView (layout::modMatrix::targetCombo (0), view::modMatrixWindow) };

/** Below a combo, where its menu opens. */
Rect belowCombo (Rect combo) { return { combo.x, combo.bottom() + 2, juce::jmax (60, combo.width), 60 }; }

/** The window with a combo's menu open: a click on it (or a press kept down
    when `hold`), and the menu seen below the combo. */
void openMenu (const HeldWindow& w, const ComboCase& c, bool hold)
{
    for (const auto& r : c.clicksFirst)
        w.click (r);
    pumpMessages (100);
    const auto before = w.pixels (belowCombo (c.combo));
    if (hold)
        ASSERT_TRUE (w.press (centreOf (c.combo)));
    else
        ASSERT_TRUE (w.click (c.combo, 60));
    pumpMessages (400);
    ASSERT_GT (changedShare (before, w.pixels (belowCombo (c.combo))), 0.2f) << "no menu below the " << c.name << " combo";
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
        window->hover (group, 800);
        ASSERT_GT (changedShare (before, window->pixels (rightOfMenu)), 0.2f) << "no chord sub-menu";

        // Across to the sub-menu's first chord.
        const Point chord { (float) rightOfMenu.x + 30.0f, group.y };
        window->hover (chord, 300);
        if (pressOnItem)
        {
            // On the menu itself: no raising of the window, which would cover it.
            const auto s = window->onScreen (chord.x, chord.y);
            ASSERT_TRUE (xscreen::press (s.x, s.y));
            pumpMessages (100);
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
    const auto row = centreOf (presetRow (1));
    ASSERT_TRUE (window->press (row));
    window->dragHeld (row, { 0.0f, 50.0f });
    session.closeAndExpectTheHostGoesOn (row.translated (0.0f, 50.0f));
}
} // namespace
