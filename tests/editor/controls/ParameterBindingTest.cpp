// The parameter bindings of sliders and buttons: the same ranges, texts,
// initial values and host gestures as the framework's attachments give, for
// real parameters of ours; a change from another thread allocates nothing,
// reaches no control through the message loop and shows on the shared
// timer's next tick, a switch's click handler running once; a binding gone
// with a change pending does nothing more.

#include "editor/controls/ParameterBinding.h"
#include "editor/pages/PageTestSupport.h"
#include "editor/window/EditorTestSupport.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
using orvana::editor::ButtonBinding;
using orvana::editor::ParameterLink;
using orvana::editor::SliderBinding;
using orvana::test::AllocationCounter;
using orvana::test::ScopedAllocationCheck;
using orvana::test::ScopedRepaintSpy;

using FrameworkSliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
using FrameworkButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

/** The message loop run until idle, without the bindings' tick. */
void dispatchMessagesOnly()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** Runs the real message loop until `done`, or until a time far beyond what
    a loaded machine takes has passed. */
bool runMessageLoopUntil (const std::function<bool()>& done, juce::uint32 milliseconds = 60000)
{
    const auto end = juce::Time::getMillisecondCounter() + milliseconds;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    return done();
}

/** A parameter set to a plain value from a thread of its own, as a host's
    automation does; what that thread allocated meanwhile. */
std::size_t setFromAnotherThread (juce::RangedAudioParameter& parameter, float plainValue)
{
    std::size_t allocations = 0;
    std::thread host ([&]
    {
        ScopedAllocationCheck check;
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
        allocations = check.allocations();
    });
    host.join();
    return allocations;
}

juce::RangedAudioParameter& parameterOf (OrvanaAudioProcessor& p, const juce::String& id)
{
    auto* parameter = p.getValueTreeState().getParameter (id);
    if (parameter == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    return *parameter;
}

/** What a host hears of one parameter, in order: gestures and plain values. */
class HostLog final : public juce::AudioProcessorParameter::Listener
{
public:
    explicit HostLog (juce::RangedAudioParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostLog() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float value) override
    {
        events.push_back ("value " + juce::String (parameter.convertFrom0to1 (value), 4).toStdString());
    }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    std::vector<std::string> events;

private:
    juce::RangedAudioParameter& parameter;
};

/** A slider and a button on a panel, as a page holds them. */
struct Panel
{
    Panel()
    {
        panel.setBounds (0, 0, 300, 60);
        panel.setVisible (true);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setBounds (0, 0, 200, 20);
        button.setClickingTogglesState (true);
        button.setBounds (0, 30, 40, 20);
        panel.addAndMakeVisible (slider);
        panel.addAndMakeVisible (button);
        slider.onValueChange = [this] { ++valueChanges; };
        button.onClick = [this] { ++clicks; };
    }

    void drag (std::initializer_list<float> xs)
    {
        auto x = xs.begin();
        slider.mouseDown (orvana::test::mouseEventAt (slider, { *x, 10.0f }));
        for (++x; x != xs.end(); ++x)
            slider.mouseDrag (orvana::test::mouseEventAt (slider, { *x, 10.0f }));
        slider.mouseUp (orvana::test::mouseEventAt (slider, { *(xs.end() - 1), 10.0f }));
    }
    void wheel (float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        slider.mouseWheelMove (orvana::test::mouseEventAt (slider, { 100.0f, 10.0f }), details);
    }
    void click() { orvana::test::clickAt (panel, { 20, 40 }); }

    juce::Component panel;
    juce::Slider slider;
    juce::ToggleButton button;
    int valueChanges = 0;
    int clicks = 0;
};

//==============================================================================
struct RangeCase
{
    const juce::String& id;
    float plainValue;                  // set before binding: the initial value
    std::vector<double> values;        // shown as texts, mapped to positions, set and snapped
    std::vector<const char*> texts;    // read back as values

    friend void PrintTo (const RangeCase& c, std::ostream* os) { *os << c.id; }
};

class BindingRange : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P (BindingRange, SliderMatchesTheFrameworksAttachment)
{
    const auto& c = GetParam();
    OrvanaAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    orvana::test::setParameter (processor, c.id, c.plainValue);

    juce::Slider theirs, ours;
    FrameworkSliderAttachment reference (state, c.id, theirs);
    SliderBinding binding (state, c.id, ours);

    EXPECT_EQ (ours.getMinimum(), theirs.getMinimum());
    EXPECT_EQ (ours.getMaximum(), theirs.getMaximum());
    EXPECT_EQ (ours.getInterval(), theirs.getInterval());
    EXPECT_EQ (ours.getSkewFactor(), theirs.getSkewFactor());
    EXPECT_EQ (ours.isSymmetricSkew(), theirs.isSymmetricSkew());
    EXPECT_EQ (ours.getValue(), theirs.getValue());
    EXPECT_NEAR (ours.getValue(), c.plainValue, 1.0e-4);
    EXPECT_TRUE (ours.isDoubleClickReturnEnabled());
    EXPECT_EQ (ours.getDoubleClickReturnValue(), theirs.getDoubleClickReturnValue());

    for (const double proportion : { 0.0, 0.1, 0.33, 0.5, 0.77, 1.0 })
        EXPECT_EQ (ours.proportionOfLengthToValue (proportion), theirs.proportionOfLengthToValue (proportion)) << proportion;
    for (const double value : c.values)
    {
        SCOPED_TRACE (value);
        EXPECT_EQ (ours.getTextFromValue (value), theirs.getTextFromValue (value));
        EXPECT_EQ (ours.valueToProportionOfLength (value), theirs.valueToProportionOfLength (value));
        // A value set on the slider is snapped and lands as the framework's.
        ours.setValue (value, juce::sendNotificationSync);
        const float ourParameterValue = orvana::test::getParameter (processor, c.id);
        theirs.setValue (value, juce::sendNotificationSync);
        EXPECT_EQ (ourParameterValue, orvana::test::getParameter (processor, c.id));
        EXPECT_EQ (ours.getValue(), theirs.getValue());
    }
    for (const char* text : c.texts)
        EXPECT_EQ (ours.getValueFromText (text), theirs.getValueFromText (text)) << text;
}

INSTANTIATE_TEST_SUITE_P (OurParameters, BindingRange, ::testing::Values (
    // Continuous.
    RangeCase { ParameterIds::trim, 1.37f, { 0.1, 0.8, 1.234, 1.999, 2.0 }, { "0.5", "1.23", "7", "-1" } },
    // Whole numbers.
    RangeCase { ParameterIds::pitchsemi, -5.0f, { -12.0, -3.4, 0.0, 6.6, 12.0 }, { "-7", "3", "20" } },
    // A switch.
    RangeCase { ParameterIds::hostsyncAM, 1.0f, { 0.0, 0.4, 0.6, 1.0 }, { "On", "Off", "1", "0" } },
    // Skewed, with an interval.
    RangeCase { ParameterIds::filterfreq[0], 2500.0f, { 30.0, 99.95, 1000.0, 7321.37, 15000.0 }, { "440", "12000.04", "5" } },
    RangeCase { ParameterIds::pitchshift, 1.5f, { 0.5, 0.73, 1.0, 1.999 }, { "0.75", "2" } }));

TEST (ParameterBinding, ButtonStartsAndFollowsAsWithTheFrameworksAttachment)
{
    for (const float initial : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (initial);
        OrvanaAudioProcessor processor;
        auto& state = processor.getValueTreeState();
        orvana::test::setParameter (processor, ParameterIds::hostsyncAM, initial);

        Panel theirs, ours;
        FrameworkButtonAttachment reference (state, ParameterIds::hostsyncAM, theirs.button);
        ButtonBinding binding (state, ParameterIds::hostsyncAM, ours.button);
        EXPECT_EQ (ours.button.getToggleState(), initial >= 0.5f);
        EXPECT_EQ (ours.button.getToggleState(), theirs.button.getToggleState());
        // A switch bound on turns on with its click handler running.
        EXPECT_EQ (ours.clicks, initial >= 0.5f ? 1 : 0);
        EXPECT_EQ (ours.clicks, theirs.clicks);

        // A change on the message thread (a restore, a preset) shows at once,
        // the click handler running.
        ours.clicks = theirs.clicks = 0;
        orvana::test::setParameter (processor, ParameterIds::hostsyncAM, 1.0f - initial);
        EXPECT_EQ (ours.button.getToggleState(), initial < 0.5f);
        EXPECT_EQ (ours.clicks, 1);
        EXPECT_EQ (theirs.clicks, 1);
    }
}

//==============================================================================
// One way of working a control, and what the host then hears.
struct GestureCase
{
    const char* name;
    const juce::String& id;
    bool button;
    std::function<void (Panel&)> work;
};

template <typename SliderBound, typename ButtonBound>
std::vector<std::string> hostEventsOf (const GestureCase& c)
{
    OrvanaAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    Panel panel;
    HostLog host (parameterOf (processor, c.id));
    std::unique_ptr<SliderBound> slider;
    std::unique_ptr<ButtonBound> button;
    if (c.button)
        button = std::make_unique<ButtonBound> (state, c.id, panel.button);
    else
        slider = std::make_unique<SliderBound> (state, c.id, panel.slider);
    c.work (panel);
    orvana::test::dispatchPendingMessages();
    return host.events;
}

TEST (ParameterBinding, HostHearsTheSameGesturesAsWithTheFrameworksAttachment)
{
    const GestureCase cases[] {
        { "a drag", ParameterIds::trim, false, [] (Panel& p) { p.drag ({ 20.0f, 80.0f, 150.0f }); } },
        { "a drag over whole numbers", ParameterIds::pitchsemi, false, [] (Panel& p) { p.drag ({ 30.0f, 31.0f, 170.0f }); } },
        { "a drag that ends where it began", ParameterIds::filterfreq[0], false,
          [] (Panel& p) { p.drag ({ 60.0f, 120.0f, 60.0f }); } },
        { "a turn of the wheel", ParameterIds::trim, false, [] (Panel& p) { p.wheel (0.25f); } },
        { "a click on a switch", ParameterIds::hostsyncAM, true, [] (Panel& p) { p.click(); } },
        { "two clicks on a switch", ParameterIds::quadouts, true, [] (Panel& p) { p.click(); p.click(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto ours = hostEventsOf<SliderBinding, ButtonBinding> (c);
        const auto theirs = hostEventsOf<FrameworkSliderAttachment, FrameworkButtonAttachment> (c);
        EXPECT_EQ (ours, theirs);
        // Every change inside a gesture, every gesture ended.
        ASSERT_GE (ours.size(), 3u);
        EXPECT_EQ (ours.front(), "begin");
        EXPECT_EQ (ours.back(), "end");
        int open = 0;
        for (const auto& e : ours)
        {
            open += e == "begin" ? 1 : e == "end" ? -1 : 0;
            if (e.rfind ("value", 0) == 0)
            {
                EXPECT_EQ (open, 1) << e;
            }
        }
    }
}

// Where the bindings go further than the framework's attachments: a binding
// destroyed under a drag (a window closed mid-drag) ends the gesture.
TEST (ParameterBinding, ABindingGoneUnderADragEndsTheGesture)
{
    OrvanaAudioProcessor processor;
    Panel panel;
    HostLog host (parameterOf (processor, ParameterIds::trim));
    auto binding = std::make_unique<SliderBinding> (processor.getValueTreeState(), ParameterIds::trim, panel.slider);
    panel.slider.mouseDown (orvana::test::mouseEventAt (panel.slider, { 20.0f, 10.0f }));
    panel.slider.mouseDrag (orvana::test::mouseEventAt (panel.slider, { 90.0f, 10.0f }));
    ASSERT_FALSE (host.events.empty());
    EXPECT_EQ (host.events.front(), "begin");
    EXPECT_NE (host.events.back(), "end");
    binding.reset();
    EXPECT_EQ (host.events.back(), "end");

    // The slider's own end of the drag, later, reaches the host no more.
    const auto heard = host.events.size();
    panel.slider.mouseUp (orvana::test::mouseEventAt (panel.slider, { 90.0f, 10.0f }));
    EXPECT_EQ (host.events.size(), heard);
}

//==============================================================================
TEST (ParameterBinding, AChangeFromAnotherThreadWaitsForTheTick)
{
    OrvanaAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    Panel panel;
    SliderBinding sliderBinding (state, ParameterIds::trim, panel.slider);
    ButtonBinding buttonBinding (state, ParameterIds::squareAM, panel.button);
    auto& trim = parameterOf (processor, ParameterIds::trim);
    auto& square = parameterOf (processor, ParameterIds::squareAM);
    ASSERT_FALSE (panel.button.getToggleState());
    const double trimBefore = panel.slider.getValue();
    panel.valueChanges = 0; // the binding's initial value

    {
        // The shared timer held still, so that nothing but a tick asked for
        // here shows the changes, whenever the framework's timer would fire.
        const ParameterLink::TicksHeld held;
        ScopedRepaintSpy spy (panel.panel);
        // Nothing allocated on the host's thread; the control untouched there
        // and by anything the message loop delivers: only a flag was raised.
        const auto allocations = setFromAnotherThread (trim, 1.5f) + setFromAnotherThread (square, 1.0f);
        if (AllocationCounter::isAvailable())
        {
            EXPECT_EQ (allocations, 0u);
        }
        dispatchMessagesOnly();
        EXPECT_EQ (spy.count(), 0);
        EXPECT_EQ (panel.slider.getValue(), trimBefore);
        EXPECT_FALSE (panel.button.getToggleState());
        EXPECT_EQ (panel.valueChanges, 0);
        EXPECT_EQ (panel.clicks, 0);

        // The tick shows both, the switch's click handler running once.
        ParameterLink::deliverPendingChanges();
        EXPECT_GT (spy.count(), 0);
        EXPECT_NEAR (panel.slider.getValue(), 1.5, 1.0e-6);
        EXPECT_TRUE (panel.button.getToggleState());
        EXPECT_EQ (panel.valueChanges, 1);
        EXPECT_EQ (panel.clicks, 1);
        // Shown, nothing is left for the next tick.
        spy.reset();
        ParameterLink::deliverPendingChanges();
        EXPECT_EQ (spy.count(), 0);
        EXPECT_EQ (panel.clicks, 1);
    }

    // Several changes before a tick: the last shows, the handler runs once.
    for (const float v : { 0.0f, 1.0f, 0.0f })
        setFromAnotherThread (square, v);
    ParameterLink::deliverPendingChanges();
    EXPECT_FALSE (panel.button.getToggleState());
    EXPECT_EQ (panel.clicks, 2);

    // A change on the message thread shows at once and outranks one from
    // another thread still waiting for the tick.
    setFromAnotherThread (trim, 0.3f);
    trim.setValueNotifyingHost (trim.convertTo0to1 (1.9f));
    EXPECT_NEAR (panel.slider.getValue(), 1.9, 1.0e-6);
    ParameterLink::deliverPendingChanges();
    EXPECT_NEAR (panel.slider.getValue(), 1.9, 1.0e-6);

    // The shared timer brings a change without help.
    setFromAnotherThread (square, 1.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return panel.button.getToggleState(); }));
    EXPECT_EQ (panel.clicks, 3);
}

TEST (ParameterBinding, ABindingGoneWithAChangePendingDoesNothingMore)
{
    OrvanaAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    Panel gone, kept;
    auto goneSlider = std::make_unique<SliderBinding> (state, ParameterIds::trim, gone.slider);
    auto goneButton = std::make_unique<ButtonBinding> (state, ParameterIds::squareAM, gone.button);
    // Another binding stays, so the shared timer lives on and has work.
    ButtonBinding keptButton (state, ParameterIds::hostsyncAM, kept.button);
    gone.valueChanges = 0; // the binding's initial value

    setFromAnotherThread (parameterOf (processor, ParameterIds::trim), 1.7f);
    setFromAnotherThread (parameterOf (processor, ParameterIds::squareAM), 1.0f);
    setFromAnotherThread (parameterOf (processor, ParameterIds::hostsyncAM), 1.0f);
    const double trimShown = gone.slider.getValue();
    goneSlider.reset();
    goneButton.reset();

    // The shared timer's tick (the kept binding shows its change once it has
    // run) finds nothing of the gone ones.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return kept.button.getToggleState(); }));
    EXPECT_EQ (gone.slider.getValue(), trimShown);
    EXPECT_FALSE (gone.button.getToggleState());
    EXPECT_EQ (gone.valueChanges, 0);
    EXPECT_EQ (gone.clicks, 0);
    EXPECT_TRUE (kept.button.getToggleState());
    EXPECT_EQ (kept.clicks, 1);

    // The controls left behind write nothing either.
    gone.slider.setValue (0.5, juce::sendNotificationSync);
    gone.click();
    EXPECT_NEAR (orvana::test::getParameter (processor, ParameterIds::trim), 1.7f, 1.0e-6f);
    EXPECT_EQ (orvana::test::getParameter (processor, ParameterIds::squareAM), 1.0f);
}

// Bindings made and dropped on the message thread while automation runs on
// its own: none is reached once gone, and the last value shows in the end.
TEST (ParameterBinding, BindingsComeAndGoWhileAutomationRuns)
{
    OrvanaAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    auto& trim = parameterOf (processor, ParameterIds::trim);
    auto& square = parameterOf (processor, ParameterIds::squareAM);
    std::atomic<bool> running { true };
    std::thread host ([&]
    {
        for (int i = 0; running.load(); ++i)
        {
            trim.setValueNotifyingHost ((float) (i % 100) / 100.0f);
            square.setValueNotifyingHost ((float) (i % 2));
        }
    });
    for (int round = 0; round < 200; ++round)
    {
        Panel panel;
        SliderBinding slider (state, ParameterIds::trim, panel.slider);
        ButtonBinding button (state, ParameterIds::squareAM, panel.button);
        if (round % 3 == 0)
            ParameterLink::deliverPendingChanges();
        if (round % 7 == 0)
            dispatchMessagesOnly();
    }
    running = false;
    host.join();

    Panel panel;
    SliderBinding slider (state, ParameterIds::trim, panel.slider);
    trim.setValueNotifyingHost (0.25f);
    setFromAnotherThread (trim, 1.1f);
    ParameterLink::deliverPendingChanges();
    EXPECT_NEAR (panel.slider.getValue(), 1.1, 1.0e-6);
}
} // namespace
