#pragma once

// Pictures that tests keep for people to look at: screenshots of components
// rendered in process, written as PNG under the run's artefact folder.

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvana::test
{
/** ORVANA_ARTEFACTS_DIR when set, else "artefacts" in the working folder; created when missing. */
inline juce::File artefactsDirectory()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("ORVANA_ARTEFACTS_DIR", {});
    auto folder = fromEnvironment.isNotEmpty()
                      ? juce::File (fromEnvironment)
                      : juce::File::getCurrentWorkingDirectory().getChildFile ("artefacts");
    folder.createDirectory();
    return folder;
}

/** Renders a component and its children, scaled, into an opaque ARGB image
    (software renderer, so the pixels are the same on every machine). */
inline juce::Image snapshot (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale)
        .convertedToFormat (juce::Image::ARGB);
}

/** Writes the image as <name>.png into the artefact folder and returns the file. */
inline juce::File saveArtefact (const juce::Image& image, const juce::String& name)
{
    auto file = artefactsDirectory().getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (out.openedOk())
        png.writeImageToStream (image, out);
    return file;
}
} // namespace orvana::test
