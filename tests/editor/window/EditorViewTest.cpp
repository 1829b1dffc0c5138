// The view: its tabs and mode buttons, the refresh from the state tree, and
// the display timer's steps (driven here tick by tick).

#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "editor/window/EditorTestSupport.h"
#include "support/ProcessorHarness.h"

#include <limits>

using orvana::test::centreOf;
using orvana::test::clickAt;
using orvana::test::EditorInstance;
using orvana::test::savedStateWith;
using orvana::test::writableReadouts;
namespace view = orvana::editor::layout::view;

namespace
{
int rootInt (EditorInstance& instance, const juce::Identifier& key)
{
    return (int) instance.root().getProperty (key);
}
} // namespace

// Each tab is clicked at its centre through the real hit test, and the click must write its page
// setting to the tree's root and show its page. The oscillator main tab writes 0 and its quad tab
// writes 2, while the other modules write 1 for quad and 0 for macro.
TEST (EditorView, TabClicksWriteThePageSettings)
{
    EditorInstance instance;
    auto& v = instance.open().getView();

    // The key is held by reference to the shared identifier in StateIds, and shown points at the
    // page that must be visible after the click.
    struct Case { orvana::editor::Rect tab; const juce::Identifier& key; int value; juce::Component* shown; };
    const Case cases[] {
        { view::oscQuadTab, StateIds::oscviewtype, 2, &v.getOscQuadPage() },
        { view::oscMainTab, StateIds::oscviewtype, 0, &v.getOscMacroPage() },
        { view::amQuadTab, StateIds::amquad, 1, &v.getAmQuadPage() },
        { view::amMacroTab, StateIds::amquad, 0, &v.getAmMacroPage() },
        { view::granQuadTab, StateIds::granquad, 1, &v.getGranQuadPage() },
        { view::granMacroTab, StateIds::granquad, 0, &v.getGranMacroPage() },
        { view::platesQuadTab, StateIds::platesquad, 1, &v.getPlatesQuadPage() },
        { view::platesMacroTab, StateIds::platesquad, 0, &v.getPlatesMacroPage() },
    };
    // All cases run on one open editor, so each click starts from the state the previous case
    // left. Each module goes to quad and then back to macro, so every click changes the stored
    // value.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.toString() + " " + juce::String (c.value));
        // A real click at the tab's place, through the stacking order.
        auto* hit = clickAt (v, centreOf (c.tab));
        // An ASSERT here ends the whole test, not just this case, because the checks below mean
        // nothing if a page lying over the tab took the click.
        ASSERT_NE (dynamic_cast<juce::TextButton*> (hit), nullptr);
        EXPECT_EQ (rootInt (instance, c.key), c.value);
        EXPECT_TRUE (c.shown->isVisible());
    }
}

// The sidechain button stores view type 1 and shows the audio page in the oscillator's place.
TEST (EditorView, SidechainAudioTakesTheOscillatorRectangle)
{
    EditorInstance instance;
    auto& v = instance.open().getView();

    clickAt (v, centreOf (view::sidechainButton));
    EXPECT_EQ (rootInt (instance, StateIds::oscviewtype), 1);
    EXPECT_TRUE (v.getOscAudioPage().isVisible());
    EXPECT_TRUE (v.getSidechainButton().getToggleState());

    // The oscillator tabs write nothing while it is on (the audio page has
    // none; the tab buttons still lie over it).
    clickAt (v, centreOf (view::oscQuadTab));
    // The oscillator quad tab is still hit, but while sidechain audio is on the stored type stays
    // 1.
    EXPECT_EQ (rootInt (instance, StateIds::oscviewtype), 1);
    EXPECT_TRUE (v.getOscAudioPage().isVisible());

    // Off again: always the macro page.
    clickAt (v, centreOf (view::sidechainButton));
    // Turning the sidechain off stores 0 even though the last page before it was never the quad
    // page.
    EXPECT_EQ (rootInt (instance, StateIds::oscviewtype), 0);
    EXPECT_TRUE (v.getOscMacroPage().isVisible());
}

// The buttons are clicked in the order 3, 1, 4, 2, 0, so every click changes the mode and the last
// returns to BASIC. The names array is indexed by mode number and must match each button's text.
TEST (EditorView, ModeButtonsWriteTheVcoTypeAndSwitchTheReadouts)
{
    EditorInstance instance;
    auto& v = instance.open().getView();
    const char* names[] { "BASIC", "CHORD", "MODAL", "FREE", "FLEX" };
    for (int k : { 3, 1, 4, 2, 0 })
    {
        SCOPED_TRACE (names[k]);
        auto* hit = clickAt (v, centreOf (view::modeButtons[k]));
        ASSERT_EQ (hit, &v.getModeButton (k));
        EXPECT_EQ (v.getModeButton (k).getButtonText(), names[k]);
        EXPECT_EQ (rootInt (instance, StateIds::vcotype), k);
        EXPECT_EQ (v.getOscQuadPage().getVcoType(), k);
        // Exactly one of the five buttons is toggled after any click.
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ (v.getModeButton (j).getToggleState(), j == k);
        // Only modes 3 and 4 (FREE and FLEX) switch the four pitch readouts to frequencies.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (v.getPitchReadout (i).isShowingFrequency(), k >= 3);
    }
}

TEST (EditorView, RefreshShowsThePagesTheStateNames)
{
    EditorInstance instance;
    auto& v = instance.open().getView();

    // The macro, quad and audio fields are the expected page visibilities, and sidechain is the
    // expected toggle. The modes field covers both the five mode buttons and the four pitch
    // readouts, which are hidden together on the audio page.
    struct Case { int oscViewType; bool macro, quad, audio, sidechain, modes; };
    const Case cases[] {
        { 2, false, true, false, false, true },
        { 1, false, false, true, true, false },
        { 0, true, false, false, false, true },
        { 1, false, false, true, true, false },
        { 5, false, false, true, true, false },   // names no view: everything stays
        { -1, false, false, true, true, false },
    };
    // Cases run in order on one editor. The 5 and -1 cases follow a refresh to 1, so they check
    // that an unknown view type leaves the audio page and its hidden controls exactly as they
    // were.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.oscViewType);
        instance.root().setProperty (StateIds::oscviewtype, c.oscViewType, nullptr);
        v.updateFromState();
        EXPECT_EQ (v.getOscMacroPage().isVisible(), c.macro);
        EXPECT_EQ (v.getOscQuadPage().isVisible(), c.quad);
        EXPECT_EQ (v.getOscAudioPage().isVisible(), c.audio);
        EXPECT_EQ (v.getSidechainButton().getToggleState(), c.sidechain);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ (v.getModeButton (k).isVisible(), c.modes);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (v.getPitchReadout (i).isVisible(), c.modes);
    }

    // The two-page modules: 1 is the quad page, anything else the macro page.
    struct Module { const juce::Identifier& key; juce::Component& macro; juce::Component& quad; };
    const Module modules[] { { StateIds::amquad, v.getAmMacroPage(), v.getAmQuadPage() },
                             { StateIds::granquad, v.getGranMacroPage(), v.getGranQuadPage() },
                             { StateIds::platesquad, v.getPlatesMacroPage(), v.getPlatesQuadPage() } };
    // Each module goes through int 1, int 0, int 2, the text "1" and a removed property. A missing
    // property must give the macro page.
    for (const auto& m : modules)
        for (const juce::var& value : { juce::var (1), juce::var (0), juce::var (2), juce::var ("1"), juce::var() })
        {
            SCOPED_TRACE (m.key.toString() + "=" + value.toString());
            if (value.isVoid())
                instance.root().removeProperty (m.key, nullptr);
            else
                instance.root().setProperty (m.key, value, nullptr);
            v.updateFromState();
            // Both var (1) and var ("1") convert to the text "1", so the string "1" also counts as
            // quad, while 0, 2 and the void var show the macro page.
            const bool quad = value.toString() == "1";
            EXPECT_EQ (m.quad.isVisible(), quad);
            EXPECT_EQ (m.macro.isVisible(), ! quad);
        }
}

// The parameters are set before the window opens, so the pans and depths can reach the output page
// only through the first refresh. The page counts from 1 while ParameterIds counts from 0: pan[2]
// is shown as pan 3, and pdepth[0] as depth 1.
TEST (EditorView, RefreshPushesTheStoredPansAndDepths)
{
    EditorInstance instance;
    orvana::test::setParameter (*instance.processor, ParameterIds::pan[2], 0.4f);
    orvana::test::setParameter (*instance.processor, ParameterIds::pdepth[0], 0.25f);
    instance.state().copyState(); // the framework copies the values into the tree
    auto& v = instance.open().getView();
    auto& output = v.getOutputPage();
    // Untouched parameters show what the state held: -0.9 for the first pan and 0.8 for the fourth
    // depth.
    EXPECT_FLOAT_EQ (output.getPan (1), -0.9f);
    EXPECT_FLOAT_EQ (output.getPan (3), 0.4f);
    EXPECT_FLOAT_EQ (output.getDepth (1), 0.25f);
    EXPECT_FLOAT_EQ (output.getDepth (4), 0.8f);
}

// FREE (3) is stored first as a valid baseline. Then each out-of-range value is tried: 7, -1, 5
// just past the end, 1e12 too big for an int, NaN, and the text "9". None may move the buttons,
// the quad page's type or the readout mode.
TEST (EditorView, AVcoTypeOutsideTheFiveChangesNothing)
{
    EditorInstance instance;
    auto& v = instance.open().getView();
    instance.root().setProperty (StateIds::vcotype, 3, nullptr);
    v.updateFromState();
    ASSERT_TRUE (v.getModeButton (3).getToggleState());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const juce::var& stored : { juce::var (7), juce::var (-1), juce::var (5), juce::var (1.0e12),
                                    juce::var (nan), juce::var ("9") })
    {
        SCOPED_TRACE (stored.toString());
        instance.root().setProperty (StateIds::vcotype, stored, nullptr);
        v.updateFromState();
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ (v.getModeButton (k).getToggleState(), k == 3);
        EXPECT_EQ (v.getOscQuadPage().getVcoType(), 3);
        // The first readout still shows a frequency, which shows that the readout mode kept FREE
        // too.
        EXPECT_TRUE (v.getPitchReadout (0).isShowingFrequency());
    }
}

// Each rate gets a fresh instance, because quad output is switched on before prepareToPlay. Of
// these rates only 48 kHz keeps it available; at 88.2 and 96 kHz the button is disabled and the
// parameter is forced to 0.
TEST (EditorView, QuadOutputIsSwitchedOffAndDisabledAtTheHighRates)
{
    struct Case { double rate; bool available; };
    for (const auto c : { Case { 48000.0, true }, Case { 88200.0, false }, Case { 96000.0, false } })
    {
        SCOPED_TRACE (c.rate);
        EditorInstance instance;
        auto& p = *instance.processor;
        orvana::test::setParameter (p, ParameterIds::quadouts, 1.0f);
        p.prepareToPlay (c.rate, 256);
        auto& v = instance.open().getView();
        auto& button = v.getQuadOutputButton();
        EXPECT_EQ (button.isEnabled(), c.available);
        EXPECT_EQ (button.getToggleState(), c.available);
        EXPECT_EQ (orvana::test::getParameter (p, ParameterIds::quadouts), c.available ? 1.0f : 0.0f);

        // A restored state with quad output on: off again at the next refresh.
        const auto block = savedStateWith (StateIds::presetname, "Quad", ParameterIds::quadouts, 1.0f);
        // The restore sets quad output back to 1 (asserted below), and one tick is enough to force
        // it off again at the high rates.
        p.setStateInformation (block.getData(), (int) block.getSize());
        ASSERT_EQ (orvana::test::getParameter (p, ParameterIds::quadouts), 1.0f);
        v.timerCallback();
        EXPECT_EQ (orvana::test::getParameter (p, ParameterIds::quadouts), c.available ? 1.0f : 0.0f);
        EXPECT_EQ (button.isEnabled(), c.available);
    }
}

// Any number of host restores leads to one refresh, which happens on the next tick and not during
// setStateInformation.
TEST (EditorView, AHostRestoreRefreshesOnceOnTheNextTick)
{
    EditorInstance instance;
    auto& p = *instance.processor;
    auto& v = instance.open().getView();

    const auto block = savedStateWith (StateIds::platesquad, 1);
    p.setStateInformation (block.getData(), (int) block.getSize());
    p.setStateInformation (block.getData(), (int) block.getSize()); // two restores, one refresh
    EXPECT_FALSE (v.getPlatesQuadPage().isVisible());               // nothing before the tick

    v.timerCallback();
    EXPECT_TRUE (v.getPlatesQuadPage().isVisible());

    // Changed behind the view's back: no second refresh shows it.
    instance.root().setProperty (StateIds::platesquad, 0, nullptr);
    // Neither tick picks up the direct change, because only a restore asks for a refresh.
    v.timerCallback();
    v.timerCallback();
    EXPECT_TRUE (v.getPlatesQuadPage().isVisible());
}

// Voice notes and frequencies are stored in the readouts before any tick. The pitch texts change
// only on every third tick, so after two ticks readout 0 still shows "-".
TEST (EditorView, PitchReadoutsFollowTheLastVoiceEveryThirdTick)
{
    EditorInstance instance;
    auto& p = *instance.processor;
    auto& v = instance.open().getView();
    // These are the processor's readout atomics that the view's ticks read, written here by hand.
    auto& r = writableReadouts (p);
    const int notes[] { 60, 64, 67, 72 };
    const float hz[] { 261.6f, 329.6f, 392.0f, 1046.5f };
    for (int i = 0; i < 4; ++i)
    {
        r.voiceNotes[(size_t) i].store (notes[i]);
        r.voiceFrequencies[(size_t) i].store (hz[i]);
    }

    v.timerCallback();
    v.timerCallback();
    EXPECT_EQ (v.getPitchReadout (0).getDisplayedText(), "-");
    v.timerCallback();
    const char* noteTexts[] { "C4", "E4", "G4", "C5" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (v.getPitchReadout (i).getDisplayedText(), noteTexts[i]);

    // FREE from the state (no button): frequencies from the next refresh on.
    instance.root().setProperty (StateIds::vcotype, 3, nullptr);
    // The mode comes from the state rather than a button, and three ticks make sure a readout
    // refresh falls after it.
    v.updateFromState();
    for (int t = 0; t < 3; ++t)
        v.timerCallback();
    // 261.6 shows as 261Hz and 329.6 as 329Hz, so the fraction is dropped rather than rounded.
    // 1046.5 switches to kHz with one decimal, shown as 1.0kHz.
    const char* frequencyTexts[] { "261Hz", "329Hz", "392Hz", "1.0kHz" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (v.getPitchReadout (i).getDisplayedText(), frequencyTexts[i]);
}

TEST (EditorView, GainLampsFollowTheLimiterOnEveryTick)
{
    EditorInstance instance;
    auto& p = *instance.processor;
    auto& v = instance.open().getView();
    auto& r = writableReadouts (p);

    struct Case { float gain; int lit; };
    // The lamps are lit from the first one up, and they change on every tick. A gain of 0.75
    // lights 2 lamps, 0.3 lights 5, and 0.95 or 1.0 lights none. The case order makes the count
    // rise, fall and rise again.
    for (const auto c : { Case { 0.75f, 2 }, Case { 0.95f, 0 }, Case { 0.3f, 5 }, Case { 1.0f, 0 } })
    {
        SCOPED_TRACE (c.gain);
        r.outputGain.store (c.gain);
        v.timerCallback();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (v.getGainLamp (i).isLit(), i < c.lit);
    }
}

TEST (EditorView, PlateShadesFreezeWhileTheMatrixOrTheBrowserIsOpen)
{
    EditorInstance instance;
    auto& p = *instance.processor;
    auto& v = instance.open().getView();
    auto& r = writableReadouts (p);
    auto& plates = v.getFourPlatesView();

    // A peak of 1.0 on bus 2 gives a plate level of 0.5 after one tick. The peak is then set to 0,
    // so any later tick that is not frozen would lower it.
    r.busPeaks[2].store (1.0f);
    v.timerCallback();
    ASSERT_FLOAT_EQ (plates.getPlateLevel (2), 0.5f);
    r.busPeaks[2].store (0.0f);

    // The matrix through its header button, the browser as the preset bar opens it.
    clickAt (v, centreOf (view::modMatrixButton));
    ASSERT_TRUE (v.getModMatrixWindow().isVisible());
    v.timerCallback();
    v.timerCallback();
    EXPECT_FLOAT_EQ (plates.getPlateLevel (2), 0.5f);
    clickAt (v, centreOf (view::modMatrixButton));
    ASSERT_FALSE (v.getModMatrixWindow().isVisible());

    // The presets table is shown directly, without going through the preset bar.
    v.getPresetsTable().setVisible (true);
    v.timerCallback();
    EXPECT_FLOAT_EQ (plates.getPlateLevel (2), 0.5f);
    v.getPresetsTable().setVisible (false);

    v.timerCallback();
    // The level falls from 0.5 to 0.4 on the first tick after both windows close, which shows that
    // the frozen ticks did not advance the fall.
    EXPECT_FLOAT_EQ (plates.getPlateLevel (2), 0.4f);
}

TEST (EditorView, ATickRepaintsOnlyWhatChanged)
{
    EditorInstance instance;
    auto& p = *instance.processor;
    auto& v = instance.open().getView();
    auto& r = writableReadouts (p);
    r.voiceNotes[0].store (60);
    r.busPeaks[0].store (0.8f);
    r.outputGain.store (0.7f);
    // The three ticks include one readout refresh, so all texts, lamps and shades have settled
    // before the spy starts.
    for (int t = 0; t < 3; ++t)
        v.timerCallback();

    // Nothing moves: ticks (readout refreshes included) repaint nothing.
    // (the plate's level stays at 0.8: a steady level keeps its shade)
    orvana::test::ScopedRepaintSpy spy (v);
    // Six ticks take in two more readout refreshes, and none of them repaints when nothing
    // changed.
    for (int t = 0; t < 6; ++t)
        v.timerCallback();
    // On failure the message prints the area that was repainted.
    EXPECT_EQ (spy.count(), 0) << spy.area().toString();

    // One more lamp lights: only the lamps' area is repainted.
    r.outputGain.store (0.65f);
    // Going from 0.7 to 0.65 lights one more lamp, and that lamp must be the only thing repainted.
    v.timerCallback();
    EXPECT_GT (spy.count(), 0);
    // This is the lamps' area in the view's coordinates, written out by hand, so it must follow
    // any change in where the lamps are laid out.
    const auto lamps = juce::Rectangle<int> (1117, 286, 3, 31);
    EXPECT_TRUE (lamps.contains (spy.area())) << spy.area().toString();
}
