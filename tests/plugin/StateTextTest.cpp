// The checks a state's text from outside (a host's saved state, a preset
// file) passes before the framework's parser sees it.

#include <gtest/gtest.h>

#include "parameters/StateText.h"
#include "support/ProcessorHarness.h"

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

    auto attributes = [] (int count)
    {
        juce::String text;
        text.preallocateBytes ((size_t) count * 12); // one copy, not one a step
        for (int i = 0; i < count; ++i)
            text << " a" << i << "=\"\"";
        return text;
    };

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
