#pragma once

// The layout of the 344 automatable parameters: kinds, ranges, steps, skews
// and defaults, in the order the host sees them.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Every parameter is created with version hint 0, no unit label, the generic
// category, automatable, not meta, and the framework's own text conversions.

// A continuous parameter with step 0.01 and a linear mapping.
std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::String& id, const juce::String& name,
                                                               float minimum, float maximum, float defaultValue);

// A continuous parameter over the given (shaped) range.
std::unique_ptr<juce::AudioParameterFloat> makeRangedFloatParameter (const juce::String& id, const juce::String& name,
                                                                     const juce::NormalisableRange<float>& range,
                                                                     float defaultValue);

// An integer parameter moving in steps of 1.
std::unique_ptr<juce::AudioParameterInt> makeIntParameter (const juce::String& id, const juce::String& name,
                                                           int minimum, int maximum, int defaultValue);

// A switch.
std::unique_ptr<juce::AudioParameterBool> makeBoolParameter (const juce::String& id, const juce::String& name,
                                                             bool defaultValue);

// An LFO phase in degrees: 0 to 180, step 0.01, linear.
std::unique_ptr<juce::AudioParameterFloat> makePhaseParameter (const juce::String& id, const juce::String& name,
                                                               float defaultValue);

// All 344 parameters in layout order: 294 continuous, 28 integer, 22 switches.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
