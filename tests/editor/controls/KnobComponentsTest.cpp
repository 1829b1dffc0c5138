// The three knob components: value texts, the value box across a drag, the
// modulation ring's switch (counted repaints), the tempo knob's note texts,
// and the value box's font.

#include "editor/controls/ParameterBinding.h"
#include "editor/controls/Vx_OrvMediumRotary.h"
#include "editor/controls/Vx_OrvMediumRotaryBPM.h"
#include "editor/controls/Vx_OrvSmallRotary.h"
#include "editor/looks/Colours.h"
#include "editor/looks/Fonts.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace orvana::editor;

/** Counts the repaints a component asks for: every repaint of a visible,
    non-empty component passes through its cached image. The component owns it. */
class RepaintCounter final : public juce::CachedComponentImage
{
public:
    // Installs a new counter as the component's cached image and hands back a reference, so a test
    // can read the repaints it gathers; the reference stays good only while the component keeps
    // this counter as its image.
    static RepaintCounter& attachTo (juce::Component& component)
    {
        auto* counter = new RepaintCounter();
        component.setCachedComponentImage (counter);
        return *counter;
    }

    // Draws nothing, so a component under a counter shows nothing; the tests only look at how
    // often a repaint is asked for.
    void paint (juce::Graphics&) override {}
    // A whole repaint and a repaint of an area each add one, and returning true tells the
    // component the request was handled.
    bool invalidateAll() override { ++count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
    void releaseResources() override {}

    // Returns the count since the last take and sets it back to zero, so each check sees only the
    // repaints caused by the steps since the previous take.
    int take() { return std::exchange (count, 0); }

private:
    int count = 0;
};

// The first Label among the slider's children, which the tests treat as its value box; null when
// the slider has none, so callers assert on it before use.
juce::Label* valueBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

//==============================================================================
// Value texts: the slider's own text replaces the parameter attachment's.
struct ValueTextCase
{
    // One case: the parameter both knobs bind to, the suffix and decimal count given to setup, the
    // value set, and the expected text; for example 2.26 with 1 decimal and "s" gives "2.3s".
    const char* parameter;
    const char* suffix;
    int decimals;
    double value;
    const char* text;
};

class KnobValueText : public ::testing::TestWithParam<ValueTextCase>
{
protected:
    // Each case gets its own processor, so the bindings start from a fresh value tree state.
    OrvanaAudioProcessor processor;
};

TEST_P (KnobValueText, ShowsTheValueWithItsDecimalsAndSuffix)
{
    const auto& c = GetParam();
    auto& state = processor.getValueTreeState();

    Vx_OrvSmallRotary small;
    Vx_OrvMediumRotary medium;
    small.setBounds (0, 0, 60, 60);
    medium.setBounds (0, 0, 90, 80);
    // The bindings are made before setup, so the texts checked are the ones setup leaves in place
    // over the attachment's.
    SliderBinding smallAttachment (state, c.parameter, small.slider);
    SliderBinding mediumAttachment (state, c.parameter, medium.slider);
    small.setup (c.suffix, c.decimals, "CAPTION", 12.0f);
    medium.setup (c.suffix, c.decimals, "CAPTION", 12.0f);

    for (auto* slider : { &small.slider, &medium.slider })
    {
        // A synchronous notification, so the value box's text is updated before the checks that
        // follow.
        slider->setValue (c.value, juce::sendNotificationSync);
        EXPECT_EQ (slider->getTextFromValue (c.value), juce::String (c.text)) << c.parameter;
        ASSERT_NE (valueBoxOf (*slider), nullptr);
        EXPECT_EQ (valueBoxOf (*slider)->getText(), juce::String (c.text));
        EXPECT_FALSE (slider->isTextBoxEditable());
        EXPECT_EQ (slider->findColour (juce::Slider::textBoxTextColourId), Vx_CaptionColour);
    }
}

// Rounding to the decimal count gives the texts: 440.4 with 0 decimals is "440Hz", and 49.6 is
// "50%".
INSTANTIATE_TEST_SUITE_P (Setups, KnobValueText, ::testing::Values (
    ValueTextCase { "filterfreq1", "Hz", 0, 440.4, "440Hz" },
    ValueTextCase { "decaymaster", "s", 1, 2.26, "2.3s" },
    ValueTextCase { "metalcuts", "%", 0, 49.6, "50%" },
    ValueTextCase { "q1", "", 1, 5.0, "5.0" },
    ValueTextCase { "trim", "", 2, 0.8, "0.80" },
    // Negative decimal places behave as 0: whole numbers.
    ValueTextCase { "q1", "", -2, 3.7, "4" },
    ValueTextCase { "decaymaster", "s", -1, 9.2, "9s" }));

TEST (KnobSetup, CaptionTextFontColourAndJustification)
{
    Vx_OrvSmallRotary small;
    small.setup ("Hz", 0, "FREQ", 12.0f);
    EXPECT_EQ (small.caption.getText(), "FREQ");
    EXPECT_EQ (small.caption.getFont().getHeight(), 12.0f);
    EXPECT_FALSE (small.caption.getFont().isBold());
    EXPECT_EQ (small.caption.findColour (juce::Label::textColourId), Vx_CaptionColour);
    EXPECT_EQ (small.caption.getJustificationType(), juce::Justification (juce::Justification::centred));
    // The caption keeps the page's look; only the slider draws with the knob's.
    EXPECT_EQ (&small.slider.getLookAndFeel(), &small.look);
    EXPECT_NE (&small.caption.getLookAndFeel(), &small.look);

    // The tempo knob's setup takes no decimal count, and its note label starts out holding the
    // caption text.
    Vx_OrvMediumRotaryBPM tempo;
    tempo.setup ("", "BPM", 12.0f);
    EXPECT_EQ (tempo.caption.getText(), "BPM");
    EXPECT_EQ (tempo.noteLabel.getText(), "BPM");
    EXPECT_EQ (tempo.noteLabel.findColour (juce::Label::textColourId), Vx_CaptionColour);
    EXPECT_EQ (tempo.noteLabel.getJustificationType(), juce::Justification (juce::Justification::centred));
}

//==============================================================================
// The value box: 0 wide at rest, 70 x 15 while turning, over the hidden caption.
template <typename Knob>
void expectValueBoxAcrossADrag (int width, int height)
{
    Knob knob;
    knob.setBounds (0, 0, width, height);
    knob.setup ("%", 0, "MIX", 12.0f);
    // The value is set to the minimum so every knob starts the drag from the same known value.
    knob.slider.setValue (knob.slider.getMinimum());

    // At rest the box is 0 wide but 15 high, and the caption sits 18 px above the bottom; at 90 x
    // 80 that is (0, 62, 90, 15).
    EXPECT_EQ (knob.slider.getTextBoxWidth(), 0);
    EXPECT_EQ (knob.slider.getTextBoxHeight(), 15);
    EXPECT_TRUE (knob.caption.isVisible());
    EXPECT_EQ (knob.caption.getBounds(), juce::Rectangle<int> (0, height - 18, width, 15));

    // The drag callbacks are called directly, standing for a mouse drag on the knob.
    knob.slider.onDragStart();
    // The box is 70 wide, or the knob's width when that is less: 90 wide gives 70 at x = 10, 60
    // wide gives 60 at x = 0.
    const int boxWidth = juce::jmin (70, width);
    EXPECT_EQ (knob.slider.getTextBoxWidth(), boxWidth);
    EXPECT_EQ (knob.slider.getTextBoxHeight(), 15);
    EXPECT_FALSE (knob.slider.isTextBoxEditable());
    EXPECT_FALSE (knob.caption.isVisible());
    auto* box = valueBoxOf (knob.slider);
    ASSERT_NE (box, nullptr);
    // Centred, from H - 15 to H - 7: 8 px below the dial area.
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> ((width - boxWidth) / 2, height - 15, boxWidth, 8));
    EXPECT_TRUE (box->isVisible());
    EXPECT_EQ (box->getText(), knob.slider.getTextFromValue (knob.slider.getValue()));
    EXPECT_TRUE (box->findColour (juce::Label::outlineColourId).isTransparent());

    knob.slider.onDragEnd();
    EXPECT_EQ (knob.slider.getTextBoxWidth(), 0);
    EXPECT_EQ (knob.slider.getTextBoxHeight(), 15);
    EXPECT_TRUE (knob.caption.isVisible());
}

// The sizes cover knobs wider and narrower than the 70 px box, and one much taller than the rest.
TEST (KnobValueBox, ShownOnlyWhileTurning)
{
    expectValueBoxAcrossADrag<Vx_OrvMediumRotary> (90, 80);
    expectValueBoxAcrossADrag<Vx_OrvSmallRotary> (60, 60);   // narrower than 70: the slider's width
    expectValueBoxAcrossADrag<Vx_OrvSmallRotary> (65, 60);
    expectValueBoxAcrossADrag<Vx_OrvMediumRotary> (100, 140);
}

TEST (KnobValueBox, DialAreaLeavesTheTextStripAtTheBottom)
{
    Vx_OrvMediumRotary knob;
    knob.setBounds (0, 0, 90, 80);
    knob.setup ("", 0, "X", 12.0f);
    // At 90 x 80 the dial takes the top 65 px, and the value box ends at 73, which is 7 px above
    // the bottom.
    const auto layout = knob.look.getSliderLayout (knob.slider);
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 90, 65));
    EXPECT_EQ (layout.textBoxBounds.getBottom(), 73);
}

TEST (KnobValueBox, FontIsConsolas13OnTheEmbeddedFace)
{
    Vx_OrvMediumRotary medium;
    Vx_OrvSmallRotary small;
    for (auto* look : std::initializer_list<juce::LookAndFeel*> { &medium.look, &small.look })
    {
        juce::Label label;
        label.setJustificationType (juce::Justification::left);
        // The label is given left justification first, so the check shows that asking the knob's
        // look for the font also centres the label.
        const auto font = look->getLabelFont (label);
        EXPECT_EQ (font.getHeight(), 13.0f);
        EXPECT_EQ (font.getTypefacePtr(), fonts::typeface ("Consolas", juce::Font::plain));
        EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
    }
}

//==============================================================================
// The ring's switch, as the display timer drives it.
template <typename Knob>
void expectRingStateMachine()
{
    // The knob sits on a visible page so its repaints reach the cached image, and so that
    // disabling the page can be tested as a parent's flag.
    juce::Component page;
    Knob knob;
    page.setBounds (0, 0, 100, 100);
    page.addAndMakeVisible (knob);
    knob.setBounds (0, 0, 60, 60);
    auto& repaints = RepaintCounter::attachTo (knob.slider);
    repaints.take(); // attaching repaints

    // A new ring is inactive at 0; the first idle tick clears it once.
    EXPECT_FALSE (knob.look.modActive);
    EXPECT_EQ (knob.look.modAmount, 0.0f);
    // This first idle tick repaints once even though the ring is already inactive at 0; the next
    // identical tick asks for nothing.
    knob.setModActive (false);
    EXPECT_EQ (repaints.take(), 1);
    knob.setModActive (false);
    EXPECT_EQ (repaints.take(), 0);

    // On: no repaint until the amount comes.
    knob.setModActive (true);
    EXPECT_TRUE (knob.look.modActive);
    EXPECT_EQ (repaints.take(), 0);
    knob.setModValue (0.4f);
    EXPECT_EQ (knob.look.modAmount, 0.4f);
    EXPECT_EQ (repaints.take(), 1);
    // Switching on an active ring adds nothing, so the one repaint counted here comes from the new
    // amount.
    knob.setModActive (true);
    knob.setModValue (-0.25f);
    EXPECT_EQ (repaints.take(), 1);

    // Off: one repaint after an activation, then nothing on later ticks.
    knob.setModActive (false);
    EXPECT_FALSE (knob.look.modActive);
    EXPECT_EQ (knob.look.modAmount, 0.0f);
    EXPECT_EQ (repaints.take(), 1);
    // Five idle ticks stand for the display timer running on with the ring off.
    for (int tick = 0; tick < 5; ++tick)
        knob.setModActive (false);
    EXPECT_EQ (repaints.take(), 0);

    // An amount on an inactive ring is stored and repainted, not drawn.
    knob.setModValue (0.7f);
    EXPECT_EQ (knob.look.modAmount, 0.7f);
    EXPECT_FALSE (knob.look.modActive);
    EXPECT_EQ (repaints.take(), 1);

    // Disabled (own flag or parent's): amounts are ignored, off still clears.
    knob.setModActive (true);
    knob.setModValue (0.5f);
    repaints.take();
    // The same steps run with the slider's own flag and with the parent page's, since either one
    // disables the knob.
    for (auto* disabled : std::initializer_list<juce::Component*> { &knob.slider, &page })
    {
        knob.setModActive (true);
        knob.setModValue (0.5f);
        disabled->setEnabled (false);
        // Discards the repaints caused by changing the enabled flag, so the next count covers only
        // the amount.
        repaints.take();
        knob.setModValue (-0.9f);
        EXPECT_EQ (knob.look.modAmount, 0.5f);
        EXPECT_EQ (repaints.take(), 0);
        knob.setModActive (false);
        EXPECT_EQ (knob.look.modAmount, 0.0f);
        EXPECT_EQ (repaints.take(), 1) << (disabled == &page ? "page" : "slider");
        // The knob is enabled again and those repaints discarded, so the next pass starts from the
        // same state.
        disabled->setEnabled (true);
        repaints.take();
    }
}

TEST (KnobRing, MediumKnob) { expectRingStateMachine<Vx_OrvMediumRotary>(); }
TEST (KnobRing, SmallKnob) { expectRingStateMachine<Vx_OrvSmallRotary>(); }

//==============================================================================
// The tempo knob: note texts while turning.
struct NoteCase
{
    // A slider value and the note text expected for it.
    double value;
    const char* text;
};

TEST (TempoKnob, NoteTextFollowsTheRoundedValue)
{
    // The whole values 1 to 15 give the fifteen note texts in order; 7.6 rounds to 8 and gives
    // "x1", and values that round to 0 or less, or to 16 or more (0.4, 15.6, -3), give the empty
    // text.
    const NoteCase cases[] {
        { 1, "x1/16" }, { 2, "x1/12" }, { 3, "x1/8" }, { 4, "x1/6" }, { 5, "x1/4" }, { 6, "x1/3" },
        { 7, "x1/2" }, { 8, "x1" }, { 9, "x2" }, { 10, "x3" }, { 11, "x4" }, { 12, "x6" }, { 13, "x8" },
        { 14, "x12" }, { 15, "x16" }, { 7.6, "x1" }, { 0.4, "" }, { 0, "" }, { 16, "" }, { 15.6, "" }, { -3, "" },
    };

    Vx_OrvMediumRotaryBPM knob;
    knob.setBounds (0, 0, 90, 80);
    // The range is widened with no interval, so fractional and out-of-range values reach the knob
    // without being clamped or snapped.
    knob.slider.setRange (-5.0, 20.0, 0.0);
    knob.setup ("", "BPM", 12.0f);
    for (const auto& c : cases)
    {
        knob.slider.setValue (c.value, juce::sendNotificationSync); // updates the hidden label too
        EXPECT_EQ (knob.noteLabel.getText(), juce::String (c.text)) << c.value;
    }
}

TEST (TempoKnob, NoteLabelReplacesTheCaptionWhileTurning)
{
    Vx_OrvMediumRotaryBPM knob;
    knob.setBounds (0, 0, 90, 80);
    // The value is set before setup, so the note label already reads "x1/2" for 7 when the drag
    // starts.
    knob.slider.setRange (1.0, 15.0, 1.0);
    knob.slider.setValue (7.0, juce::dontSendNotification);
    knob.setup ("", "BPM", 12.0f);
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ (knob.slider.getTextBoxWidth(), 0);
    EXPECT_TRUE (knob.caption.isVisible());
    EXPECT_FALSE (knob.noteLabel.isVisible());
    EXPECT_EQ (knob.noteLabel.getBounds(), knob.caption.getBounds());
    // The note label shares the caption's place, 18 px above the bottom of the 80 px knob.
    EXPECT_EQ (knob.caption.getBounds(), juce::Rectangle<int> (0, 62, 90, 15));

    knob.slider.onDragStart();
    EXPECT_FALSE (knob.caption.isVisible());
    EXPECT_TRUE (knob.noteLabel.isVisible());
    EXPECT_EQ (knob.noteLabel.getText(), "x1/2");
    // While turning, the note label takes the caption's place and the value box stays 0 wide.
    EXPECT_EQ (knob.slider.getTextBoxWidth(), 0);

    knob.slider.onDragEnd();
    EXPECT_TRUE (knob.caption.isVisible());
    EXPECT_FALSE (knob.noteLabel.isVisible());
}

TEST (TempoKnob, SetupReplacesTheAttachmentsText)
{
    OrvanaAudioProcessor processor;
    Vx_OrvMediumRotaryBPM knob;
    SliderBinding attachment (processor.getValueTreeState(), "amnote", knob.slider);
    knob.setup ("", "BPM", 12.0f);
    knob.slider.setValue (11.0, juce::sendNotificationSync);
    // The slider shows 11 as "11", with no suffix and no decimals, while the note label shows
    // "x4", the note text for 11.
    EXPECT_EQ (knob.slider.getTextFromValue (11.0), "11");
    EXPECT_EQ (knob.noteLabel.getText(), "x4");
}
} // namespace
