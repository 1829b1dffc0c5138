// Picture generator: draws every picture the window embeds and writes it as
// PNG (8-bit RGBA) into a folder, under its resource's file name.
//
//   orvana_images <folder>
//
// It draws with the framework's software renderer and the embedded typefaces
// only, so every run writes the same bytes.

#include "Painters.h"

#include "editor/looks/Pictures.h"

#include <juce_events/juce_events.h>

#include <cstring>
#include <iostream>

namespace
{
using namespace orvana::images;

struct Drawing
{
    const char* name;
    Painter paint;
    float scaleX, scaleY;   // picture pixels per design pixel
};

// Most pictures are stored at twice the size they are drawn at; the others at
// the ratio of their stored size to the size the window draws them at.
const Drawing drawings[] {
    { "main_png", wordmark, 2.0f, 2.0f },
    { "PlatesBack_png", platesBack, 2.0f, 2.0f },
    { "PlateLight_png", plateLight, 2.0f, 2.0f },
    { "osc_macro_png", oscMacroPage, 2.0f, 2.0f },
    { "osc_quad_png", oscQuadPage, 2.0f, 2.0f },
    { "osc_audio_png", oscAudioPanel, 2.0f, 450.0f / 226.0f },
    { "mixer_macro_png", mixerPage, 2.0f, 2.0f },
    { "am_macro_png", amMacroPage, 409.0f / 204.0f, 2.0f },
    { "am_quad_png", amQuadPage, 409.0f / 204.0f, 2.0f },
    { "gran_macro_png", granMacroPage, 2.0f, 2.0f },
    { "gran_quad_png", granQuadPage, 2.0f, 2.0f },
    { "plates_macro_png", platesMacroPage, 2.0f, 2.0f },
    { "plates_quad_png", platesQuadPage, 2.0f, 2.0f },
    { "filter_png", filterStrip, 2.0f, 2.0f },
    { "output_png", outputPage, 2.0f, 2.0f },
    { "big_dial_png", bigDial, 151.0f / 91.0f, 236.0f / 142.0f },
    { "medium_dial_01_png", mediumDialPlain, 2.0f, 2.0f },
    { "medium_dial_02_png", mediumDialDashed, 2.0f, 2.0f },
    { "small_dial_png", smallDial, 2.0f, 2.0f },
    { "btn_on_png", buttonOn, 2.0f, 2.0f },
    { "btn_off_png", buttonOff, 2.0f, 2.0f },
    { "btn_disabled_on_png", buttonDisabledOn, 2.0f, 2.0f },
    { "btn_disabled_off_png", buttonDisabledOff, 2.0f, 2.0f },
    { "lp_png", glyphLP, 21.0f / 12.0f, 2.0f },
    { "bp_png", glyphBP, 2.0f, 2.0f },   // drawn from a 24-pixel-wide source
    { "hp_png", glyphHP, 2.0f, 2.0f },
    { "tgl_on_png", lampOn, 105.0f / 52.0f, 2.0f },
    { "tgl_off_png", lampOff, 105.0f / 52.0f, 2.0f },   // drawn from a 105-pixel-wide source
    { "save_icon_png", saveIcon, 48.0f / 15.0f, 48.0f / 15.0f },
    { "delete_icon_png", deleteIcon, 48.0f / 17.0f, 48.0f / 17.0f },
    { "credit_funder_png", funderEmblem, 2.0f, 145.0f / 72.0f },
    { "credit_project_png", projectEmblem, 1.2f, 1.2f },
    { "credit_designer_png", designerLettering, 1.0f, 1.0f },
};

const Drawing* find (const char* name)
{
    for (const auto& d : drawings)
        if (std::strcmp (d.name, name) == 0)
            return &d;
    return nullptr;
}

/** "am_macro_png" -> "am_macro.png" */
juce::String fileNameOf (const char* resourceName)
{
    const juce::String name (resourceName);
    return name.dropLastCharacters (4) + ".png";
}

juce::Image draw (const orvana::editor::pictures::Entry& entry, const Drawing& drawing)
{
    juce::Image image (juce::Image::ARGB, entry.width, entry.height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (drawing.scaleX, drawing.scaleY));
    drawing.paint (g, (float) entry.width / drawing.scaleX, (float) entry.height / drawing.scaleY);
    return image;
}

bool write (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream bytes;
    if (! juce::PNGImageFormat().writeImageToStream (image, bytes))
        return false;
    if (file.existsAsFile() && file.getSize() == (juce::int64) bytes.getDataSize())
    {
        juce::MemoryBlock old;
        if (file.loadFileAsData (old) && old == bytes.getMemoryBlock())
            return true;   // unchanged: leave the file (and its time stamp) alone
    }
    return file.replaceWithData (bytes.getData(), bytes.getDataSize());
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: orvana_images <folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    int failures = 0;
    for (const auto& entry : orvana::editor::pictures::all)
    {
        const auto* drawing = find (entry.name);
        const auto file = folder.getChildFile (fileNameOf (entry.name));
        if (drawing == nullptr || ! write (draw (entry, *drawing), file))
        {
            std::cerr << "failed: " << entry.name << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
