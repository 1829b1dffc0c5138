#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's colours by role, and the grey scheme of the stock widgets.

/** Fill of the editor, the view, every page and strip. */
inline const juce::Colour Vx_BackgroundColour { 0xff0d0d0e };
/** Knob captions and every caption or scale text drawn over the page pictures. */
inline const juce::Colour Vx_CaptionColour { 0xff0a0a0a };
/** Toggled-on header and sync buttons; the modulation matrix's meters, cells and LFO knobs. */
inline const juce::Colour Vx_AccentColour { 0xffd5dff6 };

namespace orvana::editor
{
/** Red, green and blue all g (0..1), with the given alpha. */
juce::Colour grey (float g, float alpha = 1.0f) noexcept;

namespace colours
{
    inline const juce::Colour lampLit { 0xffe68c56 };       // lit gain lamp; "MTS-ESP" with a master
    inline const juce::Colour tuningAbsent { 0xff757f8a };  // "MTS-ESP" without a master
    inline const juce::Colour readoutText { 0xfffafafa };
    inline const juce::Colour readoutBackground { 0xff000000 };
} // namespace colours
} // namespace orvana::editor

/** The grey scheme of the framework's stock widgets; base of several looks. */
class Vx_LAFColours : public juce::LookAndFeel_V4
{
public:
    Vx_LAFColours();
    ~Vx_LAFColours() override;

private:
    JUCE_DECLARE_NON_COPYABLE (Vx_LAFColours)
};
