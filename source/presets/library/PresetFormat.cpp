#include "presets/library/PresetFormat.h"

#include "parameters/ParameterIds.h"
#include "parameters/StateText.h"
#include "parameters/StrictUtf8.h"

namespace orvana::presets
{
// A preset file the library reads is one the host-state restore takes.
static_assert (maximumStateTextBytes >= 6 * (std::size_t) maximumPresetFileBytes + 4096);

namespace
{
// How much of a file the scan reads first: the root start tag of a preset
// takes about 1 KB.
constexpr int typeTagPrefixBytes = 2048;

// The length of the bytes without a character cut off at their end; bytes
// that break the rule elsewhere stay, for the text's check to refuse.
size_t withoutCutSequence (const char* data, size_t size)
{
    const auto prefix = strictUtf8Prefix (data, size);
    return prefix.cutAtEnd ? prefix.bytes : size;
}
} // namespace

juce::String presetFileText (const juce::XmlElement& state)
{
    return state.toString (juce::XmlElement::TextFormat());
}

bool writePresetFile (const juce::File& file, const juce::String& text)
{
    const auto folder = file.getParentDirectory();
    if (! folder.createDirectory().wasOk())
        return false;

    // A hidden name without the preset extension, so that a write cut short
    // leaves nothing the scan would list.
    const auto temporary = folder.getNonexistentChildFile (".orvana-save", ".tmp", false);
    bool written = false;
    {
        juce::FileOutputStream out (temporary);
        if (out.openedOk())
        {
            written = out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }
    if (written && temporary.replaceFileIn (file))
        return true;
    temporary.deleteFile();
    return false;
}

std::optional<juce::String> readPresetText (const juce::File& file, juce::int64 maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return std::nullopt;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return std::nullopt;
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (juce::pointer_sized_int) maxBytes + 1);
    if ((juce::int64) data.getSize() > maxBytes)
        return std::nullopt;
    return stateTextFromBytes (static_cast<const char*> (data.getData()), data.getSize());
}

std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file)
{
    const auto text = readPresetText (file);
    return text ? parseStateText (*text) : nullptr;
}

juce::String readPresetTypeTag (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, typeTagPrefixBytes);
    for (bool whole = in.isExhausted();; whole = true)
    {
        const auto* bytes = static_cast<const char*> (data.getData());
        const auto size = whole ? data.getSize() : withoutCutSequence (bytes, data.getSize());
        const auto text = stateTextFromBytes (bytes, size);
        juce::String typeTag;
        const auto shape = text ? readRootAttribute (*text, StateIds::typetag, typeTag) : XmlShape::refused;
        if (shape == XmlShape::fine)
            return typeTag;
        if (whole || shape == XmlShape::refused)
            return {};

        // The start tag runs on past the first bytes: read the rest of the
        // file, within the size limit.
        in.readIntoMemoryBlock (data, (juce::pointer_sized_int) (maximumPresetFileBytes - (juce::int64) data.getSize()) + 1);
        if ((juce::int64) data.getSize() > maximumPresetFileBytes)
            return {};
    }
}
} // namespace orvana::presets
