#pragma once

// What the host tests share: the built VST3 bundle loaded through the
// framework's VST3 host, the message loop, the host's window around the
// plug-in's editor (shown on the virtual display, clicked and read back
// through the X server), and our state inside the host's state.

#include <juce_audio_processors/juce_audio_processors.h>

#include "XScreen.h"
#include "support/Artefacts.h"

#include <functional>
#include <memory>

namespace juce
{
// The framework's own step of its message loop (what its dispatch loop runs).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace orvana::test
{
/** A new instance of the bundle's instrument, or nothing. */
inline std::unique_ptr<juce::AudioPluginInstance> loadBundle (double rate = 48000.0, int block = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, juce::File (ORVANA_VST3_BUNDLE).getFullPathName());
    if (types.isEmpty())
        return {};
    juce::String error;
    return format.createInstanceFromDescription (*types[0], rate, block, error);
}

/** Runs the message loop for a while, so that the windows and the plug-in's
    views (whose timers and sockets the host's loop serves) get their events. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Runs the message loop until the condition holds or the time is up. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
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
        if (editor != nullptr)
            editor->removeFromDesktop();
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

    /** A click at a design point, then time for the window to answer and paint. */
    bool clickAt (float x, float y, int settleMs = 250) const
    {
        const auto p = onScreen (x, y);
        const bool sent = xscreen::click (p.x, p.y);
        pumpMessages (settleMs);
        return sent;
    }

    /** What the screen shows of the window. */
    juce::Image screenshot() const
    {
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

/** The host state with our state replaced by the given XML text (the
    wrapper's private data after it goes: the wrapper then keeps its
    defaults). */
inline juce::MemoryBlock withOurStateText (const juce::MemoryBlock& hostState, const juce::String& text)
{
    auto hostXml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto ours = juce::parseXML (text);
    if (hostXml == nullptr || ours == nullptr || hostXml->getChildByName ("IComponent") == nullptr)
        return {};
    juce::MemoryBlock component;
    juce::AudioProcessor::copyXmlToBinary (*ours, component);
    auto* element = hostXml->getChildByName ("IComponent");
    element->deleteAllTextElements();
    element->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*hostXml, result);
    return result;
}

/** Our state of an instance as XML. */
inline std::unique_ptr<juce::XmlElement> ourState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return juce::parseXML (ourStateText (state));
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
                      .getNonexistentChildFile ("orvana-host-home", "", false)),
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

private:
    juce::File folder;
    juce::String previous;
};
} // namespace orvana::test
