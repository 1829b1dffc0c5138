// A state's text from outside through its checks and the framework's parser,
// in the shapes that cost the parser most, each as large as the limits let it
// be: character references in values and in content, many attributes and
// elements with long distinct names, long values, whitespace, comments, CDATA.
// Each case counts whether the text was accepted ("accepted" 1) or refused by
// the check (0). The restore cases take the whole road of a host's state into
// a processor.

#include <benchmark/benchmark.h>

#include "engine/OrvanaAudioProcessor.h"
#include "parameters/StateText.h"

#include <string>

namespace
{
const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <APVTSOrvanapluginin";
const std::string tail = "</APVTSOrvanapluginin>";

// The fragment repeated to fill about `bytes`.
std::string repeated (const std::string& fragment, std::size_t bytes)
{
    std::string s;
    s.reserve (bytes + fragment.size());
    while (s.size() + fragment.size() <= bytes)
        s += fragment;
    return s;
}

// Room for content or a value in a text at the size limit.
constexpr std::size_t room = orvana::maximumStateTextBytes - 200;

std::string stateWithValue (const std::string& value)
{
    return head + " presetname=\"" + value + "\">" + tail;
}

std::string stateWithContent (const std::string& content)
{
    return head + ">" + content + tail;
}

// A value of `literal` plain letters followed by as many references to a
// two-byte letter as the reference cost allows: each reference copies the
// whole value before it.
std::string valueAtTheCostLimit (std::size_t literal)
{
    std::size_t references = 0;
    while ((references + 1) * (literal + 2 * (references + 1)) <= orvana::maximumAttributeReferenceCost)
        ++references;
    return std::string (literal, 'a') + repeated ("&#233;", references * 6);
}

// A name of `bytes` bytes, distinct by its end only: the pool of names
// compares it with others byte by byte.
std::string longName (std::size_t bytes, char letter, int i)
{
    const auto number = std::to_string (i);
    return std::string (bytes - number.size(), letter) + number;
}

std::string manyAttributes (std::size_t nameBytes, const std::string& value = {})
{
    std::string s = head;
    for (int i = 0; i < orvana::maximumStateAttributes; ++i)
        s += " " + longName (nameBytes, 'n', i) + "=\"" + value + "\"";
    return s + ">" + tail;
}

std::string manyElements (std::size_t nameBytes)
{
    std::string s = head + ">";
    for (int i = 1; i < orvana::maximumStateElements; ++i)
        s += "<" + longName (nameBytes, 'e', i) + "/>";
    return s + tail;
}

// As many of the fragment as allowed, then plain text up to the size limit.
std::string contentOf (const std::string& fragment, int count)
{
    const auto fragments = repeated (fragment, fragment.size() * (std::size_t) count);
    return stateWithContent (fragments + std::string (room - fragments.size(), 'c'));
}

void checkAndParse (benchmark::State& state, const std::string& text)
{
    bool accepted = false;
    for (auto _ : state)
    {
        const auto checked = orvana::stateTextFromBytes (text.data(), text.size());
        auto xml = checked ? orvana::parseStateText (*checked) : nullptr;
        accepted = xml != nullptr;
        benchmark::DoNotOptimize (xml);
    }
    state.counters["accepted"] = accepted ? 1.0 : 0.0;
    state.counters["MB"] = (double) text.size() / (1 << 20);
}

void restore (benchmark::State& state, const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);

    OrvanaAudioProcessor processor;
    for (auto _ : state)
        processor.setStateInformation (block.getData(), (int) block.getSize());
    state.counters["accepted"] = processor.takeStateLoadedFlag() ? 1.0 : 0.0;
    state.counters["MB"] = (double) text.size() / (1 << 20);
}

#define ORVANA_TEXT_BENCH(name, function, text)                                                                        \
    void BM_##name (benchmark::State& state)                                                                           \
    {                                                                                                                  \
        static const std::string t = text;                                                                             \
        function (state, t);                                                                                           \
    }                                                                                                                  \
    BENCHMARK (BM_##name)->Unit (benchmark::kMillisecond)

// A million references in one value (6 MB): the parser alone took minutes.
ORVANA_TEXT_BENCH (MillionDecimalReferencesInAValue, checkAndParse, stateWithValue (repeated ("&#233;", 6000000)));
ORVANA_TEXT_BENCH (MillionHexReferencesInAValue, checkAndParse, stateWithValue (repeated ("&#xE9;", 6000000)));
ORVANA_TEXT_BENCH (NamedReferencesInAValue, checkAndParse, stateWithValue (repeated ("&amp;", room)));
ORVANA_TEXT_BENCH (LettersBeyondAsciiInAValue, checkAndParse, stateWithValue (repeated ("\xc3\xa9", room)));
// The most the cost allows, after short and long plain text.
ORVANA_TEXT_BENCH (ReferencesAtTheCostLimitAfter4KB, checkAndParse, stateWithValue (valueAtTheCostLimit (4096)));
ORVANA_TEXT_BENCH (ReferencesAtTheCostLimitAfter64KB, checkAndParse, stateWithValue (valueAtTheCostLimit (1 << 16)));
ORVANA_TEXT_BENCH (ReferencesAtTheCostLimitAfter1MB, checkAndParse, stateWithValue (valueAtTheCostLimit (1 << 20)));
ORVANA_TEXT_BENCH (ReferencesAtTheCostLimitAfter7MB, checkAndParse, stateWithValue (valueAtTheCostLimit (7 << 20)));
ORVANA_TEXT_BENCH (DecimalReferencesInContent, checkAndParse, stateWithContent (repeated ("&#233;", room)));
ORVANA_TEXT_BENCH (HexReferencesInContent, checkAndParse, stateWithContent (repeated ("&#xE9;", room)));
ORVANA_TEXT_BENCH (NamedReferencesInContent, checkAndParse, stateWithContent (repeated ("&lt;", room)));
ORVANA_TEXT_BENCH (AsManyReferencesInContentAsAllowed, checkAndParse,
                   contentOf ("&#233;", orvana::maximumStateReferences));
ORVANA_TEXT_BENCH (AsManyNamedReferencesInContentAsAllowed, checkAndParse,
                   contentOf ("&quot;", orvana::maximumStateReferences));
// Values of a few references each, as many as the references allow.
ORVANA_TEXT_BENCH (ReferencesInManyValues, checkAndParse,
                   manyAttributes (8, repeated ("&#233;", 6 * (orvana::maximumStateReferences / orvana::maximumStateAttributes))));
ORVANA_TEXT_BENCH (OneLongValue, checkAndParse, stateWithValue (std::string (room, 'v')));
ORVANA_TEXT_BENCH (LongPlainContent, checkAndParse, stateWithContent (std::string (room, 'c')));
ORVANA_TEXT_BENCH (AttributesWithLongDistinctNames, checkAndParse, manyAttributes (480));
ORVANA_TEXT_BENCH (ElementsWithLongDistinctNames, checkAndParse, manyElements (1000));
ORVANA_TEXT_BENCH (AttributesWithNamesAsLongAsAllowed, checkAndParse, manyAttributes (orvana::maximumStateNameBytes));
ORVANA_TEXT_BENCH (ElementsWithNamesAsLongAsAllowed, checkAndParse, manyElements (orvana::maximumStateNameBytes));
ORVANA_TEXT_BENCH (BlanksInContent, checkAndParse, stateWithContent (std::string (room, ' ')));
ORVANA_TEXT_BENCH (BlanksInAStartTag, checkAndParse, head + std::string (room, ' ') + ">" + tail);
ORVANA_TEXT_BENCH (ShortComments, checkAndParse, stateWithContent (repeated ("<!---->", room)));
ORVANA_TEXT_BENCH (CommentsAndText, checkAndParse, stateWithContent (repeated ("<!---->x", room)));
ORVANA_TEXT_BENCH (OneLongComment, checkAndParse, stateWithContent ("<!--" + std::string (room, '-') + " -->"));
ORVANA_TEXT_BENCH (EmptyCdataSections, checkAndParse, stateWithContent (repeated ("<![CDATA[]]>", room)));
ORVANA_TEXT_BENCH (AsManyCdataSectionsAsAllowed, checkAndParse, contentOf ("<![CDATA[x]]>", orvana::maximumStateElements));
ORVANA_TEXT_BENCH (InstructionsBeforeTheRoot, checkAndParse,
                   "<?xml version=\"1.0\"?>" + repeated ("<?a?>", room) + stateWithContent ("").substr (38));
// The whole restore of a host's state, where the tree conversion and the
// processor's own reading of the tree add their work.
ORVANA_TEXT_BENCH (RestoreAttributesWithNamesAsLongAsAllowed, restore, manyAttributes (orvana::maximumStateNameBytes));
ORVANA_TEXT_BENCH (RestoreElementsWithNamesAsLongAsAllowed, restore, manyElements (orvana::maximumStateNameBytes));
ORVANA_TEXT_BENCH (RestoreReferencesInManyValues, restore,
                   manyAttributes (8, repeated ("&#233;", 6 * (orvana::maximumStateReferences / orvana::maximumStateAttributes))));
ORVANA_TEXT_BENCH (RestoreReferencesAtTheCostLimitAfter1MB, restore, stateWithValue (valueAtTheCostLimit (1 << 20)));
} // namespace
