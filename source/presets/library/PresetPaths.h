#pragma once

#include "presets/library/PresetFolders.h"

namespace orvana::presets
{
/** The category of the factory presets that introduce the instrument; the
    browser opens on it for a fresh instance. */
inline const juce::String overviewCategory { "An Overview" };

/** The extension of every preset file; matched without regard to case. */
inline const juce::String presetFileExtension { ".qmpreset" };

/** The longest preset name, category and type tag in UTF-8 bytes: a file or
    folder name of at most 255 bytes, which every common file system takes. */
inline constexpr int maximumFileNameBytes = 255;
inline constexpr int maximumNameBytes = maximumFileNameBytes - 9;
inline constexpr int maximumCategoryBytes = maximumFileNameBytes;
inline constexpr int maximumTypeTagBytes = maximumFileNameBytes;

/** Whether a typed preset name or category can stand for one file or folder
    directly inside its parent on every system a preset folder may be copied
    to: not empty, no "/", "\" or ":" (no path, drive or stream), none of
    < > " | ? * (which Windows cannot store), no control characters, no dot or
    blank at the end (Windows drops them, and ".", ".." name no file of their
    own), not a device name of Windows ("CON", "NUL", "COM1"...), and not too
    long. */
bool isSafePresetName (const juce::String& name);
bool isSafeCategoryName (const juce::String& category);

/** Whether a type tag fits: at most maximumTypeTagBytes of strict UTF-8
    (parameters/StrictUtf8.h; the empty tag too). Names and categories are
    held to the same rule. */
bool isSafeTypeTag (const juce::String& typeTag);

/** The longest start of a text that is strict UTF-8 (parameters/StrictUtf8.h)
    of at most maximumBytes, counting the bytes the string holds: a character
    is kept whole or not at all, and nothing from the first byte that breaks
    the rule on (a pasted overlong form, a lone surrogate). */
juce::String cutToUtf8Bytes (const juce::String& text, int maximumBytes);

/** True for a regular file, or a link to one; false for a folder, a named
    pipe, a socket, a device, a dangling link and anything missing. Looks at
    the file without opening it, so a pipe with no writer cannot hold the
    caller. */
bool isRegularFile (const juce::File& file);

/** What lies directly inside a folder: its folders, or everything else, in
    the order the system gives them, without the entries whose names are not
    strict UTF-8 (parameters/StrictUtf8.h). The framework's own listing sizes
    a name's string by the name as it decodes it and then copies its bytes:
    a name of overlong forms, which decodes shorter, overran the string. An
    empty list for a missing or unreadable folder. */
juce::Array<juce::File> listFolder (const juce::File& folder, bool folders);

/** True when the file name ends in ".qmpreset", in any case. */
bool hasPresetExtension (const juce::File& file);

/** The preset name of a file: its file name without the last 9 characters
    (the extension); empty for a name of 9 characters or fewer. */
juce::String presetNameOf (const juce::File& file);

/** The user preset file for a typed category and name: user folder / category /
    name + ".qmpreset". An empty File when the user folder is empty, either
    text is refused, or the resolved file's parent is not exactly user folder /
    category. */
juce::File userPresetFile (const PresetFolders& folders, const juce::String& category, const juce::String& name);

/** Deletes a preset file of the user folder: only a regular file (or a link to
    one: the link goes, not what it points to) with the preset extension lying
    directly in a category folder of the user folder, both names passing the
    checks above less those for other systems (a file already there, made by
    other means, can go). The category folder stays. Returns whether a file
    was deleted. Callers pass a file the catalogue lists. */
bool deleteUserPresetFile (const PresetFolders& folders, const juce::File& file);
} // namespace orvana::presets
