#include "parameters/StateText.h"

#include "parameters/ParameterIds.h"

#include <cstring>
#include <limits>

namespace orvana
{
namespace
{
// The framework's parser, working on UTF-8 bytes, counts these as blanks.
bool isBlank (char c) { return c == ' ' || (c >= 9 && c <= 13); }

// ASCII characters the framework's parser takes in tag and attribute names.
bool isNameChar (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
           || c == ':' || c == '.';
}

int hexDigit (char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A cursor over NUL-terminated UTF-8 that accepts only what the framework's
// parser reads in one plain way. Everything it lets through, the parser reads
// exactly as this walk does, so the nesting it counts is the parser's
// recursion depth.
class ShapeWalker
{
public:
    explicit ShapeWalker (const char* text) noexcept : p (text) {}

    XmlShape walk (bool rootStartTagOnly)
    {
        // Prolog: blanks, comments and processing instructions (the
        // declaration among them), then the root; no document type.
        if (const auto r = skipBlanksAndComments (true); r != XmlShape::fine)
            return r;
        if (*p == 0)
            return XmlShape::cut;
        if (*p != '<' || p[1] == '!')
            return XmlShape::refused;

        bool opened = false;
        if (const auto r = startTag (opened); r != XmlShape::fine)
            return r;
        if (! opened || rootStartTagOnly)
            return XmlShape::fine;

        for (int depth = 1; depth > 0;)
        {
            // The parser skips blanks and comments, and rolls back over them
            // when text follows; a processing instruction here would make it
            // loop for ever, so none is taken.
            if (const auto r = skipBlanksAndComments (false); r != XmlShape::fine)
                return r;
            if (*p == 0)
                return XmlShape::cut;

            if (*p != '<')
            {
                if (const auto r = characterBlock(); r != XmlShape::fine)
                    return r;
                continue;
            }
            if (p[1] == '/')
            {
                const char* end = std::strchr (p, '>');
                if (end == nullptr)
                    return XmlShape::cut;
                p = end + 1;
                --depth;
                continue;
            }
            if (p[1] == '!')
            {
                if (std::strncmp (p + 2, "[CDATA[", 7) != 0)
                    return XmlShape::refused;
                if (! skipPast (9, "]]>"))
                    return XmlShape::cut;
                continue;
            }
            if (const auto r = startTag (opened); r != XmlShape::fine)
                return r;
            if (opened && ++depth > maximumStateNesting)
                return XmlShape::refused;
        }
        return XmlShape::fine;
    }

private:
    XmlShape skipBlanksAndComments (bool instructionsAllowed)
    {
        for (;;)
        {
            while (isBlank (*p))
                ++p;
            if (atComment())
            {
                if (! skipPast (4, "-->"))
                    return XmlShape::cut;
                continue;
            }
            if (p[0] != '<' || p[1] != '?')
                return XmlShape::fine;
            if (! instructionsAllowed)
                return XmlShape::refused;
            if (! skipPast (2, "?>"))
                return XmlShape::cut;
        }
    }

    // At '<': the name, then name="value" pairs up to ">" or "/>".
    XmlShape startTag (bool& opened)
    {
        if (++elements > maximumStateElements)
            return XmlShape::refused;
        ++p;
        if (! isNameChar (*p))
            return *p == 0 ? XmlShape::cut : XmlShape::refused;
        while (isNameChar (*p))
            ++p;

        for (;;)
        {
            while (isBlank (*p))
                ++p;
            const char c = *p;
            if (c == 0)
                return XmlShape::cut;
            if (c == '>')
            {
                ++p;
                opened = true;
                return XmlShape::fine;
            }
            if (c == '/')
            {
                if (p[1] != '>')
                    return p[1] == 0 ? XmlShape::cut : XmlShape::refused;
                p += 2;
                opened = false;
                return XmlShape::fine;
            }
            if (! isNameChar (c) || ++attributes > maximumStateAttributes)
                return XmlShape::refused;
            while (isNameChar (*p))
                ++p;
            while (isBlank (*p))
                ++p;
            if (*p != '=')
                return *p == 0 ? XmlShape::cut : XmlShape::refused;
            ++p;
            while (isBlank (*p))
                ++p;
            if (*p != '"' && *p != '\'')
                return *p == 0 ? XmlShape::cut : XmlShape::refused;
            if (const auto r = quotedValue(); r != XmlShape::fine)
                return r;
        }
    }

    XmlShape quotedValue()
    {
        const char quote = *p++;
        for (;;)
        {
            const char c = *p;
            if (c == 0)
                return XmlShape::cut;
            if (c == quote)
            {
                ++p;
                return XmlShape::fine;
            }
            if (c == '&')
            {
                if (const auto r = entity(); r != XmlShape::fine)
                    return r;
                continue;
            }
            ++p;
        }
    }

    // Text between tags, up to a '<' that does not open a comment.
    XmlShape characterBlock()
    {
        for (;;)
        {
            const char c = *p;
            if (c == 0)
                return XmlShape::cut;
            if (c == '&')
            {
                if (const auto r = entity(); r != XmlShape::fine)
                    return r;
                continue;
            }
            if (atComment())
            {
                if (! skipPast (4, "-->"))
                    return XmlShape::cut;
                continue;
            }
            if (c == '<')
                return XmlShape::fine;
            ++p;
        }
    }

    // At '&': one of the five named entities, or a character number. Other
    // names would send the parser to a document type or past the value's end.
    XmlShape entity()
    {
        ++p;
        for (const char* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto length = std::strlen (name);
            if (juce::CharacterFunctions::compareIgnoreCaseUpTo (juce::CharPointer_ASCII (p),
                                                                 juce::CharPointer_ASCII (name), (int) length) == 0)
            {
                p += length;
                return XmlShape::fine;
            }
        }
        if (*p != '#')
            return std::strlen (p) < 5 ? XmlShape::cut : XmlShape::refused;

        ++p;
        const bool hex = *p == 'x' || *p == 'X';
        if (hex)
            ++p;
        juce::uint64 value = 0;
        int digits = 0;
        for (;; ++p, ++digits)
        {
            const int d = hex ? hexDigit (*p) : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
            if (d < 0)
                break;
            if (digits == (hex ? 8 : 12))
                return XmlShape::refused;
            value = value * (hex ? 16u : 10u) + (juce::uint64) d;
        }
        if (*p == 0)
            return XmlShape::cut;
        if (*p != ';' || digits == 0 || value == 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            return XmlShape::refused;
        ++p;
        return XmlShape::fine;
    }

    bool atComment() const noexcept { return p[0] == '<' && p[1] == '!' && p[2] == '-' && p[3] == '-'; }

    // Moves past the first `terminator` found from `offset` bytes on; false
    // when the text ends first.
    bool skipPast (size_t offset, const char* terminator) noexcept
    {
        const char* end = std::strstr (p + offset, terminator);
        if (end == nullptr)
            return false;
        p = end + std::strlen (terminator);
        return true;
    }

    const char* p;
    int elements = 0, attributes = 0;
};

} // namespace

XmlShape checkXmlShape (const juce::String& text, bool rootStartTagOnly)
{
    return ShapeWalker (text.toRawUTF8()).walk (rootStartTagOnly);
}

std::optional<juce::String> stateTextFromBytes (const char* data, std::size_t size)
{
    if (size >= 3 && (unsigned char) data[0] == 0xef && (unsigned char) data[1] == 0xbb && (unsigned char) data[2] == 0xbf)
    {
        data += 3;
        size -= 3;
    }
    if (size == 0 || size > (std::size_t) std::numeric_limits<int>::max() || std::memchr (data, 0, size) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (data, (int) size))
        return std::nullopt;
    return juce::String::fromUTF8 (data, (int) size);
}

bool isStateTypeTag (const juce::String& tagName)
{
    return tagName.equalsIgnoreCase (StateIds::stateType.toString());
}

std::unique_ptr<juce::XmlElement> parseStateText (const juce::String& text)
{
    if (checkXmlShape (text, false) != XmlShape::fine)
        return nullptr;
    auto root = juce::parseXML (text);
    if (root == nullptr || ! isStateTypeTag (root->getTagName()))
        return nullptr;
    return root;
}
} // namespace orvana
