#pragma once

// Drawing kit of the picture generator: the palette of the panels, and the
// pieces every page picture shares (panel, title band, tabs, numbered rows).
// Painters draw in design pixels; the generator scales each picture to its
// stored size.

#include "editor/Layout.h"

#include <juce_graphics/juce_graphics.h>

namespace orvana::images
{
using orvana::editor::Rect;

namespace palette
{
    inline const juce::Colour panelTop { 0xffcfd9e3 };
    inline const juce::Colour panelBottom { 0xffbbc8d4 };
    inline const juce::Colour panelEdge { 0xff8796a5 };
    inline const juce::Colour band { 0xffb2c0cd };
    inline const juce::Colour bandRule { 0xff93a2b1 };
    inline const juce::Colour ink { 0xff16191c };
    inline const juce::Colour inkSoft { 0xff4a5561 };
    inline const juce::Colour inkFaint { 0xff7c8996 };
    inline const juce::Colour orange { 0xffe68c56 };
    inline const juce::Colour orangeLight { 0xfff3a877 };
    inline const juce::Colour orangeDark { 0xffc06631 };
    inline const juce::Colour slot { 0xff0b0c0d };
    inline const juce::Colour slotEdge { 0xff2e343a };
    inline const juce::Colour pale { 0xfff3f6f9 };
} // namespace palette

juce::Rectangle<float> toFloat (Rect r);

/** A font of the embedded "Verdana" face with letter spacing. */
juce::Font sans (float height, bool bold, float spacing = 0.0f);

/** Text in one line, fitted into the area. */
void text (juce::Graphics&, const juce::String&, juce::Rectangle<float> area, juce::Colour, const juce::Font&,
           juce::Justification = juce::Justification::centred);

/** The pale blue-grey panel a page is painted on, covering its whole area. */
void panel (juce::Graphics&, juce::Rectangle<float> area, float corner = 4.0f);

/** The band across the top of a page with its title and an orange mark under it. */
void titleBand (juce::Graphics&, float width, float height, const juce::String& title, float textHeight = 12.5f);

/** A page tab at the rectangle of its (invisible) tab button. */
void tab (juce::Graphics&, Rect area, const juce::String& caption, bool lit);

/** The MACRO and QUAD tabs of a module page. */
void tabs (juce::Graphics&, Rect macroTab, Rect quadTab, bool quadLit);

/** A row number left of a page row. */
void rowNumber (juce::Graphics&, juce::Rectangle<float> area, int number);

/** A black recess (slot, strip, box). */
void slot (juce::Graphics&, juce::Rectangle<float> area, float corner = 3.0f);

/** Soft shadow under a round body. */
void roundShadow (juce::Graphics&, juce::Point<float> centre, float radius, float drop, float spread, float alpha);

/** An arc about a centre, angles clockwise from twelve o'clock. */
juce::Path arc (juce::Point<float> centre, float radius, float from, float to);

/** The point at an angle (clockwise from twelve o'clock) and a radius. */
juce::Point<float> polar (juce::Point<float> centre, float radius, float angle);

/** The default rotary range of the framework's sliders. */
inline constexpr float rotaryStart = 1.2f * juce::MathConstants<float>::pi;
inline constexpr float rotaryEnd = 2.8f * juce::MathConstants<float>::pi;

/** Glyph of a plate's slit orientation (0 vertical, 1 falling, 2 rising, 3 horizontal) in a square. */
juce::Path slitGlyph (int plate, juce::Rectangle<float> square);

/** A lit slit: a bright core in a soft glow. */
void litStroke (juce::Graphics&, const juce::Path&, float width);
} // namespace orvana::images
