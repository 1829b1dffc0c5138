#include "editor/window/EditorLook.h"

#include "editor/looks/Colours.h"
#include "editor/looks/Fonts.h"

namespace orvana::editor
{
namespace
{
const juce::String windowTypeface { "Verdana" };
constexpr float stockGrey = 0.2f;
} // namespace

EditorLook::EditorLook()
{
    setDefaultSansSerifTypefaceName (windowTypeface);
    setColour (juce::AlertWindow::backgroundColourId, grey (stockGrey));
    setColour (juce::TextButton::buttonColourId, grey (stockGrey));
}

EditorLook::~EditorLook() = default;

juce::Typeface::Ptr EditorLook::getTypefaceForFont (const juce::Font& font)
{
    const auto& name = font.getTypefaceName();
    const bool isDefault = name.isEmpty() || name == juce::Font::getDefaultSansSerifFontName();
    return fonts::typeface (isDefault ? windowTypeface : name, font.getStyleFlags());
}
} // namespace orvana::editor
