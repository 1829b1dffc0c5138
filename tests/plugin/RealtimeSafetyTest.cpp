// The audio callback never touches the heap: notes, every parameter moving,
// views, MPE switching, a host's stop and a render's start, at all four rates.

#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/ParameterFixture.h"
#include "support/ProcessorHarness.h"

#include <random>

using namespace orvana::test;

TEST (RealtimeSafety, ProcessBlockNeverAllocatesOrFrees)
{
    // The test needs the allocation counter; where it is not available, the test is skipped, not
    // failed.
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "sanitizer build";

    const auto rows = loadParameterFixture (ORVANA_TEST_DATA_DIR "/parameters.csv");
    // The fixture must hold exactly 344 parameters. The fixed seed makes every run draw the same
    // sequence, so a failing block can be found again.
    ASSERT_EQ (rows.size(), 344u);
    std::mt19937 rng (2024);

    for (const double rate : { 44100.0, 48000.0, 88200.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        OrvanaAudioProcessor p;
        p.enableAllBuses();
        p.prepareToPlay (rate, 1024);

        // The buffer is allocated once at the largest size. Each block later takes a view of its
        // first n samples, so no block allocates audio memory.
        juce::AudioBuffer<float> buffer (p.getTotalNumOutputChannels(), 1024);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        auto& root = p.getValueTreeState().state;

        for (int block = 0; block < 300; ++block)
        {
            // Between blocks, as host, editor and presets would.
            for (int i = 0; i < 24; ++i)
            {
                const auto& row = rows[rng() % rows.size()];
                // mpemode is left out here; it changes only at block % 29, together with
                // setMpeMode.
                if (row.id == "mpemode")
                    continue;
                auto* param = p.getValueTreeState().getParameter (row.id);
                // Each parameter takes a random normalised value, from 0 to 1.
                param->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (rng));
            }
            if (block % 17 == 0)
                root.setProperty (StateIds::oscviewtype, (int) (rng() % 2), nullptr);
            if (block % 13 == 0)
                root.setProperty (StateIds::vcotype, (int) (rng() % 5), nullptr);
            // Sets a random one of the ten modrow settings to a value from 0 to 46.
            if (block % 11 == 0)
                root.setProperty (StateIds::modrow[rng() % 10], (int) (rng() % 47), nullptr);
            if (block % 29 == 0)
            {
                setParameter (p, ParameterIds::mpemode, (float) (rng() % 2));
                p.setMpeMode();
            }
            if (block % 37 == 0)
                p.releaseAllVoices();
            // A host's stop while audio runs: the next block carries it out.
            if (block % 19 == 5)
                p.reset();
            // A render starts (the host goes over to offline processing) and ends.
            if (block % 23 == 7)
                p.setNonRealtime (! p.isNonRealtime());

            midi.clear();
            for (int e = 0; e < 6; ++e)
            {
                // MIDI channel 1 to 16, note 12 to 96.
                const int channel = 1 + (int) (rng() % 16);
                const int note = 12 + (int) (rng() % 85);
                // Cases 0 and 1 both send note-ons, so note-ons come twice as often as each other
                // kind of message. Their velocity is 1 to 127.
                switch (rng() % 6)
                {
                    case 0: case 1: midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + rng() % 127)), 0); break;
                    case 2: midi.addEvent (juce::MidiMessage::noteOff (channel, note), 0); break;
                    case 3: midi.addEvent (juce::MidiMessage::pitchWheel (channel, (int) (rng() % 16384)), 0); break;
                    // A controller chosen among 1, 7, 64 and 74.
                    case 4: midi.addEvent (juce::MidiMessage::controllerEvent (channel, (int[]) { 1, 7, 64, 74 }[rng() % 4], (int) (rng() % 128)), 0); break;
                    default: midi.addEvent (juce::MidiMessage::channelPressureChange (channel, (int) (rng() % 128)), 0); break;
                }
            }

            // A block length from 1 to 1024. The view refers to the buffer's own channel pointers.
            const int n = 1 + (int) (rng() % 1024);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);
            {
                // Only processBlock runs inside the check's scope. The parameter changes and the
                // MIDI building before it are not counted.
                ScopedAllocationCheck check;
                p.processBlock (view, midi);
                ASSERT_EQ (check.allocations(), 0u) << "block " << block;
                ASSERT_EQ (check.deallocations(), 0u) << "block " << block;
            }
        }
    }
}
