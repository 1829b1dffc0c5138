#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Gestures that write parameters themselves rather than through an attachment
// (the mixer's BLEED drag, the sound stage's handles, the AM page's RESET).
namespace orvana::editor::pages
{
/** Sets a parameter to a plain value, made legal first (limited to its range
    and put on its step, as the parameter itself would store it), and tells the
    host at once, with no change gesture of its own (a drag's gestures are the
    caller's). The parameter itself is written rather than its copy in the
    state tree: the framework refreshes that copy from the parameter only every
    20 to 500 ms, and a write equal to a stale copy would change nothing and be
    lost. An unchanged value and a value that is not a number write nothing. */
void writeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float plainValue);
} // namespace orvana::editor::pages
