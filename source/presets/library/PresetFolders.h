#pragma once

#include <juce_core/juce_core.h>

namespace orvana::presets
{
/** The two preset folders. The library reads both and writes only the user
    folder; an empty user folder (no application-data folder) refuses every
    write and delete. */
struct PresetFolders
{
    juce::File factory;
    juce::File user;
};

/** The product's folders: factory presets in the system's shared data folder
    (Windows: C:\Program Files\Common Files\Quellmark\Orvana\Presets, elsewhere
    /usr/share/Quellmark/Orvana/Presets), user presets in
    Quellmark/Orvana/Presets under the user's application-data folder (on
    Linux ~/.config), which is created when missing. When no application-data
    folder can be found (or it would lie at the root of a drive or file
    system), the user folder is empty and nothing is created. */
PresetFolders defaultPresetFolders();

/** The user folder below a given application-data folder, or an empty File
    when that folder is unknown or sits at the root of the file system. */
juce::File userPresetFolderIn (const juce::File& applicationDataFolder);
} // namespace orvana::presets
