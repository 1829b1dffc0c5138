#pragma once

// Framework side of the parameter state: fills the ParameterCache from the
// value-tree state and writes the default non-automatable settings.

#include <juce_audio_processors/juce_audio_processors.h>

#include "parameters/ParameterCache.h"

namespace orvana
{
// Stores, in layout order, each parameter's getRawParameterValue pointer in its
// cache member. Every parameter of the layout must exist in the state.
void bindParameterCache (ParameterCache& cache, juce::AudioProcessorValueTreeState& state);

// Writes the 33 root settings with their defaults onto the state tree's root,
// in their fixed order, without undo: "editorscale" as the double 1.0,
// "presetname" and "typetag" as strings, all others as ints.
void writeDefaultSettings (juce::ValueTree& root);
} // namespace orvana
