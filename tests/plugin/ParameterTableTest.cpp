// The host-visible parameter set of a fresh processor against the reviewed
// table in tests/data/parameters.csv, plus the naming and look-up rules that
// the rest of the plug-in relies on.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"
#include "support/ParameterFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using orvana::test::ParameterRow;

const std::vector<ParameterRow>& fixture()
{
    // A function-local static loads the CSV once, and every test shares it; the directory comes
    // from the ORVANA_TEST_DATA_DIR build definition.
    static const auto rows = orvana::test::loadParameterFixture (std::string (ORVANA_TEST_DATA_DIR) + "/parameters.csv");
    return rows;
}

// Defaults are 32-bit floats (0.13 is the float nearest to it) and the framework
// snaps them to the parameter's step.
void expectNear (double expected, double actual, const char* what)
{
    // The tolerance is relative with a floor of 1: an expected 0.13 allows 1e-5, and an expected
    // 20000 allows 0.2.
    EXPECT_NEAR (expected, actual, 1.0e-5 * std::max (1.0, std::abs (expected))) << what;
}

class ParameterTableTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so every test starts from a fresh processor with
    // default values.
    std::unique_ptr<OrvanaAudioProcessor> processor = std::make_unique<OrvanaAudioProcessor>();

    juce::AudioProcessorValueTreeState& state() { return processor->getValueTreeState(); }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        // A missing identifier throws instead of returning null; gtest reports the exception as a
        // failure of that test rather than crashing on a null dereference.
        auto* p = state().getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *p;
    }
};

TEST_F (ParameterTableTest, FixtureCoversEveryHostIndex)
{
    const auto& rows = fixture();
    // The table has 344 rows, which matches the kind counts below (294 + 28 + 22) and the distinct
    // ids and names checked in IdentifierListsFollowTheTable.
    ASSERT_EQ (rows.size(), 344u);

    // Row i must carry host index i, because the next test looks up params[row.hostIndex] and
    // relies on the rows having no gaps.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ (rows[i].hostIndex, (int) i);
}

TEST_F (ParameterTableTest, HostParametersMatchTheTableRowByRow)
{
    const auto& rows = fixture();
    const auto& params = processor->getParameters();
    ASSERT_EQ (params.size(), (int) rows.size());

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("host index " + std::to_string (row.hostIndex) + " " + row.id);

        auto* base = params[row.hostIndex];
        ASSERT_NE (base, nullptr);
        EXPECT_EQ (base->getParameterIndex(), row.hostIndex);

        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (base);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID.toStdString(), row.id);
        // Asking for up to 100 characters keeps the host name from being shortened before it is
        // compared with the table.
        EXPECT_EQ (base->getName (100).toStdString(), row.name);
        EXPECT_EQ (base->getVersionHint(), 0);
        EXPECT_TRUE (base->getLabel().isEmpty());
        EXPECT_FALSE (base->isMetaParameter());
        EXPECT_TRUE (base->isAutomatable());
        EXPECT_FALSE (base->isOrientationInverted());
        EXPECT_EQ (base->getCategory(), juce::AudioProcessorParameter::genericParameter);

        // The value-tree state finds the parameter under exactly this identifier.
        EXPECT_EQ (state().getParameter (row.id), base);

        auto* asFloat = dynamic_cast<juce::AudioParameterFloat*> (base);
        auto* asInt = dynamic_cast<juce::AudioParameterInt*> (base);
        auto* asBool = dynamic_cast<juce::AudioParameterBool*> (base);
        const std::string kind = asFloat != nullptr ? "float" : asInt != nullptr ? "int" : asBool != nullptr ? "bool" : "other";
        ASSERT_EQ (kind, row.kind);

        const float rawValue = state().getRawParameterValue (row.id)->load();

        // A bool has no numeric range to check, so its plain default (0 or 1) is compared directly
        // as the normalised default and the raw value, and the range checks are skipped.
        if (asBool != nullptr)
        {
            EXPECT_EQ (asBool->get(), row.defaultValue != 0.0);
            EXPECT_EQ (base->getDefaultValue(), (float) row.defaultValue);
            EXPECT_EQ (rawValue, (float) row.defaultValue);
            continue;
        }

        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (base);
        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, (float) row.minimum);
        EXPECT_FLOAT_EQ (range.end, (float) row.maximum);
        EXPECT_FLOAT_EQ (range.interval, (float) row.interval);
        EXPECT_FLOAT_EQ (range.skew, (float) row.skew);
        EXPECT_FALSE (range.symmetricSkew);

        // getDefaultValue is normalised to 0..1, so it is converted back to the plain range before
        // it is compared with the table's default.
        expectNear (row.defaultValue, ranged->convertFrom0to1 (ranged->getDefaultValue()), "default");
        expectNear (row.defaultValue, rawValue, "raw value");

        if (asInt != nullptr)
        {
            // Int parameters are also checked through their integer range, in case the float range
            // and the int range disagree.
            EXPECT_EQ (asInt->get(), (int) row.defaultValue);
            EXPECT_EQ (asInt->getRange().getStart(), (int) row.minimum);
            EXPECT_EQ (asInt->getRange().getEnd(), (int) row.maximum);
        }
        else
        {
            expectNear (row.defaultValue, asFloat->get(), "current value");
        }
    }
}

TEST_F (ParameterTableTest, KindCounts)
{
    int floats = 0, ints = 0, bools = 0, others = 0;

    for (auto* p : processor->getParameters())
    {
        // The else-if chain counts each parameter once, under the first kind that matches.
        if (dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr)     ++floats;
        else if (dynamic_cast<juce::AudioParameterInt*> (p) != nullptr)  ++ints;
        else if (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr) ++bools;
        else                                                             ++others;
    }

    EXPECT_EQ (floats, 294);
    EXPECT_EQ (ints, 28);
    EXPECT_EQ (bools, 22);
    EXPECT_EQ (others, 0);
}

TEST_F (ParameterTableTest, IdentifierListsFollowTheTable)
{
    const auto& rows = fixture();
    const auto& layout = ParameterIds::layoutOrder();
    const auto& header = ParameterIds::headerOrder();
    ASSERT_EQ (rows.size(), layout.size());

    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ (layout[i].id.toStdString(), rows[i].id) << i;
        EXPECT_EQ (layout[i].name.toStdString(), rows[i].name) << i;

        // Header order differs only by the plate depths (host 74..77) coming
        // before the pans (host 70..73).
        const size_t h = (i >= 70 && i < 74) ? i + 4 : (i >= 74 && i < 78) ? i - 4 : i;
        EXPECT_EQ (header[h].id.toStdString(), rows[i].id) << i;
        EXPECT_EQ (header[h].name.toStdString(), rows[i].name) << i;
    }

    // Sets drop duplicates, so a size of 344 proves that every header id and every header name is
    // distinct.
    std::set<juce::String> ids, names;
    for (const auto& e : header)
    {
        ids.insert (e.id);
        names.insert (e.name);
    }
    EXPECT_EQ (ids.size(), 344u);
    EXPECT_EQ (names.size(), 344u);
}

// The index convention of the family arrays that engine and editor loop over.
TEST (ParameterIdsTest, FamilyArraysAreIndexedFromTheFirstNumber)
{
    // The first index maps to a different number in different families: bsemi[0] is "bsemi1",
    // amoffset[0] is "amoffset2", lfophase[0] is "lfophase0", and the second index of lfodepthr
    // keeps its own number (lfodepthr[2][5] is "lfodepthr3_5").
    struct Case { const juce::String& constant; const char* text; };
    const Case cases[] {
        { ParameterIds::bsemi[0], "bsemi1" },
        { ParameterIds::microf[3], "microf4" },
        { ParameterIds::audiolevelName[1], "Audio Bus 2" },
        { ParameterIds::busosc[1][2], "bus2osc3" },
        { ParameterIds::busoscName[3][0], "Bus4Osc1" },
        { ParameterIds::amoffset[0], "amoffset2" },
        { ParameterIds::amoffsetName[2], "AMoffset4" },
        { ParameterIds::pitchshiftbus[0], "pitchshift1" },
        { ParameterIds::pitchsemibus[3], "pitchsemi4" },
        { ParameterIds::pitchshift, "pitchshift" },
        { ParameterIds::pitchsemi, "pitchsemi" },
        { ParameterIds::platedecay[2], "plate3decay" },
        { ParameterIds::platedecayName[2], "Plate 3 Decay" },
        { ParameterIds::pdepthName[2], "Plate Depth 3" },
        { ParameterIds::ampdrive[3], "amp4drive" },
        { ParameterIds::filteron[0], "filter1on" },
        { ParameterIds::filteronName[0], "Filter 1 On" },
        { ParameterIds::plateonName[0], "Plate1 On" },
        { ParameterIds::q[2], "q3" },
        { ParameterIds::filtdrywetName[0], "Filter Dry Wet 1" },
        { ParameterIds::lfophase[0], "lfophase0" },
        { ParameterIds::lfosync[7], "lfosync7" },
        { ParameterIds::lfodepthr[2][5], "lfodepthr3_5" },
        { ParameterIds::lfodepthrName[9][7], "LFO Depth R10_7" },
        { ParameterIds::mididepthr[9][7], "mididepthr10_7" },
        { ParameterIds::adsrdepthr[9], "adsrdepthr10" },
        { ParameterIds::granmoddepthrName[0], "Gran Mod Depth R1" },
        { ParameterIds::hostsyncAM, "hostsyncAM" },
        { ParameterIds::squareAM, "squareAM" },
        { ParameterIds::aminitphaseName, "AM Init phase" },
        { ParameterIds::mpemodeName, "MPE mode" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.constant, juce::String (c.text));
}

// Look-ups are exact and case-sensitive.
TEST_F (ParameterTableTest, LookUpIsCaseSensitive)
{
    struct Case { const char* id; bool exists; };
    // Each correct identifier is paired with a near miss that differs only in case and must not be
    // found.
    const Case cases[] {
        { "hostsyncAM", true },  { "hostsyncam", false },
        { "squareAM", true },    { "squaream", false },
        { "microg", true },      { "microG", false },
        { "microf1", true },     { "microM1", false },
        { "pitchshift", true },  { "pitchshift1", true },
        { "pitchsemi", true },   { "pitchsemi4", true },
        { "plate1on", true },    { "Plate1on", false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (state().getParameter (c.id) != nullptr, c.exists) << c.id;
        // The raw-value lookup is checked too, so both lookup paths agree on which identifiers
        // exist.
        EXPECT_EQ (state().getRawParameterValue (c.id) != nullptr, c.exists) << c.id;
    }

    // "microG" is a setting on the state's root, "microg" is not.
    EXPECT_TRUE (state().state.hasProperty ("microG"));
    // Properties on the state tree are matched by case as well: "microG" is a property, and
    // "microg" is a parameter that is not a property.
    EXPECT_FALSE (state().state.hasProperty ("microg"));
}

// Values snap to the step counted from the minimum, and what the audio thread
// reads is the snapped plain value.
TEST_F (ParameterTableTest, ValuesSnapToTheirStep)
{
    struct Case { const char* id; float requested; float expected; };
    // Worked cases: attack has step 0.01 and minimum 5, so 5.004 becomes 5.00, 5.006 becomes 5.01
    // and 1.0 clamps to 5. decay's minimum is 0.01, feedback tops out at 97 and lfonote5 at 13.
    const Case cases[] {
        { "attack", 5.004f, 5.0f },
        { "attack", 5.006f, 5.01f },
        { "attack", 1.0f, 5.0f },          // clamped to the range
        { "decay", 0.0f, 0.01f },
        { "feedback", 100.0f, 97.0f },
        { "fmfreq", 123.44f, 123.4f },     // step 0.1 on a skewed range
        { "filterfreq2", 999.96f, 1000.0f },
        { "pitchshift3", 1.234f, 1.23f },
        { "bsemi2", 3.4f, 3.0f },
        { "lfonote5", 20.0f, 13.0f },
        { "plate2on", 0.7f, 1.0f },
        { "mpemode", 0.3f, 0.0f },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        // The requested value goes in through its normalised form, as a host would send it, so
        // snapping and clamping happen on the way back to the plain value.
        p.setValueNotifyingHost (p.convertTo0to1 (c.requested));
        EXPECT_NEAR (state().getRawParameterValue (c.id)->load(), c.expected, 1.0e-4f * std::max (1.0f, c.expected))
            << c.id << " <- " << c.requested;
    }
}

// The framework's own text conversions are in effect (decimals follow the step).
TEST_F (ParameterTableTest, DefaultTexts)
{
    struct Case { const char* id; const char* text; };
    // The number of decimals in each text follows the step: attack shows two ("10.00"), fmfreq and
    // filterfreq1 show one, ints show none, and bools show On or Off.
    const Case cases[] {
        { "attack", "10.00" },
        { "fmfreq", "10.0" },
        { "filterfreq1", "1000.0" },
        { "microf4", "-0.23" },
        { "bsemi1", "0" },
        { "amnote", "7" },
        { "plate1on", "On" },
        { "reverse", "Off" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parameter (c.id).getCurrentValueAsText(), juce::String (c.text)) << c.id;
}
} // namespace
