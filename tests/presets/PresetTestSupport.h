#pragma once

// Temporary preset folders on disk, and what the preset tests compare.

#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"
#include "presets/library/PresetFolders.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvana::test
{
/** A fresh folder under the system's temporary folder, removed with all its
    contents when the object goes. Its name is unique across processes, since
    ctest runs the tests of one executable side by side. */
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("orvana-presets-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }
    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const juce::File& get() const noexcept { return folder; }

private:
    juce::File folder;
};

/** A factory and a user folder side by side in one temporary folder. */
struct TemporaryPresetFolders
{
    TemporaryFolder root;
    presets::PresetFolders folders { root.get().getChildFile ("factory"), root.get().getChildFile ("user") };

    TemporaryPresetFolders()
    {
        folders.factory.createDirectory();
        folders.user.createDirectory();
    }
};

/** Writes a file (an empty one too), creating its folders. */
inline void writeBytes (const juce::File& file, const void* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    file.create();
    if (size > 0)
        file.replaceWithData (data, size);
}

inline void writeFile (const juce::File& file, const juce::String& text)
{
    writeBytes (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** Every folder and file below a folder, with each file's bytes: two equal
    snapshots mean nothing was created, changed or removed. */
inline std::map<juce::String, std::string> snapshotTree (const juce::File& folder)
{
    std::map<juce::String, std::string> entries;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();
        std::string bytes;
        if (! entry.isDirectory())
        {
            juce::MemoryBlock data;
            file.loadFileAsData (data);
            if (data.getSize() > 0)
                bytes.assign (static_cast<const char*> (data.getData()), data.getSize());
        }
        entries[file.getRelativePathFrom (folder) + (entry.isDirectory() ? "/" : "")] = bytes;
    }
    return entries;
}

/** The whole state as text, with the current parameter values. */
inline juce::String stateText (OrvanaAudioProcessor& p)
{
    return p.getValueTreeState().copyState().toXmlString();
}

/** Restores the processor's own state under another preset name, as a host
    restores a session; with a trim, the restored state carries that "trim". */
inline void restoreWithPresetName (OrvanaAudioProcessor& p, const juce::String& name,
                                   std::optional<float> trim = std::nullopt)
{
    auto state = p.getValueTreeState().copyState();
    state.setProperty (StateIds::presetname, name, nullptr);
    auto xml = state.createXml();
    if (trim.has_value())
        xml->getChildByAttribute ("id", ParameterIds::trim)->setAttribute ("value", *trim);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    p.setStateInformation (block.getData(), (int) block.getSize());
}

/** A root setting as text. */
inline juce::String setting (OrvanaAudioProcessor& p, const juce::Identifier& key)
{
    return p.getValueTreeState().state[key].toString();
}

/** The largest magnitude of a signal. */
inline float peak (const std::vector<float>& signal)
{
    float m = 0.0f;
    for (float x : signal)
        m = std::max (m, std::abs (x));
    return m;
}

/** Records the values one root setting takes, as an editor's listener on
    the value-tree state's own tree hears them (it follows replacements). */
class SettingChangeCounter final : private juce::ValueTree::Listener
{
public:
    SettingChangeCounter (OrvanaAudioProcessor& p, const juce::Identifier& k)
        : state (p.getValueTreeState().state), key (k)
    {
        state.addListener (this);
    }
    ~SettingChangeCounter() override { state.removeListener (this); }

    std::vector<juce::String> values;

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& changed) override
    {
        if (changed == key)
            values.push_back (tree[key].toString());
    }

    juce::ValueTree& state;
    juce::Identifier key;
};
} // namespace orvana::test
