// The filter strips: the type buttons and the type keys they write (which the
// engine takes up through the processor's mirror, also after the state has
// been replaced), the type shown for stored and missing keys, the switch's
// enablement of the type buttons, FREQ and Q (and its automation), and the
// FREQ ring.

#include <gtest/gtest.h>

#include "editor/pages/Vx_FilterView.h"
#include "editor/pages/SignalPathTestSupport.h"
#include "plugin/ProcessorTestAccess.h"
#include "support/ProcessorHarness.h"

using namespace orvana::test;
using orvana::editor::FilterType;
namespace view = orvana::editor::layout::view;
namespace filterStrip = orvana::editor::layout::filterStrip;
namespace typeButton = orvana::editor::layout::filterTypeButton;

namespace
{
// A rectangle of a strip moved into the view's space.
orvana::editor::Rect inStrip (const orvana::editor::Rect& r, int strip)
{
    // The strip index picks one of the view's filter strips, and the rectangle is shifted by that
    // strip's origin while its size is kept; a button at (10, 20) in a strip placed at (300, 40)
    // comes out at (310, 60) in the view.
    const auto& s = view::filterViews[strip];
    return { s.x + r.x, s.y + r.y, r.width, r.height };
}

// Where a type button's face shows its glyph, in the view: the buttons overlap,
// and only there is each one the topmost.
juce::Point<int> glyphOf (const orvana::editor::Rect& button, int strip)
{
    // Centre of the glyph area inside the button, in view coordinates, found with integer halving;
    // a glyph 9 px wide lands 4 px in from its left edge. This is the one point where overlapping
    // type buttons are sure to hit the intended one.
    const auto b = inStrip (button, strip);
    return { b.x + typeButton::glyph.x + typeButton::glyph.width / 2, b.y + typeButton::glyph.y + typeButton::glyph.height / 2 };
}

int storedType (EditorInstance& instance, int filter)
{
    return (int) instance.root().getProperty (*StateIds::filterTypeKeys[filter]);
}

// The filter type the engine's next block uses.
int engineType (OrvanaAudioProcessor& p, int filter)
{
    // Runs one silent stereo block of 64 samples so the processor picks up the type from its
    // mirror, then reads the type from that block's settings. The processor must already be
    // prepared, which is why the test calls prepareToPlay with a block size of 64 first.
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    return OrvanaProcessorTestAccess::blockSettings (p).filterTypes[(size_t) filter];
}
} // namespace

TEST (FilterStrips, TypeButtonsWriteTheTypeKeyThatTheEngineReads)
{
    EditorInstance instance;
    auto& p = *instance.processor;
    p.prepareToPlay (48000.0, 64);
    auto& v = instance.open().getView();

    struct Case { const orvana::editor::Rect& button; FilterType type; int value; };
    // The values written are 1 for LP, 2 for BP and 3 for HP. The last case clicks BP a second
    // time to check that an already selected type keeps its value, 2, in the tree and in the
    // engine, and stays the only lit button.
    const Case cases[] { { filterStrip::hpButton, FilterType::highPass, 3 },
                         { filterStrip::lpButton, FilterType::lowPass, 1 },
                         { filterStrip::bpButton, FilterType::bandPass, 2 },
                         { filterStrip::bpButton, FilterType::bandPass, 2 } };  // again: the same value, no change
    for (int strip = 0; strip < 3; ++strip)
    {
        auto& s = v.getFilterView (strip);
        // Filters start off; the type buttons take clicks only while the filter is on.
        clickAt (v, centreOf (inStrip (filterStrip::switchButton, strip)));
        // Without this, the type-button clicks below would be ignored and every later expectation
        // would fail for that reason alone.
        ASSERT_EQ (plainValue (instance.state(), ParameterIds::filteron[strip]), 1.0f);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (strip + 1) + " type " + juce::String (c.value));
            // clickAt returns the component that took the click. Asserting on it stops the strip
            // early if the glyph point hit a neighbouring, overlapping button.
            auto* hit = clickAt (v, glyphOf (c.button, strip));
            ASSERT_EQ (hit, &s.getTypeButton (c.type));
            EXPECT_EQ (storedType (instance, strip), c.value);
            EXPECT_EQ (engineType (p, strip), c.value);
            // Exactly one type button of the strip is lit: the one just clicked.
            for (auto t : { FilterType::lowPass, FilterType::bandPass, FilterType::highPass })
                EXPECT_EQ (s.getTypeButton (t).getToggleState(), t == c.type);
        }
    }

    // After a host restore the strip writes into the new tree, and the engine follows.
    const auto block = savedStateWith (StateIds::filter2type, 1);
    // Replaces the whole state with a block whose filter 2 key holds 1 (LP). Strip index 1 is
    // filter 2.
    p.setStateInformation (block.getData(), (int) block.getSize());
    // The view's tick re-reads the replaced tree, so the LP button is lit without any click.
    v.timerCallback();
    EXPECT_TRUE (v.getFilterView (1).getTypeButton (FilterType::lowPass).getToggleState());
    // The type buttons only take clicks while the filter is on, and the restored state may have
    // left filter 2 off.
    setParameter (p, ParameterIds::filteron[1], 1.0f);
    // HP (3) must land in the new tree and reach the engine, not go to the tree that was replaced.
    clickAt (v, glyphOf (filterStrip::hpButton, 1));
    EXPECT_EQ (storedType (instance, 1), 3);
    EXPECT_EQ (engineType (p, 1), 3);
}

TEST (FilterStrips, TheStoredTypeLightsItsButtonAndAMissingKeyShowsHP)
{
    EditorInstance instance;
    auto& v = instance.open().getView();
    // Defaults: LP, BP, HP.
    const FilterType defaults[] { FilterType::lowPass, FilterType::bandPass, FilterType::highPass };
    for (int strip = 0; strip < 3; ++strip)
        EXPECT_TRUE (v.getFilterView (strip).getTypeButton (defaults[strip]).getToggleState()) << strip;

    struct Case { juce::var stored; FilterType shown; };
    // Only 1, 2 and 3 pick their own type. 0, 7, -1 and a missing key all show HP, and the string
    // "2" is read as the number 2, so it shows BP.
    const Case cases[] { { 1, FilterType::lowPass }, { 2, FilterType::bandPass }, { 3, FilterType::highPass },
                         { 0, FilterType::highPass }, { 7, FilterType::highPass }, { -1, FilterType::highPass },
                         { "2", FilterType::bandPass }, { juce::var(), FilterType::highPass } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.isVoid() ? juce::String ("missing") : c.stored.toString());
        if (c.stored.isVoid())
            instance.root().removeProperty (StateIds::filter2type, nullptr);
        else
            instance.root().setProperty (StateIds::filter2type, c.stored, nullptr);
        // updateFromState re-reads the tree. The check below then makes sure it left a missing key
        // missing instead of writing HP back.
        v.updateFromState();
        auto& strip = v.getFilterView (1);
        for (auto t : { FilterType::lowPass, FilterType::bandPass, FilterType::highPass })
            EXPECT_EQ (strip.getTypeButton (t).getToggleState(), t == c.shown);
        // The refresh writes nothing back.
        EXPECT_EQ (instance.root().hasProperty (StateIds::filter2type), ! c.stored.isVoid());
    }
}

TEST (FilterStrips, AStripOfAnotherNumberUsesFilterThreeAndShowsLP)
{
    OrvanaAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    // Strip number 5 is not one of 0 to 2: the switch, FREQ and the type key all belong to filter
    // 3 (filteron[2], filterfreq[2], filter3type), yet LP is lit even though filter 3's default is
    // HP.
    Vx_FilterView strip (state, 5);
    strip.setBounds (0, 0, filterStrip::bounds.width, filterStrip::bounds.height);
    setParameter (processor, ParameterIds::filteron[2], 1.0f);
    EXPECT_TRUE (strip.getSwitchButton().getToggleState());
    EXPECT_TRUE (strip.getTypeButton (FilterType::lowPass).getToggleState());

    // A synchronous toggle acts like a click and writes 2 into filter3type.
    strip.getTypeButton (FilterType::bandPass).setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ ((int) state.state.getProperty (StateIds::filter3type), 2);
    // Re-reading the buttons still lights LP, even though the key now holds 2.
    strip.updateTypeButtons();
    EXPECT_TRUE (strip.getTypeButton (FilterType::lowPass).getToggleState());

    setParameter (processor, ParameterIds::filterfreq[2], 440.0f);
    // FREQ follows filter 3's frequency parameter, compared with what storedAs gives for 440 on
    // that parameter rather than with 440 itself.
    EXPECT_DOUBLE_EQ (strip.getFreqKnob().slider.getValue(), storedAs (state, ParameterIds::filterfreq[2], 440.0f));
}

TEST (FilterStrips, SwitchingAFilterOffDisablesTypeFreqAndQButNotMix)
{
    EditorInstance instance;
    auto& v = instance.open().getView();
    auto& strip = v.getFilterView (0);

    // Type buttons, FREQ and Q follow the switch; MIX is checked as enabled in both states.
    auto expectEnabled = [&strip] (bool on)
    {
        for (auto t : { FilterType::lowPass, FilterType::bandPass, FilterType::highPass })
            EXPECT_EQ (strip.getTypeButton (t).isEnabled(), on);
        EXPECT_EQ (strip.getFreqKnob().slider.isEnabled(), on);
        EXPECT_EQ (strip.getQKnob().slider.isEnabled(), on);
        EXPECT_TRUE (strip.getMixKnob().slider.isEnabled());
    };

    // Off at first (the default).
    expectEnabled (false);
    // The switch rectangle, moved into view coordinates, is clicked twice to turn the filter on
    // and then off again.
    const auto switchInView = inStrip (filterStrip::switchButton, 0);
    clickAt (v, centreOf (switchInView));
    EXPECT_EQ (plainValue (instance.state(), ParameterIds::filteron[0]), 1.0f);
    expectEnabled (true);
    clickAt (v, centreOf (switchInView));
    EXPECT_EQ (plainValue (instance.state(), ParameterIds::filteron[0]), 0.0f);
    expectEnabled (false);

    // A disabled FREQ keeps its ring frozen at the last amount; MIX still turns.
    strip.setModActive (true);
    strip.getMixKnob().slider.setValue (40.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (plainValue (instance.state(), ParameterIds::filtdrywet[0]), 40.0f);
    // While the filter is off, the ring is active but a new modulation value does not reach FREQ's
    // look, so its amount stays at 0.
    strip.setModValue (0.5f);
    EXPECT_FLOAT_EQ (strip.getFreqKnob().look.modAmount, 0.0f);
    setParameter (*instance.processor, ParameterIds::filteron[0], 1.0f);
    // With the filter on again, the same value of 0.5 now gets through.
    strip.setModValue (0.5f);
    EXPECT_FLOAT_EQ (strip.getFreqKnob().look.modAmount, 0.5f);
    EXPECT_TRUE (strip.getFreqKnob().look.modActive);
    strip.setModActive (false);
    EXPECT_FALSE (strip.getFreqKnob().look.modActive);
}

TEST (FilterStrips, AutomationOfTheSwitchUpdatesTheStrip)
{
    EditorInstance instance;
    auto& v = instance.open().getView();
    auto& strip = v.getFilterView (0);
    // Off follows on and on follows off, so the switch is checked in both directions and back.
    for (float value : { 1.0f, 0.0f, 1.0f })
    {
        SCOPED_TRACE (value);
        setParameter (*instance.processor, ParameterIds::filteron[0], value);
        // The toggle and the enablement count as on for any value above 0.5.
        EXPECT_EQ (strip.getSwitchButton().getToggleState(), value > 0.5f);
        EXPECT_EQ (strip.getFreqKnob().slider.isEnabled(), value > 0.5f);
        EXPECT_EQ (strip.getTypeButton (FilterType::highPass).isEnabled(), value > 0.5f);
        // The other strips do not follow filter 1.
        EXPECT_FALSE (v.getFilterView (1).getSwitchButton().getToggleState());
        EXPECT_FALSE (v.getFilterView (1).getFreqKnob().slider.isEnabled());
    }
}

TEST (FilterStrips, KnobsShowFrequencyQAndMixWithTheirUnits)
{
    EditorInstance instance;
    // Strip index 2 is filter 3. The texts below are its defaults: FREQ in Hz with no decimals, Q
    // with one decimal and no unit, MIX in percent.
    auto& strip = instance.open().getView().getFilterView (2);
    auto text = [] (Vx_OrvSmallRotary& knob) { return knob.slider.getTextFromValue (knob.slider.getValue()); };
    EXPECT_EQ (strip.getFreqKnob().caption.getText(), "FREQ");
    EXPECT_EQ (strip.getQKnob().caption.getText(), "Q");
    EXPECT_EQ (strip.getMixKnob().caption.getText(), "MIX");
    EXPECT_EQ (text (strip.getFreqKnob()), "1000Hz");
    EXPECT_EQ (text (strip.getQKnob()), "5.0");
    EXPECT_EQ (text (strip.getMixKnob()), "100%");
}
