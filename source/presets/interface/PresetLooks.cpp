/*
 * Builds paint descriptions for the preset bar's buttons and hands them to editor::paint from
 * look-and-feel overrides. The free functions in presets::looks turn a button's size and state
 * into frames, outlines, arrow text and icon placements. Each Vx_ look class calls one or more of
 * them from drawButtonBackground or drawButtonText. Changing how a button looks therefore means
 * changing the matching function, not the override.
 */
#include "presets/interface/PresetLooks.h"

#include "editor/Layout.h"
#include "editor/looks/Pictures.h"

namespace orvana::presets::looks
{
namespace
{
    namespace bar = editor::layout::presetsControl;
    using editor::grey;

    constexpr float corner = 5.0f;
    const juce::Colour browseFace = grey (0.05f);
    const editor::FontSpec arrowFont { {}, 20.0f, juce::Font::bold };
} // namespace

ButtonFrame browseFrame (int width, int height, bool on)
{
    // The frame sits inside the button's inner face. The fill is added only when the toggle is on,
    // so an off button shows just an outline in the same near-black as the on fill.
    const auto face = editor::buttons::innerFace (width, height);
    ButtonFrame frame;
    if (on)
        frame.fill = editor::FillMark { face, corner, browseFace };
    frame.outline = OutlineMark { face, corner, 1.0f, on ? editor::buttons::pale : browseFace };
    return frame;
}

std::array<OutlineMark, 3> browseBars (ButtonState state)
{
    // Pressed is tested first: a held toggle that is already on still draws grey 0.5.
    const auto colour = state.pressed ? grey (0.5f) : (state.on ? grey (0.99f) : grey (0.8f));
    std::array<OutlineMark, 3> bars;
    for (size_t i = 0; i < bars.size(); ++i)
        bars[i] = OutlineMark { editor::toRectangle (bar::browseBars[i]).toFloat(), 0.0f, 1.0f, colour };
    return bars;
}

TextMark arrowText (bool pointsNext, int width, int height, bool pressed)
{
    return { pointsNext ? ">" : "<", arrowFont, pressed ? grey (0.6f) : grey (0.9f),
             { 0, 0, width, height }, juce::Justification::centred, editor::TextFit::ellipsis };
}

OutlineMark iconButtonOutline (int width, int height, bool down)
{
    return { editor::buttons::innerFace (width, height), corner, 1.0f,
             down ? grey (0.25f) : juce::Colours::black };
}

PictureMark saveIconPlacement() noexcept { return editor::placement (bar::saveIcon, bar::iconSource); }
PictureMark deleteIconPlacement() noexcept { return editor::placement (bar::deleteIcon, bar::iconSource); }

juce::Font OverlayLook::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return editor::buttons::stockButtonFont (buttonHeight);
}
} // namespace orvana::presets::looks

using namespace orvana;
using presets::looks::ButtonState;

//==============================================================================
void Vx_TableButtonLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // The toggle state picks between the filled frame and the outline-only frame.
    editor::paint (g, presets::looks::browseFrame (button.getWidth(), button.getHeight(), button.getToggleState()));
}

void Vx_TableButtonLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    // ButtonState::of combines the button with the isDown flag JUCE passes.
    for (const auto& mark : presets::looks::browseBars (ButtonState::of (button, isDown)))
        editor::paint (g, mark);
}

//==============================================================================
void Vx_ArrowButtonLF::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

void Vx_ArrowButtonLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    editor::paint (g, presets::looks::arrowText (pointsNext, button.getWidth(), button.getHeight(), isDown));
}

//==============================================================================
namespace
{
// The save and delete buttons: the icon, then the outline over it.
void paintIconButton (juce::Graphics& g, const juce::Button& button, const juce::Image& icon,
                      const presets::looks::PictureMark& placement)
{
    // The icon is painted first and the outline after it, so the outline lies over the icon's
    // edges.
    editor::windowPictures().paint (g, icon, placement);
    // The down state is read from the button itself, because drawButtonBackground's own flags are
    // ignored here.
    const bool down = button.getState() == juce::Button::buttonDown;
    editor::paint (g, presets::looks::iconButtonOutline (button.getWidth(), button.getHeight(), down));
}
} // namespace

// The icon is fetched once, when the look is built, and kept in the member for every paint.
Vx_SaveButtonLF::Vx_SaveButtonLF() : icon (editor::pictures::get ("save_icon_png")) {}
Vx_SaveButtonLF::~Vx_SaveButtonLF() = default;

void Vx_SaveButtonLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    paintIconButton (g, button, icon, presets::looks::saveIconPlacement());
}

Vx_DeleteButtonLF::Vx_DeleteButtonLF() : icon (editor::pictures::get ("delete_icon_png")) {}
Vx_DeleteButtonLF::~Vx_DeleteButtonLF() = default;

void Vx_DeleteButtonLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    paintIconButton (g, button, icon, presets::looks::deleteIconPlacement());
}
