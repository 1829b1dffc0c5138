// The header's wordmark, the four plates with their light, the preset bar's
// icons and the three credit emblems (our own; they name no real
// organisation or person).

#include "Canvas.h"
#include "Painters.h"

#include "editor/Layout.h"
#include "editor/looks/Fonts.h"

#include <cmath>

namespace orvana::images
{
namespace
{
    // Geometry of one plate in picture coordinates, taken from the layout's shade rectangles so
    // the plate pictures and the plates view line up.
    struct Plate
    {
        float left, right, bottom;      // the plate (its top is at y 8)
        float cableX, cableTop;         // the strip the transducer and cable take
    };

    // Each plate lies under the three level shades the plates view lays over
    // this picture; the gap the shades leave is its transducer and cable.
    Plate plateUnderShades (int index)
    {
        // Index one row of the layout's plate shades; callers pass 0 to 3.
        const auto& shades = orvana::editor::layout::readouts::plateShades[index];
        // Left and right come from shade 0's span and the bottom from shade 2's bottom edge. The
        // cable's x is the middle of the gap between shade 1's right edge and shade 2's left: a
        // right edge of 60 and an x of 80 give cableX 70. The cable's top is shade 1's top.
        return { (float) shades[0].x, (float) shades[0].right(), (float) shades[2].bottom(),
                 0.5f * (float) (shades[1].right() + shades[2].x), (float) shades[1].y };
    }
    // All four plates share this top, read from plate 0's first shade.
    const float plateTop = (float) orvana::editor::layout::readouts::plateShades[0][0].y;

    // Each index gives one orientation, at fixed y values rather than ones measured from plateTop.
    // 0 is vertical through the centre, 1 runs from top left down to bottom right, 2 from bottom
    // left up to top right, and any other index is horizontal at y 69.
    juce::Path slitPath (int index, const Plate& p)
    {
        const auto cx = 0.5f * (p.left + p.right);
        juce::Path path;
        switch (index)
        {
            case 0: path.startNewSubPath (cx, 26.0f); path.lineTo (cx, 112.0f); break;
            case 1: path.startNewSubPath (p.left + 24.0f, 28.0f); path.lineTo (p.right - 24.0f, 110.0f); break;
            case 2: path.startNewSubPath (p.left + 24.0f, 110.0f); path.lineTo (p.right - 24.0f, 28.0f); break;
            default: path.startNewSubPath (p.left + 18.0f, 69.0f); path.lineTo (p.right - 18.0f, 69.0f); break;
        }
        return path;
    }

    // A 4.4-wide screw head with a vertical gradient, a dark outline and a diagonal slot from
    // lower left to upper right.
    void screw (juce::Graphics& g, juce::Point<float> c)
    {
        const auto head = juce::Rectangle<float> { 4.4f, 4.4f }.withCentre (c);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff9aa3ac), head.getY(), juce::Colour (0xff3a4047),
                                                           head.getBottom()));
        g.fillEllipse (head);
        g.setColour (juce::Colour (0xff15181b));
        g.drawEllipse (head, 0.5f);
        g.drawLine (c.x - 1.4f, c.y + 1.4f, c.x + 1.4f, c.y - 1.4f, 0.6f);
    }

    // Paints in this order: offset shadow, body, grain, edge highlights, outline, screws, slit,
    // cable, transducer. Each later layer covers the ones before it, so the transducer hides the
    // start of the cable. Every plate draws from the shared grain generator, so a plate's streaks
    // depend on how many values earlier plates used.
    void plate (juce::Graphics& g, int index, const Plate& p, juce::Random& grain)
    {
        const juce::Rectangle<float> body { p.left, plateTop, p.right - p.left, p.bottom - plateTop };

        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (body.translated (1.5f, 2.0f), 2.0f);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff525a63), body.getY(), juce::Colour (0xff2b3036),
                                                           body.getBottom()));
        g.fillRoundedRectangle (body, 2.0f);

        // Brushed steel: fine horizontal streaks of random brightness.
        g.saveState();
        // The clip is pulled in half a pixel and snapped to whole pixels, so the streaks stay
        // inside the rounded outline drawn later.
        g.reduceClipRegion (body.reduced (0.5f).toNearestInt());
        // One streak every half design pixel; at the 2x scale Main uses for this picture, that is
        // one streak per picture pixel.
        for (float y = body.getY(); y < body.getBottom(); y += 0.5f)
        {
            const auto level = grain.nextFloat();
            // Alpha grows with the level's distance from 0.5, from 0 up to 0.05. A level of 0.9
            // gives white at 0.04, 0.2 gives black at 0.03, and 0.5 gives nothing.
            g.setColour ((level > 0.5f ? juce::Colours::white : juce::Colours::black).withAlpha (0.05f * std::abs (level - 0.5f) * 2.0f));
            g.fillRect (juce::Rectangle<float> { body.getX(), y, body.getWidth(), 0.5f });
        }
        g.restoreState();

        // One-pixel highlights along the top and left edges, inset so they stay clear of the
        // rounded corners.
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.fillRect (juce::Rectangle<float> { body.getX() + 1.0f, body.getY() + 0.5f, body.getWidth() - 2.0f, 0.5f });
        g.fillRect (juce::Rectangle<float> { body.getX() + 0.5f, body.getY() + 1.0f, 0.5f, body.getHeight() - 2.0f });
        g.setColour (juce::Colour (0xff101214));
        g.drawRoundedRectangle (body, 2.0f, 0.8f);

        // One screw 6 in from each corner.
        for (auto c : { juce::Point<float> { body.getX() + 6.0f, body.getY() + 6.0f },
                        juce::Point<float> { body.getRight() - 6.0f, body.getY() + 6.0f },
                        juce::Point<float> { body.getX() + 6.0f, body.getBottom() - 6.0f },
                        juce::Point<float> { body.getRight() - 6.0f, body.getBottom() - 6.0f } })
            screw (g, c);

        // The slit: a dark cut with light coming through it.
        const auto slit = slitPath (index, p);
        // The wide dark stroke goes first so the 1.3-wide lit stroke lands inside it.
        g.setColour (juce::Colour (0xff07080a));
        g.strokePath (slit, juce::PathStrokeType (3.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        litStroke (g, slit, 1.3f);

        // The cable from the transducer down out of the picture.
        const juce::Point<float> transducer { p.cableX, p.cableTop + 14.0f };
        juce::Path cable;
        cable.startNewSubPath (transducer);
        // A gentle S: the control points swing 5 to either side. The end is at a fixed y of 226
        // for every plate.
        cable.cubicTo (transducer.x + 5.0f, transducer.y + 30.0f, transducer.x - 5.0f, transducer.y + 55.0f, transducer.x + 1.0f, 226.0f);
        g.setColour (juce::Colour (0xff0b0c0e));
        g.strokePath (cable, juce::PathStrokeType (2.0f));
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        // The copy shifted 0.4 left and drawn 0.5 wide gives a highlight along the left side of
        // the 2-wide cable.
        cable.applyTransform (juce::AffineTransform::translation (-0.4f, 0.0f));
        g.strokePath (cable, juce::PathStrokeType (0.5f));

        // The transducer: a round driver with a metal rim and a dark cap.
        constexpr float rim = 10.5f;
        roundShadow (g, transducer, rim, 1.5f, 2.0f, 0.45f);
        // The rim is a 21-wide circle centred on the transducer.
        const auto outer = juce::Rectangle<float> { 2.0f * rim, 2.0f * rim }.withCentre (transducer);
        // The linear gradient runs from upper left to lower right, lighting the metal from above
        // left.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffaeb6bf), transducer.x - 5.0f, transducer.y - 7.0f,
                                                 juce::Colour (0xff363b41), transducer.x + 6.0f, transducer.y + 9.0f, false));
        g.fillEllipse (outer);
        g.setColour (juce::Colour (0xff121416));
        g.drawEllipse (outer, 0.7f);
        // An inset of 3.6 leaves a cap 13.8 across inside the rim.
        const auto cap = outer.reduced (3.6f);
        // The radial gradient (last argument true) is centred a little above and left of the
        // transducer.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3f45), transducer.x - 2.0f, transducer.y - 3.0f,
                                                 juce::Colour (0xff060707), transducer.x + 4.0f, transducer.y + 5.0f, true));
        g.fillEllipse (cap);
        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.drawEllipse (cap.reduced (1.5f), 0.4f);
    }

    // Contour f = 0 of a function on the unit square by marching squares.
    template <typename Function>
    juce::Path nodalLines (Function f, juce::Rectangle<float> area, int cells)
    {
        // `at` maps unit-square coordinates into `area`.
        juce::Path path;
        const auto at = [&] (float u, float v) { return juce::Point<float> { area.getX() + u * area.getWidth(), area.getY() + v * area.getHeight() }; };
        // With 90 cells, each cell is about 0.011 of the unit square on a side.
        const auto step = 1.0f / (float) cells;
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i)
            {
                const float u0 = (float) i * step, v0 = (float) j * step;
                // Corners are listed around the cell, so edge e runs from corner e to corner e+1
                // and edge 3 closes back to corner 0.
                const float corner[4] { f (u0, v0), f (u0 + step, v0), f (u0 + step, v0 + step), f (u0, v0 + step) };
                const juce::Point<float> position[4] { { u0, v0 }, { u0 + step, v0 }, { u0 + step, v0 + step }, { u0, v0 + step } };
                juce::Point<float> crossings[4];
                int count = 0;
                for (int e = 0; e < 4; ++e)
                {
                    const auto a = corner[e], b = corner[(e + 1) % 4];
                    // An edge is crossed when exactly one end is negative; a value of exactly 0
                    // counts as non-negative.
                    if ((a < 0.0f) != (b < 0.0f))
                    {
                        // Linear interpolation of the zero: a = -1 and b = 3 give t = 0.25, a
                        // quarter of the way along the edge. The signs differ, so a - b is never
                        // 0.
                        const auto t = a / (a - b);
                        const auto pa = position[e], pb = position[(e + 1) % 4];
                        crossings[count++] = pa + (pb - pa) * t;
                    }
                }
                // Going around a closed loop, the sign changes an even number of times, so count
                // is 0, 2 or 4. Crossings are paired in edge order: two give one segment, and four
                // join edges 0 and 1 and then edges 2 and 3.
                for (int k = 0; k + 1 < count; k += 2)
                {
                    path.startNewSubPath (at (crossings[k].x, crossings[k].y));
                    path.lineTo (at (crossings[k + 1].x, crossings[k + 1].y));
                }
            }
        return path;
    }
} // namespace

void wordmark (juce::Graphics& g, float w, float h)
{
    // The band is inset half a pixel so its one-pixel outline falls on whole pixels.
    const juce::Rectangle<float> band { 0.5f, 0.5f, w - 1.0f, h - 1.0f };
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xffd8e2eb), band.getY(), juce::Colour (0xffb9c7d4), band.getBottom()));
    g.fillRoundedRectangle (band, 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.fillRect (juce::Rectangle<float> { band.getX() + 3.0f, band.getY() + 0.5f, band.getWidth() - 6.0f, 0.5f });
    g.setColour (palette::panelEdge);
    g.drawRoundedRectangle (band, 3.0f, 1.0f);

    // Bold italic at 46 with extra letter spacing. The measured width below includes that spacing.
    auto font = editor::fonts::font (editor::fonts::names::verdana, 46.0f, juce::Font::bold | juce::Font::italic);
    font.setExtraKerningFactor (0.1f);
    const juce::String name ("ORVANA");
    const auto width = font.getStringWidthFloat (name);
    // Centres the name: w 400 and width 200 give left 100.
    const auto left = 0.5f * (w - width);
    // A pale copy 0.8 lower goes down first, then the dark name over it, which leaves a light edge
    // under the letters.
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.setFont (font);
    g.drawText (name, juce::Rectangle<float> { left, 1.0f, width + 4.0f, h }.translated (0.0f, 0.8f), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xff0a0a0a));
    g.drawText (name, juce::Rectangle<float> { left, 1.0f, width + 4.0f, h }, juce::Justification::centredLeft, false);

    // Rules leading in to the name, each ending in an orange mark.
    const auto y = 0.5f * h + 0.5f;
    // Two rules: one from x 22 to 22 short of the name, and one from 22 past the name to 22 short
    // of the right edge.
    for (auto [from, to] : { std::pair { 22.0f, left - 22.0f }, { left + width + 22.0f, w - 22.0f } })
    {
        g.setColour (palette::inkFaint);
        g.fillRect (juce::Rectangle<float> { from, y - 0.5f, to - from, 1.0f });
        // The left rule (from < left) gets its 14-wide mark at its right end, and the right rule
        // at its left end, so both marks meet the name's gaps. With left 100, the left rule runs
        // 22 to 78 and its mark covers 64 to 78.
        const auto markX = from < left ? to - 14.0f : from;
        g.setColour (palette::orange);
        g.fillRoundedRectangle ({ markX, y - 1.5f, 14.0f, 3.0f }, 1.5f);
    }
}

// The fixed seed and fixed drawing order make the grain the same on every run. The size arguments
// are ignored because the plate geometry comes from the layout.
void platesBack (juce::Graphics& g, float, float)
{
    juce::Random grain (0x0b7a7e5);
    for (int i = 0; i < 4; ++i)
        plate (g, i, plateUnderShades (i), grain);
}

// A separate overlay: on each plate, a 62-high band from the top fades from white at 0.3 to clear,
// topped by a brighter one-pixel line. The band is inset half a pixel on each side.
void plateLight (juce::Graphics& g, float, float)
{
    for (int i = 0; i < 4; ++i)
    {
        const auto p = plateUnderShades (i);
        const juce::Rectangle<float> band { p.left + 0.5f, plateTop + 0.5f, p.right - p.left - 1.0f, 62.0f };
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.3f), band.getY(),
                                                           juce::Colours::white.withAlpha (0.0f), band.getBottom()));
        g.fillRect (band);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillRect (band.withHeight (1.0f));
    }
}

// Design units are 15 x 15, and Main scales them to the stored size. The outline's top right
// corner is cut diagonally from (11.3, 1.5) to (13.5, 3.7).
void saveIcon (juce::Graphics& g, float, float)
{
    // A floppy disk, 15 x 15.
    juce::Path body;
    body.startNewSubPath (1.5f, 1.5f);
    body.lineTo (11.3f, 1.5f);
    body.lineTo (13.5f, 3.7f);
    body.lineTo (13.5f, 13.5f);
    body.lineTo (1.5f, 13.5f);
    body.closeSubPath();
    body = body.createPathWithRoundedCorners (1.0f);
    g.setColour (juce::Colour (0xffd9e0e7));
    g.fillPath (body);
    g.setColour (juce::Colour (0xff3a424a));
    // The dark shutter at the top, with a light window cut into its right part.
    g.fillRoundedRectangle ({ 4.2f, 1.5f, 6.4f, 4.2f }, 0.5f);
    g.setColour (juce::Colour (0xffd9e0e7));
    g.fillRect (juce::Rectangle<float> { 8.3f, 2.3f, 1.3f, 2.6f });
    g.setColour (juce::Colours::white);
    // The white label with two ruled lines.
    g.fillRoundedRectangle ({ 3.5f, 7.8f, 8.0f, 4.6f }, 0.6f);
    g.setColour (juce::Colour (0xff8c97a2));
    g.fillRect (juce::Rectangle<float> { 4.6f, 9.2f, 5.8f, 0.5f });
    g.fillRect (juce::Rectangle<float> { 4.6f, 10.7f, 5.8f, 0.5f });
}

// Design units are 17 x 17. The lid, handle and can are three separate paths, each filled white.
void deleteIcon (juce::Graphics& g, float, float)
{
    // A white waste bin, 17 x 17, its slits cut through.
    juce::Path bin;
    bin.setUsingNonZeroWinding (false);
    bin.addRoundedRectangle (3.0f, 3.6f, 11.0f, 1.7f, 0.6f);
    juce::Path handle;
    handle.addRoundedRectangle (6.4f, 1.5f, 4.2f, 1.6f, 0.6f);
    juce::Path can;
    can.startNewSubPath (4.0f, 6.2f);
    can.lineTo (13.0f, 6.2f);
    can.lineTo (12.1f, 15.5f);
    can.lineTo (4.9f, 15.5f);
    can.closeSubPath();
    can = can.createPathWithRoundedCorners (0.8f);
    // Even-odd filling makes the three slit rectangles, which lie inside the can's outline, cut
    // holes through it. Each slit is 0.9 wide and runs from y 7.8 to 14.0.
    can.setUsingNonZeroWinding (false);
    for (auto x : { 6.3f, 8.2f, 10.1f })
        can.addRoundedRectangle (x, 7.8f, 0.9f, 6.2f, 0.4f);
    g.setColour (juce::Colours::white);
    g.fillPath (bin);
    g.fillPath (handle);
    g.fillPath (can);
}

// The height argument is ignored; the ring and the word sit at fixed y values, 26 and 54.
void funderEmblem (juce::Graphics& g, float w, float)
{
    // A double ring with waves spreading from a source, and the word below.
    const juce::Point<float> c { 0.5f * w, 26.0f };
    // The outer ring is 44 across; the inner one, 4.5 in, is 35.
    const auto ring = juce::Rectangle<float> { 44.0f, 44.0f }.withCentre (c);
    const juce::Colour light { 0xffe4ebf2 };
    g.setColour (light);
    g.drawEllipse (ring, 2.2f);
    g.drawEllipse (ring.reduced (4.5f), 0.8f);

    // The source sits 9 left of the centre, and the arcs spread around it.
    const juce::Point<float> source { c.x - 9.0f, c.y };
    g.fillEllipse (juce::Rectangle<float> { 5.0f, 5.0f }.withCentre (source));
    const auto quarter = 0.25f * juce::MathConstants<float>::pi;
    for (int i = 0; i < 3; ++i)
    {
        // Radii 6.5, 11.5 and 16.5, each spanning a quarter of pi on either side of half pi.
        const auto radius = 6.5f + 5.0f * (float) i;
        // The first two arcs are fully opaque orange; the outermost is at 0.7 alpha.
        g.setColour (i == 1 ? palette::orange : palette::orange.withAlpha (i == 0 ? 1.0f : 0.7f));
        g.strokePath (arc (source, radius, juce::MathConstants<float>::halfPi - quarter, juce::MathConstants<float>::halfPi + quarter),
                      juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    text (g, "FOUNDATION", { 0.0f, 54.0f, w, 12.0f }, juce::Colour (0xfff2f5f8), sans (8.6f, true, 0.16f));
}

void projectEmblem (juce::Graphics& g, float w, float h)
{
    // A square plate with the nodal lines of one of its modes, as sand shows them.
    const auto tile = juce::Rectangle<float> { 0.0f, 0.0f, w, h }.reduced (8.0f);
    g.setColour (juce::Colour (0xff1b1f23));
    g.fillRoundedRectangle (tile, 6.0f);
    g.setColour (juce::Colour (0xffe4ebf2));
    g.drawRoundedRectangle (tile, 6.0f, 2.0f);

    const auto pi = juce::MathConstants<float>::pi;
    const auto mode = [pi] (float u, float v) {
        // Maps u and v from 0..1 to -1..1. The function changes sign when x and y are swapped, so
        // it is 0 along the diagonal x = y, which is always one of the drawn lines.
        const auto x = 2.0f * u - 1.0f, y = 2.0f * v - 1.0f;
        return std::cos (2.0f * pi * x) * std::cos (5.0f * pi * y) - std::cos (5.0f * pi * x) * std::cos (2.0f * pi * y);
    };
    // A 90 x 90 grid of cells fine enough for the 5-cycle cosine terms.
    const auto lines = nodalLines (mode, tile.reduced (9.0f), 90);
    g.setColour (palette::orange.withAlpha (0.35f));
    // A wide, faint orange stroke first, then a thin pale one on top, for a glow around each line.
    g.strokePath (lines, juce::PathStrokeType (3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (juce::Colour (0xfff3d2bb));
    g.strokePath (lines, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void designerLettering (juce::Graphics& g, float w, float h)
{
    // Fills the whole picture; Main draws this one at a scale of 1.
    text (g, "QUELLMARK SOUND DESIGN", { 0.0f, 0.0f, w, h }, juce::Colours::white, sans (15.0f, true, 0.16f));
}
} // namespace orvana::images
