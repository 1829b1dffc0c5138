#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded pictures, by resource name ("main_png"): decoded once through
// the framework's image cache, so every user of a name shares one image.
namespace orvana::editor::pictures
{
/** The picture of that resource; an invalid image for an unknown name. */
juce::Image get (const char* resourceName);
} // namespace orvana::editor::pictures
