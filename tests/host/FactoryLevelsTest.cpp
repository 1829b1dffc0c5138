// The factory set's levels as a player hears them through a host: each
// preset restored into the built bundle, a four-note chord at velocity 100
// held, and its loudest 400 ms read. Played two ways: every note on channel 1,
// as from an ordinary keyboard, and as from an MPE controller, each note on a
// channel of its own (2 to 5) with slide and pressure at their middle; each
// preset keeps the MPE mode it has. Across the set, for every chord played
// either way, the loudest and the quietest preset lie within 6 dB.
//
// Level: the RMS of both output channels together (the mean of L^2 + R^2 over
// both) over a 400 ms window, in dB of full scale; the window slides sample by
// sample over the held chord, from the note-ons to the end of the hold, and
// the loudest position counts. A struck preset is heard at its strike, a pad
// at its swell, a tremolo over two of its cycles.

#include <gtest/gtest.h>

#include "HostSupport.h"
#include "support/Sanitized.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace orvana::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr double holdSeconds = 2.0;
constexpr double windowSeconds = 0.4;

const juce::File overviewFolder { juce::File (ORVANA_TEST_DATA_DIR).getChildFile ("../../resources/presets/An Overview") };

/** The names of the factory set, in the file names' order. */
juce::StringArray factoryPresetNames()
{
    juce::StringArray names;
    for (const auto& file : overviewFolder.findChildFiles (juce::File::findFiles, false, "*.qmpreset"))
        names.add (file.getFileNameWithoutExtension());
    names.sort (false);
    return names;
}

struct Chord { const char* name; int notes[4]; };
const Chord chords[] {
    { "C minor", { 48, 55, 60, 63 } },
    { "open C major, low", { 36, 43, 52, 60 } },
    { "A minor seventh", { 57, 60, 64, 67 } },
    { "G seventh, high", { 67, 71, 74, 77 } },
};

enum class Played { oneChannel, mpe };

/** Restores a preset file into the instance as a host restores a project:
    the file's state tree as our state inside the host's. */
bool restorePreset (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    const auto text = overviewFolder.getChildFile (name + ".qmpreset").loadFileAsString();
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    const auto project = withOurStateText (state, text);
    if (project.isEmpty())
        return false;
    plugin.setStateInformation (project.getData(), (int) project.getSize());
    return presetNameOf (plugin) == name;
}

/** Renders `seconds` through the instance, `midi` in the first block; the
    squares summed over both channels, sample by sample, are appended. */
void render (juce::AudioPluginInstance& plugin, double seconds, const juce::MidiBuffer& atStart,
             std::vector<double>* power)
{
    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    const int total = (int) std::lround (seconds * rate);
    for (int start = 0; start < total; start += blockSize)
    {
        buffer.clear();
        midi.clear();
        if (start == 0)
            midi = atStart;
        plugin.processBlock (buffer, midi);
        if (power != nullptr)
            for (int i = 0; i < juce::jmin (blockSize, total - start); ++i)
            {
                const double l = buffer.getSample (0, i), r = buffer.getSample (1, i);
                power->push_back (l * l + r * r);
            }
    }
}

/** The loudest 400 ms of a chord held on a preset, in dB of full scale. */
double loudestLevel (juce::AudioPluginInstance& plugin, const juce::String& preset, const Chord& chord, Played played)
{
    plugin.reset();
    if (! restorePreset (plugin, preset))
        return std::numeric_limits<double>::quiet_NaN();
    render (plugin, 0.4, {}, nullptr); // the restored routing and depths ramp to their values

    juce::MidiBuffer midi;
    for (int n = 0; n < 4; ++n)
    {
        const int channel = played == Played::mpe ? 2 + n : 1;
        // An MPE controller sends a note's slide and pressure before its
        // note-on (events at one time keep the order they were added in).
        if (played == Played::mpe)
        {
            midi.addEvent (juce::MidiMessage::controllerEvent (channel, 74, 64), 0);
            midi.addEvent (juce::MidiMessage::channelPressureChange (channel, 64), 0);
        }
        midi.addEvent (juce::MidiMessage::noteOn (channel, chord.notes[n], (juce::uint8) 100), 0);
    }
    std::vector<double> power;
    render (plugin, holdSeconds, midi, &power);

    const auto window = (size_t) std::lround (windowSeconds * rate);
    double sum = 0.0, loudest = 0.0;
    for (size_t i = 0; i < power.size(); ++i)
    {
        sum += power[i];
        if (i >= window)
            sum -= power[i - window];
        if (i + 1 >= window)
            loudest = std::max (loudest, sum);
    }
    return 10.0 * std::log10 (loudest / (2.0 * (double) window) + 1.0e-30);
}
} // namespace

TEST (FactoryLevels, HeldChordsLieWithinSixDecibelsOnOneChannelAndAsMpe)
{
    // Under a sanitizer one chord, played both ways, with the same figures.
    const int chordCount = fullOrSanitized (4, 1);
    const auto presets = factoryPresetNames();
    ASSERT_GE (presets.size(), 9);

    juce::String error;
    auto plugin = loadBundle (rate, blockSize, &error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (rate, blockSize);

    juce::String table;
    for (const auto played : { Played::oneChannel, Played::mpe })
        for (int c = 0; c < chordCount; ++c)
        {
            const auto& chord = chords[c];
            const juce::String what = juce::String (chord.name) + (played == Played::mpe ? ", MPE" : ", one channel");
            double quietest = std::numeric_limits<double>::max(), loudest = std::numeric_limits<double>::lowest();
            juce::String levels;
            for (const auto& preset : presets)
            {
                const double level = loudestLevel (*plugin, preset, chord, played);
                ASSERT_TRUE (std::isfinite (level)) << preset << ": not restored";
                levels << "  " << preset << ": " << juce::String (level, 1) << " dB\n";
                quietest = std::min (quietest, level);
                loudest = std::max (loudest, level);
            }
            table << what << " (span " << juce::String (loudest - quietest, 1) << " dB)\n" << levels;
            EXPECT_LE (loudest - quietest, 6.0) << what << "\n" << levels;
            EXPECT_GT (quietest, -24.0) << what << "\n" << levels; // well heard
        }
    std::cout << table;
    plugin->releaseResources();
}
