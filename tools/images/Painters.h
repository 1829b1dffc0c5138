#pragma once

// The painters of the embedded pictures. Each draws one picture in its design
// pixels (width w, height h); the generator has scaled the graphics context to
// the picture's stored size.

#include <juce_graphics/juce_graphics.h>

namespace orvana::images
{
using Painter = void (*) (juce::Graphics&, float w, float h);

// Page pictures.
void oscMacroPage (juce::Graphics&, float w, float h);
void oscQuadPage (juce::Graphics&, float w, float h);
void oscAudioPanel (juce::Graphics&, float w, float h);
void mixerPage (juce::Graphics&, float w, float h);
void amMacroPage (juce::Graphics&, float w, float h);
void amQuadPage (juce::Graphics&, float w, float h);
void granMacroPage (juce::Graphics&, float w, float h);
void granQuadPage (juce::Graphics&, float w, float h);
void platesMacroPage (juce::Graphics&, float w, float h);
void platesQuadPage (juce::Graphics&, float w, float h);
void filterStrip (juce::Graphics&, float w, float h);
void outputPage (juce::Graphics&, float w, float h);

// Dials, faces, glyphs and lamps of the looks.
void bigDial (juce::Graphics&, float w, float h);
void mediumDialPlain (juce::Graphics&, float w, float h);
void mediumDialDashed (juce::Graphics&, float w, float h);
void smallDial (juce::Graphics&, float w, float h);
void buttonOn (juce::Graphics&, float w, float h);
void buttonOff (juce::Graphics&, float w, float h);
void buttonDisabledOn (juce::Graphics&, float w, float h);
void buttonDisabledOff (juce::Graphics&, float w, float h);
void glyphLP (juce::Graphics&, float w, float h);
void glyphBP (juce::Graphics&, float w, float h);
void glyphHP (juce::Graphics&, float w, float h);
void lampOn (juce::Graphics&, float w, float h);
void lampOff (juce::Graphics&, float w, float h);

// The header, the plates, icons and credits.
void wordmark (juce::Graphics&, float w, float h);
void platesBack (juce::Graphics&, float w, float h);
void plateLight (juce::Graphics&, float w, float h);
void saveIcon (juce::Graphics&, float w, float h);
void deleteIcon (juce::Graphics&, float w, float h);
void funderEmblem (juce::Graphics&, float w, float h);
void projectEmblem (juce::Graphics&, float w, float h);
void designerLettering (juce::Graphics&, float w, float h);
} // namespace orvana::images
