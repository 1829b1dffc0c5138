// The saved host state: the block's bytes, what a restore accepts, and what
// it brings back.

#include <gtest/gtest.h>

#include "parameters/StateText.h"
#include "support/AllocationCounter.h"
#include "support/ParameterFixture.h"
#include "support/PooledNames.h"
#include "support/ProcessorHarness.h"

#include <random>

using namespace orvana::test;

namespace
{
// Asks the processor for the block a host would store, through the same getStateInformation call a
// host makes.
juce::MemoryBlock saveState (OrvanaAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Renders a copy of the live parameter tree as XML text. Tests compare these strings before and
// after a restore, so any change anywhere in the tree shows up as a difference.
juce::String stateText (OrvanaAudioProcessor& p)
{
    return p.getValueTreeState().copyState().toXmlString();
}

// Builds a block in the saved layout: the magic, a length field, the text's UTF-8 bytes and a
// closing zero byte. The length field is taken as given, not measured, so a caller can write one
// that disagrees with the text.
juce::MemoryBlock blockFromText (const juce::String& text, int lengthField)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt (lengthField);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return block;
}

// A state's text of `elements` elements (the root and its children) and
// `attributes` attributes (two on each child while they last, the rest on the
// root), tags and attribute names taken in turn from `names`.
juce::String stateWithNames (const std::vector<std::string>& names, int elements, int attributes)
{
    // A single counter serves both tags and attribute names, so every name is drawn once, in
    // order, until `names` wraps. With 8,190 elements and 16,000 attributes, that draws 8,189
    // child tags plus 16,000 attribute names, or 24,189 in all.
    std::size_t n = 0;
    auto name = [&]() -> const std::string& { return names[n++ % names.size()]; };
    std::string children;
    int left = attributes;
    for (int e = 1; e < elements; ++e)
    {
        children += "<" + name();
        // Each child takes at most two attributes while `left` lasts; the root gets whatever
        // remains.
        for (int a = 0; a < 2 && left > 0; ++a, --left)
            children += " " + name() + "=\"1\"";
        children += "/>";
    }
    // The root tag is fixed and never drawn from `names`, so it costs none of them.
    std::string root = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <APVTSOrvanapluginin";
    for (; left > 0; --left)
        root += " " + name() + "=\"1\"";
    return juce::String (root + ">" + children + "</APVTSOrvanapluginin>");
}

// Reads the parameter table from the CSV file on every call, so each caller gets its own copy.
std::vector<ParameterRow> fixture()
{
    return loadParameterFixture (ORVANA_TEST_DATA_DIR "/parameters.csv");
}

// A random value on the parameter's own grid.
float randomPlainValue (const ParameterRow& row, std::mt19937& rng)
{
    // The value is always a whole step count above the minimum. For example, minimum 0, maximum 1
    // and interval 0.25 give 4 steps, and `rng() % 5` picks one of 0, 0.25, 0.5, 0.75 or 1.
    // Booleans pick 0 or 1, and integers step by 1.
    if (row.kind == "bool")
        return (float) (rng() % 2);
    const double step = row.kind == "int" ? 1.0 : row.interval;
    const auto steps = (unsigned long) std::lround ((row.maximum - row.minimum) / step);
    return (float) (row.minimum + (double) (rng() % (steps + 1)) * step);
}

// Sets every parameter in the fixture, then each property on the state's root, so a round trip has
// a non-default value everywhere to check.
void setEverything (OrvanaAudioProcessor& p, std::mt19937& rng)
{
    for (const auto& row : fixture())
        setParameter (p, row.id, randomPlainValue (row, rng));
    auto root = p.getValueTreeState().state;
    for (int i = 0; i < root.getNumProperties(); ++i)
    {
        const auto key = root.getPropertyName (i);
        // The preset name holds a non-ASCII letter, an ampersand, quotes and angle brackets, so
        // saving has to escape it and restoring has to decode it back exactly.
        if (key == StateIds::presetname)
            root.setProperty (key, juce::String (juce::CharPointer_UTF8 ("M\xc3\xb6tley & \"Quotes\" <x>")), nullptr);
        else if (key == StateIds::typetag)
            root.setProperty (key, "Pad", nullptr);
        else if (key == StateIds::editorscale)
            root.setProperty (key, 1.25, nullptr);
        else
            root.setProperty (key, (int) (rng() % 5), nullptr);
    }
}
} // namespace

// The header is four magic bytes read in little-endian order, then a 32-bit little-endian length.
// The length counts only the text: total size minus 4 + 4 header bytes minus 1 closing zero, which
// is 9.
TEST (SavedState, BlockIsMagicLengthOneLineOfXmlAndAZero)
{
    OrvanaAudioProcessor p;
    const auto block = saveState (p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    const auto length = (juce::uint32) bytes[4] | ((juce::uint32) bytes[5] << 8) | ((juce::uint32) bytes[6] << 16)
                        | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text starts just after the eight header bytes and runs for exactly `length` bytes, so
    // the closing zero is left out.
    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)), (size_t) length);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <APVTSOrvanapluginin editorscale=\"1.0\""));
    EXPECT_TRUE (text.endsWith ("</APVTSOrvanapluginin>"));
}

// The source is never prepared while the target is. This shows that a restore does not depend on
// which processor has a sample rate.
TEST (SavedState, EveryParameterAndSettingSurvivesSavedUnpreparedRestoredPrepared)
{
    std::mt19937 rng (99);
    OrvanaAudioProcessor source;
    setEverything (source, rng);
    const auto block = saveState (source);

    OrvanaAudioProcessor target;
    target.prepareToPlay (48000.0, 256);
    // takeStateLoadedFlag reports and clears in one call. It is false before any restore, true
    // once after one, and false again on the next read, as the two checks below show.
    ASSERT_TRUE (target.takeStateLoadedFlag() == false);
    target.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_TRUE (target.takeStateLoadedFlag());
    EXPECT_FALSE (target.takeStateLoadedFlag());

    for (const auto& row : fixture())
        EXPECT_EQ (getParameter (target, row.id), getParameter (source, row.id)) << row.id;

    // Compares the root's properties by position and then by value, so a property that is dropped,
    // added or moved makes the test fail.
    const auto a = source.getValueTreeState().state, b = target.getValueTreeState().state;
    ASSERT_EQ (a.getNumProperties(), b.getNumProperties());
    for (int i = 0; i < a.getNumProperties(); ++i)
    {
        EXPECT_EQ (a.getPropertyName (i), b.getPropertyName (i));
        EXPECT_EQ (a.getProperty (a.getPropertyName (i)).toString(), b.getProperty (a.getPropertyName (i)).toString());
    }
    EXPECT_EQ (stateText (source), stateText (target));
}

// What a host may hand over from a damaged or crafted project: each is
// refused before the framework's parser sees it, and a refusal changes nothing,
// not even the window's notice of a restore.
TEST (SavedState, RefusedBlocksChangeNothing)
{
    OrvanaAudioProcessor reference;
    const auto valid = saveState (reference);
    // Skips the eight header bytes and drops the closing zero, which leaves just the saved XML
    // text.
    const juce::String validText (juce::CharPointer_UTF8 (static_cast<const char*> (valid.getData()) + 8),
                                  valid.getSize() - 9);
    const auto validBytes = validText.getNumBytesAsUTF8();

    // Overwrites only the first four bytes. swapIfBigEndian keeps them in the same little-endian
    // order the saver writes on any machine.
    auto withMagic = [&] (juce::uint32 magic)
    {
        auto b = valid;
        static_cast<juce::uint32*> (b.getData())[0] = juce::ByteOrder::swapIfBigEndian (magic);
        return b;
    };
    // Builds a block whose length field matches the text exactly, so any refusal comes from the
    // content alone.
    auto whole = [] (const juce::String& text) { return blockFromText (text, (int) text.getNumBytesAsUTF8()); };
    // The state with `inner` as the content of its root.
    auto stateWith = [] (const juce::String& inner)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <APVTSOrvanapluginin presetname=\"Crafted\">" + inner
               + "</APVTSOrvanapluginin>";
    };
    // Builds `depth` nested elements. Inside the root, nested(16) therefore makes 17 levels. Each
    // level costs seven bytes, so 40,000 levels is about 280 KB.
    auto nested = [] (int depth)
    {
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    };
    // Builds a header with the given length, followed by raw bytes with no closing zero. This lets
    // a case carry bytes that are not valid UTF-8, or end in the middle of a character.
    auto rawBlock = [&] (const char* bytes, size_t size, int lengthField)
    {
        juce::MemoryBlock b;
        juce::MemoryOutputStream out (b, false);
        out.writeInt (0x21324356);
        out.writeInt (lengthField);
        out.write (bytes, size);
        return b;
    };

    juce::String manyAttributes;
    manyAttributes.preallocateBytes ((size_t) orvana::maximumStateAttributes * 12); // one copy, not one a step
    // Names repeat every 100, so this root also carries duplicate attribute names.
    for (int i = 0; i < orvana::maximumStateAttributes; ++i)
        manyAttributes << " a" << i % 100 << "=\"\"";
    // A valid state but for one byte that is no UTF-8, and one whose text is
    // cut inside a letter's bytes where the data ends.
    std::string invalidUtf8 = validText.toStdString();
    // Offset 12 is the length of `presetname="`, so the 0xff byte becomes the first byte of the
    // preset name's value. No UTF-8 text ever contains that byte.
    invalidUtf8.insert (invalidUtf8.find ("presetname=\"") + 12, "\xff");
    // The data ends on a two-byte lead byte that has no continuation byte after it.
    const std::string cutLetter = "<APVTSOrvanapluginin presetname=\"\xc3";

    struct Case { const char* what; juce::MemoryBlock block; };
    std::vector<Case> cases;
    cases.push_back ({ "empty", {} });
    cases.push_back ({ "8 bytes", juce::MemoryBlock (valid.getData(), 8) });
    cases.push_back ({ "another magic", withMagic (0x21324357) });
    cases.push_back ({ "length 0", blockFromText (validText, 0) });
    cases.push_back ({ "negative length", blockFromText (validText, -5) });
    // The length field is 30 bytes short of the text, so the text it describes ends early.
    cases.push_back ({ "length shorter than the text", blockFromText (validText, (int) validBytes - 30) });
    cases.push_back ({ "length beyond the data, text cut short",
                       blockFromText (validText.substring (0, validText.length() / 2), (int) validBytes * 2) });
    cases.push_back ({ "length beyond the data, data cut inside a letter",
                       rawBlock (cutLetter.data(), cutLetter.size(), 1000) });
    cases.push_back ({ "text that is not XML", blockFromText ("not xml at all", 14) });
    cases.push_back ({ "another root tag", whole (validText.replace ("APVTSOrvanapluginin", "SomethingElse")) });
    cases.push_back ({ "bytes that are not UTF-8", rawBlock (invalidUtf8.data(), invalidUtf8.size(), (int) invalidUtf8.size()) });
    cases.push_back ({ "a zero byte inside the text", [&]
                       {
                           auto b = valid;
                           // Puts the zero at the midpoint of the text, counting from past the
                           // eight header bytes.
                           static_cast<char*> (b.getData())[8 + validBytes / 2] = 0;
                           return b;
                       }() });
    // Unlike the small-stack test, this depth is refused even on the main thread.
    cases.push_back ({ "40000 levels (about 300 KB)", whole (stateWith (nested (40000))) });
    cases.push_back ({ "17 levels", whole (stateWith (nested (16))) });
    // The entity `&x;` is never declared. The document type names an outside file, and reading
    // that file is the only way to resolve the entity.
    cases.push_back ({ "document type reading a file",
                       whole ("<!DOCTYPE APVTSOrvanapluginin SYSTEM \"/etc/passwd\">"
                              + stateWith ("").replace ("presetname=\"Crafted\"", "presetname=\"&x;\"")) });
    // Each entity repeats the one before it ten times, so `&c;` would grow to 1,000 copies of the
    // ten letters.
    cases.push_back ({ "document type with entities in entities",
                       whole ("<?xml version=\"1.0\"?><!DOCTYPE APVTSOrvanapluginin [<!ENTITY a \"aaaaaaaaaa\">"
                              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                              + stateWith ("").replace ("presetname=\"Crafted\"", "presetname=\"&c;\"")) });
    cases.push_back ({ "unknown entity", whole (stateWith ("").replace ("Crafted", "&crafted;")) });
    cases.push_back ({ "processing instruction in the content (the parser would loop)",
                       whole (stateWith ("<?pi x?>text")) });
    cases.push_back ({ "more attributes than a state has room for", whole (stateWith ("<PARAM" + manyAttributes + "/>")) });
    cases.push_back ({ "more elements than a state has room for",
                       whole (stateWith (juce::String::repeatedString ("<PARAM/>", orvana::maximumStateElements))) });
    // A project's crafted state: every name distinct (each restore brought
    // 24,189 names to the framework's list, and each cost more than the last).
    cases.push_back ({ "8,190 elements and 16,000 attributes of distinct names",
                       whole (stateWithNames (unusedNames (8189 + 16000, orvana::maximumStateNameBytes), 8190, 16000)) });
    // Names are drawn only as attributes on a single root, and the root's tag is one more name, so
    // this case passes the limit by exactly one.
    cases.push_back ({ "one name more than a state may bring",
                       whole (stateWithNames (unusedNames (orvana::maximumStateNames, orvana::maximumStateNameBytes), 1,
                                              orvana::maximumStateNames)) });
    // Markup the framework's parser decodes from overlong forms: 50,000 levels
    // in 550 KB overflowed the stack inside the parser.
    for (int bytes = 2; bytes <= 4; ++bytes)
    {
        // Encodes ASCII character `c` in `bytes` bytes instead of one. For '<' (0x3C) and two
        // bytes: s[0] = 0xC0 | 0 and s[1] = 0x80 | 0x3C = 0xBC. Every such form is overlong.
        auto overlong = [bytes] (unsigned char c)
        {
            std::string s ((size_t) bytes, '\x80');
            s[0] = (char) (bytes == 2 ? 0xc0 : bytes == 3 ? 0xe0 : 0xf0);
            s[(size_t) bytes - 2] = (char) ((unsigned char) s[(size_t) bytes - 2] | (c >> 6));
            s[(size_t) bytes - 1] = (char) (0x80 | (c & 0x3f));
            return s;
        };
        std::string deep = stateWith ("").toStdString();
        std::string inner;
        // Each level costs 5 bytes to open and 6 to close in the two-byte form. That is 50,000 ×
        // 11 = 550,000 bytes, which matches the 550 KB in the case's name.
        for (int i = 0; i < 50000; ++i)
            inner += overlong ('<') + "a" + overlong ('>');
        for (int i = 0; i < 50000; ++i)
            inner += overlong ('<') + "/a" + overlong ('>');
        // Places the levels inside the root, just before its closing tag, so the rest of the state
        // stays well formed.
        deep.insert (deep.find ("</APVTS"), inner);
        cases.push_back ({ bytes == 2 ? "50000 levels of overlong markup in 2 bytes (550 KB)"
                                      : bytes == 3 ? "50000 levels of overlong markup in 3 bytes"
                                                   : "50000 levels of overlong markup in 4 bytes",
                           rawBlock (deep.data(), deep.size(), (int) deep.size()) });
    }
    // Each reference in a value made the parser copy the value read so far:
    // a million held it for minutes.
    for (const char* reference : { "&#233;", "&#xE9;", "&amp;" })
        cases.push_back ({ "a million references in the preset name",
                           whole (stateWith ("").replace ("Crafted", juce::String::repeatedString (reference, 1000000))) });
    // Pads the typetag value with maximumStateTextBytes letters, so this text is longer than the
    // limit while still being valid XML.
    cases.push_back ({ "text beyond the size limit",
                       whole (validText.replace ("typetag=\"Default\"",
                                                 "typetag=\"" + juce::String::repeatedString ("x", (int) orvana::maximumStateTextBytes) + "\"")) });

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case gets a fresh, prepared processor with a non-default attack and preset name, so
        // a partial restore would show up as a difference in the text or the parameter.
        OrvanaAudioProcessor p;
        p.prepareToPlay (44100.0, 128);
        setParameter (p, ParameterIds::attack, 500.0f);
        p.getValueTreeState().state.setProperty (StateIds::presetname, "As It Was", nullptr);
        const auto before = stateText (p);
        p.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_EQ (stateText (p), before);
        EXPECT_FLOAT_EQ (getParameter (p, ParameterIds::attack), 500.0f);
        EXPECT_FALSE (p.takeStateLoadedFlag());
    }
}

// A project of instances that each restore a crafted state. The framework
// keeps every name its parser reads in one sorted list for the whole process,
// where each new name moves all that sort after it, and drops unused names
// only every 30 seconds: each restore cost more than the one before. A
// crafted state is refused before the parser reads a name of it; a state of
// as many names as allowed is taken whole and keeps them as its settings.
TEST (SavedState, ACraftedProjectBringsNoNameToTheFramework)
{
    // Clears the pool first, so names left over from earlier tests cannot make the checks below
    // pass or fail by chance.
    juce::StringPool::getGlobalPool().garbageCollect(); // nothing is dropped for 30 s
    {
        // What the parser reads shows in the list.
        const auto control = unusedNames (1, orvana::maximumStateNameBytes).front();
        // Checks that isPooled can see names the parser reads at all. Without this, the
        // EXPECT_FALSE checks below would prove nothing.
        const auto parsed = juce::parseXML ("<r " + control + "=\"\"/>");
        ASSERT_NE (parsed, nullptr);
        ASSERT_TRUE (isPooled (control));
    }

    for (int instance = 0; instance < 32; ++instance)
    {
        SCOPED_TRACE (instance);
        // Every instance draws fresh names, so each refused restore would add a new 24,189 if the
        // parser ever read them.
        const auto names = unusedNames (8189 + 16000, orvana::maximumStateNameBytes);
        const auto text = stateWithNames (names, 8190, 16000);
        const auto block = blockFromText (text, (int) text.getNumBytesAsUTF8());
        OrvanaAudioProcessor p;
        const auto before = stateText (p);
        p.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_FALSE (p.takeStateLoadedFlag());
        EXPECT_EQ (stateText (p), before);
        // Samples the first, middle and last names. This covers names drawn as child tags and
        // names drawn as attributes on the root.
        for (const auto& name : { names.front(), names[names.size() / 2], names.back() })
            EXPECT_FALSE (isPooled (name));
    }

    // The root's tag and as many settings of new names as fit beside it.
    const auto names = unusedNames (orvana::maximumStateNames - 1, orvana::maximumStateNameBytes);
    // A state at the limit is accepted whole. Its names do reach the pool, and each is kept as a
    // root property with the value "1".
    const auto text = stateWithNames (names, 1, orvana::maximumStateNames - 1);
    const auto block = blockFromText (text, (int) text.getNumBytesAsUTF8());
    OrvanaAudioProcessor p;
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_TRUE (p.takeStateLoadedFlag());
    EXPECT_TRUE (isPooled (names.back()));
    const auto state = p.getValueTreeState().copyState();
    for (const auto& name : names)
        EXPECT_EQ (state.getProperty (juce::Identifier (name)).toString(), "1") << name;
}

// The framework's parser recurses once per level: a host that restores
// projects on a thread with a small stack is brought down by far fewer levels
// than the main thread's stack takes. The restore there still takes a whole
// state and refuses a deep one.
TEST (SavedState, DeepStateIsRefusedOnASmallStack)
{
    OrvanaAudioProcessor source;
    setParameter (source, ParameterIds::attack, 321.0f);
    const auto valid = saveState (source);
    const auto deepText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <APVTSOrvanapluginin>"
                          + juce::String::repeatedString ("<a>", 3000) + juce::String::repeatedString ("</a>", 3000)
                          + "</APVTSOrvanapluginin>";
    const auto deep = blockFromText (deepText, (int) deepText.getNumBytesAsUTF8());

    OrvanaAudioProcessor p;
    struct Restorer : juce::Thread
    {
        Restorer (OrvanaAudioProcessor& pr, const juce::MemoryBlock& a, const juce::MemoryBlock& b)
            : juce::Thread ("restore", 128 * 1024), processor (pr), first (a), second (b) {}
        void run() override
        {
            processor.setStateInformation (first.getData(), (int) first.getSize());
            // `p` is fresh, so 10 here is the attack value it held before the deep block was
            // refused.
            afterFirst = getParameter (processor, ParameterIds::attack);
            processor.setStateInformation (second.getData(), (int) second.getSize());
        }
        OrvanaAudioProcessor& processor;
        // Refers to blocks owned by the test. They stay alive because the test waits for the
        // thread to exit before returning.
        const juce::MemoryBlock &first, &second;
        float afterFirst = 0.0f;
    } restorer (p, deep, valid);

    ASSERT_TRUE (restorer.startThread());
    // Both restores run on the small stack. afterFirst is read only after the thread has exited.
    ASSERT_TRUE (restorer.waitForThreadToExit (20000));
    EXPECT_FLOAT_EQ (restorer.afterFirst, 10.0f);
    EXPECT_FLOAT_EQ (getParameter (p, ParameterIds::attack), 321.0f);
}

// A refused block reaches neither the engine nor the audio thread: a playing
// instance goes on sample for sample as its twin that got nothing, with its
// ramps mid-way and an "mpemode" automated without a window not taken over,
// and its blocks allocate nothing.
TEST (SavedState, RefusedBlockLeavesTheSoundAsItWas)
{
    // Each twin starts a note in its constructor, so both are sounding before any comparison.
    struct Playing
    {
        OrvanaAudioProcessor p;
        juce::AudioBuffer<float> buffer { 2, 128 };
        Playing()
        {
            p.prepareToPlay (48000.0, 128);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            p.processBlock (buffer, midi);
        }
        void block()
        {
            juce::MidiBuffer none;
            buffer.clear();
            p.processBlock (buffer, none);
        }
    } refused, untouched;

    // Both twins get the same history. The parameter changes land one block before the restore, so
    // their ramps are still in progress when the comparison starts.
    for (auto* x : { &refused, &untouched })
    {
        for (int n = 0; n < 20; ++n)
            x->block();
        setParameter (x->p, ParameterIds::trim, 0.2f);
        setParameter (x->p, ParameterIds::platedrywet, 80.0f);
        setParameter (x->p, ParameterIds::mpemode, 1.0f);
        x->block();
    }

    // A well-formed state under a different root tag, which a restore refuses.
    const juce::String foreign ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <SomethingElse presetname=\"x\"/>");
    const auto block = blockFromText (foreign, (int) foreign.getNumBytesAsUTF8());
    refused.p.setStateInformation (block.getData(), (int) block.getSize());

    for (int n = 0; n < 40; ++n)
    {
        {
            // Allocations are counted only around the refused instance's block. The zero check
            // runs only where the counter can observe allocations.
            ScopedAllocationCheck check;
            refused.block();
            if (AllocationCounter::isAvailable())
            {
                ASSERT_EQ (check.allocations(), 0u) << n;
            }
        }
        untouched.block();
        // ASSERT_EQ compares exact float equality, so any difference in ramps or voices, however
        // small, stops the test at the first differing sample.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 128; ++i)
                ASSERT_EQ (refused.buffer.getSample (ch, i), untouched.buffer.getSample (ch, i)) << n << " " << i;
    }
    // Setting mpemode during play leaves the engine out of MPE mode, and the refused restore must
    // not switch it either.
    EXPECT_FALSE (refused.p.getVoiceEngine().isMpeMode());
    // Checks that the output is not silent, so the sample-by-sample equality above is not two
    // silent buffers matching.
    EXPECT_GT (untouched.buffer.getMagnitude (0, 0, 128), 0.0f);
}

TEST (SavedState, AcceptedVariants)
{
    OrvanaAudioProcessor reference;
    setParameter (reference, ParameterIds::attack, 321.0f);
    const auto valid = saveState (reference);
    const juce::String validText (juce::CharPointer_UTF8 (static_cast<const char*> (valid.getData()) + 8),
                                  valid.getSize() - 9);

    struct Case { const char* what; juce::MemoryBlock block; };
    const Case cases[] {
        { "tag in another case", blockFromText (validText.replace ("APVTSOrvanapluginin", "apvtsORVANApluginIN"),
                                                validText.getNumBytesAsUTF8()) },
        { "length beyond the data, text whole", blockFromText (validText, validText.getNumBytesAsUTF8() + 1000) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OrvanaAudioProcessor p;
        p.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_FLOAT_EQ (getParameter (p, ParameterIds::attack), 321.0f);
        // Every accepted restore leaves a root of the state's own type, whatever case the saved
        // tag used.
        EXPECT_TRUE (p.getValueTreeState().state.hasType (StateIds::stateType));
    }
}

TEST (SavedState, MissingOrUnreadableValuesTakeTheirDefaults)
{
    OrvanaAudioProcessor reference;
    setParameter (reference, ParameterIds::attack, 321.0f);
    setParameter (reference, ParameterIds::trim, 1.5f);
    // The edits start from the processor's own XML, so only the attack entry differs from a state
    // the processor wrote itself.
    const auto validXml = reference.getValueTreeState().copyState().createXml();

    struct Case { const char* what; const char* value; bool removeChild; };
    const Case cases[] {
        { "no PARAM child", nullptr, true },       { "no value", nullptr, false },
        { "value nan", "nan", false },             { "value inf", "inf", false },
        { "value -inf", "-inf", false },           { "value text", "loud", false },
        { "value empty", "", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto xml = std::make_unique<juce::XmlElement> (*validXml);
        // Edits only the first child whose id is "attack". The loop stops right after, because
        // removing a child invalidates the iteration.
        for (auto* child : xml->getChildIterator())
            if (child->getStringAttribute ("id") == "attack")
            {
                if (c.removeChild)
                    xml->removeChildElement (child, true);
                else if (c.value == nullptr)
                    child->removeAttribute ("value");
                else
                    child->setAttribute ("value", c.value);
                break;
            }

        OrvanaAudioProcessor p;
        p.prepareToPlay (48000.0, 64);
        // Attack is set to 700 before the restore, so an ending value of 10 shows the default was
        // applied rather than the old value kept.
        setParameter (p, ParameterIds::attack, 700.0f);
        juce::MemoryBlock block;
        // copyXmlToBinary writes the same block layout a restore reads, so each case gets through
        // the header checks.
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        p.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_FLOAT_EQ (getParameter (p, ParameterIds::attack), 10.0f);
        // Trim still comes back as 1.5, so a bad attack entry affects only that one parameter.
        EXPECT_FLOAT_EQ (getParameter (p, ParameterIds::trim), 1.5f);
        // And it is saved with that value again.
        const auto saved = p.getValueTreeState().copyState();
        EXPECT_EQ ((float) saved.getChildWithProperty ("id", "attack").getProperty ("value"), 10.0f);
    }
}

TEST (SavedState, RestoreTakesOverMpeModeWithoutReleasingVoices)
{
    OrvanaAudioProcessor source;
    setParameter (source, ParameterIds::mpemode, 1.0f);
    const auto block = saveState (source);

    OrvanaAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    // Starts a note in non-MPE mode, so voice 0 is sounding before the restore.
    p.processBlock (buffer, midi);
    ASSERT_FALSE (p.getVoiceEngine().isMpeMode());

    p.setStateInformation (block.getData(), (int) block.getSize());
    midi.clear();
    // The switch to MPE mode is expected on the first block after the restore, not during
    // setStateInformation.
    p.processBlock (buffer, midi);
    EXPECT_TRUE (p.getVoiceEngine().isMpeMode());
    // The held note stays active and is not moved into release when the mode changes.
    EXPECT_FALSE (p.getVoiceEngine().voice (0).envelope.releasing);
    EXPECT_TRUE (p.getVoiceEngine().voice (0).active);
}

TEST (SavedState, SeededMutationsOfValidBlocksNeverCrash)
{
    OrvanaAudioProcessor source;
    std::mt19937 rng (7);
    setEverything (source, rng);
    const auto valid = saveState (source);

    OrvanaAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    for (int iteration = 0; iteration < 600; ++iteration)
    {
        juce::MemoryBlock b = valid;
        auto* bytes = static_cast<juce::uint8*> (b.getData());
        // Applies 1 to 8 edits in a row. One edit can leave the block shorter, so `size` is read
        // again on every pass.
        const int mutations = 1 + (int) (rng() % 8);
        for (int m = 0; m < mutations; ++m)
        {
            const auto size = b.getSize();
            switch (rng() % 5)
            {
                // Five kinds of edit: flip one bit, replace one byte, truncate to between 1 and
                // size bytes, overwrite one byte of the length field, or insert a piece of markup.
                case 0: bytes[rng() % size] ^= (juce::uint8) (1u << (rng() % 8)); break;
                case 1: bytes[rng() % size] = (juce::uint8) (rng() % 256); break;
                // Resizing can move the data, so `bytes` is fetched again after it.
                case 2: b.setSize (1 + rng() % size); bytes = static_cast<juce::uint8*> (b.getData()); break;
                case 3: bytes[4 + rng() % 4] = (juce::uint8) (rng() % 256); break;
                default:
                {
                    const char* pieces[] { "\"", "<", ">", "value=\"nan\"", "&#0;", "\xff\xfe", "id=\"attack\"" };
                    const auto* piece = pieces[rng() % 7];
                    // Inserts only after the eight header bytes, so these edits change the text
                    // rather than the magic or the length field.
                    b.insert (piece, std::strlen (piece), 8 + rng() % (size - 8 > 0 ? size - 8 : 1));
                    bytes = static_cast<juce::uint8*> (b.getData());
                }
            }
        }
        // The same processor absorbs all 600 blocks in a row, so state left by one attempt carries
        // into the next.
        p.setStateInformation (b.getData(), (int) b.getSize());
        p.processBlock (buffer, midi);
        // Whatever was accepted or refused, every output sample stays finite, and the root keeps
        // the state's type.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << iteration;
        ASSERT_TRUE (p.getValueTreeState().state.hasType (StateIds::stateType));
    }
}
