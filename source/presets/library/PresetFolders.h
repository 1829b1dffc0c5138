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

/** The product's folders: factory presets in the system's shared data folder,
    user presets under the user's application-data folder. */
PresetFolders defaultPresetFolders();
} // namespace orvana::presets
