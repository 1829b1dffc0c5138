// The state tree of a fresh processor (root settings, their order, types and
// texts, the per-parameter children), the parameter cache that the audio
// thread reads through, and what a replaced state looks like.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterCache.h"
#include "parameters/ParameterIds.h"

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace
{
struct Setting
{
    const char* key;
    const char* text;
};

// The root settings of a fresh instance as they appear in its XML, in order.
constexpr Setting freshSettings[] {
    { "editorscale", "1.0" },
    { "oscviewtype", "0" },
    { "amquad", "0" },
    { "granquad", "0" },
    { "platesquad", "0" },
    { "filter1type", "1" },
    { "filter2type", "2" },
    { "filter3type", "3" },
    { "vcotype", "0" },
    { "chordtype", "1" },
    { "inversion", "1" },
    { "dropvoicing", "1" },
    { "modalkey", "1" },
    { "modalmode", "2" },
    { "voicing", "1" },
    { "microM1", "1" },
    { "microM2", "1" },
    { "microM3", "1" },
    { "microM4", "1" },
    { "microG", "1" },
    { "spreadmode", "1" },
    { "presetname", "A Default Instrument" },
    { "typetag", "Default" },
    { "modrow1", "0" },
    { "modrow2", "0" },
    { "modrow3", "0" },
    { "modrow4", "0" },
    { "modrow5", "0" },
    { "modrow6", "0" },
    { "modrow7", "0" },
    { "modrow8", "0" },
    { "modrow9", "0" },
    { "modrow10", "0" },
};

std::array<std::atomic<float>*, orvana::ParameterCache::count> allCacheMembers (const orvana::ParameterCache& cache)
{
    std::array<std::atomic<float>*, orvana::ParameterCache::count> members {};
    // The copy treats the cache as a flat run of `count` pointers. The static_assert stops the
    // build if the cache's size is not exactly that many pointers, so the memcpy can neither
    // overrun the array nor leave entries unfilled.
    static_assert (sizeof (members) == sizeof (cache));
    std::memcpy (members.data(), &cache, sizeof (cache));
    return members;
}

class StateTreeTest : public ::testing::Test
{
protected:
    // Each test gets its own freshly constructed processor, so no test sees settings or parameter
    // values changed by another.
    std::unique_ptr<OrvanaAudioProcessor> processor = std::make_unique<OrvanaAudioProcessor>();

    juce::AudioProcessorValueTreeState& state() { return processor->getValueTreeState(); }
    const orvana::ParameterCache& cache() { return processor->getParameterCache(); }
};

TEST_F (StateTreeTest, FreshStateAsXml)
{
    const auto xml = state().copyState().createXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), juce::String ("APVTSOrvanapluginin"));

    // ASSERT rather than EXPECT: when the counts differ the test stops here, so the loop below
    // never indexes past the end of freshSettings.
    ASSERT_EQ (xml->getNumAttributes(), (int) std::size (freshSettings));
    for (int i = 0; i < xml->getNumAttributes(); ++i)
    {
        // Attributes are compared by index, so the check covers the order of the root settings as
        // well as their names.
        EXPECT_EQ (xml->getAttributeName (i), juce::String (freshSettings[i].key)) << i;
        EXPECT_EQ (xml->getAttributeValue (i), juce::String (freshSettings[i].text)) << freshSettings[i].key;
    }

    // One PARAM child per parameter, holding its identifier and its default.
    std::set<juce::String> ids;
    // With 344 children here and 344 distinct ids at the end, no parameter id appears twice among
    // the children.
    EXPECT_EQ (xml->getNumChildElements(), 344);
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), juce::String ("PARAM"));
        EXPECT_EQ (child->getNumAttributes(), 2);

        const auto id = child->getStringAttribute ("id");
        ids.insert (id);

        auto* p = state().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        // The stored value is in the parameter's own range while getDefaultValue is normalised, so
        // the default goes through convertFrom0to1 before the comparison.
        EXPECT_FLOAT_EQ ((float) child->getDoubleAttribute ("value"), p->convertFrom0to1 (p->getDefaultValue())) << id;
    }
    EXPECT_EQ (ids.size(), 344u);
}

TEST_F (StateTreeTest, SettingTypes)
{
    const auto& root = state().state;
    // The XML only shows text, so the var types of the live tree are checked here. For example,
    // editorscale must be a double 1.0, not the string "1.0".
    ASSERT_EQ (root.getNumProperties(), (int) std::size (freshSettings));

    for (int i = 0; i < root.getNumProperties(); ++i)
    {
        const auto key = root.getPropertyName (i);
        const auto& value = root[key];
        SCOPED_TRACE (key.toString().toStdString());

        if (key == StateIds::editorscale)
        {
            EXPECT_TRUE (value.isDouble());
            EXPECT_EQ ((double) value, 1.0);
        }
        else if (key == StateIds::presetname || key == StateIds::typetag)
        {
            EXPECT_TRUE (value.isString());
        }
        else
        {
            // Every other root setting, modrow and filter type included, must be held as an int.
            EXPECT_TRUE (value.isInt());
        }
    }
}

TEST (StateIdsTest, KeysInTheirOrder)
{
    // The header order includes keys a fresh root never carries (presettreeID, factorycategory,
    // usercategory, catname, preset). It also ends with the root's type name, so it is a different
    // list from freshSettings.
    const char* expected[] {
        "editorscale", "oscviewtype", "amquad", "granquad", "platesquad",
        "filter1type", "filter2type", "filter3type",
        "vcotype", "chordtype", "inversion", "dropvoicing", "modalkey", "modalmode", "voicing",
        "microM1", "microM2", "microM3", "microM4", "microG", "spreadmode",
        "presettreeID", "factorycategory", "usercategory", "catname", "preset",
        "presetname", "typetag",
        "modrow1", "modrow2", "modrow3", "modrow4", "modrow5",
        "modrow6", "modrow7", "modrow8", "modrow9", "modrow10",
        "APVTSOrvanapluginin",
    };

    const auto& keys = StateIds::headerOrder();
    ASSERT_EQ (keys.size(), std::size (expected));
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ (keys[i].toString(), juce::String (expected[i])) << i;

    EXPECT_EQ (StateIds::stateType.toString().length(), 19);
    // The key arrays are 0-based, so index 1 is filter2type and index 3 is microM4.
    EXPECT_EQ (*StateIds::filterTypeKeys[1], StateIds::filter2type);
    EXPECT_EQ (*StateIds::microMKeys[3], StateIds::microM4);
}

// Every member points at a distinct parameter value, and together they cover
// all parameters.
TEST_F (StateTreeTest, CacheCoversEveryParameterOnce)
{
    const auto members = allCacheMembers (cache());

    std::set<std::atomic<float>*> distinct;
    for (size_t i = 0; i < members.size(); ++i)
    {
        EXPECT_NE (members[i], nullptr) << "member " << i;
        distinct.insert (members[i]);
    }
    // A size equal to the member count means no two cache members share a pointer.
    EXPECT_EQ (distinct.size(), members.size());

    for (const auto& e : ParameterIds::layoutOrder())
        EXPECT_EQ (distinct.count (state().getRawParameterValue (e.id)), 1u) << e.id;
}

// Members of families that are easily mixed up point at the right parameter.
TEST_F (StateTreeTest, CacheMembersNameTheirParameter)
{
    const auto& c = cache();
    struct Case { std::atomic<float>* member; const char* id; };
    // Index conventions differ by family. Some arrays shift by one (microf[1] is microf2,
    // busosc[1][2] is bus2osc3) and amoffset shifts by two (amoffset[0] is amoffset2). lfophase,
    // lforate, lfonote, lfosync and lfoshape keep the index (lforate[0] is lforate0). The
    // two-index depth families shift only the first index (mididepthr[9][7] is mididepthr10_7).
    const Case cases[] {
        { c.attack, "attack" },          { c.velocity, "velocity" },
        { c.microg, "microg" },          { c.microf[1], "microf2" },
        { c.busosc[1][2], "bus2osc3" },  { c.busosc[2][1], "bus3osc2" },
        { c.phaseoffset, "phaseoffset" },{ c.amoffset[0], "amoffset2" },
        { c.amoffset[2], "amoffset4" },  { c.aminitphase, "aminitphase" },
        { c.pitchshift, "pitchshift" },  { c.pitchsemi, "pitchsemi" },
        { c.pitchshiftbus[0], "pitchshift1" }, { c.pitchsemibus[0], "pitchsemi1" },
        { c.pitchshiftbus[3], "pitchshift4" }, { c.pitchsemibus[3], "pitchsemi4" },
        { c.pan[0], "pan1" },            { c.pdepth[0], "pdepth1" },
        { c.pan[3], "pan4" },            { c.pdepth[3], "pdepth4" },
        { c.trim, "trim" },              { c.platedecay[1], "plate2decay" },
        { c.ampdrive[2], "amp3drive" },  { c.filterfreq[1], "filterfreq2" },
        { c.q[1], "q2" },                { c.filtdrywet[2], "filtdrywet3" },
        { c.hostsyncAM, "hostsyncAM" },  { c.squareAM, "squareAM" },
        { c.gransemitone, "gransemitone" }, { c.hostsyncgran, "hostsyncgran" },
        { c.filteron[2], "filter3on" },  { c.plateon[0], "plate1on" },
        { c.quadouts, "quadouts" },      { c.mpemode, "mpemode" },
        { c.lfophase[7], "lfophase7" },  { c.lforate[0], "lforate0" },
        { c.lfonote[3], "lfonote3" },    { c.lfosync[5], "lfosync5" },
        { c.lfoshape[6], "lfoshape6" },
        { c.adsrdepthr[9], "adsrdepthr10" }, { c.ammoddepthr[0], "ammoddepthr1" },
        { c.granmoddepthr[4], "granmoddepthr5" },
        { c.lfodepthr[2][5], "lfodepthr3_5" }, { c.mididepthr[9][7], "mididepthr10_7" },
        { c.mididepthr[0][0], "mididepthr1_0" },
    };

    for (const auto& k : cases)
        EXPECT_EQ (k.member, state().getRawParameterValue (k.id)) << k.id;
}

TEST_F (StateTreeTest, CacheReadsFreshSwitches)
{
    EXPECT_EQ (cache().mpemode->load(), 0.0f);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (cache().plateon[n]->load(), 1.0f) << "plate" << n + 1 << "on";
}

// A stored tree replaces the state as a whole: its settings come back as
// stored, a missing one reads as 0 rather than its default, and the cache
// keeps pointing at the live parameter values.
TEST_F (StateTreeTest, ReplacedStateLackingASetting)
{
    auto xml = state().copyState().createXml();
    ASSERT_NE (xml, nullptr);
    xml->removeAttribute ("spreadmode");
    // 4 differs from the fresh value of 2, so a pass shows the stored value was taken rather than
    // kept.
    xml->setAttribute ("modalmode", 4);

    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        // The value attribute is in the parameter's own range; for these switches that is 0 or 1.
        if (child->getStringAttribute ("id") == "mpemode")
            child->setAttribute ("value", 1.0);
        if (child->getStringAttribute ("id") == "plate3on")
            child->setAttribute ("value", 0.0);
    }

    state().replaceState (juce::ValueTree::fromXml (*xml));

    const auto& root = state().state;
    EXPECT_EQ (root.getType(), StateIds::stateType);
    EXPECT_FALSE (root.hasProperty (StateIds::spreadmode));
    // A property the replacement lacks reads as a void var, and a void var casts to 0. It does not
    // fall back to spreadmode's fresh value of 1.
    EXPECT_EQ ((int) root[StateIds::spreadmode], 0);
    EXPECT_EQ ((int) root[StateIds::modalmode], 4);
    EXPECT_EQ ((int) root[StateIds::filter3type], 3);
    // Settings left untouched in the XML come back with their fresh values.
    EXPECT_EQ ((double) root[StateIds::editorscale], 1.0);
    EXPECT_EQ (root[StateIds::presetname].toString(), juce::String ("A Default Instrument"));
    // 33 fresh settings minus the removed spreadmode leaves 32.
    EXPECT_EQ (root.getNumProperties(), (int) std::size (freshSettings) - 1);

    EXPECT_EQ (cache().mpemode->load(), 1.0f);
    // The cache pointers taken at construction still see the replaced values. plateon[2] is
    // plate3on, set to 0, while plateon[3] was not edited and stays 1.
    EXPECT_EQ (cache().plateon[2]->load(), 0.0f);
    EXPECT_EQ (cache().plateon[3]->load(), 1.0f);
}
} // namespace
