#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace orvana::presets
{
/** Files above this size are not presets (a real one is about 30 KB): the scan
    skips them and the load refuses them. */
inline constexpr juce::int64 maximumPresetFileBytes = 1 << 20;

/** The text of a preset file for a state tree's XML, byte for byte: the
    framework's writer with its default format (declaration, an empty line,
    attributes wrapped after 60 columns, children indented by 2, CR LF). */
juce::String presetFileText (const juce::XmlElement& state);

/** Writes the text as the file's whole content: to a hidden temporary file in
    the same folder (created when missing), then moved over the file, so an
    existing preset is replaced whole or not at all. Returns whether the file
    now holds the text. */
bool writePresetFile (const juce::File& file, const juce::String& text);

/** The file's bytes as text: only a file (not a folder) of at most maxBytes, valid
    UTF-8 (a UTF-8 byte-order mark is dropped) and free of zero bytes. */
std::optional<juce::String> readPresetText (const juce::File& file, juce::int64 maxBytes = maximumPresetFileBytes);

/** Reads and checks a whole preset file: within the size limit, well-formed,
    of a safe shape (parameters/StateText.h), with the state type as its root
    tag. Null otherwise. */
std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file);

/** The text of the root element's "typetag" attribute, read from the start of
    the file without building the document and without bringing any of the
    file's names to the framework (readRootAttribute); the empty text when the
    attribute is missing or the root start tag cannot be read. */
juce::String readPresetTypeTag (const juce::File& file);
} // namespace orvana::presets
