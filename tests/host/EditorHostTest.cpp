// The window through the built VST3 bundle in the framework's VST3 host: it
// opens at the stored size, resizes within its limits and closes, also over
// and over while audio and automation run.

#include <gtest/gtest.h>

#include "HostSupport.h"

#include <atomic>
#include <random>
#include <thread>

using namespace orvana::test;

namespace
{
// The stored "editorscale" of our state.
juce::String ourStoredScale (juce::AudioPluginInstance& plugin)
{
    const auto xml = ourState (plugin);
    return xml != nullptr ? xml->getStringAttribute ("editorscale") : juce::String();
}
} // namespace

TEST (EditorHost, OpensAtTheStoredSizeResizesWithinItsLimitsAndCloses)
{
    auto plugin = loadBundle (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    // A saved state with the window at 1.2 times its design size.
    juce::NamedValueSet scale;
    scale.set ("editorscale", "1.2");
    ASSERT_TRUE (restoreWithSettings (*plugin, scale));

    // Each size as the window settles on it: the plug-in answers the host's
    // resize in its own time.
    const auto settlesAt = [] (const OpenEditor& open, int width, int height)
    {
        return pumpUntil ([&] { return std::abs (open.editor->getWidth() - width) <= 1 && open.editor->getHeight() == height; });
    };
    int smallestWidth = 0;
    {
        OpenEditor open (*plugin);
        ASSERT_NE (open.editor, nullptr);
        settlesAt (open, 1428, 840);
        EXPECT_EQ (open.editor->getWidth(), 1428);
        EXPECT_EQ (open.editor->getHeight(), 840);

        // Larger than allowed: the plug-in holds the window at its largest size.
        open.editor->setSize (2400, 1600);
        settlesAt (open, 1785, 1050);
        pumpUntil ([&] { return ourStoredScale (*plugin) == "1.5"; });
        EXPECT_EQ (open.editor->getWidth(), 1785);
        EXPECT_EQ (open.editor->getHeight(), 1050);
        EXPECT_EQ (ourStoredScale (*plugin), "1.5");

        // Smaller than allowed: the smallest size at the ratio (the framework's
        // constrainer rounds 525 x 1.7 up to 893).
        open.editor->setSize (400, 300);
        settlesAt (open, 892, 525);
        smallestWidth = open.editor->getWidth();
        EXPECT_NEAR (smallestWidth, 892, 1);
        EXPECT_EQ (open.editor->getHeight(), 525);
    }
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);

    // The next window opens at the size the last one stored.
    OpenEditor again (*plugin);
    ASSERT_NE (again.editor, nullptr);
    settlesAt (again, smallestWidth, 525);
    EXPECT_EQ (again.editor->getWidth(), smallestWidth);
    EXPECT_EQ (again.editor->getHeight(), 525);
}

TEST (EditorHost, OpensAndClosesFiftyTimesWhileAudioAndAutomationRun)
{
    auto plugin = loadBundle (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    // The parameters the editor listens to, and a few it shows.
    auto& params = plugin->getParameters();
    std::vector<juce::AudioProcessorParameter*> automated;
    for (auto* p : params)
    {
        const auto name = p->getName (100);
        if (name == "MPE mode" || name == "Phase Offset" || name == "AMoffset2" || name == "Pan2"
            || name == "Quad Output" || name == "Trim")
            automated.push_back (p);
    }
    ASSERT_EQ (automated.size(), 6u);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        std::mt19937 rng (5);
        const int channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, 256);
        juce::MidiBuffer midi;
        while (running.load())
        {
            // Automation on the audio thread, as hosts deliver it.
            auto* p = automated[rng() % automated.size()];
            p->setValue ((float) (rng() % 1000) / 999.0f);
            midi.clear();
            if (rng() % 8 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + (int) (rng() % 40), (juce::uint8) 100), 0);
            if (rng() % 8 == 0)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            buffer.clear();
            plugin->processBlock (buffer, midi);
            blocks.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    // Each window stays open while audio plays a few blocks (their timers
    // tick meanwhile), and now and then while it plays a few dozen, however
    // the threads are scheduled.
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        SCOPED_TRACE (cycle);
        OpenEditor open (*plugin);
        ASSERT_NE (open.editor, nullptr);
        const int until = blocks.load() + (cycle % 10 == 0 ? 50 : 5);
        ASSERT_TRUE (pumpUntil ([&] { return blocks.load() >= until; })) << "no audio";
    }

    running.store (false);
    audio.join();
    EXPECT_GE (blocks.load(), 50 * 5);
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    plugin->releaseResources();
}
