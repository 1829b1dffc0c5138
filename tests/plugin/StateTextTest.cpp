// The checks a state's text from outside (a host's saved state, a preset
// file) passes before the framework's parser sees it.

#include <gtest/gtest.h>

#include "parameters/StateText.h"
#include "parameters/StrictUtf8.h"
#include "presets/library/PresetFormat.h"
#include "support/ProcessorHarness.h"
#include "support/Sanitized.h"

#include <locale.h>
#include <random>
#include <set>

TEST (StateText, ShapeCheckLetsStatesThroughAndStopsWhatTheParserTakesBadly)
{
    // A state as the host gets it and as a preset file holds it.
    OrvanaAudioProcessor p;
    const auto xml = p.getValueTreeState().copyState().createXml();
    for (const auto& state : { xml->toString (juce::XmlElement::TextFormat().singleLine()),
                               xml->toString (juce::XmlElement::TextFormat()) })
    {
        EXPECT_EQ (orvana::checkXmlShape (state, false), orvana::XmlShape::fine);
        EXPECT_EQ (orvana::checkXmlShape (state, true), orvana::XmlShape::fine);
    }

    auto nested = [] (int depth)
    {
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    };

    // Attributes named in turn by `names` names (a0, a1, ...).
    auto attributes = [] (int count, const char* value = "", int names = 100)
    {
        juce::String text;
        text.preallocateBytes ((size_t) count * (12 + std::strlen (value))); // one copy, not one a step
        for (int i = 0; i < count; ++i)
            text << " a" << i % names << "=\"" << value << "\"";
        return text;
    };
    static_assert (orvana::maximumStateReferences % (4 * orvana::maximumStateAttributes) == 0);
    const auto referencesInEachValue = juce::String::repeatedString (
        "&#xE9;&#233;&amp;&quot;", orvana::maximumStateReferences / orvana::maximumStateAttributes / 4);
    // The root `r`, attributes of one name of 64 bytes, and one of a name of
    // `last` bytes: 63 make as many bytes of names as allowed.
    auto namesOfBytes = [] (int last)
    {
        const auto count = (orvana::maximumStateNameBytesInAll - 1 - 63) / 64;
        static_assert ((orvana::maximumStateNameBytesInAll - 1 - 63) % 64 == 0);
        return "<r" + juce::String::repeatedString (" " + juce::String::repeatedString ("n", 64) + "=\"\"", count) + " "
               + juce::String::repeatedString ("l", last) + "=\"\"";
    };
    // The root `r` and as many distinct attribute names as a text may hold
    // besides it.
    const auto allNames = "<r" + attributes (orvana::maximumStateNames - 1, "", orvana::maximumStateNames - 1);

    // A value of `bytes` bytes of UTF-8: `count` times the fragment at its end,
    // plain letters before (a fragment of more than one byte stands for one
    // character of that many).
    auto referenceCostValue = [] (int bytes, int count, const juce::String& fragment)
    {
        const auto fragmentBytes = fragment.startsWithChar ('&') ? 1 : (int) fragment.getNumBytesAsUTF8();
        return "<r a=\"" + juce::String::repeatedString ("p", bytes - count * fragmentBytes)
               + juce::String::repeatedString (fragment, count) + "\"/>";
    };

    const int costly = (int) (orvana::maximumAttributeReferenceCost / 256);

    struct Case { const char* what; juce::String text; orvana::XmlShape whole, startTag; };
    using S = orvana::XmlShape;
    const std::vector<Case> cases {
        { "plain", "<r a=\"1\" b='2'><c x=\"&amp;&#10;&#x41;\"/>text &lt; <!-- c --></r>", S::fine, S::fine },
        { "declaration and comment first", "<?xml version=\"1.0\"?>\r\n<!-- hi --><r/>", S::fine, S::fine },
        { "CDATA", "<r><![CDATA[ <not> & tags ]]></r>", S::fine, S::fine },
        { "16 levels", nested (16), S::fine, S::fine },
        { "17 levels", nested (17), S::refused, S::fine },
        { "200000 levels", nested (200000), S::refused, S::fine },
        { "document type", "<!DOCTYPE r SYSTEM \"/etc/passwd\"><r a=\"&x;\"/>", S::refused, S::refused },
        { "unknown entity", "<r a=\"&x;\"/>", S::refused, S::refused },
        { "entity running past the quote", "<r a=\"&x\" b=\"; c\"><r><r></r></r></r>", S::refused, S::refused },
        { "character zero", "<r a=\"&#0;\"/>", S::refused, S::refused },
        { "character beyond Unicode", "<r a=\"&#x110000;\"/>", S::refused, S::refused },
        { "too many digits", "<r a=\"&#0000000000065;\"/>", S::refused, S::refused },
        { "instruction in content (the parser would loop)", "<r><?pi x?>text</r>", S::refused, S::fine },
        { "comment inside a tag", "<r <!-- x --> a=\"1\"/>", S::refused, S::refused },
        { "value without quotes", "<r a=b \"><r><r>\"/>", S::refused, S::refused },
        { "blank before the name", "< r/>", S::refused, S::refused },
        { "text only", "just text", S::refused, S::refused },
        { "empty", "", S::cut, S::cut },
        { "cut in the start tag", "<r a=\"1", S::cut, S::cut },
        { "cut in an entity", "<r a=\"&am", S::cut, S::cut },
        { "cut in the content", "<r a=\"1\"><c/>", S::cut, S::fine },
        { "close tag without end", "<r></r", S::cut, S::fine },
        { "as many attributes as allowed", "<r" + attributes (orvana::maximumStateAttributes) + "/>", S::fine, S::fine },
        { "one attribute more", "<r" + attributes (orvana::maximumStateAttributes + 1) + "/>", S::refused, S::refused },
        { "as many elements as allowed", "<r>" + juce::String::repeatedString ("<c/>", orvana::maximumStateElements - 1) + "</r>",
          S::fine, S::fine },
        { "one element more", "<r>" + juce::String::repeatedString ("<c/>", orvana::maximumStateElements) + "</r>",
          S::refused, S::fine },
        { "an empty element on the 17th level", juce::String::repeatedString ("<a>", 16) + "<b/>"
                                                    + juce::String::repeatedString ("</a>", 16), S::refused, S::fine },
        { "names as long as allowed", "<" + juce::String::repeatedString ("r", orvana::maximumStateNameBytes) + " "
                                          + juce::String::repeatedString ("a", orvana::maximumStateNameBytes) + "=\"\"/>",
          S::fine, S::fine },
        { "a tag name a byte longer", "<" + juce::String::repeatedString ("r", orvana::maximumStateNameBytes + 1) + "/>",
          S::refused, S::refused },
        { "an attribute name a byte longer",
          "<r " + juce::String::repeatedString ("a", orvana::maximumStateNameBytes + 1) + "=\"\"/>", S::refused, S::refused },
        { "as many CDATA sections as elements allowed",
          "<r>" + juce::String::repeatedString ("<![CDATA[x]]>", orvana::maximumStateElements) + "</r>", S::fine, S::fine },
        { "one CDATA section more",
          "<r>" + juce::String::repeatedString ("<![CDATA[x]]>", orvana::maximumStateElements + 1) + "</r>", S::refused, S::fine },
        { "as many references as allowed, in content",
          "<r>" + juce::String::repeatedString ("&lt;", orvana::maximumStateReferences) + "</r>", S::fine, S::fine },
        { "one reference more", "<r>" + juce::String::repeatedString ("&#233;", orvana::maximumStateReferences + 1) + "</r>",
          S::refused, S::fine },
        // Values and content draw on one count: as many references in each
        // of the attributes as there are, then one in content.
        { "as many references as allowed, in values",
          "<r" + attributes (orvana::maximumStateAttributes, referencesInEachValue.toRawUTF8()) + "></r>",
          S::fine, S::fine },
        { "one more after them, in content",
          "<r" + attributes (orvana::maximumStateAttributes, referencesInEachValue.toRawUTF8()) + ">&amp;</r>",
          S::refused, S::fine },
        // A value costs its references times its length: 256 references
        // in a value of 64 KB are as much as allowed.
        { "references in a value at the cost allowed", referenceCostValue (costly, 256, "&amp;"), S::fine, S::fine },
        { "one plain byte more", referenceCostValue (costly + 1, 256, "&amp;"), S::refused, S::refused },
        // Characters the writer spells as references count as references.
        { "markup written plainly in a value, at the cost allowed", referenceCostValue (costly, 256, "<"), S::fine, S::fine },
        { "one plain byte more beside it", referenceCostValue (costly + 1, 256, "<"), S::refused, S::refused },
        { "controls written plainly", referenceCostValue (costly + 1, 256, "\t"), S::refused, S::refused },
        { "letters beyond ASCII written plainly",
          referenceCostValue (costly + 1, 256, juce::String (juce::CharPointer_UTF8 ("\xc3\xa9"))), S::refused, S::refused },
        { "plain text costs nothing", referenceCostValue (costly + 1, 256, "x"), S::fine, S::fine },
        // Names: tags and attributes together, each distinct one once, and the
        // names the tree conversion makes of "base64:" ones.
        { "as many names as allowed", allNames + "/>", S::fine, S::fine },
        { "one attribute name more", allNames + " b=\"\"/>", S::refused, S::refused },
        { "one tag name more", allNames + "><b/></r>", S::refused, S::fine },
        { "names used again as tags and attributes", allNames + "><a1 r=\"\" a2=\"\"><r a3=\"\"/></a1></r>",
          S::fine, S::fine },
        { "a base64 name whose rest is a name already", allNames.replace (" a1=", " base64:a2=") + "/>", S::fine, S::fine },
        { "a base64 name whose rest is no name yet", allNames.replace (" a1=", " base64:a1=") + "/>",
          S::refused, S::refused },
        { "a base64 name of nothing after it", allNames.replace (" a1=", " base64:=") + "/>", S::fine, S::fine },
        { "a base64 tag is only a name", allNames.replace (" a1=\"\"", "") + "><base64:a2/></r>", S::fine, S::fine },
        // The bytes of all names, each counted where it stands: the root's
        // one, then names of 64 bytes and one of 63.
        { "as many bytes of names as allowed", namesOfBytes (63) + "/>", S::fine, S::fine },
        { "one byte more", namesOfBytes (64) + "/>", S::refused, S::refused },
        { "one byte more in the content", namesOfBytes (63) + "><b/></r>", S::refused, S::fine },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (orvana::checkXmlShape (c.text, false), c.whole) << c.what;
        EXPECT_EQ (orvana::checkXmlShape (c.text, true), c.startTag) << c.what;
    }
}

TEST (StateText, BytesAreTakenOnlyAsWholeUtf8WithoutZeros)
{
    struct Case { const char* what; std::string bytes; std::optional<juce::String> text; };
    const Case cases[] {
        { "plain", "<r/>", juce::String ("<r/>") },
        { "letters of two to four bytes", "<r a=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9\"/>",
          juce::String (juce::CharPointer_UTF8 ("<r a=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9\"/>")) },
        { "byte-order mark dropped", "\xef\xbb\xbf<r/>", juce::String ("<r/>") },
        { "empty", "", std::nullopt },
        { "only a byte-order mark", "\xef\xbb\xbf", std::nullopt },
        { "a zero byte", std::string ("<r/>\0<x/>", 9), std::nullopt },
        { "a byte that is no UTF-8", "<r a=\"\xff\"/>", std::nullopt },
        { "a letter cut at the end", "<r a=\"\xe2\x82", std::nullopt },
        { "an overlong '<'", "<r>\xc0\xbc/r></r>", std::nullopt },
        { "a surrogate", "<r a=\"\xed\xa0\x80\"/>", std::nullopt },
        { "beyond U+10FFFF", "<r a=\"\xf4\x90\x80\x80\"/>", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (orvana::stateTextFromBytes (c.bytes.data(), c.bytes.size()), c.text) << c.what;
}

TEST (StateText, ParseTakesOnlyAWholeStateOfASafeShape)
{
    OrvanaAudioProcessor p;
    const auto text = p.getValueTreeState().copyState().createXml()->toString();
    EXPECT_NE (orvana::parseStateText (text), nullptr);
    EXPECT_NE (orvana::parseStateText (text.replace ("APVTSOrvanapluginin", "apvtsORVANApluginIN")), nullptr);
    for (const auto& refused : { text.replace ("APVTSOrvanapluginin", "SomethingElse"),
                                 text.substring (0, text.length() - 5),
                                 text.replace ("<PARAM", "<!DOCTYPE x><PARAM") })
        EXPECT_EQ (orvana::parseStateText (refused), nullptr);
}

namespace
{
// `c` in `bytes` bytes of UTF-8 where it takes one: the overlong forms the
// framework decodes as `c` (five and six bytes as lead bytes of old).
std::string overlongForm (unsigned char c, int bytes)
{
    std::string s ((size_t) bytes, '\x80');
    s[0] = (char) (bytes == 2 ? 0xc0 : bytes == 3 ? 0xe0 : bytes == 4 ? 0xf0 : bytes == 5 ? 0xf8 : 0xfc);
    s[(size_t) bytes - 2] = (char) ((unsigned char) s[(size_t) bytes - 2] | (c >> 6));
    s[(size_t) bytes - 1] = (char) (0x80 | (c & 0x3f));
    return s;
}
} // namespace

TEST (StateText, OneRuleForUtf8FromOutside)
{
    struct Case { const char* what; std::string bytes; int length; bool cut; };
    const Case cases[] {
        { "ASCII", "a", 1, false },
        { "U+0080", "\xc2\x80", 2, false },
        { "U+07FF", "\xdf\xbf", 2, false },
        { "U+0800", "\xe0\xa0\x80", 3, false },
        { "U+D7FF", "\xed\x9f\xbf", 3, false },
        { "U+E000", "\xee\x80\x80", 3, false },
        { "U+FFFF", "\xef\xbf\xbf", 3, false },
        { "U+10000", "\xf0\x90\x80\x80", 4, false },
        { "U+10FFFF", "\xf4\x8f\xbf\xbf", 4, false },
        { "overlong '<' in 2 bytes", overlongForm ('<', 2), 0, false },
        { "overlong '<' in 3 bytes", overlongForm ('<', 3), 0, false },
        { "overlong '<' in 4 bytes", overlongForm ('<', 4), 0, false },
        { "overlong '<' in 5 bytes", overlongForm ('<', 5), 0, false },
        { "overlong '<' in 6 bytes", overlongForm ('<', 6), 0, false },
        { "overlong zero", "\xc0\x80", 0, false },
        { "overlong U+07FF in 3 bytes", "\xe0\x9f\xbf", 0, false },
        { "overlong U+FFFF in 4 bytes", "\xf0\x8f\xbf\xbf", 0, false },
        { "first surrogate", "\xed\xa0\x80", 0, false },
        { "last surrogate", "\xed\xbf\xbf", 0, false },
        { "U+110000", "\xf4\x90\x80\x80", 0, false },
        { "lead byte F5", "\xf5\x80\x80\x80", 0, false },
        { "lone continuation byte", "\x80", 0, false },
        { "FF", "\xff", 0, false },
        { "lead byte then ASCII", "\xc3" "a", 0, false },
        { "three-byte form with ASCII third", "\xe2\x82" "a", 0, false },
        { "cut after the lead byte", "\xe2", 0, true },
        { "cut after two of three", "\xe2\x82", 0, true },
        { "cut after three of four", "\xf0\x9f\x8e", 0, true },
        { "overlong even though cut", "\xe0\x80", 0, false },
        { "surrogate even though cut", "\xed\xa0", 0, false },
    };
    for (const auto& c : cases)
    {
        const auto sequence = orvana::strictUtf8Sequence (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (sequence.length, c.length) << c.what;
        EXPECT_EQ (sequence.cut, c.cut) << c.what;
        EXPECT_EQ (orvana::isStrictUtf8 (c.bytes.data(), c.bytes.size()), c.length == (int) c.bytes.size()) << c.what;

        // In a text: the prefix ends where the character starts.
        const auto text = "ab" + c.bytes;
        const auto prefix = orvana::strictUtf8Prefix (text.data(), text.size());
        EXPECT_EQ (prefix.bytes, c.length > 0 ? text.size() : 2u) << c.what;
        EXPECT_EQ (prefix.cutAtEnd, c.cut) << c.what;
    }
}

// A string may hold any bytes, whatever made it (the framework copies the
// bytes it is given): the shape check itself reads only strict UTF-8.
TEST (StateText, ShapeCheckRefusesAStringOfBytesTheParserDecodesOtherwise)
{
    for (int bytes = 2; bytes <= 6; ++bytes)
    {
        const auto open = overlongForm ('<', bytes), close = overlongForm ('>', bytes);
        std::string text = "<r>";
        for (int i = 0; i < 100; ++i)
            text += open + "a" + close;
        text += "</r>";
        const auto s = juce::String::fromUTF8 (text.data(), (int) text.size());
        EXPECT_EQ (orvana::checkXmlShape (s, false), orvana::XmlShape::refused) << bytes;
        EXPECT_EQ (orvana::parseStateText (s), nullptr) << bytes;
    }
    const auto surrogate = std::string ("<r a=\"\xed\xa0\x80\"/>");
    EXPECT_EQ (orvana::checkXmlShape (juce::String::fromUTF8 (surrogate.data(), (int) surrogate.size()), true),
               orvana::XmlShape::refused);
}

namespace
{
struct TreeCounts
{
    int depth = 0, elements = 0, attributes = 0, nameBytes = 0;
    std::set<juce::String> names; // what the parser and the tree conversion pool
};

void countTree (const juce::XmlElement& e, int level, TreeCounts& counts)
{
    if (e.isTextElement())
        return;
    counts.depth = std::max (counts.depth, level);
    ++counts.elements;
    counts.attributes += e.getNumAttributes();
    counts.names.insert (e.getTagName());
    counts.nameBytes += (int) e.getTagName().getNumBytesAsUTF8();
    for (int i = 0; i < e.getNumAttributes(); ++i)
    {
        const auto name = e.getAttributeName (i);
        counts.names.insert (name);
        counts.nameBytes += (int) name.getNumBytesAsUTF8();
        if (name.startsWith ("base64:") && name.length() > 7)
            counts.names.insert (name.substring (7));
    }
    for (auto* child : e.getChildIterator())
        countTree (*child, level + 1, counts);
}

// Root attributes whose values the scan's reading is compared on.
const char* const rootAttributes[] { "typetag", "presetname", "a", "b", "base64:c" };

// The check and the parser on the same bytes: as the byte check takes them,
// and as a string made of them by other means. Where the check lets a text
// through, whole or its root start tag, the parser must read it and its tree
// must hold exactly what the check counted. Gives whether any was let
// through; describes a disagreement in `fault`.
bool checkAgreesWithParser (const std::string& bytes, std::string& fault)
{
    std::vector<juce::String> texts;
    if (const auto text = orvana::stateTextFromBytes (bytes.data(), bytes.size()))
        texts.push_back (*text);
    if (! bytes.empty() && bytes.find ('\0') == std::string::npos)
        texts.push_back (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()));

    bool accepted = false;
    for (const auto& text : texts)
    {
        for (const bool startTagOnly : { false, true })
        {
            orvana::XmlShapeCounts counted;
            const auto shape = orvana::checkXmlShape (text, startTagOnly, &counted);
            if (startTagOnly)
            {
                // The scan's reading of one root attribute gives the check's
                // verdict, and the parser's value.
                std::unique_ptr<juce::XmlElement> parsedStartTag;
                if (shape == orvana::XmlShape::fine)
                    parsedStartTag = juce::XmlDocument (text).getDocumentElement (true);
                for (const char* name : rootAttributes)
                {
                    juce::String value = "unread";
                    const auto read = orvana::readRootAttribute (text, juce::Identifier (name), value);
                    const auto expected = parsedStartTag == nullptr ? juce::String ("unread")
                                                                    : parsedStartTag->getStringAttribute (name);
                    if (read != shape || value != expected)
                        fault = std::string ("root attribute ") + name + ": read \"" + value.toStdString()
                                + "\", the parser \"" + expected.toStdString() + "\"";
                }
            }
            if (shape != orvana::XmlShape::fine)
                continue;
            accepted = true;
            juce::XmlDocument document (text);
            const auto root = document.getDocumentElement (startTagOnly);
            TreeCounts parsed;
            if (root != nullptr)
                countTree (*root, 1, parsed);
            if (root == nullptr || parsed.depth != counted.depth || parsed.elements != counted.elements
                || parsed.attributes != counted.attributes || (int) parsed.names.size() != counted.names
                || parsed.nameBytes != counted.nameBytes)
            {
                fault = std::string (startTagOnly ? "start tag: " : "whole: ") + "checked depth "
                        + std::to_string (counted.depth) + ", elements " + std::to_string (counted.elements)
                        + ", attributes " + std::to_string (counted.attributes) + ", names "
                        + std::to_string (counted.names) + " of " + std::to_string (counted.nameBytes) + " bytes; parsed "
                        + (root == nullptr ? std::string ("nothing")
                                           : "depth " + std::to_string (parsed.depth) + ", elements "
                                                 + std::to_string (parsed.elements) + ", attributes "
                                                 + std::to_string (parsed.attributes) + ", names "
                                                 + std::to_string (parsed.names.size()) + " of "
                                                 + std::to_string (parsed.nameBytes) + " bytes");
            }
        }
    }
    return accepted;
}

const char* const markupCharacters = "<>/=\"'&;#!?-[]x \t\r\n";

// One to four changes: bytes flipped, set, inserted, deleted; a markup
// character spelled in an overlong form or one added so; characters that are
// no UTF-8 scalar, markup fragments, a copied slice.
std::string mutated (std::string s, std::mt19937& rng)
{
    const int changes = 1 + (int) (rng() % 4);
    for (int n = 0; n < changes && ! s.empty(); ++n)
    {
        const auto at = (size_t) (rng() % s.size());
        switch (rng() % 9)
        {
            case 0: s[at] = (char) (s[at] ^ (1 << (rng() % 8))); break;
            case 1: s[at] = (char) (rng() % 256); break;
            case 2: s.insert (at, 1, (char) (rng() % 256)); break;
            case 3: s.erase (at, 1 + rng() % 3); break;
            case 4:
            case 5:
            {
                // The next markup character from here, spelled overlong.
                const auto found = s.find_first_of (markupCharacters, at);
                if (found != std::string::npos)
                    s.replace (found, 1, overlongForm ((unsigned char) s[found], 2 + (int) (rng() % 5)));
                break;
            }
            case 6:
                s.insert (at, overlongForm ((unsigned char) markupCharacters[rng() % std::strlen (markupCharacters)],
                                            2 + (int) (rng() % 5)));
                break;
            case 7:
            {
                static const char* const fragments[] { "\xed\xa0\x80", "\xed\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80",
                                                       "\x80", "\xc0\x80", "\xc3", "<a>", "</a>", "<b/>", "&#233;", "&#x10FFFF;",
                                                       "&amp;", "&lt;", "<![CDATA[x]]>", "<!--c-->", "\"", "'", " c=\"d\"",
                                                       "\x1c", "\xe2\x80\x80", "\xe3\x80\x80" };
                s.insert (at, fragments[rng() % std::size (fragments)]);
                break;
            }
            default:
            {
                const auto from = (size_t) (rng() % s.size());
                const auto length = std::min<size_t> (1 + rng() % 200, s.size() - from);
                s.insert (at, s.substr (from, length));
            }
        }
    }
    return s;
}

// The parser asks the C library which characters are blank, by the calling
// thread's locale: in the C locale only the six of ASCII, in a UTF-8 locale
// (as a host may run under) also U+1680, U+2000 to U+2006, U+2008 to U+200A,
// U+2028, U+2029, U+205F and U+3000. This thread's character classes from
// such a locale while the object lives.
class Utf8CharacterClasses
{
public:
    Utf8CharacterClasses() : own (newlocale (LC_CTYPE_MASK, "C.UTF-8", (locale_t) nullptr))
    {
        if (own != (locale_t) nullptr)
            before = uselocale (own);
    }
    ~Utf8CharacterClasses()
    {
        if (own != (locale_t) nullptr)
        {
            uselocale (before);
            freelocale (own);
        }
    }
    Utf8CharacterClasses (const Utf8CharacterClasses&) = delete;
    Utf8CharacterClasses& operator= (const Utf8CharacterClasses&) = delete;

    bool inUse() const noexcept { return own != (locale_t) nullptr; }

private:
    locale_t own;
    locale_t before = (locale_t) nullptr;
};
} // namespace

// For crafted forms and for random mutations of real states and preset files,
// whenever the check lets a text through, the parsed tree has exactly the
// depth, elements and attributes the check counted; text that is not strict
// UTF-8 never gets through. Both in the C locale and with the blanks of a
// UTF-8 locale, which the parser then skips where the check takes none.
TEST (StateText, CheckAndParserAgreeOnEveryTextTheCheckTakes)
{
    OrvanaAudioProcessor p;
    auto state = p.getValueTreeState().copyState();
    state.setProperty (StateIds::presetname, juce::String (juce::CharPointer_UTF8 ("M\xc3\xb6tley & \"Quotes\" <x> \xe2\x82\xac")),
                       nullptr);
    state.setProperty (StateIds::typetag, juce::String (juce::CharPointer_UTF8 ("Pad \xf0\x9f\x8e\xb9")), nullptr);
    const auto xml = state.createXml();
    const std::string small = "<?xml version=\"1.0\"?>\r\n<!-- c --><r a=\"1\" b='x&amp;y' base64:c=\"QUJD\" a='2'>"
                              "<c x=\"&#233;&#x20AC;\"/>t&lt;<![CDATA[<z>]]><d>\xc3\xa9<e f=\"g\" base64:=\"\"/></d></r>";
    const std::string sources[] {
        small,
        xml->toString (juce::XmlElement::TextFormat().singleLine()).toStdString(),
        orvana::presets::presetFileText (*xml).toStdString(),
    };

    int accepted = 0, refused = 0;
    auto run = [&] (const std::string& bytes, const char* what)
    {
        std::string fault;
        const bool taken = checkAgreesWithParser (bytes, fault);
        ++(taken ? accepted : refused);
        if (! fault.empty())
            ADD_FAILURE() << what << ": " << fault << "\n" << bytes.substr (0, 300);
        if (taken && ! orvana::isStrictUtf8 (bytes.data(), bytes.size()))
            ADD_FAILURE() << what << ": taken although not strict UTF-8\n" << bytes.substr (0, 300);
        return fault.empty();
    };

    for (const auto& source : sources)
        ASSERT_TRUE (run (source, "source")) << source.substr (0, 100);

    // Crafted: each character of the small text in every overlong form, and
    // characters that are no scalar value, or no character at all, put before it.
    for (size_t i = 0; i < small.size(); ++i)
    {
        if ((unsigned char) small[i] >= 0x80)
            continue;
        for (int bytes = 2; bytes <= 6; ++bytes)
        {
            auto s = small;
            s.replace (i, 1, overlongForm ((unsigned char) small[i], bytes));
            run (s, "overlong");
        }
        for (const char* fragment : { "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf7\xbf\xbf\xbf", "\x80", "\xc0\x80", "\xe2\x82" })
            run (small.substr (0, i) + fragment + small.substr (i), "not a scalar");
    }
    EXPECT_EQ (accepted, 3);

    // Characters that one locale or system or another counts as blank, before
    // each character of the small text: in a tag or the prolog the check
    // takes none of them beyond ASCII, between elements they are text.
    auto blanksEverywhere = [&]
    {
        for (size_t i = 0; i <= small.size(); ++i)
            for (const char* blank : { " ", "\t", "\x0b", "\x1c", "\x1f", "\xc2\x85", "\xc2\xa0", "\xe1\x9a\x80",
                                       "\xe2\x80\x80", "\xe2\x80\x8a", "\xe2\x80\xa8", "\xe3\x80\x80" })
                if (! run (small.substr (0, i) + blank + small.substr (i), "blank"))
                    return;
    };
    blanksEverywhere();
    {
        Utf8CharacterClasses utf8;
        ASSERT_TRUE (utf8.inUse()) << "no C.UTF-8 locale";
        ASSERT_TRUE (juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) 0x3000));
        blanksEverywhere();
    }

    std::mt19937 rng (29);
    const int iterations = orvana::test::fullOrSanitized (20000, 1000);
    auto mutations = [&] (int from, int to)
    {
        for (int i = from; i < to; ++i)
            if (! run (mutated (sources[(size_t) i % std::size (sources)], rng), "mutation"))
                return;
    };
    mutations (0, iterations / 2);
    {
        Utf8CharacterClasses utf8;
        mutations (iterations / 2, iterations);
    }
    // Both ways are walked often.
    EXPECT_GT (accepted, iterations / 10);
    EXPECT_GT (refused, iterations / 10);
}

// What the check takes, the framework's writer writes back into text the check
// takes again with the same counts: a state read once stays readable through
// every later save, also when its values spelled plainly what the writer
// spells as references. Text between tags is not counted so: there the check
// counts only the references written, not the characters the writer would
// spell as references, and an element written back with its text could hold
// more. No save writes such text: a state becomes a ValueTree
// (ValueTree::fromXml), which drops text between tags, and is written from
// that tree. So the texts here have none.
TEST (StateText, TextsTakenAreTakenAgainOnceWritten)
{
    auto value = [] (const juce::String& v) { return "<APVTSOrvanapluginin presetname=\"" + v + "\"/>"; };
    juce::String manyValues ("<APVTSOrvanapluginin");
    for (int i = 0; i < orvana::maximumStateAttributes; ++i)
        manyValues << " a" << i % 100 << "=\"\n\t\r<\"";

    // The plug-in's own longest texts: a name and a type tag of markup only.
    const auto ownLongest = "<APVTSOrvanapluginin presetname=\"" + juce::String::repeatedString ("&amp;", 246)
                            + "\" typetag=\"" + juce::String::repeatedString ("&amp;", 255) + "\"/>";
    // Values at the reference cost allowed: 256 references in 64 KB.
    const int costly = (int) (orvana::maximumAttributeReferenceCost / 256);
    const juce::String texts[] {
        ownLongest,
        value (juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), 2000)),
        value (juce::String::repeatedString ("p", costly - 256) + juce::String::repeatedString ("<", 256)),
        value (juce::String::repeatedString ("p", costly - 256 * 4) + juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb9")), 256)),
        manyValues + "/>",
    };
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.substring (0, 60));
        orvana::XmlShapeCounts first, again;
        ASSERT_EQ (orvana::checkXmlShape (text, false, &first), orvana::XmlShape::fine);
        const auto parsed = juce::parseXML (text);
        ASSERT_NE (parsed, nullptr);
        for (const auto& format : { juce::XmlElement::TextFormat().singleLine(), juce::XmlElement::TextFormat() })
        {
            const auto written = parsed->toString (format);
            EXPECT_EQ (orvana::checkXmlShape (written, false, &again), orvana::XmlShape::fine);
            EXPECT_EQ (again.elements, first.elements);
            EXPECT_EQ (again.attributes, first.attributes);
        }
    }
}
