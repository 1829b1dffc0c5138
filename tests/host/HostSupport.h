#pragma once

// What the host tests share: the built VST3 bundle loaded through the
// framework's VST3 host, the message loop, the host's window around the
// plug-in's editor (shown on the virtual display, clicked and read back
// through the X server), and our state inside the host's state.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include "XScreen.h"
#include "support/Artefacts.h"
#include "support/PrivateFolders.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include <functional>
#include <memory>
#include <utility>

namespace juce
{
// The framework's own step of its message loop (what its dispatch loop runs).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace orvana::test
{
/** A new instance of the bundle's instrument, or nothing; the host's error
    text goes to `error` when one is given. */
inline std::unique_ptr<juce::AudioPluginInstance> loadBundle (double rate = 48000.0, int block = 512,
                                                              juce::String* error = nullptr)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, juce::File (ORVANA_VST3_BUNDLE).getFullPathName());
    if (types.isEmpty())
        return {};
    juce::String text;
    auto instance = format.createInstanceFromDescription (*types[0], rate, block, text);
    if (error != nullptr)
        *error = text;
    return instance;
}

/** How long a test waits for what it expects before it fails: far beyond
    what anything takes on a loaded machine, so that only a fault reaches it.
    Once the test has failed, later waits are short: a broken window fails
    in minutes, not in an hour. */
inline int patienceMs() { return ::testing::Test::HasFailure() ? 5000 : 90000; }

/** Runs the message loop for a while, so that the windows and the plug-in's
    views (whose timers and sockets the host's loop serves) get their events. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Runs the message loop until the condition holds, or until the time is up
    (by default the test's patience); whether it held. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = patienceMs())
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

/** Runs the messages already posted, and those they post in turn: first a
    short wait, so the X server's answers to what the window asked for arrive.
    A window's components post work for later (the framework's X embedding,
    for one, posts a call back into itself for a configure event); that work
    must run before the components go. Each round posts a marker behind what
    is queued and runs the loop until the marker has run, so everything posted
    before it has run too, with the X events read meanwhile; what that posted
    runs in the next round. The rounds end on their own while audio and
    automation keep posting (a queue that never stays empty). */
inline void letPendingMessagesRun (int settleMilliseconds = 20)
{
    pumpMessages (settleMilliseconds);
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) patienceMs();
    for (int round = 0; round < 4 && juce::Time::getMillisecondCounter() < end; ++round)
    {
        juce::Thread::sleep (2);
        auto ran = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([ran] { ran->store (true); });
        while (! ran->load() && juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }
}

/** Where the code of a loaded library lies: the span of its loaded
    segments, found by a part of its file name; nulls when it is not loaded. */
inline std::pair<const void*, const void*> codeOf (const char* fileNamePart)
{
    struct Search
    {
        const char* name;
        std::uintptr_t begin = 0, end = 0;
    } search { fileNamePart };
    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* data)
                     {
                         auto& s = *static_cast<Search*> (data);
                         if (info->dlpi_name == nullptr || std::strstr (info->dlpi_name, s.name) == nullptr)
                             return 0;
                         for (int i = 0; i < info->dlpi_phnum; ++i)
                             if (info->dlpi_phdr[i].p_type == PT_LOAD)
                             {
                                 const auto from = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
                                 const auto to = from + info->dlpi_phdr[i].p_memsz;
                                 s.begin = s.begin == 0 ? from : std::min (s.begin, (std::uintptr_t) from);
                                 s.end = std::max (s.end, (std::uintptr_t) to);
                             }
                         return 1;
                     },
                     &search);
    return { reinterpret_cast<const void*> (search.begin), reinterpret_cast<const void*> (search.end) };
}

/** Calls `use (name, begin, end)` for every function of a loaded library
    found by a part of its file name, from the library's symbol table on disk
    (mangled names, addresses where the library is loaded). */
template <typename Use>
void forEachFunctionIn (const char* fileNamePart, Use&& use)
{
    struct Library
    {
        const char* name;
        std::uintptr_t base = 0;
        juce::String path;
    } library { fileNamePart };
    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* data)
                     {
                         auto& l = *static_cast<Library*> (data);
                         if (info->dlpi_name == nullptr || std::strstr (info->dlpi_name, l.name) == nullptr)
                             return 0;
                         l.base = info->dlpi_addr;
                         l.path = info->dlpi_name;
                         return 1;
                     },
                     &library);
    juce::MemoryBlock image;
    if (library.path.isEmpty() || ! juce::File (library.path).loadFileAsData (image) || image.getSize() < sizeof (Elf64_Ehdr))
        return;
    const auto* bytes = static_cast<const char*> (image.getData());
    const auto& header = *reinterpret_cast<const Elf64_Ehdr*> (bytes);
    if (header.e_shoff + (size_t) header.e_shnum * sizeof (Elf64_Shdr) > image.getSize())
        return;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*> (bytes + header.e_shoff);
    for (int i = 0; i < header.e_shnum; ++i)
    {
        if (sections[i].sh_type != SHT_SYMTAB || sections[i].sh_link >= header.e_shnum)
            continue;
        const auto& names = sections[sections[i].sh_link];
        const auto* symbols = reinterpret_cast<const Elf64_Sym*> (bytes + sections[i].sh_offset);
        for (size_t k = 0; k < sections[i].sh_size / sizeof (Elf64_Sym); ++k)
        {
            const auto& symbol = symbols[k];
            if (ELF64_ST_TYPE (symbol.st_info) == STT_FUNC && symbol.st_name < names.sh_size)
                use (bytes + names.sh_offset + symbol.st_name,
                     reinterpret_cast<const void*> (library.base + symbol.st_value),
                     reinterpret_cast<const void*> (library.base + symbol.st_value + symbol.st_size));
        }
    }
}

/** Where a function of a loaded library lies, by a part of its mangled name
    (its main part, not a split-off cold one); nulls when not found. */
inline std::pair<const void*, const void*> functionIn (const char* fileNamePart, const char* symbolNamePart)
{
    std::pair<const void*, const void*> found {};
    forEachFunctionIn (fileNamePart, [&] (const char* name, const void* begin, const void* end)
    {
        if (found.first == nullptr && std::strstr (name, symbolNamePart) != nullptr && std::strstr (name, ".cold") == nullptr)
            found = { begin, end };
    });
    return found;
}

/** The mangled name of the library's function that holds an address. */
inline juce::String functionAt (const char* fileNamePart, const void* address)
{
    juce::String found;
    forEachFunctionIn (fileNamePart, [&] (const char* name, const void* begin, const void* end)
    {
        if (address >= begin && address < end)
            found = name;
    });
    return found;
}

//==============================================================================
/** The host's window around the plug-in's editor, at the top left of the
    virtual screen. */
struct OpenEditor
{
    explicit OpenEditor (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
    {
        xscreen::forgiveErrors();
        if (editor != nullptr)
        {
            editor->setTopLeftPosition (0, 0);
            editor->setVisible (true);
            editor->addToDesktop (0);
        }
    }
    ~OpenEditor()
    {
        // What the window's events have posted runs while the window is
        // there, before and after it leaves the desktop; what the X server
        // sends later finds no window to call.
        letPendingMessagesRun();
        if (editor != nullptr)
            editor->removeFromDesktop();
        letPendingMessagesRun();
        delete editor;
    }
    OpenEditor (const OpenEditor&) = delete;
    OpenEditor& operator= (const OpenEditor&) = delete;

    /** The window's scale: its width over the design width. */
    float scale() const { return (float) editor->getWidth() / 1190.0f; }

    /** A design point of the plug-in's canvas on the screen. */
    juce::Point<int> onScreen (float x, float y) const
    {
        const auto origin = editor->getScreenPosition();
        return { origin.x + juce::roundToInt (x * scale()), origin.y + juce::roundToInt (y * scale()) };
    }

    /** Puts the window above any other on the display. */
    void raise() const { xscreen::raise ((unsigned long) (juce::pointer_sized_uint) editor->getWindowHandle()); }

    /** A click at a design point, taken by the window: returns once the
        window has read the press and the release (false when no window lies
        there, or when the window never reads them), so the next input finds
        the window as this click left it. What the click does shows later (a
        repaint, a tick): the test waits for that. */
    bool clickAt (float x, float y) const
    {
        raise();
        const auto p = onScreen (x, y);
        return whenTaken (p, [&] { return xscreen::click (p.x, p.y); });
    }

    /** A press at one design point, a drag to another and the release there,
        all read by the window when it returns true. */
    bool drag (juce::Point<float> from, juce::Point<float> to) const
    {
        raise();
        const auto a = onScreen (from.x, from.y), b = onScreen (to.x, to.y);
        return whenTaken (a, [&] { return xscreen::drag (a.x, a.y, b.x, b.y); });
    }

    /** Sends input that starts with a press at a screen point, then lets the
        window run until it has read the press (and what came with it). */
    template <typename Send>
    static bool whenTaken (juce::Point<int> pressedAt, Send&& send)
    {
        const auto window = xscreen::windowAt (pressedAt.x, pressedAt.y);
        const auto before = xscreen::activationRequestsFrom (window);
        return send() && pumpUntil ([&] { return xscreen::activationRequestsFrom (window) > before; });
    }

    /** What the screen shows of the window. */
    juce::Image screenshot() const
    {
        raise();
        const auto area = editor->getScreenBounds();
        const auto pixels = xscreen::grab (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
        if (pixels.size() != (size_t) (area.getWidth() * area.getHeight()))
            return image;
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                data.setPixelColour (x, y, juce::Colour (pixels[(size_t) (y * area.getWidth() + x)]));
        return image;
    }

    juce::AudioProcessorEditor* editor;
};

//==============================================================================
// Our state inside the host's: the VST3 host keeps the component's state in
// base64 in its own XML, and ours is the "VC2!" block at its start.

/** The component's state inside a host state. */
inline juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock block;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            block.fromBase64Encoding (component->getAllSubText());
    return block;
}

/** Our state's XML text inside a host state. */
inline juce::String ourStateText (const juce::MemoryBlock& hostState)
{
    const auto component = componentState (hostState);
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize()))
        return xml->toString (juce::XmlElement::TextFormat().singleLine());
    return {};
}

/** The host state with the component's state replaced. */
inline juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
        return {};
    auto* element = xml->getChildByName ("IComponent");
    element->deleteAllTextElements();
    element->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

/** The host state with our state replaced by the given XML text (the
    wrapper's private data after it goes: the wrapper then keeps its
    defaults). */
inline juce::MemoryBlock withOurStateText (const juce::MemoryBlock& hostState, const juce::String& text)
{
    auto ours = juce::parseXML (text);
    if (ours == nullptr)
        return {};
    juce::MemoryBlock component;
    juce::AudioProcessor::copyXmlToBinary (*ours, component);
    return withComponentState (hostState, component);
}

/** Our state of an instance as XML. */
inline std::unique_ptr<juce::XmlElement> ourState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return juce::parseXML (ourStateText (state));
}

/** The preset name in our state of an instance. */
inline juce::String presetNameOf (juce::AudioPluginInstance& plugin)
{
    const auto xml = ourState (plugin);
    return xml != nullptr ? xml->getStringAttribute ("presetname") : juce::String();
}

/** Sets root settings of our state in an instance, through a host restore. */
inline bool restoreWithSettings (juce::AudioPluginInstance& plugin, const juce::NamedValueSet& settings)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    auto xml = juce::parseXML (ourStateText (state));
    if (xml == nullptr)
        return false;
    for (const auto& setting : settings)
        xml->setAttribute (setting.name, setting.value.toString());
    const auto edited = withOurStateText (state, xml->toString());
    if (edited.isEmpty())
        return false;
    plugin.setStateInformation (edited.getData(), (int) edited.getSize());
    return true;
}
} // namespace orvana::test

namespace orvana::test
{
/** A fresh home folder for the life of the object: the plug-in's user preset
    folder (below the home's application-data folder) is then a temporary one.
    The process's HOME is set back afterwards. */
class TemporaryHome
{
public:
    TemporaryHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("orvana-host-home-" + juce::Uuid().toString())),
          previous (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~TemporaryHome()
    {
        if (previous.isNotEmpty())
            setenv ("HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("HOME");
        folder.deleteRecursively();
    }
    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    /** The plug-in's user preset folder in this home. */
    juce::File userPresets() const { return folder.getChildFile (".config/Quellmark/Orvana/Presets"); }

    /** The factory presets of the source tree, copied into the user folder.
        Returns how many. */
    int copyFactoryPresets() const { return copySourceFactoryPresets (userPresets()); }

    /** The factory presets of the source tree, copied into category folders
        below a folder. Returns how many. */
    static int copySourceFactoryPresets (const juce::File& folder)
    {
        const auto source = juce::File (ORVANA_TEST_DATA_DIR).getChildFile ("../../resources/presets");
        int copied = 0;
        for (const auto& category : source.findChildFiles (juce::File::findDirectories, false))
            for (const auto& preset : category.findChildFiles (juce::File::findFiles, false, "*.qmpreset"))
            {
                const auto target = folder.getChildFile (category.getFileName()).getChildFile (preset.getFileName());
                target.getParentDirectory().createDirectory();
                copied += preset.copyFileTo (target) ? 1 : 0;
            }
        return copied;
    }

private:
    juce::File folder;
    juce::String previous;
};

/** The factory set of the source tree in the factory folder, for the life of
    the object, as scripts/build.sh installs it. The folder is the test
    process's own (support/PrivateFolders.h): absent unless a test lays it
    out. Where the system refuses the process a mount namespace it is the
    machine's and nothing is written (count stays 0): a test that lays it out
    skips first (ORVANA_SKIP_UNLESS_OWN_FACTORY_FOLDER). */
class InstalledFactoryPresets
{
public:
    InstalledFactoryPresets()
    {
        if (factoryFolderIsPrivate())
            count = TemporaryHome::copySourceFactoryPresets (folder);
    }
    ~InstalledFactoryPresets()
    {
        if (factoryFolderIsPrivate()) // never the machine's
            folder.deleteRecursively();
    }
    InstalledFactoryPresets (const InstalledFactoryPresets&) = delete;
    InstalledFactoryPresets& operator= (const InstalledFactoryPresets&) = delete;

    /** How many presets were installed (none when the folder is not this
        process's own). */
    int count = 0;

private:
    juce::File folder { factoryPresetFolder };
};
} // namespace orvana::test
