#pragma once

// Temporary preset folders on disk, and what the preset tests compare.

#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"
#include "presets/library/PresetFolders.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

//==============================================================================
// Things in a preset folder that are not regular files.

/** Makes a named pipe; true when it exists. */
inline bool makePipe (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    return mkfifo (file.getFullPathName().toRawUTF8(), 0644) == 0;
}

/** Binds a local socket at the file's path (the file stays when the socket
    is closed); true when it exists. */
inline bool makeSocket (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    const auto path = file.getFullPathName();
    sockaddr_un address {};
    if ((size_t) path.getNumBytesAsUTF8() >= sizeof (address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::strcpy (address.sun_path, path.toRawUTF8());
    const int fd = socket (AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    close (fd);
    return bound;
}

/** Makes a symbolic link at `link` to `target`; true when it exists. */
inline bool makeLink (const juce::File& link, const juce::String& target)
{
    link.getParentDirectory().createDirectory();
    return symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

/** Watches named pipes while a test runs: whenever anyone has one open for
    reading (a reader without a writer would wait for ever, and the window
    with it), it opens the pipe for writing, so that the reader goes on and the
    test fails instead of hanging, and counts it. */
class PipeWatch
{
public:
    explicit PipeWatch (std::initializer_list<juce::File> pipesToWatch) : pipes (pipesToWatch)
    {
        thread = std::thread ([this]
        {
            while (! stopped)
            {
                for (const auto& pipe : pipes)
                {
                    // Succeeds on a pipe only while someone has it open for
                    // reading (the path may still be a regular file).
                    const int fd = open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                    {
                        struct stat info;
                        if (fstat (fd, &info) == 0 && S_ISFIFO (info.st_mode))
                            ++readersWaited;
                        close (fd);
                    }
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        });
    }
    ~PipeWatch()
    {
        stopped = true;
        thread.join();
    }
    PipeWatch (const PipeWatch&) = delete;
    PipeWatch& operator= (const PipeWatch&) = delete;

    /** How often a pipe was found open for reading. */
    int readers() const noexcept { return readersWaited; }

private:
    const std::vector<juce::File> pipes;
    std::atomic<bool> stopped { false };
    std::atomic<int> readersWaited { 0 };
    std::thread thread;
};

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
