// The engine under a running audio thread while another thread does what the
// editor, the presets and the host do from the outside. Run it under
// ThreadSanitizer too (the CI does).

#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"
#include "support/Sanitized.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using namespace orvana::test;

TEST (Concurrency, OutsideCallsWhileAudioRuns)
{
    OrvanaAudioProcessor p;
    p.prepareToPlay (48000.0, 128);

    // Two states to swap between, one in MPE mode.
    juce::MemoryBlock stateA, stateB;
    p.getStateInformation (stateA);
    {
        OrvanaAudioProcessor other;
        setParameter (other, ParameterIds::mpemode, 1.0f);
        setParameter (other, ParameterIds::trim, 1.2f);
        other.getValueTreeState().state.setProperty (StateIds::vcotype, 1, nullptr);
        other.getStateInformation (stateB);
    }

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> nonFinite { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        midi.ensureSize (256);
        int note = 40;
        while (! stop.load())
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1 + note % 4, note, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1 + (note + 7) % 4, 40 + (note + 7) % 40), 0);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, (note * 397) % 16384), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, note % 128), 0);
            note = 40 + (note - 39) % 40;
            buffer.clear();
            p.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 128; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        nonFinite = true;
            // Now and then the host stops audio for a while, and outside
            // calls run on their own thread.
            if (++blocks % 400 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (80));
        }
    });

    // The outside calls go on until the audio has played through a few of
    // its pauses, however the threads are scheduled (a guard far beyond that
    // ends a stuck run).
    std::mt19937 rng (3);
    auto& root = p.getValueTreeState().state;
    const int leastRounds = fullOrSanitized (1000, 300), leastBlocks = 3 * 400 + 1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes (3);
    int rounds = 0;
    while ((rounds < leastRounds || blocks.load() < leastBlocks) && std::chrono::steady_clock::now() < giveUp)
    {
        switch (rng() % 7)
        {
            case 0:
            {
                const auto& s = (rng() % 2) ? stateA : stateB;
                p.setStateInformation (s.getData(), (int) s.getSize());
                break;
            }
            case 1: p.releaseAllVoices(); break;
            case 2:
                setParameter (p, ParameterIds::mpemode, (float) (rng() % 2));
                p.setMpeMode();
                break;
            case 3:
                root.setProperty (StateIds::vcotype, (int) (rng() % 5), nullptr);
                root.setProperty (StateIds::chordtype, (int) (rng() % 36), nullptr);
                root.setProperty (StateIds::modrow[rng() % 10], (int) (rng() % 47), nullptr);
                root.setProperty (StateIds::oscviewtype, (int) (rng() % 2), nullptr);
                break;
            case 4: setParameter (p, ParameterIds::fmdepth, (float) (rng() % 100)); break;
            case 5: p.reset(); break; // a host's stop
            default:
            {
                volatile float sink = 0.0f;
                sink = sink + (float) p.isSounding() + p.getOutputGain() + p.getVoiceFrequencies()[0]
                       + (float) p.getVoiceNotes()[1] + p.getBusPeaks()[2] + p.getModSourceValues()[10]
                       + p.getMidiSourceValues()[0] + p.getModAmounts()[45] + (float) p.takeStateLoadedFlag();
                juce::MemoryBlock saved;
                p.getStateInformation (saved);
                break;
            }
        }
        ++rounds;
    }
    stop = true;
    audio.join();

    EXPECT_GE (blocks.load(), leastBlocks);
    EXPECT_GE (rounds, leastRounds);
    EXPECT_FALSE (nonFinite.load());
}

TEST (Concurrency, OutsideCallsWaitForTheNextBlockWhileAudioRunsAndActAtOnceWithout)
{
    OrvanaAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    p.processBlock (buffer, midi);
    ASSERT_TRUE (p.getVoiceEngine().voice (0).active);

    // Audio has just run: the release is queued for the next block (unless
    // this thread was held up for longer than the idle time, when it acts at
    // once); either way the block after it sees it done.
    p.releaseAllVoices();
    midi.clear();
    p.processBlock (buffer, midi);
    EXPECT_TRUE (p.getVoiceEngine().voice (0).envelope.releasing);

    // Audio stands still: the calls act at once.
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    p.processBlock (buffer, midi);
    const int voice = p.getVoiceEngine().getLastStartedVoice();
    std::this_thread::sleep_for (std::chrono::milliseconds (120));
    setParameter (p, ParameterIds::mpemode, 1.0f);
    p.setMpeMode();
    EXPECT_TRUE (p.getVoiceEngine().isMpeMode());
    EXPECT_TRUE (p.getVoiceEngine().voice (voice).envelope.releasing);
}
