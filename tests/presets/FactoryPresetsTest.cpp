// The committed factory set (resources/presets): what the browser starts on,
// written in the exact format, the fresh instance among them, and every preset
// sounding as it should, at levels close to one another.

#include <gtest/gtest.h>

#include "presets/PresetTestSupport.h"
#include "presets/catalogue/PresetCatalogue.h"
#include "presets/interface/PresetWindow.h"
#include "presets/library/PresetFormat.h"
#include "presets/library/PresetTransfer.h"
#include "support/ProcessorHarness.h"

#include <limits>

using namespace orvana::test;
namespace presets = orvana::presets;

namespace
{
const juce::File factoryFolder { juce::File (ORVANA_TEST_DATA_DIR).getChildFile ("../../resources/presets") };

struct Expected { const char* name; const char* tag; };
const Expected expectedSet[] {
    { "A Default Instrument", "Default" }, { "Dorian Bells", "Modal" },       { "Four Steel Plates", "Plates" },
    { "Glass FM Keys", "FM" },             { "Grain Cloud", "Granular" },     { "Minor Seventh Stack", "Chords" },
    { "MPE Breath Pad", "MPE" },           { "Quadrature Tremolo", "AM" },    { "Three Filter Sweep", "Filters" },
};

juce::File presetFile (const char* name)
{
    return factoryFolder.getChildFile ("An Overview").getChildFile (juce::String (name) + ".qmpreset");
}

/** A four-note chord at velocity 100 held on a preset, both channels. In MPE
    mode each note plays on its own channel with slide and pressure at their middle. */
struct HeldChord
{
    std::vector<float> left, right;
    double attackSeconds = 0.0;
};

HeldChord holdChord (const char* name, double seconds)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    HeldChord chord;
    OrvanaAudioProcessor p;
    p.prepareToPlay (rate, blockSize);
    if (! presets::loadPreset (p, presetFile (name), name))
        return chord;
    settle (p, rate, blockSize);
    chord.attackSeconds = getParameter (p, ParameterIds::attack) * 0.001;
    const bool mpe = getParameter (p, ParameterIds::mpemode) >= 0.5f;

    juce::MidiBuffer midi;
    const int notes[] { 48, 55, 60, 63 };
    for (int n = 0; n < 4; ++n)
    {
        const int channel = mpe ? 2 + n : 1;
        midi.addEvent (juce::MidiMessage::noteOn (channel, notes[n], (juce::uint8) 100), 0);
        if (mpe)
        {
            midi.addEvent (juce::MidiMessage::controllerEvent (channel, 74, 64), 1);
            midi.addEvent (juce::MidiMessage::channelPressureChange (channel, 64), 1);
        }
    }
    chord.left = render (p, rate, blockSize, seconds, midi, &chord.right);
    return chord;
}

/** RMS of both channels over [from, to) seconds, in dB of full scale. */
double levelDb (const HeldChord& c, double from, double to)
{
    constexpr double rate = 48000.0;
    const auto first = (size_t) (from * rate), end = std::min (c.left.size(), (size_t) (to * rate));
    double sum = 0.0;
    for (size_t i = first; i < end; ++i)
        sum += (double) c.left[i] * c.left[i] + (double) c.right[i] * c.right[i];
    return 10.0 * std::log10 (sum / (2.0 * (double) std::max<size_t> (1, end - first)) + 1.0e-30);
}
} // namespace

TEST (FactoryPresets, AnOverviewHoldsOnePresetForEachSideOfTheInstrument)
{
    presets::PresetCatalogue catalogue ({ factoryFolder, {} });
    catalogue.scan();
    ASSERT_EQ (catalogue.categoryList(), juce::StringArray ({ "All", "An Overview" }));
    EXPECT_EQ (catalogue.categoryKind (1), presets::CategoryKind::factory);

    juce::StringArray names;
    for (const auto& e : expectedSet)
    {
        names.add (e.name);
        const auto found = catalogue.findUnderAll (e.name);
        ASSERT_TRUE (found.has_value()) << e.name;
        EXPECT_EQ (found->typeTag, e.tag) << e.name;
    }
    EXPECT_EQ (catalogue.presetList (1, "All"), names);
    EXPECT_EQ (catalogue.tagList (1).size(), 10);
}

TEST (FactoryPresets, FilesAreInTheExactFormatWithTheirOwnNames)
{
    for (const auto& e : expectedSet)
    {
        const auto file = presetFile (e.name);
        const auto xml = presets::readPresetFile (file);
        ASSERT_NE (xml, nullptr) << e.name;
        EXPECT_EQ (xml->getStringAttribute ("presetname"), e.name);
        EXPECT_EQ (xml->getStringAttribute ("typetag"), e.tag);

        // Loaded and written again, the file comes out byte for byte.
        OrvanaAudioProcessor p;
        ASSERT_TRUE (presets::loadPreset (p, file, e.name));
        EXPECT_EQ (presets::presetFileText (*p.getValueTreeState().copyState().createXml()), file.loadFileAsString())
            << e.name;
    }
}

TEST (FactoryPresets, EachRendersFiniteAudibleUnclippedAudio)
{
    constexpr double rate = 48000.0;
    for (const auto& e : expectedSet)
    {
        OrvanaAudioProcessor p;
        p.prepareToPlay (rate, 256);
        const auto file = presetFile (e.name);
        ASSERT_TRUE (presets::loadPreset (p, file, e.name));
        const bool mpe = getParameter (p, "mpemode") >= 0.5f;

        // A three-note chord held for a second, then let go; in
        // MPE mode each note on its own channel, with slide and pressure.
        juce::MidiBuffer midi;
        const int notes[] { 48, 55, 63 };
        for (int n = 0; n < 3; ++n)
        {
            const int channel = mpe ? 2 + n : 1;
            midi.addEvent (juce::MidiMessage::noteOn (channel, notes[n], (juce::uint8) 100), 0);
            if (mpe)
            {
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, 74, 90), 1);
                midi.addEvent (juce::MidiMessage::channelPressureChange (channel, 80), 1);
            }
        }
        std::vector<float> right;
        auto out = render (p, rate, 256, 1.0, midi, &right);
        juce::MidiBuffer offs;
        for (int n = 0; n < 3; ++n)
            offs.addEvent (juce::MidiMessage::noteOff (mpe ? 2 + n : 1, notes[n]), 0);
        std::vector<float> tailRight;
        const auto tail = render (p, rate, 256, 0.5, offs, &tailRight);
        out.insert (out.end(), tail.begin(), tail.end());
        right.insert (right.end(), tailRight.begin(), tailRight.end());

        EXPECT_TRUE (allFinite (out) && allFinite (right)) << e.name;
        const float loudest = std::max (peak (out), peak (right));
        // Well heard, and unclipped with room to spare. The fresh instance
        // and the tremolo's peaks (levelled with the rest) reach the output
        // limiter, which holds them a little over its threshold of 0.8.
        EXPECT_GT (loudest, 0.05f) << e.name;
        EXPECT_LT (loudest, 0.95f) << e.name;
    }
}

TEST (FactoryPresets, HeldChordsSoundWithinSixDecibelsOfEachOther)
{
    // Loudness: one second of a held four-note chord, from just after the
    // preset's own attack (a struck preset's strike is its loudness). The
    // loudest 400 ms through the bundle, on one channel and as MPE:
    // tests/host/FactoryLevelsTest.cpp.
    double quietest = std::numeric_limits<double>::max(), loudest = std::numeric_limits<double>::lowest();
    juce::String levels;
    for (const auto& e : expectedSet)
    {
        const auto chord = holdChord (e.name, 2.0);
        ASSERT_FALSE (chord.left.empty()) << e.name;
        const double level = levelDb (chord, chord.attackSeconds + 0.05, chord.attackSeconds + 1.05);
        levels << e.name << ": " << juce::String (level, 1) << " dB\n";
        quietest = std::min (quietest, level);
        loudest = std::max (loudest, level);
    }
    EXPECT_LE (loudest - quietest, 6.0) << levels;
    EXPECT_GT (quietest, -24.0) << levels;
}

TEST (FactoryPresets, TheDefaultInstrumentIsAFreshInstanceAndTheBarMarksIt)
{
    // The file holds exactly the state a fresh instance starts with.
    OrvanaAudioProcessor fresh;
    EXPECT_EQ (presets::presetFileText (*fresh.getValueTreeState().copyState().createXml()),
               presetFile ("A Default Instrument").loadFileAsString());

    // Opened on a fresh instance over the factory set, the bar shows the
    // overview with the default's row marked, and loads nothing.
    PresetWindow w;
    const auto overview = w.factory().getChildFile ("An Overview");
    ASSERT_TRUE (overview.createDirectory());
    for (const auto& file : factoryFolder.getChildFile ("An Overview").findChildFiles (juce::File::findFiles, false, "*.qmpreset"))
        ASSERT_TRUE (file.copyFileTo (overview.getChildFile (file.getFileName())))
            << file.getFileName();
    const auto before = stateText (*w.processor);
    w.open();
    EXPECT_EQ (w.categories()[w.categoryRow()], "An Overview");
    EXPECT_EQ (w.selectedPreset(), "A Default Instrument");
    w.tick();
    EXPECT_EQ (stateText (*w.processor), before);
}
