// Mutated preset files, seeded and bounded: the scan and the load never crash,
// and a load either takes the whole file or changes nothing.
//
// ORVANA_PRESET_FUZZ_ITERATIONS runs more mutants than the default, and
// ORVANA_PRESET_FUZZ_SEED other ones.

#include <gtest/gtest.h>

#include "presets/PresetTestSupport.h"
#include "presets/catalogue/PresetCatalogue.h"
#include "presets/library/PresetFormat.h"
#include "presets/library/PresetTransfer.h"
#include "support/ProcessorHarness.h"

#include <map>
#include <random>

using namespace orvana::test;
namespace presets = orvana::presets;

namespace
{
// Text that is not a number gives 0 from getIntValue, and an unset or empty variable gives the
// fallback.
int fromEnvironment (const char* name, int fallback)
{
    const auto text = juce::SystemStats::getEnvironmentVariable (name, {});
    return text.isNotEmpty() ? text.getIntValue() : fallback;
}

// Picks one of the choices with equal chance, so there must be at least one. The choice is taken
// as UTF-8 text.
juce::String pick (std::mt19937& rng, std::initializer_list<const char*> choices)
{
    std::uniform_int_distribution<size_t> d (0, choices.size() - 1);
    return juce::String::fromUTF8 (*(choices.begin() + d (rng)));
}

// Both lo and hi can be returned.
int uniform (std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); }

// Changes at the level of bytes: flips, insertions of markup, cuts, copies.
std::string mutateBytes (std::string bytes, std::mt19937& rng)
{
    // There are one to four edits. The loop stops once the bytes are empty, because a position is
    // drawn from the current size, which needs at least one byte.
    const int edits = uniform (rng, 1, 4);
    for (int e = 0; e < edits && ! bytes.empty(); ++e)
    {
        const auto at = (size_t) uniform (rng, 0, (int) bytes.size() - 1);
        switch (uniform (rng, 0, 5))
        {
            // The byte is replaced by any value from 0 to 255, which can make invalid UTF-8 or a
            // zero byte.
            case 0: bytes[at] = (char) uniform (rng, 0, 255); break;
            case 1:
                // The fragments open or close markup, entities, a self-referencing DOCTYPE,
                // comments and CDATA, or start bytes that do not form UTF-8.
                bytes.insert (at, pick (rng, { "<", ">", "&", "\"", "'", "/>", "</", "<!DOCTYPE x [<!ENTITY a \"&a;\">]>",
                                               "&#", "&#x", "&a;", "&amp", "<?x?>", "<!--", "-->", "<![CDATA[", "]]>",
                                               "<a>", "\xff\xfe", "\xc3", "\0" }).toStdString());
                break;
            // std::string::erase stops at the end, so near the end fewer than the drawn count go.
            case 2: bytes.erase (at, (size_t) uniform (rng, 1, 64)); break;
            // This cuts the text at the position. A position of 0 empties it and ends the edits.
            case 3: bytes.resize (at); break;
            case 4:
            {
                // Up to 200 bytes from the position are copied in front of themselves; substr
                // stops at the end.
                const auto length = (size_t) uniform (rng, 1, 200);
                bytes.insert (at, bytes.substr (at, length));
                break;
            }
            default:
                // [0] takes the first character of the picked fragment, which is repeated 1 to 40
                // times.
                bytes.insert (at, (size_t) uniform (rng, 1, 40), pick (rng, { "<", "a", " ", "\n" })[0]);
                break;
        }
    }
    return bytes;
}

// Changes at the level of the document: odd values, lost and doubled
// parameters, foreign tags, extra nesting.
std::string mutateXml (const juce::XmlElement& original, std::mt19937& rng)
{
    // The edits work on a copy, so the seed stays whole for later iterations.
    auto xml = std::make_unique<juce::XmlElement> (original);
    const int edits = uniform (rng, 1, 6);
    for (int e = 0; e < edits; ++e)
    {
        const int n = xml->getNumChildElements();
        // With no children left, the child is null and the cases that need one do nothing.
        auto* child = n > 0 ? xml->getChildElement (uniform (rng, 0, n - 1)) : nullptr;
        // The odd values are non-finite, beyond float range, empty or blank, not a number,
        // hexadecimal, below normal range, too large to hold, negative zero, with a decimal comma,
        // and a letter outside ASCII.
        const auto oddValue = pick (rng, { "nan", "inf", "-inf", "1e40", "-1e999", "", " ", "abc", "0x10", "1e-320",
                                           "99999999999999999999", "-0", "1,5", "\xc3\xa9" });
        switch (uniform (rng, 0, 8))
        {
            case 0: if (child != nullptr) child->setAttribute ("value", oddValue); break;
            case 1: if (child != nullptr) xml->removeChildElement (child, true); break;
            case 2: if (child != nullptr) xml->addChildElement (new juce::XmlElement (*child)); break;
            case 3: if (child != nullptr) child->setAttribute ("id", pick (rng, { "", "nothing", "attack", "ATTACK" })); break;
            case 4:
                // One root attribute, chosen at random, gets either an odd value or an integer
                // between -1000000 and 1000000.
                if (xml->getNumAttributes() > 0)
                    xml->setAttribute (xml->getAttributeName (uniform (rng, 0, xml->getNumAttributes() - 1)),
                                       uniform (rng, 0, 1) ? oddValue : juce::String (uniform (rng, -1000000, 1000000)));
                break;
            // One of the names is the real root in lower case, which reading takes (as the format
            // test shows). The others are wrong names.
            case 5: xml->setTagName (pick (rng, { "apvtsorvanapluginin", "APVTSOrvanaPlugin", "PARAM", "x" })); break;
            case 6:
            {
                // The nesting is two to 31 PARAM levels: one made here, then 1 to 30 in the loop.
                // The innermost one carries a real parameter's id.
                auto* deep = xml->createNewChildElement ("PARAM");
                for (int d = uniform (rng, 1, 30); --d >= 0;)
                    deep = deep->createNewChildElement ("PARAM");
                deep->setAttribute ("id", "decay");
                break;
            }
            case 7: if (child != nullptr) child->addTextElement ("text"); break;
            default: xml->removeAttribute (pick (rng, { "presetname", "typetag", "vcotype", "modrow3" })); break;
        }
    }
    // The document is written back through the format's own writer, so it stays well-formed and
    // only its content is odd.
    return presets::presetFileText (*xml).toStdString();
}

// The values are normalised values from 0 to 1, so every parameter gets a value within its range.
void randomiseParameters (OrvanaAudioProcessor& p, std::mt19937& rng)
{
    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (rng));
}

// Collects the plain value of each ranged parameter, in the order of getParameters, so two
// instances can be compared element by element.
std::vector<float> parameterValues (OrvanaAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values.push_back (ranged->convertFrom0to1 (ranged->getValue()));
    return values;
}
} // namespace

TEST (PresetFuzz, MutatedFilesNeverCrashAndLoadWholeOrNotAtAll)
{
    // A fixed default seed makes every run the same; the environment variable chooses other
    // mutants.
    std::mt19937 rng ((std::mt19937::result_type) fromEnvironment ("ORVANA_PRESET_FUZZ_SEED", 20240611));

    // Seeds: a fresh state and an edited one with markup in its texts.
    std::vector<std::unique_ptr<juce::XmlElement>> seeds;
    {
        OrvanaAudioProcessor source;
        seeds.push_back (source.getValueTreeState().copyState().createXml());
        randomiseParameters (source, rng);
        // The markup in the type tag makes the writer escape it, so the byte mutants meet entities
        // in the seed text.
        source.getValueTreeState().state.setProperty (StateIds::typetag, "A & \"B\" <c>", nullptr);
        source.getValueTreeState().state.setProperty (StateIds::vcotype, 2, nullptr);
        seeds.push_back (source.getValueTreeState().copyState().createXml());
    }

    TemporaryPresetFolders temp;
    // The same file is rewritten in every iteration, so the catalogue always has exactly one entry
    // under this name.
    const auto file = temp.folders.user.getChildFile ("Cat/Fuzz.qmpreset");
    presets::PresetCatalogue catalogue (temp.folders);

    OrvanaAudioProcessor target, reference;
    // The target is prepared so that render can run it after each load it takes.
    target.prepareToPlay (48000.0, 256);
    int loaded = 0, refused = 0;

    for (int i = 0, count = juce::jmax (1, fromEnvironment ("ORVANA_PRESET_FUZZ_ITERATIONS", 240)); i < count; ++i)
    {
        const auto& seed = *seeds[(size_t) uniform (rng, 0, (int) seeds.size() - 1)];
        // About half the mutants are byte edits of the written text, and the rest are edits of the
        // document.
        const auto bytes = uniform (rng, 0, 1) ? mutateBytes (presets::presetFileText (seed).toStdString(), rng)
                                               : mutateXml (seed, rng);
        writeBytes (file, bytes.data(), bytes.size());

        catalogue.scan();
        ASSERT_TRUE (file.existsAsFile());
        // Only a file within the size limit must be listed. A larger one is neither required to be
        // listed nor checked.
        if (file.getSize() <= presets::maximumPresetFileBytes)
        {
            EXPECT_TRUE (catalogue.presetList (0, "All").contains ("Fuzz")) << i;
        }

        // The target gets new random values before each load, so a refusal is seen to keep them
        // and a load is seen to replace them.
        randomiseParameters (target, rng);
        const auto before = stateText (target);
        if (! presets::loadPreset (target, catalogue.presetFile (0, "Fuzz"), "Fuzz"))
        {
            ++refused;
            // A refused load must leave the state's text byte for byte as it was, not just its
            // parameters.
            ASSERT_EQ (stateText (target), before) << "mutant " << i;
            continue;
        }
        ++loaded;

        // Whole: every parameter as the host-state restore gives it from the
        // same file, into an instance that held other values before; the
        // settings are the file's, the name the one given.
        randomiseParameters (reference, rng);
        // The load took the file, so the reader must accept it as well.
        const auto xml = presets::readPresetFile (file);
        ASSERT_NE (xml, nullptr);
        juce::MemoryBlock block;
        // copyXmlToBinary puts the XML into the framework's binary state form, so
        // setStateInformation takes it as a host restore would.
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        reference.setStateInformation (block.getData(), (int) block.getSize());
        ASSERT_EQ (parameterValues (target), parameterValues (reference)) << "mutant " << i;
        const auto state = target.getValueTreeState().state;
        // The preset name is the one passed to loadPreset, not the one in the file.
        EXPECT_EQ (state[StateIds::presetname].toString(), "Fuzz");
        // Of a repeated attribute the last counts; "base64:" ones are the
        // framework's binary values.
        std::map<juce::String, juce::String> settings;
        for (int a = 0; a < xml->getNumAttributes(); ++a)
            if (! xml->getAttributeName (a).startsWith ("base64:"))
                settings[xml->getAttributeName (a)] = xml->getAttributeValue (a);
        // The name is left out of the settings, since it was checked on its own above.
        settings.erase (StateIds::presetname.toString());
        for (const auto& [key, value] : settings)
            EXPECT_EQ (state[juce::Identifier (key)].toString(), value) << "mutant " << i << " " << key;

        // Renders 512 samples' worth of time at 48 kHz in blocks of 256, so any value the load
        // took reaches the sound.
        const auto out = render (target, 48000.0, 256, 512.0 / 48000.0, {});
        ASSERT_TRUE (allFinite (out)) << "mutant " << i;
    }
    // Both outcomes were seen.
    EXPECT_GT (loaded, 0);
    EXPECT_GT (refused, 0);
}
