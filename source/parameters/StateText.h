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
/** Deepest element nesting a state's text may have (the state tree has two
    levels). The framework's parser, its tree conversion and its element's
    destructor each recurse once per level: a deep text overflows the stack of
    the thread that reads it. */
inline constexpr int maximumStateNesting = 16;

/** Most elements and attributes a state's text may hold. A state has 345
    elements and 721 attributes; the framework keeps an element's attributes
    and its pool of attribute names in lists that grow by a linear search or
    insertion per entry, so a text of a few megabytes of distinct names would
    keep the parser busy for minutes. */
inline constexpr int maximumStateElements = 8192;
inline constexpr int maximumStateAttributes = 16384;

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

/** Walks a text the way the framework's XML parser will and refuses what could
    make it read another file, expand entities, skip text, loop, or recurse or
    grow without bound: a document type, a processing instruction after the
    prolog, unknown or malformed entities, a '<' inside a tag, anything but
    name="value" between a tag's name and its end, nesting deeper than
    maximumStateNesting, more elements or attributes than allowed.
    With rootStartTagOnly it stops after the root element's start tag. */
XmlShape checkXmlShape (const juce::String& text, bool rootStartTagOnly);

/** Bytes as text: valid UTF-8 (a UTF-8 byte-order mark is dropped), not
    empty and free of zero bytes; nothing otherwise. */
std::optional<juce::String> stateTextFromBytes (const char* data, std::size_t size);

/** True when a root tag is the state type, compared without regard to case. */
bool isStateTypeTag (const juce::String& tagName);

/** Parses a whole state text when it is of a safe shape and its root is the
    state type; null otherwise. */
std::unique_ptr<juce::XmlElement> parseStateText (const juce::String& text);
} // namespace orvana
