// A state's text from outside through its checks and the framework's parser,
// in the shapes that cost the parser most, each as large as the limits let it
// be: character references in values and in content, many attributes and
// elements with long distinct names, long values, whitespace, comments, CDATA.
// Each case counts whether the text was accepted ("accepted" 1) or refused by
// the check (0). The restore cases take the whole road of a host's state into
// a processor.
//
// The framework keeps every name it reads in one sorted list for the whole
// process: reading one text again and again measures look-ups of names that
// the first pass brought. The cases named FirstRead... read names new to the
// process at every iteration (texts made outside the timing), as a host's
// project or a preset pack brings them; ThirtyTwo... restore a project of 32
// instances.

#include <benchmark/benchmark.h>

#include "CraftedNames.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"
#include "parameters/StateText.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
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
// compares it with others byte by byte. As many distinct ones as a text may
// hold, taken in turn (the root's tag is one of the text's names), as often
// as the bytes of all names allow.
std::string longName (std::size_t bytes, char letter, int i)
{
    const auto number = std::to_string (i % (orvana::maximumStateNames - 1));
    return std::string (bytes - number.size(), letter) + number;
}

int asOftenAsAllowed (int most, std::size_t nameBytes)
{
    return std::min (most, (int) ((std::size_t) (orvana::maximumStateNameBytesInAll - 19) / nameBytes));
}

std::string manyAttributes (std::size_t nameBytes, const std::string& value = {})
{
    std::string s = head;
    for (int i = 0; i < asOftenAsAllowed (orvana::maximumStateAttributes, nameBytes); ++i)
        s += " " + longName (nameBytes, 'n', i) + "=\"" + value + "\"";
    return s + ">" + tail;
}

std::string manyElements (std::size_t nameBytes)
{
    std::string s = head + ">";
    for (int i = 1; i <= asOftenAsAllowed (orvana::maximumStateElements - 1, nameBytes); ++i)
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

// The framework's state block of a text, as a host hands it back.
juce::MemoryBlock stateBlock (const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return block;
}

void restore (benchmark::State& state, const std::string& text)
{
    const auto block = stateBlock (text);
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

namespace
{
// The host state of a crafted project: 8,190 elements and 16,000 attributes,
// every tag and attribute name new (each read added 24,189 names to the
// framework's list and cost 0.25 s alone), names as long as allowed.
std::string stateOfDistinctNames()
{
    return orvana::bench::stateWithNames (orvana::bench::freshNames (8189 + 16000), 8190, 16000);
}

// The costliest states the limits let through: as many elements and
// attributes as allowed, named in turn by as many new names as allowed, as
// long as the bytes of all names allow; and the longest names as often as
// those bytes allow.
std::string stateAtTheNameLimit()
{
    constexpr int occurrences = orvana::maximumStateElements + orvana::maximumStateAttributes - 1;
    constexpr auto bytes = (std::size_t) (orvana::maximumStateNameBytesInAll - 19) / occurrences;
    static_assert (bytes >= 4);
    return orvana::bench::stateWithNames (orvana::bench::freshNames (orvana::maximumStateNames - 1, bytes),
                                          orvana::maximumStateElements, orvana::maximumStateAttributes);
}

std::string stateOfTheLongestNames()
{
    constexpr int occurrences = (orvana::maximumStateNameBytesInAll - 19) / orvana::maximumStateNameBytes;
    return orvana::bench::stateWithNames (orvana::bench::freshNames (orvana::maximumStateNames - 1), 1, occurrences);
}

// A state the plug-in wrote, under a new preset name each time.
std::string plainState()
{
    static const juce::String written = []
    {
        OrvanaAudioProcessor source;
        auto tree = source.getValueTreeState().copyState();
        tree.setProperty (StateIds::presetname, "Plain #", nullptr);
        return tree.createXml()->toString (juce::XmlElement::TextFormat().singleLine());
    }();
    static int n = 0;
    return written.replace ("Plain #", "Plain " + juce::String (++n)).toStdString();
}

// Each iteration checks and parses a new text.
void firstRead (benchmark::State& state, const std::function<std::string()>& make)
{
    bool accepted = false;
    double worst = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto text = make();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const auto checked = orvana::stateTextFromBytes (text.data(), text.size());
        auto xml = checked ? orvana::parseStateText (*checked) : nullptr;
        accepted = xml != nullptr;
        xml.reset();
        worst = std::max (worst, std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
    }
    state.counters["accepted"] = accepted ? 1.0 : 0.0;
    state.counters["worst_ms"] = worst;
}

// Each iteration restores a new state into one processor.
void firstRestore (benchmark::State& state, const std::function<std::string()>& make)
{
    OrvanaAudioProcessor processor;
    double worst = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto block = stateBlock (make());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        processor.setStateInformation (block.getData(), (int) block.getSize());
        worst = std::max (worst, std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
    }
    state.counters["accepted"] = processor.takeStateLoadedFlag() ? 1.0 : 0.0;
    state.counters["worst_ms"] = worst;
}

// A project of 32 instances opened: each iteration restores a new state into
// each of 32 processors, one after another, as a host restores a project.
void thirtyTwoRestores (benchmark::State& state, const std::function<std::string()>& make)
{
    constexpr int instances = 32;
    std::array<std::unique_ptr<OrvanaAudioProcessor>, instances> processors;
    for (auto& p : processors)
        p = std::make_unique<OrvanaAudioProcessor>();
    int accepted = 0;
    double worst = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<juce::MemoryBlock> blocks;
        for (int i = 0; i < instances; ++i)
            blocks.push_back (stateBlock (make()));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < instances; ++i)
            processors[(std::size_t) i]->setStateInformation (blocks[(std::size_t) i].getData(),
                                                              (int) blocks[(std::size_t) i].getSize());
        worst = std::max (worst, std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
    }
    for (auto& p : processors)
        accepted += p->takeStateLoadedFlag() ? 1 : 0;
    state.counters["accepted"] = accepted;
    state.counters["worst_ms"] = worst;
}

// Making the texts takes longer than reading them: a fixed count of
// iterations. "worst_ms" is the slowest.
#define ORVANA_FIRST_READ_BENCH(name, function, make, iterations)                                                      \
    void BM_##name (benchmark::State& state) { function (state, make); }                                               \
    BENCHMARK (BM_##name)->Unit (benchmark::kMillisecond)->Iterations (iterations)

ORVANA_FIRST_READ_BENCH (FirstReadOfAStateOfDistinctNames, firstRead, stateOfDistinctNames, 20);
ORVANA_FIRST_READ_BENCH (FirstReadOfAStateAtTheNameLimit, firstRead, stateAtTheNameLimit, 20);
ORVANA_FIRST_READ_BENCH (FirstRestoreOfAStateOfDistinctNames, firstRestore, stateOfDistinctNames, 20);
ORVANA_FIRST_READ_BENCH (FirstRestoreOfAStateAtTheNameLimit, firstRestore, stateAtTheNameLimit, 20);
ORVANA_FIRST_READ_BENCH (FirstRestoreOfAStateOfTheLongestNames, firstRestore, stateOfTheLongestNames, 20);
ORVANA_FIRST_READ_BENCH (ThirtyTwoRestoresOfPlainStates, thirtyTwoRestores, plainState, 10);
ORVANA_FIRST_READ_BENCH (ThirtyTwoRestoresOfStatesOfDistinctNames, thirtyTwoRestores, stateOfDistinctNames, 5);
ORVANA_FIRST_READ_BENCH (ThirtyTwoRestoresOfStatesAtTheNameLimit, thirtyTwoRestores, stateAtTheNameLimit, 5);
ORVANA_FIRST_READ_BENCH (ThirtyTwoRestoresOfStatesOfTheLongestNames, thirtyTwoRestores, stateOfTheLongestNames, 5);
} // namespace
