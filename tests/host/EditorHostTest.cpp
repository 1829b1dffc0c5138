// The window through the built VST3 bundle in the framework's VST3 host: it
// opens at the stored size, resizes within its limits and closes, also over
// and over while audio and automation run.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <thread>

namespace juce
{
// The framework's own step of its message loop (what its dispatch loop runs).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadEditorPlugin (double rate = 48000.0, int block = 256)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, juce::File (ORVANA_VST3_BUNDLE).getFullPathName());
    if (types.isEmpty())
        return {};
    juce::String error;
    return format.createInstanceFromDescription (*types[0], rate, block, error);
}

// A bare virtual display has no window manager, so some of the atoms a window
// asks for do not exist; the framework installs its forgiving X error handler
// only in applications, and the default one would end the process. This is
// the same forgiving handler for the test.
int ignoreXError (void*, void*) { return 0; }

void forgiveXErrors()
{
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
        if (auto* setHandler = reinterpret_cast<void* (*) (int (*) (void*, void*))> (dlsym (x11, "XSetErrorHandler")))
            setHandler (ignoreXError);
}

// Runs the message loop for a while, so that the window and the plug-in's
// views get their events.
void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// Our state text inside the host's state, as a whole block.
bool replaceInOurState (juce::MemoryBlock& hostState, const char* from, const char* to)
{
    jassert (std::strlen (from) == std::strlen (to));
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
        return false;
    auto* component = xml->getChildByName ("IComponent");
    juce::MemoryBlock block;
    block.fromBase64Encoding (component->getAllSubText());
    auto* bytes = static_cast<char*> (block.getData());
    const auto n = std::strlen (from);
    bool done = false;
    for (size_t i = 0; i + n <= block.getSize() && ! done; ++i)
        if (std::memcmp (bytes + i, from, n) == 0)
        {
            std::memcpy (bytes + i, to, n);
            done = true;
        }
    component->deleteAllTextElements();
    component->addTextElement (block.toBase64Encoding());
    hostState.reset();
    juce::AudioProcessor::copyXmlToBinary (*xml, hostState);
    return done;
}

// The stored "editorscale" text of our state inside the host's state.
juce::String ourStoredScale (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
        return {};
    juce::MemoryBlock block;
    block.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
    const auto* begin = static_cast<const char*> (block.getData());
    const auto* end = begin + block.getSize();
    const char key[] = "editorscale=\"";
    const auto* at = std::search (begin, end, key, key + sizeof (key) - 1);
    if (at == end)
        return {};
    at += sizeof (key) - 1;
    return juce::String (juce::CharPointer_UTF8 (at), juce::CharPointer_UTF8 (std::find (at, end, '"')));
}

// The host's window around the plug-in's editor, on the (virtual) desktop.
struct OpenEditor
{
    explicit OpenEditor (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
    {
        forgiveXErrors();
        if (editor != nullptr)
        {
            editor->setVisible (true);
            editor->addToDesktop (0);
        }
    }
    ~OpenEditor()
    {
        if (editor != nullptr)
            editor->removeFromDesktop();
        delete editor;
    }
    juce::AudioProcessorEditor* editor;
};
} // namespace

TEST (EditorHost, OpensAtTheStoredSizeResizesWithinItsLimitsAndCloses)
{
    auto plugin = loadEditorPlugin();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    // A saved state with the window at 1.2 times its design size.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_TRUE (replaceInOurState (state, "editorscale=\"1.0\"", "editorscale=\"1.2\""));
    plugin->setStateInformation (state.getData(), (int) state.getSize());

    int smallestWidth = 0;
    {
        OpenEditor open (*plugin);
        ASSERT_NE (open.editor, nullptr);
        pumpMessages (200);
        EXPECT_EQ (open.editor->getWidth(), 1428);
        EXPECT_EQ (open.editor->getHeight(), 840);

        // Larger than allowed: the plug-in holds the window at its largest size.
        open.editor->setSize (2400, 1600);
        pumpMessages (100);
        EXPECT_EQ (open.editor->getWidth(), 1785);
        EXPECT_EQ (open.editor->getHeight(), 1050);
        EXPECT_EQ (ourStoredScale (*plugin), "1.5");

        // Smaller than allowed: the smallest size at the ratio (the framework's
        // constrainer rounds 525 x 1.7 up to 893).
        open.editor->setSize (400, 300);
        pumpMessages (100);
        smallestWidth = open.editor->getWidth();
        EXPECT_NEAR (smallestWidth, 892, 1);
        EXPECT_EQ (open.editor->getHeight(), 525);
    }
    pumpMessages (50);
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);

    // The next window opens at the size the last one stored.
    OpenEditor again (*plugin);
    ASSERT_NE (again.editor, nullptr);
    pumpMessages (100);
    EXPECT_EQ (again.editor->getWidth(), smallestWidth);
    EXPECT_EQ (again.editor->getHeight(), 525);
}

TEST (EditorHost, OpensAndClosesFiftyTimesWhileAudioAndAutomationRun)
{
    auto plugin = loadEditorPlugin (48000.0, 256);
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

    for (int cycle = 0; cycle < 50; ++cycle)
    {
        SCOPED_TRACE (cycle);
        OpenEditor open (*plugin);
        ASSERT_NE (open.editor, nullptr);
        pumpMessages (cycle % 10 == 0 ? 120 : 20); // a few timer ticks now and then
    }
    pumpMessages (50);

    running.store (false);
    audio.join();
    EXPECT_GT (blocks.load(), 50);
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    plugin->releaseResources();
}
