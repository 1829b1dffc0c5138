#pragma once

#include <juce_graphics/juce_graphics.h>

// The three typefaces the window names ("Verdana", "Consolas", "Arial Narrow")
// are embedded in the module and every font the window draws with is made
// here, so text looks the same on every machine whatever fonts it has.
namespace orvana::editor::fonts
{
/** The typeface names the window uses. */
namespace names
{
    inline constexpr const char* verdana = "Verdana";          // DejaVu Sans
    inline constexpr const char* consolas = "Consolas";        // DejaVu Sans Mono
    inline constexpr const char* arialNarrow = "Arial Narrow"; // Liberation Sans Narrow
} // namespace names

/** The embedded face for a typeface name the window uses and a style
    (juce::Font::bold / italic flags). Names other than the three give the
    "Verdana" face. A style the name is not embedded in gives the nearest one
    it is (the weight kept before the slant). Never null. */
juce::Typeface::Ptr typeface (const juce::String& name, int styleFlags);

/** A font of the named typeface at a height in design pixels. */
juce::Font font (const juce::String& name, float height, int styleFlags = juce::Font::plain);

/** The window's default typeface ("Verdana") at a height. */
juce::Font standard (float height, int styleFlags = juce::Font::plain);

/** The same font on the embedded face of its name (fonts of the framework's
    stock widgets arrive here through the looks). */
juce::Font resolve (const juce::Font& requested);
} // namespace orvana::editor::fonts
