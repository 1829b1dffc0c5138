#pragma once

// What the matrix and modulation-display tests share: the message loop run
// until idle (combo boxes and attachments deliver some changes later), the
// engine's readouts written as the audio thread would, and a parameter set
// from a thread of its own as a host's automation does.

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/OrvanaAudioProcessor.h"
#include "support/ProcessorHarness.h"

#include <thread>

namespace juce
{
// The framework's own step of its message loop (what its dispatch loop runs).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace orvana::test
{
/** Delivers every message posted so far (and those they post in turn). */
inline void deliverPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** The readouts, written here in place of the audio thread that publishes them. */
inline orvana::EngineReadouts& publishedReadouts (OrvanaAudioProcessor& p)
{
    return const_cast<orvana::EngineReadouts&> (p.getReadouts());
}

/** "Something sounds" without a voice: the audio input counts as sound. */
inline void setSounding (OrvanaAudioProcessor& p, bool sounding)
{
    publishedReadouts (p).audioInputActive.store (sounding);
}

/** Every modulation amount 0, then target `target` (1..46) at `amount`. */
inline void publishOnlyAmount (OrvanaAudioProcessor& p, int target, float amount)
{
    auto& r = publishedReadouts (p);
    for (auto& a : r.modAmounts)
        a.store (0.0f);
    if (target >= 1 && target <= (int) r.modAmounts.size())
        r.modAmounts[(size_t) (target - 1)].store (amount);
}

/** Sets a parameter from a thread of its own, as a host's automation does. */
inline void automateFromAnotherThread (OrvanaAudioProcessor& p, const juce::String& id, float plainValue)
{
    std::thread host ([&] { setParameter (p, id, plainValue); });
    host.join();
}
} // namespace orvana::test
