/*
 * Button drawing is worked out as plain values (frames, text marks, picture placements) by the
 * functions of the buttons namespace, each taking only sizes, a toggle flag or a ButtonState. The
 * look-and-feel overrides at the end read the button's size and state, build those values and hand
 * them to paint or to windowPictures(). The picture looks load their images once, in their
 * constructors, and pick one by using an enum value as an index into an array listed in the same
 * order. Each getTextButtonFont returns the spec that the matching text function draws with.
 */
#include "editor/looks/ButtonLooks.h"

#include "editor/looks/Pictures.h"

namespace orvana::editor
{
// The toggle state becomes on, the framework's draw-as-down flag becomes pressed, and isEnabled()
// becomes enabled.
ButtonState ButtonState::of (const juce::Button& button, bool shouldDrawButtonAsDown)
{
    return { button.getToggleState(), shouldDrawButtonAsDown, button.isEnabled() };
}

// The fill is painted before the outline so that the outline stays on top; a frame with neither
// paints nothing.
void paint (juce::Graphics& g, const ButtonFrame& frame)
{
    if (frame.fill)
        paint (g, *frame.fill);
    if (frame.outline)
        paint (g, *frame.outline);
}

namespace buttons
{
    namespace
    {
        constexpr float pageButtonCorner = 5.0f;
        constexpr float headerCorner = 4.0f;
        constexpr float headerLineWidth = 1.3f;

        // Every text mark of this file is built here: centred in the given area and fitted to one
        // line.
        TextMark fittedText (const juce::String& text, juce::Rectangle<int> area, FontSpec font, juce::Colour colour)
        {
            return { text, font, colour, area, juce::Justification::centred, TextFit::fittedOneLine };
        }

        /** (1, 1, w - 2, h - 2) with no negative size. */
        juce::Rectangle<float> headerFace (int width, int height) noexcept
        {
            return { 1.0f, 1.0f, (float) juce::jmax (width - 2, 0), (float) juce::jmax (height - 2, 0) };
        }

        // Bold 9 in the texts' three colours: lit when on, grey while held, else the caption colour.
        juce::Colour pageButtonTextColour (ButtonState state) noexcept
        {
            // On is tested first, so a button held down while on keeps the lit colour rather than
            // the pressed grey.
            if (state.on)
                return pale;
            return state.pressed ? pressedText : Vx_CaptionColour;
        }

        const FontSpec pageButtonFont { {}, 9.0f, juce::Font::bold };
    } // namespace

    juce::Rectangle<float> innerFace (int width, int height) noexcept
    {
        return { 1.0f, 1.0f, (float) (width - 2), (float) (height - 2) };
    }

    // On gives a solid dark face; off gives only a 1-px dark outline, so whatever lies behind
    // shows through the face.
    ButtonFrame basicFrame (int width, int height, bool on)
    {
        ButtonFrame frame;
        if (on)
            frame.fill = FillMark { innerFace (width, height), pageButtonCorner, dark };
        else
            frame.outline = OutlineMark { innerFace (width, height), pageButtonCorner, 1.0f, dark };
        return frame;
    }

    TextMark basicText (const juce::String& text, int width, int height, ButtonState state)
    {
        return fittedText (text, { 0, 0, width, height }, pageButtonFont, pageButtonTextColour (state));
    }

    // Unlike the basic frame, an off switch gets a pale face under its dark outline, so both
    // states show a solid face.
    ButtonFrame onOffFrame (int width, int height, bool on)
    {
        ButtonFrame frame;
        if (on)
        {
            frame.fill = FillMark { innerFace (width, height), pageButtonCorner, dark };
        }
        else
        {
            frame.fill = FillMark { innerFace (width, height), pageButtonCorner, paleFace };
            frame.outline = OutlineMark { innerFace (width, height), pageButtonCorner, 1.0f, dark };
        }
        return frame;
    }

    TextMark onOffWord (int width, int height, ButtonState state)
    {
        // Held down from off, the word is empty and only the button's own text shows, in the
        // pressed grey.
        const juce::String word = state.on ? "ON" : (state.pressed ? "" : "OFF");
        return fittedText (word, { 0, 0, width, height }, pageButtonFont, pageButtonTextColour (state));
    }

    TextMark onOffOwnText (const juce::String& text, int width, int height, ButtonState state)
    {
        return fittedText (text, { 0, 0, width, height }, pageButtonFont, pageButtonTextColour (state));
    }

    // The glyph's coordinates are fixed pixels and are not scaled to the button's size; it is pale
    // on the dark face when on and dark inside the outline-only face when off.
    SquareWaveDrawing squareWave (int width, int height, bool on)
    {
        const auto colour = on ? pale : dark;
        const auto outline = [colour] (float x, float y, float w, float h) {
            return OutlineMark { { x, y, w, h }, 0.0f, 1.0f, colour };
        };
        // Traced: a rising edge at x 7 from y 4, 7 px tall; the top from x 7 to 13 at y 4; a
        // falling edge at x 13; low stubs at y 10 from x 5 to 7 and from 14 to 16.
        return { basicFrame (width, height, on),
                 { outline (7, 4, 1, 7), outline (7, 4, 6, 1), outline (13, 4, 1, 7),
                   outline (5, 10, 2, 1), outline (14, 10, 2, 1) } };
    }

    // The result is used as an array index by Vx_FilterButtonLF, so the enum's order must match
    // its faces array; off and disabled gives disabledOff, index 3.
    FilterFace filterFace (bool on, bool enabled) noexcept
    {
        if (enabled)
            return on ? FilterFace::on : FilterFace::off;
        return on ? FilterFace::disabledOn : FilterFace::disabledOff;
    }

    FilterGlyph filterGlyph (int filterType) noexcept
    {
        // Any value other than 1 or 2 gives high-pass, so 0 and 3 both do.
        switch (filterType)
        {
            case 1: return FilterGlyph::lowPass;
            case 2: return FilterGlyph::bandPass;
            default: return FilterGlyph::highPass;
        }
    }

    PictureMark filterFacePlacement() noexcept
    {
        return placement (layout::filterTypeButton::face, layout::filterTypeButton::faceSource);
    }

    PictureMark filterGlyphPlacement (int filterType) noexcept
    {
        // The band-pass picture is 23 pixels wide and the high-pass one 24; both
        // are read through a 24-pixel-wide window, clipped to the picture.
        namespace button = layout::filterTypeButton;
        return placement (button::glyph, filterGlyph (filterType) == FilterGlyph::lowPass ? button::glyphSourceLP : button::glyphSource);
    }

    TextMark filterLetters (int filterType)
    {
        // Indexed by the FilterGlyph value, so the order must stay low-pass, band-pass, high-pass.
        static constexpr const char* letters[] { "LP", "BP", "HP" };
        // The letters are 10% grey at 20% alpha, left-aligned in the disabled-text rectangle, and
        // cut with an ellipsis if they do not fit.
        return { letters[(int) filterGlyph (filterType)],
                 FontSpec { "Arial Narrow", 13.0f, juce::Font::bold | juce::Font::italic },
                 grey (0.1f, 0.2f),
                 toRectangle (layout::filterTypeButton::disabledText),
                 juce::Justification::centredLeft,
                 TextFit::ellipsis };
    }

    PictureMark filterSwitchPlacement() noexcept
    {
        // The off lamp is 104 pixels wide, read through the on lamp's 105-pixel window.
        return placement (layout::filterSwitch::lamp, layout::filterSwitch::lampSource);
    }

    ButtonFrame headerFrame (int width, int height, bool on)
    {
        // The outline is 1.3 px, in the accent colour when on and black when off.
        const auto face = headerFace (width, height);
        return { FillMark { face, headerCorner, Vx_BackgroundColour },
                 OutlineMark { face, headerCorner, headerLineWidth, on ? Vx_AccentColour : juce::Colours::black } };
    }

    TextMark headerText (const juce::String& text, int width, int height, ButtonState state)
    {
        // Later checks override earlier ones: on, enabled and pressed ends at 0.3 brightness; on
        // but disabled fails the accent check and also ends at 0.3.
        auto colour = Vx_CaptionColour.withBrightness (0.8f);
        if (state.on && state.enabled)
            colour = Vx_AccentColour;
        if (state.pressed || ! state.enabled)
            colour = Vx_CaptionColour.withBrightness (0.3f);
        return fittedText (text, { 0, 0, width, height }, FontSpec { {}, 14.0f }, colour);
    }

    ButtonFrame syncFrame (int width, int height, bool on)
    {
        const auto face = headerFace (width, height);
        // Same face as the header frame, but the off outline is the accent dimmed to 0.3
        // brightness instead of black.
        return { FillMark { face, headerCorner, Vx_BackgroundColour },
                 OutlineMark { face, headerCorner, headerLineWidth, on ? Vx_AccentColour : Vx_AccentColour.withBrightness (0.3f) } };
    }

    TextMark syncText (const juce::String& text, int width, int height, ButtonState state)
    {
        // Unlike headerText, a disabled button is not dimmed; only pressing darkens it, so on and
        // pressed gives 0.4 brightness.
        auto colour = Vx_CaptionColour.withBrightness (0.9f);
        if (state.on && state.enabled)
            colour = Vx_AccentColour;
        if (state.pressed)
            colour = Vx_CaptionColour.withBrightness (0.4f);
        // The area is 2 px shorter, which lifts the centred text by 1 px: at height 20 it is
        // centred at y 9 instead of 10.
        return fittedText (text, { 0, 0, width, height - 2 }, FontSpec { {}, 11.0f }, colour);
    }

    TextMark modeText (const juce::String& text, int width, int height, bool on)
    {
        // Only the toggle state matters here; pressed and disabled look the same as on or off.
        return fittedText (text, { 0, 0, width, height }, FontSpec { {}, 12.0f, juce::Font::bold }, on ? modeOn : modeOff);
    }

    juce::Font stockButtonFont (int buttonHeight)
    {
        // The framework's own choice of size for text buttons.
        return FontSpec { {}, juce::jmin (16.0f, (float) buttonHeight * 0.6f) }.toFont();
    }
} // namespace buttons
} // namespace orvana::editor

using namespace orvana::editor;

//==============================================================================
void Vx_BasicButtonLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // Only the toggle state chooses the frame; the framework's colour and highlight flags are
    // ignored.
    paint (g, buttons::basicFrame (button.getWidth(), button.getHeight(), button.getToggleState()));
}

void Vx_BasicButtonLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    paint (g, buttons::basicText (button.getButtonText(), button.getWidth(), button.getHeight(), ButtonState::of (button, isDown)));
}

juce::Font Vx_BasicButtonLF::getTextButtonFont (juce::TextButton&, int)
{
    // The same bold 9 as the drawn page-button text, so the font reported to the framework matches
    // what is painted.
    return FontSpec { {}, 9.0f, juce::Font::bold }.toFont();
}

//==============================================================================
void Vx_OnOffButtonLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    paint (g, buttons::onOffFrame (button.getWidth(), button.getHeight(), button.getToggleState()));
}

void Vx_OnOffButtonLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    const auto state = ButtonState::of (button, isDown);
    // The word and the button's own text are painted one after the other, over the same area and
    // in the same colour.
    paint (g, buttons::onOffWord (button.getWidth(), button.getHeight(), state));
    paint (g, buttons::onOffOwnText (button.getButtonText(), button.getWidth(), button.getHeight(), state));
}

juce::Font Vx_OnOffButtonLF::getTextButtonFont (juce::TextButton&, int)
{
    return FontSpec { {}, 9.0f, juce::Font::bold }.toFont();
}

//==============================================================================
void Vx_SquareWaveButtonLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto drawing = buttons::squareWave (button.getWidth(), button.getHeight(), button.getToggleState());
    // The frame is painted first so the glyph strokes lie on top of it.
    paint (g, drawing.frame);
    for (const auto& stroke : drawing.glyph)
        paint (g, stroke);
}

juce::Font Vx_SquareWaveButtonLF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return buttons::stockButtonFont (buttonHeight);
}

//==============================================================================
Vx_FilterButtonLF::Vx_FilterButtonLF()
    : faceOn (pictures::get ("btn_on_png")),
      faceOff (pictures::get ("btn_off_png")),
      faceDisabledOn (pictures::get ("btn_disabled_on_png")),
      faceDisabledOff (pictures::get ("btn_disabled_off_png")),
      glyphHP (pictures::get ("hp_png")),
      glyphBP (pictures::get ("bp_png")),
      glyphLP (pictures::get ("lp_png"))
{
}

Vx_FilterButtonLF::~Vx_FilterButtonLF() = default;

void Vx_FilterButtonLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const bool enabled = button.isEnabled();
    const juce::Image* faces[] { &faceOn, &faceOff, &faceDisabledOn, &faceDisabledOff };
    // The face is chosen by the FilterFace index; for example, toggled on and enabled gives index
    // 0, faceOn.
    windowPictures().paint (g, *faces[(int) buttons::filterFace (button.getToggleState(), enabled)], buttons::filterFacePlacement());

    // The glyph picture is painted only while the button is enabled; a disabled button shows the
    // type's letters instead.
    if (enabled)
    {
        const juce::Image* glyphs[] { &glyphLP, &glyphBP, &glyphHP };
        // filterType 2 gives bandPass, index 1, so glyphBP.
        windowPictures().paint (g, *glyphs[(int) buttons::filterGlyph (filterType)], buttons::filterGlyphPlacement (filterType));
    }
    else
    {
        paint (g, buttons::filterLetters (filterType));
    }
}

juce::Font Vx_FilterButtonLF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return buttons::stockButtonFont (buttonHeight);
}

//==============================================================================
Vx_FilterSwitchLF::Vx_FilterSwitchLF()
    : pictureOn (pictures::get ("tgl_on_png")),
      pictureOff (pictures::get ("tgl_off_png"))
{
}

Vx_FilterSwitchLF::~Vx_FilterSwitchLF() = default;

void Vx_FilterSwitchLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // Both lamp pictures are painted through the same placement; the toggle state alone picks
    // between them.
    windowPictures().paint (g, button.getToggleState() ? pictureOn : pictureOff, buttons::filterSwitchPlacement());
}

juce::Font Vx_FilterSwitchLF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return buttons::stockButtonFont (buttonHeight);
}

//==============================================================================
void Vx6_ButtonLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    paint (g, buttons::headerFrame (button.getWidth(), button.getHeight(), button.getToggleState()));
}

void Vx6_ButtonLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    paint (g, buttons::headerText (button.getButtonText(), button.getWidth(), button.getHeight(), ButtonState::of (button, isDown)));
}

juce::Font Vx6_ButtonLF::getTextButtonFont (juce::TextButton&, int)
{
    // Matches the 14 used by headerText.
    return FontSpec { {}, 14.0f }.toFont();
}

//==============================================================================
void Vx_ModSyncButtonLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    paint (g, buttons::syncFrame (button.getWidth(), button.getHeight(), button.getToggleState()));
}

void Vx_ModSyncButtonLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    paint (g, buttons::syncText (button.getButtonText(), button.getWidth(), button.getHeight(), ButtonState::of (button, isDown)));
}

juce::Font Vx_ModSyncButtonLF::getTextButtonFont (juce::TextButton&, int)
{
    // Matches the 11 used by syncText.
    return FontSpec { {}, 11.0f }.toFont();
}

//==============================================================================
void Vx_VCOMenuButtonLF::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

void Vx_VCOMenuButtonLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The isDown flag is ignored, so holding the button does not change its text.
    paint (g, buttons::modeText (button.getButtonText(), button.getWidth(), button.getHeight(), button.getToggleState()));
}

juce::Font Vx_VCOMenuButtonLF::getTextButtonFont (juce::TextButton&, int)
{
    // Matches the bold 12 used by modeText.
    return FontSpec { {}, 12.0f, juce::Font::bold }.toFont();
}

//==============================================================================
void Vx_OpenButtonLF::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

// With both overrides empty, the button paints nothing at all.
void Vx_OpenButtonLF::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
