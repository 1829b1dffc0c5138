#pragma once

// Moving a preset between a file and a running instance.

#include "presets/library/PresetFolders.h"

class OrvanaAudioProcessor;

namespace orvana::presets
{
enum class SaveResult
{
    saved,       // the file holds the current state under the new name and tag
    refused,     // name, category or tag refused, no user folder, or too big: nothing changed
    writeFailed  // the file could not be written: nothing changed
};

/** Saves the instance's current state as user folder / category / name +
    ".qmpreset". The texts are checked first (isSafePresetName,
    isSafeCategoryName, isSafeTypeTag, userPresetFile); a refused save writes
    nothing and changes nothing. Otherwise the current parameter values are
    copied into the tree, and the tree's text, under the new name and tag,
    replaces any file of that name in that category (the category folder is
    created when missing). Only once the file is written are "presetname" and
    "typetag" set on the state; a write that fails leaves them as they were.
    Message thread. */
SaveResult savePreset (OrvanaAudioProcessor& processor, const PresetFolders& folders, const juce::String& category,
                       const juce::String& name, const juce::String& typeTag);

/** Loads a preset file (normally one the catalogue lists) into the instance.
    The file is read and checked first (a regular file or a link to one, then
    readPresetFile); when it fails, the state, the preset name and the sounding
    voices stay as they are and the result is false. Otherwise the voices are
    released, the state is replaced
    by the file's tree through the host-state restore (missing or non-finite
    parameter values take their defaults), all parameters are applied at once,
    and "presetname" is set to a single blank and then to the given name, so
    that listeners always hear a change. Message thread. */
bool loadPreset (OrvanaAudioProcessor& processor, const juce::File& file, const juce::String& name);
} // namespace orvana::presets
