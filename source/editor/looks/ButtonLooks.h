#pragma once

#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"

#include <array>
#include <optional>

// The looks of the window's buttons: flat rounded shapes in two greys and an
// off-white, two picture looks (filter type and filter switch), and one that
// draws nothing because the page pictures show the tabs it serves.

namespace orvana::editor
{
/** A button's states as a look sees them: toggled on, held down, enabled
    (its own flag and its parents'). */
struct ButtonState
{
    bool on = false;
    bool pressed = false;
    bool enabled = true;

    static ButtonState of (const juce::Button&, bool shouldDrawButtonAsDown);
};

/** A button's background: an optional fill, then an optional outline, of one
    rounded rectangle. */
struct ButtonFrame
{
    std::optional<FillMark> fill;
    std::optional<OutlineMark> outline;
};

void paint (juce::Graphics&, const ButtonFrame&);

namespace buttons
{
    inline const juce::Colour dark { 0xff232526 };       // faces and outlines of the page buttons
    inline const juce::Colour pale { 0xffd9e3ee };       // lit text and glyphs
    inline const juce::Colour paleFace { 0xffd9e4ef };   // face of a plate switch that is off
    inline const juce::Colour pressedText { 0xff8c8c8c };
    inline const juce::Colour modeOn { 0xffe68c56 };
    inline const juce::Colour modeOff { 0xff757f8a };

    /** (1, 1, w - 2, h - 2): the face of the page buttons. */
    juce::Rectangle<float> innerFace (int width, int height) noexcept;

    // Plain page buttons.
    ButtonFrame basicFrame (int width, int height, bool on);
    TextMark basicText (const juce::String& text, int width, int height, ButtonState);

    // The plates' on/off switches: the word "ON" or "OFF" (none while held
    // down from off), then the button's own text in the same colour.
    ButtonFrame onOffFrame (int width, int height, bool on);
    TextMark onOffWord (int width, int height, ButtonState);
    TextMark onOffOwnText (const juce::String& text, int width, int height, ButtonState);

    // The AM square-wave button: the basic face and a square-wave glyph of
    // five 1-px outlined rectangles.
    struct SquareWaveDrawing
    {
        ButtonFrame frame;
        std::array<OutlineMark, 5> glyph;
    };
    SquareWaveDrawing squareWave (int width, int height, bool on);

    // Filter-type buttons: a face picture, and the type's glyph picture while
    // enabled or its letters in "Arial Narrow" while disabled.
    enum class FilterFace { on, off, disabledOn, disabledOff };
    enum class FilterGlyph { lowPass, bandPass, highPass };
    FilterFace filterFace (bool on, bool enabled) noexcept;
    /** 1 low-pass, 2 band-pass, any other value high-pass. */
    FilterGlyph filterGlyph (int filterType) noexcept;
    PictureMark filterFacePlacement() noexcept;
    PictureMark filterGlyphPlacement (int filterType) noexcept;
    TextMark filterLetters (int filterType);

    // Filter on switches: the lamp picture on or off.
    PictureMark filterSwitchPlacement() noexcept;

    // Header buttons of the view.
    ButtonFrame headerFrame (int width, int height, bool on);
    TextMark headerText (const juce::String& text, int width, int height, ButtonState);

    // LFO sync buttons and the MPE toggle of the modulation matrix.
    ButtonFrame syncFrame (int width, int height, bool on);
    TextMark syncText (const juce::String& text, int width, int height, ButtonState);

    // Oscillator-mode buttons: text only.
    TextMark modeText (const juce::String& text, int width, int height, bool on);

    /** The framework's text-button font size, on the window's typeface. */
    juce::Font stockButtonFont (int buttonHeight);
} // namespace buttons
} // namespace orvana::editor

//==============================================================================
/** Plain page buttons ("SYNC", "RESET", "REVERSE", "SEMITONE"). */
class Vx_BasicButtonLF : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};

/** The plates' on/off switches. */
class Vx_OnOffButtonLF : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};

/** The AM square-wave button. */
class Vx_SquareWaveButtonLF : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};

/** The filter-type buttons; the filter strip sets `filterType` (1 LP, 2 BP, other HP). */
class Vx_FilterButtonLF : public juce::LookAndFeel_V4
{
public:
    Vx_FilterButtonLF();
    ~Vx_FilterButtonLF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    juce::Image faceOn, faceOff, faceDisabledOn, faceDisabledOff;
    juce::Image glyphHP, glyphBP, glyphLP;
    int filterType = 1;

private:
    JUCE_DECLARE_NON_COPYABLE (Vx_FilterButtonLF)
};

/** The filter on switches: a lamp picture. */
class Vx_FilterSwitchLF : public juce::LookAndFeel_V4
{
public:
    Vx_FilterSwitchLF();
    ~Vx_FilterSwitchLF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    juce::Image pictureOn, pictureOff;

private:
    JUCE_DECLARE_NON_COPYABLE (Vx_FilterSwitchLF)
};

/** The view's header buttons ("SIDECHAIN AUDIO", "MOD MATRIX", "QUAD OUTPUT", "INFO"). */
class Vx6_ButtonLF : public Vx_LAFColours
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};

/** The LFO "sync" buttons and the MPE toggle of the modulation matrix. */
class Vx_ModSyncButtonLF : public Vx_LAFColours
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};

/** The five oscillator-mode buttons: text only, orange when on. */
class Vx_VCOMenuButtonLF : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};

/** The page tab buttons: they draw nothing (the page pictures show the tabs)
    and still take clicks. */
class Vx_OpenButtonLF : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};
