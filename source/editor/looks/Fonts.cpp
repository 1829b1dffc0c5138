#include "editor/looks/Fonts.h"

// Until the faces are embedded, fonts are the system's.
namespace orvana::editor::fonts
{
juce::Typeface::Ptr typeface (const juce::String& name, int styleFlags)
{
    return juce::Font (name, 12.0f, styleFlags).getTypefacePtr();
}

juce::Font font (const juce::String& name, float height, int styleFlags)
{
    return juce::Font (name, height, styleFlags);
}

juce::Font standard (float height, int styleFlags)
{
    return font ("Verdana", height, styleFlags);
}

juce::Font resolve (const juce::Font& requested)
{
    return requested;
}
} // namespace orvana::editor::fonts
