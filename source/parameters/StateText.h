#pragma once

// The state tree as text from outside (a host's saved state, a preset file):
// the checks that stand between those bytes and the framework's XML parser.
// Both roads into the state go through them; they need the framework's core
// only.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace orvana
{
/** Deepest element nesting a state's text may have, in levels of elements
    (the root alone is one; the state tree has two). The framework's parser,
    its tree conversion and its element's destructor each recurse once per
    level: a deep text overflows the stack of the thread that reads it. */
inline constexpr int maximumStateNesting = 16;

/** Most elements and attributes a state's text may hold: a state has 345
    elements and 721 attributes, and these leave room for six times as many
    parameters. The framework's parser looks every tag and attribute name up
    in its sorted list of names, comparing it byte by byte with two dozen
    others, and the tree conversion looks each tag up again: 8,192 elements
    and 16,384 attributes of 64-byte names took 70 ms to restore, and a
    project of 32 instances holding such states 2.4 s (see also
    maximumStateNameBytesInAll). */
inline constexpr int maximumStateElements = 2048;
inline constexpr int maximumStateAttributes = 4096;

/** Longest tag or attribute name (a state's longest is 19 bytes). The
    framework keeps every name in one sorted pool, and a name read compares
    with a dozen pooled ones byte by byte: names of hundreds of bytes sharing
    a long start made a text of the size limit take a third of a second. */
inline constexpr int maximumStateNameBytes = 64;

/** Most bytes of tag and attribute names a state's text may hold, each name
    counted wherever it stands as one (a state's come to 4,418 bytes). The
    framework's parser looks every name it reads up in its sorted list of
    names, comparing it byte by byte with two dozen listed ones: with names of
    32 bytes, a state of as many elements and attributes as allowed took
    17 ms to restore, and a project of 32 instances holding such states
    0.6 s more than one of plain states. */
inline constexpr int maximumStateNameBytesInAll = 1 << 15;

/** Most distinct names a state's text may bring to the framework: its tag
    and attribute names, and the property names the framework's tree
    conversion makes of attribute names that start with "base64:" (the rest
    of the name), all counted together. A state has 37 (its root tag, 33 root
    settings, "PARAM", "id" and "value"); the rest is room for the settings of
    later versions. The framework keeps every name it reads or makes in one
    sorted list for the whole process, where each new name moves every name
    that sorts after it, and drops the names no longer used only every 30
    seconds: texts of thousands of distinct names (13,500 fit into a preset
    file's root tag) made each read cost more than the one before, and a
    category of 60 such preset files held the window's opening for over a
    minute. */
inline constexpr int maximumStateNames = 256;

/** Most character references a state's text may hold, in attribute values
    and content together (a state the plug-in writes holds at most about
    500). Each costs the parser an allocation or more; in values the
    characters the writer spells as references count too (see below). */
inline constexpr int maximumStateReferences = 1 << 16;

/** Most work the framework's parser may do on the character references in
    attribute values. At each reference in a value it copies the whole value
    read so far, so a value costs about its references times its length in
    bytes (a million references in one value held the parser for minutes);
    this bounds the sum of that product over a text to 16 MB of copying, a
    few milliseconds (at 256 MB a value after 7 MB of plain text took a
    quarter of a second, and a project of such states seconds). The characters the
    framework's writer spells as references (markup, controls, anything
    beyond ASCII) count as references wherever the text spells them plainly,
    so a state read once is read again after the writer has written it. A
    state's own texts (a preset name, a type tag: at most 255 bytes each)
    cost at most 130,000. */
inline constexpr juce::uint64 maximumAttributeReferenceCost = 1u << 24;

/** Longest state text a host may hand over (a full state is about 30 KB).
    Room for any preset file the library reads, written again by the
    framework's writer, whose escapes make at most six bytes of one. */
inline constexpr std::size_t maximumStateTextBytes = 8u << 20;

/** How a text stands against the framework's XML parser. */
enum class XmlShape
{
    fine,      // the parser can take it (as far as was asked)
    cut,       // the text ends before what was asked is complete
    refused    // something the parser could take wrongly, too deeply or too slowly
};

/** What a walk found: the deepest level of an element (the root's is 1), the
    elements (not counting the framework's text elements) and attributes, the
    distinct names (see maximumStateNames) and the bytes of all names. */
struct XmlShapeCounts
{
    int depth = 0, elements = 0, attributes = 0, names = 0, nameBytes = 0;
};

/** Walks a text the way the framework's XML parser will and refuses what could
    make it read another file, expand entities, skip text, loop, or recurse or
    grow without bound, or keep it busy: bytes that are not strict UTF-8
    (parameters/StrictUtf8.h), a document type, a processing instruction after
    the prolog, unknown or malformed entities, a '<' inside a tag, anything but
    name="value" between a tag's name and its end, nesting deeper than
    maximumStateNesting, more elements, attributes, CDATA sections (each an
    element to the parser), references or distinct names than allowed, names
    longer than maximumStateNameBytes or more bytes of names than
    maximumStateNameBytesInAll, references in values beyond
    maximumAttributeReferenceCost.
    With rootStartTagOnly it stops after the root element's start tag. When
    counts is given, it receives what the walk counted (for a fine text, what
    the parser's tree holds). */
XmlShape checkXmlShape (const juce::String& text, bool rootStartTagOnly, XmlShapeCounts* counts = nullptr);

/** The value of the root element's first attribute of the given name, as
    the framework's parser reads it, when the text's root start tag is of a
    safe shape (checkXmlShape with rootStartTagOnly; its verdict is returned,
    and the value set only when it is fine): the empty text when the root has
    no such attribute. The parser sees only a document made of that one
    attribute as the text spells it (under the given name as its tag too), so
    no name the text holds enters the framework's list of names (see
    maximumStateNames): reading one attribute of many files costs each file
    the same, whatever the files before it held. */
XmlShape readRootAttribute (const juce::String& text, const juce::Identifier& name, juce::String& value);

/** Bytes as text: strict UTF-8 (parameters/StrictUtf8.h; a UTF-8 byte-order
    mark is dropped), not empty and free of zero bytes; nothing otherwise. */
std::optional<juce::String> stateTextFromBytes (const char* data, std::size_t size);

/** True when a root tag is the state type, compared without regard to case. */
bool isStateTypeTag (const juce::String& tagName);

/** Parses a whole state text when it is of a safe shape and its root is the
    state type; null otherwise. */
std::unique_ptr<juce::XmlElement> parseStateText (const juce::String& text);
} // namespace orvana
