// A matrix row whose target setting names no target (the editor stores -1 for
// one outside its list; a preset may hold anything) is skipped by the engine:
// it moves nothing and disturbs no other row.

#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

#include <cmath>

using namespace orvana::test;

TEST (ModulationRows, ARowWithoutAValidTargetIsSkipped)
{
    const juce::var outside[] { -1, 0, 47, 60, -1000000, "-1", 1.0e12 };
    for (const auto& stored : outside)
    {
        SCOPED_TRACE (stored.toString());
        OrvanaAudioProcessor p;
        p.prepareToPlay (48000.0, 256);
        // Row 1: full depth from the mod wheel onto a target outside the list.
        p.getValueTreeState().state.setProperty (StateIds::modrow[0], stored, nullptr);
        setParameter (p, ParameterIds::mididepthr[0][0], 100.0f);
        // Row 2: half depth from the same source onto filter 1's frequency.
        setSetting (p, StateIds::modrow[1], 19);
        setParameter (p, ParameterIds::mididepthr[1][0], 50.0f);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        juce::AudioBuffer<float> buffer (2, 256);
        for (int block = 0; block < 8; ++block)
        {
            p.processBlock (buffer, midi);
            midi.clear();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        }

        ASSERT_EQ (p.getMidiSourceValues()[0], 1.0f);
        const auto amounts = p.getModAmounts();
        for (int t = 1; t <= 46; ++t)
            EXPECT_EQ (amounts[(size_t) (t - 1)], t == 19 ? 0.5f : 0.0f) << "target " << t;
    }
}
