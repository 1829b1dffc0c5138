// The committed factory set (resources/presets): what the browser starts on,
// written in the exact format, and every preset sounding as it should.

#include <gtest/gtest.h>

#include "presets/PresetTestSupport.h"
#include "presets/catalogue/PresetCatalogue.h"
#include "presets/library/PresetFormat.h"
#include "presets/library/PresetTransfer.h"
#include "support/ProcessorHarness.h"

using namespace orvana::test;
namespace presets = orvana::presets;

namespace
{
const juce::File factoryFolder { juce::File (ORVANA_TEST_DATA_DIR).getChildFile ("../../resources/presets") };

struct Expected { const char* name; const char* tag; };
const Expected expectedSet[] {
    { "Dorian Bells", "Modal" },       { "Four Steel Plates", "Plates" },    { "Glass FM Keys", "FM" },
    { "Grain Cloud", "Granular" },     { "Minor Seventh Stack", "Chords" }, { "MPE Breath Pad", "MPE" },
    { "Quadrature Tremolo", "AM" },    { "Three Filter Sweep", "Filters" },
};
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
    EXPECT_EQ (catalogue.tagList (1).size(), 9);
}

TEST (FactoryPresets, FilesAreInTheExactFormatWithTheirOwnNames)
{
    for (const auto& e : expectedSet)
    {
        const auto file = factoryFolder.getChildFile ("An Overview").getChildFile (juce::String (e.name) + ".qmpreset");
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
        const auto file = factoryFolder.getChildFile ("An Overview").getChildFile (juce::String (e.name) + ".qmpreset");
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
        // Well heard, and below the output limiter's threshold (0.8), so
        // nothing of the preset's own sound is squeezed.
        EXPECT_GT (loudest, 0.05f) << e.name;
        EXPECT_LT (loudest, 0.8f) << e.name;
    }
}
