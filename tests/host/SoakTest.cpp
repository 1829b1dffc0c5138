// A minute of audio per supported rate through the built VST3 bundle, with
// everything a host, a player and a preset can throw at it, seeded.
//
// Bound on the output: every sample leaves through the main look-ahead limiter
// (threshold 0.8) or a quad limiter, doubled by the half-rate interpolator at
// 88200 and 96000 Hz. A limiter holds any level that lasts a few samples at its
// threshold; only a peak that arrives within its 20-sample look-ahead gets
// through higher: a lone sample of size A leaves at about 8 + 0.12 (A - 8)
// (the follower takes a tenth of the peak at once, the gain then has twenty
// samples to fall). The buses are filtered, smoothed signals with no such
// spikes of more than about 60, so with the interpolator's factor of 2 and its
// overshoot nothing may exceed 16; in practice the peaks stay below 2. A NaN or
// an infinity never appears.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>
#include <random>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadSoakPlugin (double rate, int block)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, juce::File (ORVANA_VST3_BUNDLE).getFullPathName());
    if (types.isEmpty())
        return {};
    juce::String error;
    return format.createInstanceFromDescription (*types[0], rate, block, error);
}

// Replaces the single-digit setting `key="d"` in our state block inside the host
// state, keeping every length the same.
bool setDigitSetting (juce::MemoryBlock& hostState, const char* key, int digit)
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
// Our state block's text inside a host state.
juce::String ourStateText (const juce::MemoryBlock& hostState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
        return {};
    juce::MemoryBlock block;
    block.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
    const auto* bytes = static_cast<const char*> (block.getData());
    for (size_t i = 0; i + 8 < block.getSize(); ++i)
        if (std::memcmp (bytes + i, "VC2!", 4) == 0)
        {
            const auto length = juce::ByteOrder::littleEndianInt (bytes + i + 4);
            if (i + 8 + length <= block.getSize())
                return juce::String (juce::CharPointer_UTF8 (bytes + i + 8), (size_t) length);
        }
    return {};
}
} // namespace

TEST (Soak, AMinuteAtEachRateWithEverythingMoving)
{
    constexpr double secondsPerRate = 60.0;
    constexpr float bound = 16.0f;

    for (const double rate : { 44100.0, 48000.0, 88200.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        std::mt19937 rng ((unsigned) rate);
        auto plugin = loadSoakPlugin (rate, 4096);
        ASSERT_NE (plugin, nullptr);

        // Quad outputs on where the host allows them.
        auto layout = plugin->getBusesLayout();
        for (int k = 1; k < layout.outputBuses.size(); ++k)
            layout.outputBuses.getReference (k) = juce::AudioChannelSet::stereo();
        plugin->setBusesLayout (layout);
        plugin->prepareToPlay (rate, 4096);

        const int channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, 4096);
        juce::MidiBuffer midi;
        auto& params = plugin->getParameters();
        const int ours = 344;

        float peak = 0.0f;
        double rendered = 0.0;
        double nextSettings = 0.0;
        int blocks = 0;
        while (rendered < secondsPerRate)
        {
            // Parameters between blocks, switches and integers included.
            const int moves = (int) (rng() % 12);
            for (int i = 0; i < moves; ++i)
                params[(int) (rng() % (unsigned) ours)]->setValueNotifyingHost (
                    std::uniform_real_distribution<float> (0.0f, 1.0f) (rng));

            // Root settings, as a preset or project would bring them.
            if (rendered >= nextSettings)
            {
                juce::MemoryBlock state;
                plugin->getStateInformation (state);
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
                plugin->setStateInformation (state.getData(), (int) state.getSize());
                nextSettings += 2.0;
            }

            midi.clear();
            const int events = (int) (rng() % 5);
            for (int e = 0; e < events; ++e)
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

            const int n = 1 + (int) (rng() % 4096);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, n);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                    view.setSample (ch, i, 0.3f * std::sin (0.01f * (float) (i + ch)));
            plugin->processBlock (view, midi);

            for (int ch = 0; ch < plugin->getTotalNumOutputChannels(); ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const float v = view.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (v)) << "block " << blocks << ", channel " << ch;
                    peak = std::max (peak, std::abs (v));
                }
            ASSERT_LE (peak, bound) << "block " << blocks;
            rendered += n / rate;
            ++blocks;
        }
        RecordProperty (("peak_" + juce::String ((int) rate)).toStdString(), juce::String (peak).toStdString());
        std::cout << rate << " Hz: " << blocks << " blocks, peak " << peak << std::endl;

        // The instance still saves and restores its state.
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        auto other = loadSoakPlugin (rate, 4096);
        ASSERT_NE (other, nullptr);
        other->setStateInformation (state.getData(), (int) state.getSize());
        juce::MemoryBlock restored;
        other->getStateInformation (restored);
        EXPECT_EQ (ourStateText (restored), ourStateText (state));
        EXPECT_TRUE (ourStateText (state).contains ("<PARAM id=\"mididepthr10_7\""));
        plugin->releaseResources();
    }
}
