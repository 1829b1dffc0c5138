#pragma once

// What the tests of the signal-path pages share: a host's ordered view of the
// parameters (every change and every begin and end of a gesture, as the
// framework reports them to the host), mouse gestures on one component, and
// the values as the parameters store them.

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Layout.h"
#include "editor/window/EditorTestSupport.h"
#include "engine/OrvanaAudioProcessor.h"

#include <vector>

namespace orvana::test
{
/** Listens as a host does, to the whole processor, in order. */
class HostParameterLog final : public juce::AudioProcessorListener
{
public:
    enum class Kind { value, begin, end };
    struct Event
    {
        Kind kind;
        juce::String id;
        float value = 0.0f; // normalised, for value changes
    };

    explicit HostParameterLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostParameterLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.push_back ({ Kind::value, idOf (index), value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ Kind::begin, idOf (index) });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ Kind::end, idOf (index) });
    }

    int count (Kind kind, const juce::String& id = {}) const
    {
        int n = 0;
        for (const auto& e : events)
            n += (e.kind == kind && (id.isEmpty() || e.id == id)) ? 1 : 0;
        return n;
    }
    /** The gestures in the order they came: "+id" for a begin, "-id" for an end. */
    juce::StringArray gestures() const
    {
        juce::StringArray out;
        for (const auto& e : events)
            if (e.kind != Kind::value)
                out.add ((e.kind == Kind::begin ? "+" : "-") + e.id);
        return out;
    }
    void clear() { events.clear(); }

    std::vector<Event> events;

private:
    juce::String idOf (int index) const
    {
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return p->paramID;
        return {};
    }

    juce::AudioProcessor& processor;
};

/** A mouse gesture on one component, in its own coordinates, delivered as the
    framework delivers it to that component. */
struct MouseGesture
{
    juce::Component& target;

    void press (float x, float y) { target.mouseDown (mouseEventAt (target, { x, y })); }
    void drag (float x, float y) { target.mouseDrag (mouseEventAt (target, { x, y })); }
    void release (float x, float y) { target.mouseUp (mouseEventAt (target, { x, y })); }
};

/** A page standing alone over a processor's state, at its design size. */
template <typename Page>
struct LonePage
{
    explicit LonePage (const orvana::editor::Rect& bounds) { page.setBounds (0, 0, bounds.width, bounds.height); }

    OrvanaAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();
    Page page { state };
};

/** The plain value a parameter holds now. */
inline float plainValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    return state.getRawParameterValue (id)->load();
}

/** A plain value as the parameter stores it (limited to its range and on its step). */
inline float storedAs (juce::AudioProcessorValueTreeState& state, const juce::String& id, float plain)
{
    auto* p = state.getParameter (id);
    return p->convertFrom0to1 (p->convertTo0to1 (plain));
}

/** The value the state tree holds for a parameter. */
inline float treeValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    return (float) static_cast<double> (state.getParameterAsValue (id).getValue());
}
} // namespace orvana::test
