#pragma once

#include "editor/Layout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The bus-phase indicators of the two AM pages: three small bars that show
// where the AM oscillators of buses 2, 3 and 4 stand against bus 1.
namespace orvana::editor::amPhases
{
/** Phases of buses 2, 3, 4 in turns (-0.5 .. 1): each bus's offset in degrees
    plus 90, 180 or 270 times the phase offset, less one turn above 360 degrees.
    All four inputs are the parameters' normalised values (0..1). */
std::array<float, 3> busPhases (float phaseOffset, const std::array<float, 3>& normalisedOffsets) noexcept;

/** The same from the parameters of the state. */
std::array<float, 3> busPhases (juce::AudioProcessorValueTreeState& state);

/** A bus's bar in its row: rightwards from the zero column for a phase above 0,
    else leftwards, 25 px per turn and always at least 1 px wide. */
juce::Rectangle<float> bar (float phase, Rect row) noexcept;

/** The zero mark and the three bars, in the indicators' dark grey. */
void paint (juce::Graphics& g, const std::array<float, 3>& phases, Rect zeroMark, const Rect (&rows)[3]);
} // namespace orvana::editor::amPhases
