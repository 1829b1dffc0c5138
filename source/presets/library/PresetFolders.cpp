#include "presets/library/PresetFolders.h"

namespace orvana::presets
{
juce::File userPresetFolderIn (const juce::File& applicationDataFolder)
{
    // With no home folder the framework answers with the file-system root or a
    // folder straight below it ("/.config"); presets never go there.
    if (applicationDataFolder == juce::File() || applicationDataFolder.isRoot()
        || applicationDataFolder.getParentDirectory().isRoot())
        return {};
    return applicationDataFolder.getChildFile ("Quellmark").getChildFile ("Orvana").getChildFile ("Presets");
}

PresetFolders defaultPresetFolders()
{
    PresetFolders folders;
#if JUCE_WINDOWS
    // Fixed by the product, not derived from the system's program-files folder.
    folders.factory = juce::File ("C:\\Program Files\\Common Files\\Quellmark\\Orvana\\Presets");
#else
    folders.factory = juce::File ("/usr/share/Quellmark/Orvana/Presets");
#endif
    // The roaming application-data folder on Windows, ~/.config on Linux.
    folders.user = userPresetFolderIn (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
    if (folders.user != juce::File())
        folders.user.createDirectory();
    return folders;
}
} // namespace orvana::presets
