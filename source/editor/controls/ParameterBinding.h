#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <optional>

// Controls bound to their parameters. They behave as the framework's
// parameter attachments do for the user and the host (ranges, texts, initial
// value, gestures, a switch's click handler running when its parameter
// flips), with one difference in how a change reaches them from another
// thread: the framework posts a message from there (a lock and, at times, an
// allocation on the audio thread); a binding only raises a flag, and one
// timer shared by every binding applies the flagged changes on the message
// thread.
namespace orvana::editor
{
class PendingParameterChanges;

/** One parameter as a control sees it: what the control writes goes to the
    parameter (inside gestures), and every change of the parameter comes back
    through `showValue` on the message thread: at once when it was made there,
    on the shared timer's next tick when it came from any other thread.
    Built, used and destroyed on the message thread; once destroyed, nothing of
    it runs again. */
class ParameterLink final : private juce::AudioProcessorParameter::Listener
{
public:
    /** `showValue` gets the parameter's plain (denormalised) value. */
    ParameterLink (juce::RangedAudioParameter& parameter, juce::UndoManager* undoManager,
                   std::function<void (float)> showValue);
    ~ParameterLink() override;

    /** Shows the parameter's current value at once. */
    void sendInitialUpdate();

    void beginGesture();
    /** Writes a plain value inside the gesture under way, when it changes the parameter. */
    void setValueAsPartOfGesture (float plainValue);
    void endGesture();
    /** Writes a plain value as a gesture of its own, when it changes the parameter. */
    void setValueAsCompleteGesture (float plainValue);

    /** The changes from other threads that wait for the shared timer's next
        tick, applied now (what that tick does). Message thread only. */
    static void deliverPendingChanges();

    /** The shared timer's period: changes from other threads show within it. */
    static constexpr int tickIntervalMs = 25;

    /** While one lives, the shared timer does not tick: a change from another
        thread shows only through `deliverPendingChanges` (for tests of what
        waits for the tick, whatever the framework's timer thread does).
        Message thread only. */
    class TicksHeld final
    {
    public:
        TicksHeld();
        ~TicksHeld();

    private:
        juce::SharedResourcePointer<PendingParameterChanges> changes;

        JUCE_DECLARE_NON_COPYABLE (TicksHeld)
    };

private:
    friend class PendingParameterChanges;

    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void showLastValue();
    /** Shows the last value when a change from another thread flagged it. */
    void applyIfPending();

    juce::RangedAudioParameter& parameter;
    juce::UndoManager* const undoManager;
    const std::function<void (float)> showValue;
    // Read on every parameter change to tell the message thread without the
    // framework's own question, which takes a lock: a link is built there.
    const juce::Thread::ThreadID messageThread;
    std::atomic<float> lastValue { 0.0f };
    std::atomic<bool> pending { false };
    juce::SharedResourcePointer<PendingParameterChanges> pendingChanges;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterLink)
};

/** A slider bound to a parameter: its range, skew, interval and snapping from
    the parameter's range, its texts through the parameter, the default on a
    double click, drags as gestures (one still open when the binding goes, as
    when the window closes under a drag, is ended then). Declare it after the
    slider, so that it goes first. */
class SliderBinding final : private juce::Slider::Listener
{
public:
    /** Binds nothing (and leaves the slider as it is) when the state has no such parameter. */
    SliderBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider);
    ~SliderBinding() override;

private:
    void showValue (float plainValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
    std::optional<ParameterLink> link;
    bool ignoreCallbacks = false;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderBinding)
};

/** A button bound to a switch: its toggle state follows the parameter with a
    notification (so its click handler runs when the parameter flips), and a
    click writes the parameter as a gesture of its own. Declare it after the
    button, so that it goes first. */
class ButtonBinding final : private juce::Button::Listener
{
public:
    /** Binds nothing (and leaves the button as it is) when the state has no such parameter. */
    ButtonBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button);
    ~ButtonBinding() override;

private:
    void showValue (float plainValue);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    std::optional<ParameterLink> link;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonBinding)
};
} // namespace orvana::editor
