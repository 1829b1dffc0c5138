/*
 * Implements the picture generator's shared drawing pieces with JUCE Graphics: the page panel, the
 * title band, tabs, row numbers, recessed slots, round shadows and lit strokes, plus geometry
 * helpers for arcs, polar points and slit glyphs. All text goes through sans and text, so it uses
 * the embedded face, and colours come from the palette declared with them. Each function sets its
 * own colour or gradient before it fills, so the pieces can be called in any order. Later calls
 * paint over earlier ones.
 */
#include "Canvas.h"

#include "editor/looks/Fonts.h"

namespace orvana::images
{
juce::Rectangle<float> toFloat (Rect r)
{
    return { (float) r.x, (float) r.y, (float) r.width, (float) r.height };
}

juce::Font sans (float height, bool bold, float spacing)
{
    auto font = editor::fonts::font (editor::fonts::names::verdana, height, bold ? juce::Font::bold : juce::Font::plain);
    // The extra kerning factor is a proportion of the font height, so the spacing scales with the
    // size.
    font.setExtraKerningFactor (spacing);
    return font;
}

void text (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, juce::Colour colour,
           const juce::Font& font, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (s, area, justification, false);
}

void panel (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    // The half-pixel inset puts the 1-pixel outline drawn last onto pixel centres inside the area.
    const auto body = area.reduced (0.5f);
    g.setGradientFill (juce::ColourGradient::vertical (palette::panelTop, body.getY(), palette::panelBottom, body.getBottom()));
    g.fillRoundedRectangle (body, corner);

    // A lighter inner rim along the top catches the light; the edge is a shade darker.
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    // The rim line starts and ends `corner` pixels in from the sides, so it stays clear of the
    // rounded corners.
    g.drawHorizontalLine (juce::roundToInt (body.getY() + 1.0f), body.getX() + corner, body.getRight() - corner);
    g.setColour (palette::panelEdge);
    g.drawRoundedRectangle (body, corner, 1.0f);
}

void titleBand (juce::Graphics& g, float width, float height, const juce::String& title, float textHeight)
{
    // The band is inset 1 pixel at the left, right and top, to sit inside the panel's edge; the
    // four flags round only its top corners.
    const juce::Rectangle<float> bandArea { 1.0f, 1.0f, width - 2.0f, height - 1.0f };
    juce::Path shape;
    shape.addRoundedRectangle (bandArea.getX(), bandArea.getY(), bandArea.getWidth(), bandArea.getHeight(), 3.5f, 3.5f,
                               true, true, false, false);
    g.setGradientFill (juce::ColourGradient::vertical (palette::band.brighter (0.06f), bandArea.getY(),
                                                       palette::band.darker (0.04f), bandArea.getBottom()));
    g.fillPath (shape);
    g.setColour (palette::bandRule);
    g.fillRect (juce::Rectangle<float> { 1.0f, height - 0.5f, width - 2.0f, 1.0f });
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillRect (juce::Rectangle<float> { 1.0f, height + 0.5f, width - 2.0f, 1.0f });

    const auto font = sans (textHeight, true, 0.08f);
    // The title's area stops 5 pixels short of the band's bottom, which leaves room for the accent
    // mark.
    text (g, title, { 0.0f, 1.0f, width, height - 5.0f }, palette::ink, font);

    // The orange accent under the title.
    const auto markWidth = juce::jmin (18.0f, width * 0.3f);
    g.setColour (palette::orange);
    g.fillRoundedRectangle ({ (width - markWidth) * 0.5f, height - 5.0f, markWidth, 2.0f }, 1.0f);
}

void tab (juce::Graphics& g, Rect area, const juce::String& caption, bool lit)
{
    // The visible face is inset 4 pixels horizontally and 4.5 vertically from the button's
    // rectangle.
    const auto face = toFloat (area).reduced (4.0f, 4.5f);
    if (lit)
    {
        g.setColour (juce::Colours::black.withAlpha (0.18f));
        // The lit tab gets a shadow 0.8 pixels lower, then an orange gradient face with a dark
        // orange edge.
        g.fillRoundedRectangle (face.translated (0.0f, 0.8f), 3.0f);
        g.setGradientFill (juce::ColourGradient::vertical (palette::orangeLight, face.getY(), palette::orange.darker (0.08f),
                                                           face.getBottom()));
        g.fillRoundedRectangle (face, 3.0f);
        g.setColour (palette::orangeDark);
        g.drawRoundedRectangle (face, 3.0f, 0.8f);
        text (g, caption, face.translated (0.0f, 0.2f), palette::ink, sans (9.5f, true, 0.06f));
    }
    else
    {
        // The unlit tab is only a translucent white wash with a faint outline and soft ink.
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.fillRoundedRectangle (face, 3.0f);
        g.setColour (palette::inkFaint);
        g.drawRoundedRectangle (face, 3.0f, 0.8f);
        text (g, caption, face.translated (0.0f, 0.2f), palette::inkSoft, sans (9.5f, true, 0.06f));
    }
}

void tabs (juce::Graphics& g, Rect macroTab, Rect quadTab, bool quadLit)
{
    // Exactly one of the two tabs is lit.
    tab (g, macroTab, "MACRO", ! quadLit);
    tab (g, quadTab, "QUAD", quadLit);
}

void rowNumber (juce::Graphics& g, juce::Rectangle<float> area, int number)
{
    // The disc is 13 by 13 pixels, centred in the area whatever the area's size.
    const auto disc = area.withSizeKeepingCentre (13.0f, 13.0f);
    g.setColour (palette::inkSoft);
    g.fillEllipse (disc);
    text (g, juce::String (number), disc.translated (0.0f, 0.2f), palette::pale, sans (9.0f, true));
}

void slot (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    // A light lip below and a dark body: the recess reads as cut into the panel.
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    // The white copy 0.8 pixels lower shows only as a sliver below the dark body drawn over it.
    g.fillRoundedRectangle (area.translated (0.0f, 0.8f), corner);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff050606), area.getY(), palette::slot.brighter (0.15f),
                                                       area.getBottom()));
    g.fillRoundedRectangle (area, corner);
    g.setColour (palette::slotEdge);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 0.8f);
}

void roundShadow (juce::Graphics& g, juce::Point<float> centre, float radius, float drop, float spread, float alpha)
{
    // Eight ellipses are drawn from widest to narrowest, each at alpha / 8; they overlap, so the
    // darkness builds toward the middle. For alpha 0.4 each layer is 0.05, and the innermost
    // region is covered eight times.
    constexpr int steps = 8;
    for (int i = steps; i > 0; --i)
    {
        const auto r = radius + spread * (float) i / (float) steps;
        g.setColour (juce::Colours::black.withAlpha (alpha / (float) steps));
        g.fillEllipse (juce::Rectangle<float> { 2.0f * r, 2.0f * r }.withCentre (centre.translated (0.0f, drop)));
    }
}

juce::Path arc (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path p;
    // addCentredArc measures angles in radians, clockwise from twelve o'clock; the true flag
    // starts the arc as a new sub-path.
    p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return p;
}

juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
{
    // x uses sine and y uses minus cosine, so angle 0 points straight up (y decreasing) and pi / 2
    // points right.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

juce::Path slitGlyph (int plate, juce::Rectangle<float> square)
{
    // Reducing each side by 24% of the width leaves the glyph the central 52% of the square.
    const auto s = square.reduced (square.getWidth() * 0.24f);
    juce::Path p;
    switch (plate)
    {
        case 0: p.startNewSubPath (s.getCentreX(), s.getY()); p.lineTo (s.getCentreX(), s.getBottom()); break;
        case 1: p.startNewSubPath (s.getX(), s.getY()); p.lineTo (s.getRight(), s.getBottom()); break;
        case 2: p.startNewSubPath (s.getX(), s.getBottom()); p.lineTo (s.getRight(), s.getY()); break;
        // Any plate index other than 0, 1 or 2, negative ones included, draws the horizontal slit.
        default: p.startNewSubPath (s.getX(), s.getCentreY()); p.lineTo (s.getRight(), s.getCentreY()); break;
    }
    return p;
}

void litStroke (juce::Graphics& g, const juce::Path& path, float width)
{
    const juce::Colour glow { 0xffdfe9f5 };
    // Three glow passes run from widest and faintest to narrowest and strongest; with width 2 they
    // are 10, 6.8 and 4.4 pixels wide, before the core is drawn at the width itself.
    for (auto [w, a] : { std::pair { 5.0f, 0.08f }, { 3.4f, 0.14f }, { 2.2f, 0.3f } })
    {
        g.setColour (glow.withAlpha (a));
        g.strokePath (path, juce::PathStrokeType (w * width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    g.setColour (juce::Colour (0xfff8fbff));
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace orvana::images
