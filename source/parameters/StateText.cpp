#include "parameters/StateText.h"

#include "parameters/ParameterIds.h"
#include "parameters/StrictUtf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace orvana
{
namespace
{
// The blanks every locale counts. The framework's parser decodes each
// character and asks the C library (iswspace), by the locale the host runs
// under: a UTF-8 locale adds characters beyond ASCII (glibc: U+1680, U+2000 to
// U+2006, U+2008 to U+200A, U+2028, U+2029, U+205F, U+3000), another C library
// may add others. The walk takes none of those as blank: where the parser
// would skip one (in the prolog, inside a tag) the walk meets a character that
// cannot stand there and refuses the text; between elements it reads one as
// text, as the parser does when text follows, and no element changes.
bool isBlank (char c) { return c == ' ' || (c >= 9 && c <= 13); }

// ASCII characters the framework's parser takes in tag and attribute names.
bool isNameChar (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
           || c == ':' || c == '.';
}

// ASCII characters the framework's XML writer puts into a value as they are;
// it writes every other character (markup, controls, anything beyond ASCII)
// as a character reference.
bool isWrittenPlain (unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || (c != 0 && std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", c) != nullptr);
}

// Bytes of UTF-8 a character takes.
int utf8Bytes (juce::uint64 c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Whether the text starts with the lower-case ASCII name, in any case.
bool startsWithIgnoringCase (const char* text, const char* name)
{
    for (; *name != 0; ++text, ++name)
    {
        const char c = *text >= 'A' && *text <= 'Z' ? (char) (*text - 'A' + 'a') : *text;
        if (c != *name)
            return false;
    }
    return true;
}

int hexDigit (char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The distinct names of a text, as slices of it; at most maximumStateNames.
class NameSet
{
public:
    // Adds the name; false when it is new and the set is full.
    bool add (std::string_view name) noexcept
    {
        std::uint32_t hash = 2166136261u;
        for (const char c : name)
            hash = (hash ^ (unsigned char) c) * 16777619u;
        for (auto slot = (std::size_t) hash;; ++slot)
        {
            auto& entry = entries[slot & (capacity - 1)];
            if (entry.data() == nullptr)
            {
                if (count == maximumStateNames)
                    return false;
                entry = name;
                ++count;
                return true;
            }
            if (entry == name)
                return true;
        }
    }

    int size() const noexcept { return count; }

private:
    static constexpr std::size_t capacity = std::bit_ceil (2 * (std::size_t) maximumStateNames);
    std::array<std::string_view, capacity> entries {};
    int count = 0;
};

// The framework's tree conversion makes a property of an attribute named
// "base64:" and more under the rest of the name (when the value is base64).
constexpr std::string_view base64Prefix = "base64:";

// A cursor over NUL-terminated strict UTF-8 that accepts only what the
// framework's parser reads in one plain way. In such text every byte below
// 0x80 is the character the parser reads there and every other byte belongs
// to a character beyond ASCII, which is never markup: everything the walk
// lets through, the parser reads exactly as the walk does, so the nesting it
// counts is the parser's recursion depth and the elements and attributes it
// counts are those of the parsed tree.
class ShapeWalker
{
public:
    // Notes where the root start tag's first attribute of the wanted name
    // (when one is given) is spelled: its value in its quotes.
    explicit ShapeWalker (const char* text, std::string_view wanted = {}) noexcept : p (text), wantedName (wanted) {}

    XmlShapeCounts counts() const noexcept { return { deepest, elements, attributes, names.size(), nameBytes }; }

    // The wanted attribute's value as spelled, quotes included; empty when
    // the root start tag has none.
    std::string_view wantedValue() const noexcept { return wanted; }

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
        if (const auto r = startTag (opened, 1); r != XmlShape::fine)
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
                // The parser makes an element of each section.
                if (std::strncmp (p + 2, "[CDATA[", 7) != 0 || ++cdataSections > maximumStateElements)
                    return XmlShape::refused;
                if (! skipPast (9, "]]>"))
                    return XmlShape::cut;
                continue;
            }
            if (const auto r = startTag (opened, depth + 1); r != XmlShape::fine)
                return r;
            if (opened)
                ++depth;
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

    // At '<': the name, then name="value" pairs up to ">" or "/>", of an
    // element at the given level (the root's is 1).
    XmlShape startTag (bool& opened, int level)
    {
        if (++elements > maximumStateElements || level > maximumStateNesting)
            return XmlShape::refused;
        deepest = std::max (deepest, level);
        ++p;
        if (! isNameChar (*p))
            return *p == 0 ? XmlShape::cut : XmlShape::refused;
        if (skipName().empty())
            return XmlShape::refused;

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
            const auto name = skipName();
            if (name.empty()
                || (name.size() > base64Prefix.size() && name.starts_with (base64Prefix)
                    && ! names.add (name.substr (base64Prefix.size()))))
                return XmlShape::refused;
            while (isBlank (*p))
                ++p;
            if (*p != '=')
                return *p == 0 ? XmlShape::cut : XmlShape::refused;
            ++p;
            while (isBlank (*p))
                ++p;
            if (*p != '"' && *p != '\'')
                return *p == 0 ? XmlShape::cut : XmlShape::refused;
            const char* value = p;
            if (const auto r = quotedValue(); r != XmlShape::fine)
                return r;
            if (level == 1 && wanted.empty() && ! wantedName.empty() && name == wantedName)
                wanted = std::string_view (value, (std::size_t) (p - value));
        }
    }

    // A value costs the parser about its references times its length; the
    // characters the writer spells as references count whether this text
    // spells them so or not, so that a state read here is read again after
    // the writer has written it.
    XmlShape quotedValue()
    {
        const char quote = *p++;
        juce::uint64 valueReferences = 0, length = 0;
        for (;;)
        {
            const char c = *p;
            if (c == 0)
                return XmlShape::cut;
            if (c == quote)
            {
                ++p;
                referenceCost += valueReferences * length;
                return referenceCost > maximumAttributeReferenceCost ? XmlShape::refused : XmlShape::fine;
            }
            if (c == '&')
            {
                int bytes = 0;
                if (const auto r = entity (bytes); r != XmlShape::fine)
                    return r;
                ++valueReferences;
                length += (juce::uint64) bytes;
                continue;
            }
            const auto b = (unsigned char) c;
            if (b < 0x80 ? ! isWrittenPlain (b) : b >= 0xc0)
            {
                ++valueReferences;
                if (++references > maximumStateReferences)
                    return XmlShape::refused;
            }
            ++length;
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
                int bytes = 0;
                if (const auto r = entity (bytes); r != XmlShape::fine)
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
    // Gives the bytes of UTF-8 the character takes.
    XmlShape entity (int& bytes)
    {
        ++p;
        bytes = 1;
        if (++references > maximumStateReferences)
            return XmlShape::refused;
        if (*p != '#')
        {
            // The parser compares the names without regard to case, by the
            // system's upper case: in some locales a character beyond ASCII
            // (U+017F for 's') matches a letter too. Only ASCII spellings
            // pass here; the rest is refused as an unknown name.
            for (const char* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            {
                const auto length = std::strlen (name);
                if (startsWithIgnoringCase (p, name))
                {
                    p += length;
                    return XmlShape::fine;
                }
            }
            return std::strlen (p) < 5 ? XmlShape::cut : XmlShape::refused;
        }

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
        bytes = utf8Bytes (value);
        return XmlShape::fine;
    }

    // Past a tag's or attribute's name, which is counted among the text's
    // names; empty when it is too long, one name too many or more bytes of
    // names than allowed.
    std::string_view skipName() noexcept
    {
        const char* start = p;
        while (isNameChar (*p))
            ++p;
        const std::string_view name (start, (std::size_t) (p - start));
        if (name.size() > (std::size_t) maximumStateNameBytes || ! names.add (name))
            return {};
        nameBytes += (int) name.size();
        return nameBytes <= maximumStateNameBytesInAll ? name : std::string_view();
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
    int deepest = 0, elements = 0, attributes = 0, cdataSections = 0, references = 0, nameBytes = 0;
    juce::uint64 referenceCost = 0;
    NameSet names;
    std::string_view wantedName, wanted;
};

} // namespace

XmlShape checkXmlShape (const juce::String& text, bool rootStartTagOnly, XmlShapeCounts* counts)
{
    // A string holds whatever bytes it was made from: only strict UTF-8 is
    // read the same by the walk and the parser.
    const char* bytes = text.toRawUTF8();
    if (! isStrictUtf8 (bytes, std::strlen (bytes)))
        return XmlShape::refused;
    ShapeWalker walker (bytes);
    const auto shape = walker.walk (rootStartTagOnly);
    if (counts != nullptr)
        *counts = walker.counts();
    return shape;
}

XmlShape readRootAttribute (const juce::String& text, const juce::Identifier& name, juce::String& value)
{
    const char* bytes = text.toRawUTF8();
    if (! isStrictUtf8 (bytes, std::strlen (bytes)))
        return XmlShape::refused;
    const auto pooledName = name.toString();
    const std::string_view wantedName (pooledName.toRawUTF8(), pooledName.getNumBytesAsUTF8());
    ShapeWalker walker (bytes, wantedName);
    const auto shape = walker.walk (true);
    if (shape != XmlShape::fine)
        return shape;

    value = {};
    const auto spelled = walker.wantedValue();
    if (spelled.empty())
        return shape;

    // The attribute alone, its name as the tag: the framework pools both
    // names already, since the identifier holds its name.
    juce::String document;
    document.preallocateBytes (2 * wantedName.size() + spelled.size() + 8);
    document << "<" << pooledName << " " << pooledName << "="
             << juce::String::fromUTF8 (spelled.data(), (int) spelled.size()) << "/>";
    if (const auto root = juce::XmlDocument (document).getDocumentElement (true))
        value = root->getStringAttribute (name);
    return shape;
}

std::optional<juce::String> stateTextFromBytes (const char* data, std::size_t size)
{
    if (size >= 3 && (unsigned char) data[0] == 0xef && (unsigned char) data[1] == 0xbb && (unsigned char) data[2] == 0xbf)
    {
        data += 3;
        size -= 3;
    }
    if (size == 0 || size > (std::size_t) std::numeric_limits<int>::max() || std::memchr (data, 0, size) != nullptr
        || ! isStrictUtf8 (data, size))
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
