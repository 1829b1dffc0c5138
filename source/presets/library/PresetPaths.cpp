#include "presets/library/PresetPaths.h"

namespace orvana::presets
{
namespace
{
bool isControl (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// Names that Windows maps to devices, with or without an extension.
bool isDeviceName (const juce::String& text)
{
    const auto stem = text.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    static const juce::StringArray devices { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" };
    if (devices.contains (stem))
        return true;
    if (stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")))
        return stem.getLastCharacter() >= '1' && stem.getLastCharacter() <= '9';
    return false;
}

bool isSafeText (const juce::String& text, int maximumBytes)
{
    if (text.isEmpty() || (int) text.getNumBytesAsUTF8() > maximumBytes)
        return false;
    // ".", ".." and their like name no file of their own on some systems.
    if (text.removeCharacters (". ").isEmpty())
        return false;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c == '/' || c == '\\' || c == ':' || isControl (c))
            return false;
    }
    return ! isDeviceName (text);
}
} // namespace

bool isSafePresetName (const juce::String& name) { return isSafeText (name, maximumNameBytes); }

bool isSafeCategoryName (const juce::String& category) { return isSafeText (category, maximumCategoryBytes); }

bool hasPresetExtension (const juce::File& file)
{
    return file.getFileName().endsWithIgnoreCase (presetFileExtension);
}

juce::String presetNameOf (const juce::File& file)
{
    const auto fileName = file.getFileName();
    return fileName.length() <= presetFileExtension.length()
               ? juce::String()
               : fileName.dropLastCharacters (presetFileExtension.length());
}

juce::File userPresetFile (const PresetFolders& folders, const juce::String& category, const juce::String& name)
{
    if (folders.user == juce::File() || ! isSafeCategoryName (category) || ! isSafePresetName (name))
        return {};
    const auto folder = folders.user.getChildFile (category);
    const auto file = folder.getChildFile (name + presetFileExtension);
    if (folder.getParentDirectory() != folders.user || file.getParentDirectory() != folder)
        return {};
    return file;
}

bool deleteUserPresetFile (const PresetFolders& folders, const juce::File& file)
{
    if (folders.user == juce::File() || file == juce::File() || ! hasPresetExtension (file))
        return false;
    const auto folder = file.getParentDirectory();
    if (folder.getParentDirectory() != folders.user || ! isSafeCategoryName (folder.getFileName())
        || ! isSafePresetName (presetNameOf (file)))
        return false;
    return file.existsAsFile() && file.deleteFile();
}
} // namespace orvana::presets
