#pragma once

// The heavy patch of the processor's benchmarks: 12 voices with FM, three
// filters, AM, granular at 100 %, drive and four awake plates, an LFO on
// filter 1's cutoff so its coefficients move every block.

#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"

namespace orvana::bench
{
inline void setParameter (OrvanaAudioProcessor& p, const juce::String& id, float plainValue)
{
    auto* param = p.getValueTreeState().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

inline void setUpHeavyPatch (OrvanaAudioProcessor& p)
{
    setParameter (p, ParameterIds::fmdepth, 40.0f);
    setParameter (p, ParameterIds::sustain, 1.0f);
    for (int k = 0; k < 3; ++k)
    {
        setParameter (p, ParameterIds::filteron[k], 1.0f);
        setParameter (p, ParameterIds::filtdrywet[k], 100.0f);
    }
    setParameter (p, ParameterIds::amdepth, 60.0f);
    setParameter (p, ParameterIds::grandrywet, 100.0f);
    setParameter (p, ParameterIds::transdrive, 60.0f);
    setParameter (p, ParameterIds::platedrywet, 50.0f);
    for (int k = 0; k < 4; ++k)
        setParameter (p, ParameterIds::plateon[k], 1.0f);
    p.getValueTreeState().state.setProperty (StateIds::modrow[0], 19, nullptr);
    setParameter (p, ParameterIds::lfodepthr[0][0], 50.0f);
}

/** Twelve notes, held. */
inline juce::MidiBuffer twelveNotes()
{
    juce::MidiBuffer midi;
    for (int n = 0; n < 12; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 3 * n, (juce::uint8) 100), 0);
    return midi;
}
} // namespace orvana::bench
