#pragma once

#include "editor/looks/ButtonLooks.h"
#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"

#include <array>

// The looks of the preset bar's five buttons. Each derives from the grey
// scheme of the stock widgets and draws only the button itself; what it
// draws is decided by the small functions below.

namespace orvana::presets::looks
{
using editor::ButtonFrame;
using editor::ButtonState;
using editor::OutlineMark;
using editor::PictureMark;
using editor::TextMark;

/** The browse button's face: filled and outlined in pale when on, only
    outlined in near-black when off. */
ButtonFrame browseFrame (int width, int height, bool on);

/** The browse button's three short bars, in grey 0.5 while held down, grey
    0.99 when on, else grey 0.8. */
std::array<OutlineMark, 3> browseBars (ButtonState state);

/** The previous or next arrow ("<" or ">"), grey 0.6 while held, else 0.9. */
TextMark arrowText (bool pointsNext, int width, int height, bool pressed);

/** The outline of the save and delete buttons: grey 0.25 while the button is
    held down, else black. */
OutlineMark iconButtonOutline (int width, int height, bool down);

/** Where the 48 x 48 icons are drawn inside their buttons. */
PictureMark saveIconPlacement() noexcept;
PictureMark deleteIconPlacement() noexcept;

/** The grey scheme of the stock widgets for the overlay's buttons and fields:
    the stock text buttons keep the framework's font size but take the
    window's typeface, like every other text of the window. */
class OverlayLook final : public Vx_LAFColours
{
public:
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};
} // namespace orvana::presets::looks

//==============================================================================
/** The browse toggle of the preset bar: three bars in a rounded frame. */
class Vx_TableButtonLF : public Vx_LAFColours
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};

/** The previous and next buttons: a bold arrow and no face. */
class Vx_ArrowButtonLF : public Vx_LAFColours
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;

    /** true draws ">", false draws "<". */
    bool pointsNext = true;
};

/** The save button: the floppy-disk icon in a rounded outline. */
class Vx_SaveButtonLF : public Vx_LAFColours
{
public:
    Vx_SaveButtonLF();
    ~Vx_SaveButtonLF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;

    juce::Image icon;
};

/** The delete button: the waste-bin icon in a rounded outline. */
class Vx_DeleteButtonLF : public Vx_LAFColours
{
public:
    Vx_DeleteButtonLF();
    ~Vx_DeleteButtonLF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;

    juce::Image icon;
};
