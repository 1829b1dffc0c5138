#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/window/EditorLook.h"
#include "editor/window/HostKeys.h"
#include "editor/window/Vx_EditorView.h"

class OrvanaAudioProcessor;

/** The plug-in window: sizes itself from the stored scale, scales the design
    canvas (the view) uniformly with its width, stores the scale back, and
    relays a new preset name, the MPE switch and the AM phases. */
class OrvanaAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                         private juce::ValueTree::Listener,
                                         private juce::AudioProcessorValueTreeState::Listener
{
public:
    OrvanaAudioProcessorEditor (OrvanaAudioProcessor& processor,
                                juce::AudioProcessorValueTreeState& state);
    ~OrvanaAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    Vx_EditorView& getView() noexcept { return view; }

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    OrvanaAudioProcessor& audioProcessor;
    juce::AudioProcessorValueTreeState& valueTreeState;
    // The message thread, known without asking the framework (which locks to answer).
    const juce::Thread::ThreadID messageThread = juce::Thread::getCurrentThreadId();
    // The windows' default look, in which the view and everything the
    // framework draws for it find their typeface and greys. Declared before
    // the view, so that it outlives every component using it.
    orvana::editor::DefaultLookLease defaultLook;
    // The keyboard stays the host's but while a field of the view is typed
    // into. Declared before the view, which may move the focus as it goes.
    orvana::editor::HostKeys hostKeys { *this };
    Vx_EditorView view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanaAudioProcessorEditor)
};
