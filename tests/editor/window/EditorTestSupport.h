#pragma once

// What the window's tests share: an instance with its editor, clicks at a
// point as the mouse would deliver them, and a spy that sees every repaint.

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/window/OrvanaAudioProcessorEditor.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"
#include "support/ProcessorHarness.h"

#include <memory>

namespace orvana::test
{
/** A processor and, once opened, its editor (closed before the processor goes). */
struct EditorInstance
{
    std::unique_ptr<OrvanaAudioProcessor> processor = std::make_unique<OrvanaAudioProcessor>();
    std::unique_ptr<OrvanaAudioProcessorEditor> editor;

    ~EditorInstance() { editor.reset(); }

    juce::AudioProcessorValueTreeState& state() { return processor->getValueTreeState(); }
    juce::ValueTree root() { return processor->getValueTreeState().state; }

    OrvanaAudioProcessorEditor& open()
    {
        editor.reset (static_cast<OrvanaAudioProcessorEditor*> (processor->createEditor()));
        return *editor;
    }
    Vx_EditorView& view() { return editor->getView(); }
};

/** The engine's readouts, written here in place of the audio thread that
    publishes them. */
inline orvana::EngineReadouts& writableReadouts (OrvanaAudioProcessor& p)
{
    return const_cast<orvana::EngineReadouts&> (p.getReadouts());
}

/** The state a fresh processor saves with a root setting changed (when `key`
    is valid) and a parameter set (when one is named). */
inline juce::MemoryBlock savedStateWith (const juce::Identifier& key, const juce::var& value,
                                         const juce::String& parameter = {}, float parameterValue = 0.0f)
{
    OrvanaAudioProcessor source;
    if (key.isValid())
        source.getValueTreeState().state.setProperty (key, value, nullptr);
    if (parameter.isNotEmpty())
        setParameter (source, parameter, parameterValue);
    juce::MemoryBlock block;
    source.getStateInformation (block);
    return block;
}

/** A mouse event at a point of a component's own space. */
inline juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, position, now, 1, false);
}

/** The component a click at this point of `root` reaches: the topmost visible
    one there that takes clicks (the framework's own hit test). */
inline juce::Component* componentAt (juce::Component& root, juce::Point<int> point)
{
    return root.getComponentAt (point);
}

/** Presses and releases the mouse at a point of `root`, on whatever component
    is there; returns that component. */
inline juce::Component* clickAt (juce::Component& root, juce::Point<int> point)
{
    auto* target = root.getComponentAt (point);
    if (target == nullptr)
        return nullptr;
    const auto local = target->getLocalPoint (&root, point).toFloat();
    const auto event = mouseEventAt (*target, local);
    target->mouseDown (event);
    target->mouseUp (event);
    return target;
}

/** The middle of a design rectangle. */
template <typename R>
juce::Point<int> centreOf (const R& r)
{
    return { r.x + r.width / 2, r.y + r.height / 2 };
}

/** Sees every repaint that reaches a component from itself or any visible
    descendant, while it is installed. The component owns the spy (the
    framework's cached-image slot); the scope removes it again. */
class RepaintSpy final : public juce::CachedComponentImage
{
public:
    explicit RepaintSpy (juce::Component& c) : component (c) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        area = area.getUnion (component.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& r) override
    {
        ++count;
        area = area.getUnion (r);
        return true;
    }
    void releaseResources() override {}

    int count = 0;
    juce::Rectangle<int> area;

private:
    juce::Component& component;
};

class ScopedRepaintSpy
{
public:
    explicit ScopedRepaintSpy (juce::Component& c) : component (c), spy (new RepaintSpy (c))
    {
        component.setCachedComponentImage (spy);
        reset();
    }
    ~ScopedRepaintSpy() { component.setCachedComponentImage (nullptr); }

    void reset()
    {
        spy->count = 0;
        spy->area = {};
    }
    int count() const { return spy->count; }
    juce::Rectangle<int> area() const { return spy->area; }

private:
    juce::Component& component;
    RepaintSpy* spy; // owned by the component while installed
};
} // namespace orvana::test
