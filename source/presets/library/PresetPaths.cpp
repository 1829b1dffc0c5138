#include "presets/library/PresetPaths.h"

#include "parameters/StrictUtf8.h"

#include <cstring>

#if ! JUCE_WINDOWS
 #include <dirent.h>
 #include <sys/stat.h>
#endif

namespace orvana::presets
{
namespace
{
// The bytes a string holds, which are the bytes a file name or a file gets.
// The framework's own count decodes them first, and counts an overlong form
// as the shorter one.
std::size_t rawBytes (const juce::String& text)
{
    return std::strlen (text.toRawUTF8());
}

// Within the byte limit and strict UTF-8, counted as a file system counts.
bool fitsAsUtf8 (const juce::String& text, int maximumBytes)
{
    const auto bytes = rawBytes (text);
    return bytes <= (std::size_t) maximumBytes && isStrictUtf8 (text.toRawUTF8(), bytes);
}

bool isControl (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// Names that Windows maps to devices, with or without an extension; the
// superscript digits count as digits there.
bool isDeviceName (const juce::String& text)
{
    const auto stem = text.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    static const juce::StringArray devices { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" };
    if (devices.contains (stem))
        return true;
    if (stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")))
    {
        const auto digit = stem.getLastCharacter();
        return (digit >= '1' && digit <= '9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3;
    }
    return false;
}

// A name of one file or folder inside its parent on this system: no path,
// drive or stream, nothing that is no file of its own (".", "..", devices).
bool staysInItsFolder (const juce::String& text, int maximumBytes)
{
    if (text.isEmpty() || ! fitsAsUtf8 (text, maximumBytes))
        return false;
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

// A name that every system can store, for a preset folder copied from one to
// another: besides the above, none of the characters Windows keeps for
// wildcards and redirection, and no dot or blank at the end, which Windows
// drops ("Pad." would become "Pad").
bool travels (const juce::String& text, int maximumBytes)
{
    if (! staysInItsFolder (text, maximumBytes) || text.endsWithChar ('.') || text.endsWithChar (' '))
        return false;
    return ! text.containsAnyOf ("<>\"|?*");
}

// The entry of that name directly inside a folder. getChildFile takes a name
// that starts with '~' for a path of its own ("~" the home folder, "~root"
// that user's home, looked up in the user database, "~x.qmpreset" resolved
// against the working folder): the name is joined to the folder's path
// instead, as it stands. Callers pass a name without separators that is
// neither "." nor "..".
juce::File childOf (const juce::File& folder, const juce::String& name)
{
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
}
} // namespace

bool isSafePresetName (const juce::String& name) { return travels (name, maximumNameBytes); }

bool isSafeCategoryName (const juce::String& category) { return travels (category, maximumCategoryBytes); }

bool isSafeTypeTag (const juce::String& typeTag)
{
    return fitsAsUtf8 (typeTag, maximumTypeTagBytes);
}

juce::String cutToUtf8Bytes (const juce::String& text, int maximumBytes)
{
    const char* bytes = text.toRawUTF8();
    const auto size = rawBytes (text);
    std::size_t kept = 0;
    while (kept < size)
    {
        const auto sequence = strictUtf8Sequence (bytes + kept, size - kept);
        if (sequence.length == 0 || kept + (std::size_t) sequence.length > (std::size_t) juce::jmax (0, maximumBytes))
            break;
        kept += (std::size_t) sequence.length;
    }
    return kept == size ? text : juce::String::fromUTF8 (bytes, (int) kept);
}

bool isRegularFile (const juce::File& file)
{
    if (file == juce::File())
        return false;
#if JUCE_WINDOWS
    // No pipes, sockets or devices lie in a folder there.
    return file.existsAsFile();
#else
    struct stat info;
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#endif
}

juce::Array<juce::File> listFolder (const juce::File& folder, bool folders)
{
#if JUCE_WINDOWS
    // Names come as UTF-16 there and are converted whole.
    return folder.findChildFiles (folders ? juce::File::findDirectories : juce::File::findFiles, false, "*");
#else
    juce::Array<juce::File> found;
    if (folder == juce::File())
        return found;
    DIR* dir = opendir (folder.getFullPathName().toRawUTF8());
    if (dir == nullptr)
        return found;
    while (const auto* entry = readdir (dir))
    {
        const char* name = entry->d_name;
        const auto length = std::strlen (name);
        if (std::strcmp (name, ".") == 0 || std::strcmp (name, "..") == 0 || ! isStrictUtf8 (name, length))
            continue;
        const auto file = childOf (folder, juce::String::fromUTF8 (name, (int) length));
        // As the framework's listing: links are followed, and what cannot be
        // looked at counts as a file.
        struct stat info;
        const bool isFolder = stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);
        if (isFolder == folders)
            found.add (file);
    }
    closedir (dir);
    return found;
#endif
}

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
    const auto folder = childOf (folders.user, category);
    const auto file = childOf (folder, name + presetFileExtension);
    if (folder.getParentDirectory() != folders.user || file.getParentDirectory() != folder)
        return {};
    return file;
}

bool deleteUserPresetFile (const PresetFolders& folders, const juce::File& file)
{
    if (folders.user == juce::File() || file == juce::File() || ! hasPresetExtension (file))
        return false;
    const auto folder = file.getParentDirectory();
    // A file made by other means, with a name only this system takes, can go.
    if (folder.getParentDirectory() != folders.user || ! staysInItsFolder (folder.getFileName(), maximumCategoryBytes)
        || ! staysInItsFolder (presetNameOf (file), maximumNameBytes))
        return false;
    return isRegularFile (file) && file.deleteFile();
}
} // namespace orvana::presets
