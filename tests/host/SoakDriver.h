#pragma once

// What a host, a player and a project throw at the instrument, seeded: random
// parameter moves (switches and integers included), root settings brought by a
// restored state, MIDI of every kind on every channel, blocks of any size up to
// the largest; every output sample checked for a NaN or an infinity and its
// peak kept. The soaks of the bundle drive it, with or without a window.

#include "HostSupport.h"

#include <cmath>
#include <cstring>
#include <random>

namespace orvana::test
{
/** Replaces the single-digit setting `key="d"` in our state block inside the
    host state, keeping every length the same. */
inline bool setDigitSetting (juce::MemoryBlock& hostState, const char* key, int digit)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (xml == nullptr)
        return false;
    auto* component = xml->getChildByName ("IComponent");
    if (component == nullptr)
        return false;
    juce::MemoryBlock block;
    block.fromBase64Encoding (component->getAllSubText());

    const juce::String pattern = juce::String (" ") + key + "=\"";
    auto* bytes = static_cast<char*> (block.getData());
    const auto n = (size_t) pattern.length();
    bool done = false;
    for (size_t i = 0; i + n + 2 <= block.getSize(); ++i)
        if (std::memcmp (bytes + i, pattern.toRawUTF8(), n) == 0 && bytes[i + n + 1] == '"'
            && bytes[i + n] >= '0' && bytes[i + n] <= '9')
        {
            bytes[i + n] = (char) ('0' + digit);
            done = true;
            break;
        }
    component->deleteAllTextElements();
    component->addTextElement (block.toBase64Encoding());
    hostState.reset();
    juce::AudioProcessor::copyXmlToBinary (*xml, hostState);
    return done;
}

/** Root settings, as a preset or a project would bring them: the host saves
    the state, changes settings in it and restores it (message thread). */
inline void restoreRandomSettingsOf (juce::AudioPluginInstance& plugin, std::mt19937& rng)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    setDigitSetting (state, "vcotype", (int) (rng() % 5));
    setDigitSetting (state, "oscviewtype", (int) (rng() % 2));
    setDigitSetting (state, "chordtype", (int) (rng() % 10));
    setDigitSetting (state, "filter1type", (int) (rng() % 4));
    setDigitSetting (state, "filter2type", (int) (rng() % 4));
    setDigitSetting (state, "modalmode", 1 + (int) (rng() % 7));
    setDigitSetting (state, "voicing", 1 + (int) (rng() % 4));
    setDigitSetting (state, "spreadmode", 1 + (int) (rng() % 3));
    for (int r = 1; r <= 9; ++r)
        setDigitSetting (state, ("modrow" + juce::String (r)).toRawUTF8(), (int) (rng() % 10));
    plugin.setStateInformation (state.getData(), (int) state.getSize());
}

class SoakDriver
{
public:
    static constexpr int ourParameters = 344;

    SoakDriver (juce::AudioPluginInstance& p, double sampleRate, int largestBlock, unsigned seed)
        : plugin (p), rate (sampleRate), maxBlock (largestBlock), rng (seed),
          channels (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels())),
          buffer (channels, largestBlock)
    {
        midi.ensureSize (4096);
    }

    /** Up to eleven parameters to random values, as automation or a user
        would move them: through the host's parameter, telling the host's
        listeners or not. */
    void moveParameters (bool notifyHost)
    {
        auto& params = plugin.getParameters();
        for (int i = (int) (rng() % 12); i > 0; --i)
        {
            auto* p = params[(int) (rng() % (unsigned) ourParameters)];
            const auto value = std::uniform_real_distribution<float> (0.0f, 1.0f) (rng);
            if (notifyHost)
                p->setValueNotifyingHost (value);
            else
                p->setValue (value);
        }
    }

    /** Root settings, as a preset or a project would bring them (message
        thread). */
    void restoreRandomSettings() { restoreRandomSettingsOf (plugin, rng); }

    /** The next block's MIDI: up to four events of any kind on any channel. */
    juce::MidiBuffer& nextMidi()
    {
        midi.clear();
        for (int e = (int) (rng() % 5); e > 0; --e)
        {
            const int channel = 1 + (int) (rng() % 16);
            const int note = (int) (rng() % 128);
            switch (rng() % 7)
            {
                case 0: case 1: midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (rng() % 128)), 0); break;
                case 2: case 3: midi.addEvent (juce::MidiMessage::noteOff (channel, note), 0); break;
                case 4: midi.addEvent (juce::MidiMessage::pitchWheel (channel, (int) (rng() % 16384)), 0); break;
                case 5: midi.addEvent (juce::MidiMessage::controllerEvent (channel, (int[]) { 1, 7, 64, 74 }[rng() % 4], (int) (rng() % 128)), 0); break;
                default: midi.addEvent (juce::MidiMessage::channelPressureChange (channel, (int) (rng() % 128)), 0); break;
            }
        }
        return midi;
    }

    /** A block of random size over a sine input; `process` runs the plug-in
        on it (so a caller can watch the call). Returns false at the first
        sample that is not finite (`failure` then says where). */
    template <typename Process>
    bool renderBlock (juce::MidiBuffer& events, Process&& process)
    {
        const int n = 1 + (int) (rng() % (unsigned) maxBlock);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, n);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                view.setSample (ch, i, 0.3f * std::sin (0.01f * (float) (i + ch)));
        process (view, events);

        for (int ch = 0; ch < plugin.getTotalNumOutputChannels(); ++ch)
            for (int i = 0; i < n; ++i)
            {
                const float v = view.getSample (ch, i);
                if (! std::isfinite (v))
                {
                    failure = "block " + juce::String (blocks) + ", channel " + juce::String (ch);
                    return false;
                }
                peak = std::max (peak, std::abs (v));
            }
        rendered += n / rate;
        ++blocks;
        return true;
    }

    bool renderBlock (juce::MidiBuffer& events)
    {
        return renderBlock (events, [this] (juce::AudioBuffer<float>& b, juce::MidiBuffer& m) { plugin.processBlock (b, m); });
    }

    std::mt19937& random() noexcept { return rng; }

    juce::AudioPluginInstance& plugin;
    const double rate;
    const int maxBlock;
    float peak = 0.0f;
    double rendered = 0.0; // seconds of audio
    int blocks = 0;
    juce::String failure;

private:
    std::mt19937 rng;
    const int channels;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

/** An instance with every quad output on where the host allows it, prepared. */
inline std::unique_ptr<juce::AudioPluginInstance> loadSoakBundle (double rate, int block)
{
    auto plugin = loadBundle (rate, block);
    if (plugin == nullptr)
        return plugin;
    auto layout = plugin->getBusesLayout();
    for (int k = 1; k < layout.outputBuses.size(); ++k)
        layout.outputBuses.getReference (k) = juce::AudioChannelSet::stereo();
    plugin->setBusesLayout (layout);
    plugin->prepareToPlay (rate, block);
    return plugin;
}
} // namespace orvana::test
