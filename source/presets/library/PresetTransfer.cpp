#include "presets/library/PresetTransfer.h"

#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"
#include "presets/library/PresetFormat.h"
#include "presets/library/PresetPaths.h"

namespace orvana::presets
{
SaveResult savePreset (OrvanaAudioProcessor& processor, const PresetFolders& folders, const juce::String& category,
                       const juce::String& name, const juce::String& typeTag)
{
    const auto file = userPresetFile (folders, category, name);
    if (file == juce::File() || ! isSafeTypeTag (typeTag))
        return SaveResult::refused;

    // The current values: the framework copies the parameters into the tree
    // only now and then, so a value set just before the save would be lost.
    auto copy = processor.getValueTreeState().copyState();
    copy.setProperty (StateIds::presetname, name, nullptr);
    copy.setProperty (StateIds::typetag, typeTag, nullptr);
    const auto xml = copy.createXml();
    if (xml == nullptr)
        return SaveResult::refused;
    const auto text = presetFileText (*xml);
    // A file the load would refuse is not written.
    if ((juce::int64) text.getNumBytesAsUTF8() > maximumPresetFileBytes)
        return SaveResult::refused;

    // The state takes the name and tag only once the file holds them, so a
    // save that writes nothing names no preset that does not exist.
    if (! writePresetFile (file, text))
        return SaveResult::writeFailed;
    auto state = processor.getValueTreeState().state;
    state.setProperty (StateIds::presetname, name, nullptr);
    state.setProperty (StateIds::typetag, typeTag, nullptr);
    return SaveResult::saved;
}

bool loadPreset (OrvanaAudioProcessor& processor, const juce::File& file, const juce::String& name)
{
    // Everything that can fail is done before anything changes. Only a
    // regular file is opened: a pipe would hold the window until a writer came.
    if (! isRegularFile (file))
        return false;
    const auto xml = readPresetFile (file);
    if (xml == nullptr)
        return false;

    processor.releaseAllVoices();

    // The host-state restore takes the tree: it compares the root tag without
    // case, gives a missing or non-finite parameter value its default,
    // replaces the state between blocks and applies all parameters.
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    auto state = processor.getValueTreeState().state;
    state.setProperty (StateIds::presetname, " ", nullptr);
    state.setProperty (StateIds::presetname, name, nullptr);
    return true;
}
} // namespace orvana::presets
