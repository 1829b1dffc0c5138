#pragma once

// What the page tests share: a page standing alone at its design size over a
// processor's state, the message loop run until it is idle (combo boxes
// deliver some changes asynchronously, the parameter bindings show changes
// from other threads on their timer's tick), parameter changes as a host's
// automation makes them, and a host-side count of values and gestures.

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Layout.h"
#include "editor/controls/ParameterBinding.h"
#include "engine/OrvanaAudioProcessor.h"
#include "support/ProcessorHarness.h"

#include <map>
#include <thread>

namespace juce
{
// The framework's own step of its message loop (what its dispatch loop runs).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace orvana::test
{
/** Delivers every message posted so far (and those they post in turn), and
    what the parameter bindings keep for their timer's next tick. */
inline void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
    orvana::editor::ParameterLink::deliverPendingChanges();
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** Sets a parameter from a thread of its own, as a host's automation does on
    its audio thread; the bindings show it on the message thread at their next tick. */
inline void automate (OrvanaAudioProcessor& p, const juce::String& id, float plainValue)
{
    std::thread host ([&] { setParameter (p, id, plainValue); });
    host.join();
}

/** A page over a processor's state, at its design bounds. */
template <typename Page>
struct PageFixture
{
    explicit PageFixture (orvana::editor::Rect bounds)
    {
        page.setBounds (bounds.x, bounds.y, bounds.width, bounds.height);
        page.setVisible (true);
    }

    OrvanaAudioProcessor processor;
    Page page { processor.getValueTreeState() };

    juce::ValueTree root() { return processor.getValueTreeState().state; }
};

/** What a host sees of some parameters: each value change and each gesture. */
class HostView final : public juce::AudioProcessorParameter::Listener
{
public:
    HostView (OrvanaAudioProcessor& p, std::initializer_list<const juce::String*> ids) : processor (p)
    {
        for (const auto* id : ids)
            if (auto* parameter = p.getValueTreeState().getParameter (*id))
            {
                parameter->addListener (this);
                watched[parameter->getParameterIndex()] = *id;
            }
    }
    ~HostView() override
    {
        for (auto& [index, id] : watched)
            processor.getValueTreeState().getParameter (id)->removeListener (this);
    }

    void parameterValueChanged (int index, float) override { ++valueChanges[watched[index]]; }
    void parameterGestureChanged (int, bool) override { ++gestures; }

    std::map<juce::String, int> valueChanges;
    int gestures = 0;

private:
    OrvanaAudioProcessor& processor;
    std::map<int, juce::String> watched;
};
} // namespace orvana::test
