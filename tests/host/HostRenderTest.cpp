// A DAW's export after playback, replayed through the framework's VST3 hosting
// of the built bundle with the calls Ardour 7 makes (logged from its dummy
// backend): an export switches the instance to offline processing at a silent
// pre-roll (the transport stopped at the range's start), then rolls the range;
// only after the export does Ardour restart the instance (setProcessing off,
// setActive off and on, setProcessing on: what the hosted instance's reset()
// sends). A stop between sends note-offs for the notes it knows, at the stop
// block's first and last sample, and nothing for the sustain pedal. Before a
// render's start restarted the engine, an export after playback rang with the
// playback's plate tails and held every note under the pedal the playback had
// left down.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "HostSupport.h"
#include "support/ParameterFixture.h"

#include <cmath>
#include <set>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 1024; // Ardour's blocks with its dummy backend

// What the host says of its transport: stopped or rolling, and where.
struct Transport final : juce::AudioPlayHead
{
    juce::int64 position = 0;
    bool playing = false;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setTimeInSamples (position);
        info.setTimeInSeconds ((double) position / rate);
        info.setIsPlaying (playing);
        info.setBpm (120.0);
        return info;
    }
};

struct RegionEvent
{
    double at;
    juce::MidiMessage message;
};

// The region: a chord every second, each held 0.75 s; the sustain pedal
// down at 1.8 s and up at 2.9 s.
std::vector<RegionEvent> region()
{
    using M = juce::MidiMessage;
    const int chords[][4] { { 48, 60, 64, 67 }, { 53, 57, 60, 65 }, { 55, 59, 62, 67 } };
    std::vector<RegionEvent> events;
    for (int c = 0; c < 3; ++c)
        for (int note : chords[c])
        {
            events.push_back ({ (double) c, M::noteOn (1, note, (juce::uint8) 100) });
            events.push_back ({ c + 0.75, M::noteOff (1, note) });
        }
    events.push_back ({ 1.8, M::controllerEvent (1, 64, 127) });
    events.push_back ({ 2.9, M::controllerEvent (1, 64, 0) });
    return events;
}

constexpr double regionSeconds = 3.5;

// Long plate tails, the stage that carried the playback into the export.
juce::MemoryBlock ringingState()
{
    auto plugin = orvana::test::loadBundle (rate, blockSize);
    if (plugin == nullptr)
        return {};
    const auto rows = orvana::test::loadParameterFixture (ORVANA_TEST_DATA_DIR "/parameters.csv");
    const std::pair<const char*, double> values[] { { "decaymaster", 8.5 }, { "platedrywet", 70.0 }, { "transdrive", 40.0 } };
    for (const auto& [id, plain] : values)
        for (const auto& row : rows)
            if (row.id == id)
                plugin->getParameters()[row.hostIndex]->setValueNotifyingHost (
                    (float) std::pow ((plain - row.minimum) / (row.maximum - row.minimum), row.skew));
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    return state;
}

class ArdourSession
{
public:
    explicit ArdourSession (const juce::MemoryBlock& state)
    {
        juce::String error;
        plugin = orvana::test::loadBundle (rate, blockSize, &error);
        if (plugin == nullptr)
        {
            ADD_FAILURE() << "the bundle did not load: " << error;
            return;
        }
        plugin->setPlayHead (&transport);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        plugin->prepareToPlay (rate, blockSize);
        buffer.setSize (juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()), blockSize);
        for (int i = 0; i < 8; ++i) // the engine idles before anyone presses anything
            block ({});
    }

    ~ArdourSession()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    bool loaded() const { return plugin != nullptr; }

    // Rolls the region from the start for `seconds`, in real time.
    void play (double seconds)
    {
        transport.position = 0;
        roll (seconds, nullptr);
        stop();
    }

    // An export of the region: offline processing from a silent pre-roll
    // (Ardour's lasts 2 s), the region rolled, then the restart that follows.
    std::vector<float> exportRegion()
    {
        plugin->setNonRealtime (true);
        transport.position = 0;
        transport.playing = false;
        for (int i = 0; i < (int) (0.5 * rate) / blockSize; ++i)
            block ({});
        std::vector<float> out;
        roll (regionSeconds, &out);
        transport.playing = false;
        plugin->reset();
        plugin->setNonRealtime (false);
        return out;
    }

private:
    void roll (double seconds, std::vector<float>* out)
    {
        const auto events = region();
        transport.playing = true;
        const auto end = (juce::int64) std::lround (seconds * rate);
        for (; transport.position < end; transport.position += blockSize)
        {
            juce::MidiBuffer midi;
            for (const auto& e : events)
            {
                const auto at = (juce::int64) std::lround (e.at * rate);
                if (at >= transport.position && at < transport.position + blockSize)
                {
                    midi.addEvent (e.message, (int) (at - transport.position));
                    if (e.message.isNoteOn())
                        sounding.insert (e.message.getNoteNumber());
                    else if (e.message.isNoteOff())
                        sounding.erase (e.message.getNoteNumber());
                }
            }
            block (midi, out);
        }
    }

    // The stop: the notes the host knows to be on ended twice, the pedal left
    // as it is; then the play head goes back to the start, stopped.
    void stop()
    {
        transport.playing = false;
        juce::MidiBuffer midi;
        for (int note : sounding)
        {
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, note), blockSize - 1);
        }
        sounding.clear();
        block (midi);
        transport.position = 0;
        for (int i = 0; i < 4; ++i)
            block ({});
    }

    void block (const juce::MidiBuffer& midiIn, std::vector<float>* out = nullptr)
    {
        buffer.clear();
        auto midi = midiIn;
        plugin->processBlock (buffer, midi);
        if (out != nullptr)
            for (int ch = 0; ch < 2; ++ch)
                out->insert (out->end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + blockSize);
    }

    Transport transport;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioBuffer<float> buffer;
    std::set<int> sounding;
};

float largestDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float m = a.size() == b.size() ? 0.0f : 1.0f;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        m = juce::jmax (m, std::abs (a[i] - b[i]));
    return m;
}
} // namespace

TEST (HostedPlugin, AnExportAfterPlaybackRendersWhatAnExportAfterALoadRenders)
{
    const auto state = ringingState();
    ASSERT_GT (state.getSize(), 0u);

    ArdourSession fresh (state);
    ASSERT_TRUE (fresh.loaded());
    const auto reference = fresh.exportRegion();
    float loudest = 0.0f;
    for (float x : reference)
        loudest = juce::jmax (loudest, std::abs (x));
    ASSERT_GT (loudest, 0.05f);

    struct Case
    {
        const char* name;
        double played; // seconds of the region rolled before the export; 0: none
    };
    // Stopped between chords with the tails ringing; under the pedal, with a
    // chord held; played through.
    const Case cases[] { { "an export after an export", 0.0 }, { "after playing 1.5 s", 1.5 },
                         { "after playing 2.5 s, the pedal down", 2.5 }, { "after playing it all", regionSeconds } };
    ArdourSession session (state);
    ASSERT_TRUE (session.loaded());
    EXPECT_EQ (largestDifference (session.exportRegion(), reference), 0.0f) << "the first export";
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (c.played > 0.0)
            session.play (c.played);
        const auto difference = largestDifference (session.exportRegion(), reference);
        EXPECT_EQ (difference, 0.0f) << juce::Decibels::gainToDecibels (difference) << " dBFS";
    }
}
