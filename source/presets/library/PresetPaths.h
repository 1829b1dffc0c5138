#pragma once

#include "presets/library/PresetFolders.h"

namespace orvana::presets
{
/** The category of the factory presets that introduce the instrument; the
    browser opens on it for a fresh instance. */
inline const juce::String overviewCategory { "An Overview" };

/** The extension of every preset file; matched without regard to case. */
inline const juce::String presetFileExtension { ".qmpreset" };

/** The longest preset name and category in UTF-8 bytes: a file or folder name
    of at most 255 bytes, which every common file system takes. */
inline constexpr int maximumNameBytes = 255 - 9;
inline constexpr int maximumCategoryBytes = 255;

/** Whether a typed preset name or category can stand for one file or folder
    directly inside its parent: not empty, not only dots and blanks (".", ".."),
    no "/", "\" or ":" (no path, drive or stream), no control characters, not a
    device name of Windows ("CON", "NUL", "COM1"...), and not too long. */
bool isSafePresetName (const juce::String& name);
bool isSafeCategoryName (const juce::String& category);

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

/** Deletes a preset file of the user folder: only a file with the preset
    extension lying directly in a category folder of the user folder, both
    names passing the checks above. The category folder stays. Returns whether
    a file was deleted. Callers pass a file the catalogue lists. */
bool deleteUserPresetFile (const PresetFolders& folders, const juce::File& file);
} // namespace orvana::presets
