// The MPE switch with the editor open: from the matrix's toggle, from host
// automation on another thread and from a restored state, it reaches the
// engine through the processor's hand-off, between two blocks.

#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "editor/overlays/MatrixTestSupport.h"
#include "editor/window/EditorTestSupport.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

using orvana::test::centreOf;
using orvana::test::clickAt;
using orvana::test::dispatchPendingMessages;
using orvana::test::EditorInstance;
namespace layout = orvana::editor::layout;

namespace
{
constexpr int blockSize = 256;

void runBlocks (OrvanaAudioProcessor& p, int count, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int b = 0; b < count; ++b)
    {
        buffer.clear();
        p.processBlock (buffer, midi);
        midi.clear();
    }
}

juce::MidiBuffer chord (bool on = true)
{
    juce::MidiBuffer midi;
    for (int note : { 60, 64, 67 })
        midi.addEvent (on ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, note), 0);
    return midi;
}

juce::MemoryBlock stateWithMpe (bool on)
{
    return orvana::test::savedStateWith ({}, {}, ParameterIds::mpemode, on ? 1.0f : 0.0f);
}

/** A prepared processor with its editor open, as in a host that plays. */
struct PlayingEditor
{
    PlayingEditor()
    {
        processor().prepareToPlay (48000.0, blockSize);
        instance.open();
        dispatchPendingMessages();
    }
    OrvanaAudioProcessor& processor() { return *instance.processor; }
    Vx_EditorView& view() { return instance.view(); }

    EditorInstance instance;
};

// Blocks of about half a second: long enough for a fast release to end,
// far shorter than the sustained chord.
constexpr int releaseBlocks = 100;
} // namespace

TEST (MpeSwitch, TheMatrixToggleReleasesTheSoundingVoicesAndSwitchesTheEngine)
{
    PlayingEditor f;
    auto& p = f.processor();
    auto& v = f.view();
    runBlocks (p, 4, chord());
    ASSERT_TRUE (p.getVoiceEngine().isAnyVoiceActive());
    ASSERT_FALSE (p.getVoiceEngine().isMpeMode());

    clickAt (v, centreOf (layout::view::modMatrixButton));
    const juce::Point<int> overlayOrigin (layout::view::modMatrixWindow.x, layout::view::modMatrixWindow.y);
    auto* hit = clickAt (v, overlayOrigin + centreOf (layout::modMatrix::mpeModeButton));
    ASSERT_EQ (hit, &v.getModMatrixWindow().getMpeModeButton());
    EXPECT_EQ (orvana::test::getParameter (p, ParameterIds::mpemode), 1.0f);

    runBlocks (p, 1);
    EXPECT_TRUE (p.getVoiceEngine().isMpeMode());
    runBlocks (p, releaseBlocks);
    EXPECT_FALSE (p.getVoiceEngine().isAnyVoiceActive()) << "no note-off came: the switch released them";

    // Back off by host automation from the host's thread, while a chord sounds.
    runBlocks (p, 4, chord());
    ASSERT_TRUE (p.getVoiceEngine().isAnyVoiceActive());
    orvana::test::automate (p, ParameterIds::mpemode, 0.0f);
    runBlocks (p, 1);
    EXPECT_FALSE (p.getVoiceEngine().isMpeMode());
    runBlocks (p, releaseBlocks);
    EXPECT_FALSE (p.getVoiceEngine().isAnyVoiceActive());
    dispatchPendingMessages();
    EXPECT_FALSE (v.getModMatrixWindow().getMpeModeButton().getToggleState());
}

TEST (MpeSwitch, ARestoreWithTheEditorOpenSwitchesTheEngineAndTheToggle)
{
    PlayingEditor f;
    auto& p = f.processor();
    auto& v = f.view();

    for (const bool on : { true, false, true })
    {
        SCOPED_TRACE (on);
        const auto state = stateWithMpe (on);
        runBlocks (p, 2, chord());
        p.setStateInformation (state.getData(), (int) state.getSize());
        runBlocks (p, 1);
        EXPECT_EQ (p.getVoiceEngine().isMpeMode(), on);
        dispatchPendingMessages();
        v.timerCallback();
        EXPECT_EQ (v.getModMatrixWindow().getMpeModeButton().getToggleState(), on);
        runBlocks (p, releaseBlocks, chord (false));
    }
}

// Audio runs on its own thread; the host automates the switch from another;
// the message thread clicks the toggle, restores states and ticks the display.
// Whatever interleaving, the engine ends in the mode the parameter says, and no
// block sees half a switch (the ThreadSanitizer run checks the hand-offs).
TEST (Concurrency, MpeSwitchFromEveryThreadWithTheEditorOpen)
{
    PlayingEditor f;
    auto& p = f.processor();
    auto& v = f.view();
    clickAt (v, centreOf (layout::view::modMatrixButton));
    const auto stateOn = stateWithMpe (true), stateOff = stateWithMpe (false);

    std::atomic<bool> stop { false }, nonFinite { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (256);
        int note = 48;
        while (! stop.load())
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1 + note % 3, note, (juce::uint8) 90), 0);
            midi.addEvent (juce::MidiMessage::channelPressureChange (1 + note % 3, note), 0);
            note = 48 + (note - 47) % 24;
            buffer.clear();
            p.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        nonFinite = true;
            // Now and then the host stops audio for a while, so that the
            // switch also runs on the calling thread.
            if (++blocks % 150 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (70));
        }
    });
    std::atomic<bool> automationDone { false };
    std::thread automation ([&]
    {
        std::minstd_rand rng (17);
        for (int i = 0; i < 300 && ! stop.load(); ++i)
        {
            orvana::test::setParameter (p, ParameterIds::mpemode, (float) (rng() % 2));
            std::this_thread::sleep_for (std::chrono::microseconds (300 + rng() % 700));
        }
        automationDone = true;
    });

    // The message thread goes on until the automation has made all its
    // changes and the audio has played through three of its pauses, however
    // the threads are scheduled (a guard far beyond that ends a stuck run).
    auto& toggle = v.getModMatrixWindow().getMpeModeButton();
    constexpr int leastRounds = 500, leastBlocks = 3 * 150 + 1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes (3);
    int i = 0;
    for (; i < leastRounds || blocks.load() < leastBlocks || ! automationDone.load(); ++i)
    {
        if (std::chrono::steady_clock::now() > giveUp)
            break;
        if (i % 3 == 0)
            toggle.setToggleState (! toggle.getToggleState(), juce::sendNotificationSync);
        if (i % 40 == 0)
        {
            const auto& state = (i / 40) % 2 == 0 ? stateOn : stateOff;
            p.setStateInformation (state.getData(), (int) state.getSize());
        }
        dispatchPendingMessages();
        v.timerCallback();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    automation.join();
    stop = true;
    audio.join();
    dispatchPendingMessages();

    EXPECT_FALSE (nonFinite.load());
    EXPECT_GE (i, leastRounds);
    EXPECT_GE (blocks.load(), leastBlocks);
    // The next block serves any request still waiting: the engine is in the
    // parameter's last state, whichever thread's request ran last.
    runBlocks (p, 1);
    EXPECT_EQ (p.getVoiceEngine().isMpeMode(), orvana::test::getParameter (p, ParameterIds::mpemode) >= 0.5f);
    // The last word, from the host's thread; the next block carries it out.
    for (const bool on : { true, false })
    {
        orvana::test::automate (p, ParameterIds::mpemode, on ? 1.0f : 0.0f);
        runBlocks (p, 1);
        EXPECT_EQ (p.getVoiceEngine().isMpeMode(), on);
    }
}
