#include "editor/controls/ParameterBinding.h"

#include <algorithm>
#include <vector>

namespace orvana::editor
{
/** The links alive in the process and the timer that shows, on the message
    thread, what other threads changed. A link flags itself and this; the tick
    looks at the links only when something was flagged. */
class PendingParameterChanges final : private juce::Timer
{
public:
    PendingParameterChanges() { startTimer (ParameterLink::tickIntervalMs); }
    ~PendingParameterChanges() override { stopTimer(); }

    void add (ParameterLink& link) { links.push_back (&link); }
    void remove (ParameterLink& link)
    {
        if (const auto it = std::find (links.begin(), links.end(), &link); it != links.end())
            links.erase (it);
    }

    void holdTicks (bool held)
    {
        holds += held ? 1 : -1;
        if (holds > 0)
            stopTimer();
        else
            startTimer (ParameterLink::tickIntervalMs);
    }

    /** Any thread: no lock, no allocation. */
    void flag() noexcept { anyPending.store (true, std::memory_order_release); }

    void deliver()
    {
        if (! anyPending.exchange (false, std::memory_order_acq_rel))
            return;
        // What a control's callbacks do may add or remove links meanwhile.
        // Going down from the top, a removal only moves links already seen
        // (seen again, they have nothing pending), and an added link has
        // nothing pending yet: none is skipped.
        for (auto i = links.size(); i > 0;)
        {
            i = std::min (i, links.size());
            if (i == 0)
                break;
            links[--i]->applyIfPending();
        }
    }

private:
    void timerCallback() override { deliver(); }

    std::vector<ParameterLink*> links;
    std::atomic<bool> anyPending { false };
    int holds = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PendingParameterChanges)
};

//==============================================================================
ParameterLink::ParameterLink (juce::RangedAudioParameter& p, juce::UndoManager* um, std::function<void (float)> show)
    : parameter (p), undoManager (um), showValue (std::move (show)), messageThread (juce::Thread::getCurrentThreadId())
{
    static_assert (std::atomic<float>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
    pendingChanges->add (*this);
    parameter.addListener (this);
}

ParameterLink::~ParameterLink()
{
    // Once the parameter has let go (it waits for a change under way on
    // another thread), nothing reaches this link; the shared timer forgets it.
    parameter.removeListener (this);
    pendingChanges->remove (*this);
}

void ParameterLink::sendInitialUpdate()
{
    parameterValueChanged (parameter.getParameterIndex(), parameter.getValue());
}

void ParameterLink::beginGesture()
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    parameter.beginChangeGesture();
}

void ParameterLink::setValueAsPartOfGesture (float plainValue)
{
    const auto normalised = parameter.convertTo0to1 (plainValue);
    if (parameter.getValue() != normalised)
        parameter.setValueNotifyingHost (normalised);
}

void ParameterLink::endGesture()
{
    parameter.endChangeGesture();
}

void ParameterLink::setValueAsCompleteGesture (float plainValue)
{
    const auto normalised = parameter.convertTo0to1 (plainValue);
    if (parameter.getValue() == normalised)
        return;
    beginGesture();
    parameter.setValueNotifyingHost (normalised);
    endGesture();
}

void ParameterLink::deliverPendingChanges()
{
    juce::SharedResourcePointer<PendingParameterChanges> changes;
    changes->deliver();
}

ParameterLink::TicksHeld::TicksHeld() { changes->holdTicks (true); }
ParameterLink::TicksHeld::~TicksHeld() { changes->holdTicks (false); }

// Runs on whatever thread changed the parameter, the audio thread included.
void ParameterLink::parameterValueChanged (int, float newValue)
{
    lastValue.store (newValue, std::memory_order_relaxed);
    if (juce::Thread::getCurrentThreadId() == messageThread)
    {
        // A change made here supersedes one still waiting for the tick.
        pending.store (false, std::memory_order_relaxed);
        showLastValue();
    }
    else
    {
        pending.store (true, std::memory_order_release);
        pendingChanges->flag();
    }
}

void ParameterLink::showLastValue()
{
    if (showValue != nullptr)
        showValue (parameter.convertFrom0to1 (lastValue.load (std::memory_order_relaxed)));
}

void ParameterLink::applyIfPending()
{
    if (pending.load (std::memory_order_relaxed) && pending.exchange (false, std::memory_order_acquire))
        showLastValue();
}

//==============================================================================
namespace
{
// The parameter's own range for the slider: its mapping, interval, skew and
// snapping, over whatever start and end the slider is given.
juce::NormalisableRange<double> sliderRangeOf (const juce::RangedAudioParameter& parameter)
{
    auto range = parameter.getNormalisableRange();
    auto within = [range] (double start, double end) mutable -> juce::NormalisableRange<float>&
    {
        range.start = (float) start;
        range.end = (float) end;
        return range;
    };
    juce::NormalisableRange<double> result {
        (double) range.start, (double) range.end,
        [within] (double start, double end, double normalised) mutable
        { return (double) within (start, end).convertFrom0to1 ((float) normalised); },
        [within] (double start, double end, double value) mutable
        { return (double) within (start, end).convertTo0to1 ((float) value); },
        [within] (double start, double end, double value) mutable
        { return (double) within (start, end).snapToLegalValue ((float) value); }
    };
    result.interval = range.interval;
    result.skew = range.skew;
    result.symmetricSkew = range.symmetricSkew;
    return result;
}
} // namespace

SliderBinding::SliderBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& s)
    : slider (s)
{
    auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr)
        return;
    link.emplace (*parameter, state.undoManager, [this] (float value) { showValue (value); });

    auto& p = *parameter;
    slider.valueFromTextFunction = [&p] (const juce::String& text) { return (double) p.convertFrom0to1 (p.getValueForText (text)); };
    slider.textFromValueFunction = [&p] (double value) { return p.getText (p.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, p.convertFrom0to1 (p.getDefaultValue()));
    slider.setNormalisableRange (sliderRangeOf (p));

    link->sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

SliderBinding::~SliderBinding()
{
    if (! link)
        return;
    slider.removeListener (this);
    // A window closed under a drag: the host hears the gesture end.
    if (dragging)
        link->endGesture();
}

void SliderBinding::showValue (float plainValue)
{
    const juce::ScopedValueSetter<bool> quiet (ignoreCallbacks, true);
    slider.setValue (plainValue, juce::sendNotificationSync);
}

void SliderBinding::sliderValueChanged (juce::Slider*)
{
    if (! ignoreCallbacks)
        link->setValueAsPartOfGesture ((float) slider.getValue());
}

void SliderBinding::sliderDragStarted (juce::Slider*)
{
    dragging = true;
    link->beginGesture();
}

void SliderBinding::sliderDragEnded (juce::Slider*)
{
    dragging = false;
    link->endGesture();
}

//==============================================================================
ButtonBinding::ButtonBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& b)
    : button (b)
{
    auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr)
        return;
    link.emplace (*parameter, state.undoManager, [this] (float value) { showValue (value); });
    link->sendInitialUpdate();
    button.addListener (this);
}

ButtonBinding::~ButtonBinding()
{
    if (link)
        button.removeListener (this);
}

void ButtonBinding::showValue (float plainValue)
{
    // With a notification, as the framework's attachment does: the button's
    // click handler runs when the switch flips under automation or a restore.
    const juce::ScopedValueSetter<bool> quiet (ignoreCallbacks, true);
    button.setToggleState (plainValue >= 0.5f, juce::sendNotificationSync);
}

void ButtonBinding::buttonClicked (juce::Button*)
{
    if (! ignoreCallbacks)
        link->setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
} // namespace orvana::editor
