// The page pictures: panels with their titles, tabs, icons and the recesses
// that the controls of the pages sit in, at the pages' own rectangles.

#include "Canvas.h"
#include "Painters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvana::images
{
namespace layout = orvana::editor::layout;

namespace
{
    // Title band height for the module pages; narrowBandHeight serves the filter and output pages.
    constexpr float moduleBandHeight = 28.0f;   // the tabs start at y 32
    constexpr float narrowBandHeight = 26.0f;

    /** The centre between two tabs, where a module's icon goes. */
    juce::Point<float> betweenTabs (Rect left, Rect right)
    {
        // x is the middle of the gap between the tabs; y is the left tab's vertical centre. A left
        // tab ending at 120 and a right tab starting at 200 give x 160; a left tab at y 32 with
        // height 20 gives y 42.
        return { 0.5f * (float) (left.right() + right.x), (float) left.y + 0.5f * (float) left.height };
    }

    void strokeIcon (juce::Graphics& g, const juce::Path& p, juce::Colour colour, float width)
    {
        g.setColour (colour);
        // Round joints and caps, shared by every icon stroke on these pages.
        g.strokePath (p, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // One period of a sine followed by a ramp: the oscillator.
    void oscillatorIcon (juce::Graphics& g, juce::Point<float> c)
    {
        juce::Path sine;
        // 41 points over the 18 pixels left of the centre, amplitude 6. The minus sign makes the
        // first half rise, since y grows downward.
        for (int i = 0; i <= 40; ++i)
        {
            const auto x = c.x - 18.0f + 18.0f * (float) i / 40.0f;
            const auto y = c.y - 6.0f * std::sin (juce::MathConstants<float>::twoPi * (float) i / 40.0f);
            i == 0 ? sine.startNewSubPath (x, y) : sine.lineTo (x, y);
        }
        strokeIcon (g, sine, palette::ink, 1.5f);
        juce::Path ramp;
        // Two saw teeth right of the centre, each rising 12 over 8 pixels, then dropping straight
        // back down.
        ramp.startNewSubPath (c.x + 1.0f, c.y + 6.0f);
        ramp.lineTo (c.x + 9.0f, c.y - 6.0f);
        ramp.lineTo (c.x + 9.0f, c.y + 6.0f);
        ramp.lineTo (c.x + 17.0f, c.y - 6.0f);
        strokeIcon (g, ramp, palette::orangeDark, 1.5f);
    }

    // A carrier under a slow envelope: amplitude modulation.
    void amIcon (juce::Graphics& g, juce::Point<float> c)
    {
        juce::Path carrier, envelope;
        constexpr int steps = 120;
        // 121 points across 36 pixels.
        for (int i = 0; i <= steps; ++i)
        {
            const auto t = (float) i / (float) steps;
            const auto x = c.x - 18.0f + 36.0f * t;
            // The envelope is 0.25 at both ends and 1 in the middle: t = 0.5 gives 1.
            const auto env = 0.25f + 0.75f * std::abs (std::sin (juce::MathConstants<float>::pi * t));
            // Seven carrier cycles whose amplitude follows the envelope.
            const auto y = c.y - 6.5f * env * std::sin (juce::MathConstants<float>::twoPi * 7.0f * t);
            i == 0 ? carrier.startNewSubPath (x, y) : carrier.lineTo (x, y);
            // The envelope line is drawn 7.5 times env above the centre, just clear of the
            // carrier's 6.5 peaks. At t = 0.5 that is 7.5 against 6.5.
            const auto ye = c.y - 7.5f * env;
            i == 0 ? envelope.startNewSubPath (x, ye) : envelope.lineTo (x, ye);
        }
        strokeIcon (g, carrier, palette::ink, 1.1f);
        strokeIcon (g, envelope, palette::orangeDark, 1.3f);
    }

    // Overlapping grains of different sizes.
    void grainIcon (juce::Graphics& g, juce::Point<float> c)
    {
        // Each row is x offset, half width and relative height.
        constexpr float grains[][3] { { -13.0f, 5.0f, 0.55f }, { -5.0f, 7.0f, 1.0f }, { 3.0f, 5.5f, 0.7f },
                                      { 10.0f, 4.0f, 0.85f }, { 16.0f, 3.0f, 0.45f } };
        for (const auto& grain : grains)
        {
            juce::Path bump;
            const auto x0 = c.x + grain[0], half = grain[1], height = 13.0f * grain[2];
            for (int i = 0; i <= 24; ++i)
            {
                const auto t = (float) i / 24.0f;
                const auto x = x0 - half + 2.0f * half * t;
                // A raised cosine from the baseline at c.y + 6.5, rising to 13 times the relative
                // height. Closing the path joins the two ends along the baseline.
                const auto y = c.y + 6.5f - height * 0.5f * (1.0f - std::cos (juce::MathConstants<float>::twoPi * t));
                i == 0 ? bump.startNewSubPath (x, y) : bump.lineTo (x, y);
            }
            bump.closeSubPath();
            // Taller grains are darker: a relative height of 1.0 gives 0.75 alpha, 0.45 gives
            // 0.475.
            g.setColour (palette::ink.withAlpha (0.25f + 0.5f * grain[2]));
            g.fillPath (bump);
        }
        g.setColour (palette::orangeDark);
        g.fillRect (juce::Rectangle<float> { c.x - 20.0f, c.y + 6.5f, 40.0f, 1.2f });
    }

    // A 4 x 4 grid of cells: the mixer.
    void gridIcon (juce::Graphics& g, juce::Rectangle<float> area)
    {
        // The cell size comes from the width alone, so the area must be square. A 12-wide area
        // gives 3-pixel cells, each filled 1.8 square after the 0.6 inset.
        const auto cell = area.getWidth() / 4.0f;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
            {
                // The diagonal cells are lit orange.
                const bool lit = row == column;
                g.setColour (lit ? palette::orangeDark : palette::ink.withAlpha (0.75f));
                g.fillRoundedRectangle ({ area.getX() + cell * (float) column + 0.6f, area.getY() + cell * (float) row + 0.6f,
                                          cell - 1.2f, cell - 1.2f },
                                        0.6f);
            }
    }

    // A dark tile with a plate's lit slit.
    void plateTile (juce::Graphics& g, juce::Rectangle<float> square, int plate, float slitWidth)
    {
        // The recess goes down first, then the plate's lit slit inside it.
        slot (g, square, 2.5f);
        litStroke (g, slitGlyph (plate, square), slitWidth);
    }

    void modulePage (juce::Graphics& g, float w, float h, const juce::String& title, Rect macroTab, Rect quadTab, bool quadLit)
    {
        // The base shared by all four module pages: panel, title band and the two tabs, with the
        // quad tab lit or not.
        panel (g, { 0.0f, 0.0f, w, h });
        titleBand (g, w, moduleBandHeight, title);
        tabs (g, macroTab, quadTab, quadLit);
    }

    void oscillatorPage (juce::Graphics& g, float w, float h, bool quadLit)
    {
        namespace page = layout::oscMacro;
        // The macro and quad oscillator pictures differ only in which tab is lit; both draw the
        // strip and the readouts.
        modulePage (g, w, h, "QUAD OSCILLATOR", page::macroTab, page::quadTab, quadLit);
        oscillatorIcon (g, betweenTabs (page::macroTab, page::quadTab));

        // The black strip behind the VCO-type buttons, with a hairline between neighbours.
        std::vector<Rect> buttons (std::begin (page::modeButtons), std::end (page::modeButtons));
        std::sort (buttons.begin(), buttons.end(), [] (Rect a, Rect b) { return a.x < b.x; });
        const auto top = (float) buttons.front().y, height = (float) buttons.front().height;
        slot (g, { 2.0f, top, w - 4.0f, height }, 3.0f);
        g.setColour (juce::Colour (0xff2a2f34));
        for (size_t i = 1; i < buttons.size(); ++i)
        {
            // One hairline at the middle of each gap, so N buttons get N - 1 lines, each stopping
            // 5 short of the strip's top and bottom.
            const auto x = 0.5f * (float) (buttons[i - 1].right() + buttons[i].x);
            g.fillRect (juce::Rectangle<float> { x - 0.5f, top + 5.0f, 1.0f, height - 10.0f });
        }

        // Four black boxes behind the pitch readouts, each pointing up at its oscillator.
        for (const auto& readout : page::pitchReadouts)
        {
            // A recess 2 larger on every side than the readout.
            const auto box = toFloat (readout).expanded (2.0f);
            slot (g, box, 3.0f);
            juce::Path pointer;
            // The triangle's 10-wide base sits 0.5 inside the box's top edge, so it merges with
            // the recess, and its tip is 5 above the box.
            pointer.addTriangle (box.getCentreX() - 5.0f, box.getY() + 0.5f, box.getCentreX() + 5.0f, box.getY() + 0.5f,
                                 box.getCentreX(), box.getY() - 5.0f);
            g.setColour (palette::slot);
            g.fillPath (pointer);
        }
    }

    void amPage (juce::Graphics& g, float w, float h, bool quad)
    {
        namespace page = layout::amMacro;
        modulePage (g, w, h, "QUAD AM", page::macroTab, page::quadTab, quad);
        amIcon (g, betweenTabs (page::macroTab, page::quadTab));
        // The macro picture stops at the header and icon; only the quad picture gets the slider
        // recesses.
        if (! quad)
            return;

        int number = 1;
        for (const auto& slider : layout::amQuad::phaseSliders)
        {
            const auto area = toFloat (slider);
            slot (g, area, 4.0f);
            // Numbers 1 to 4 go in the margin from x 1 up to 1 short of each slider.
            rowNumber (g, { 1.0f, area.getY(), (float) slider.x - 2.0f, area.getHeight() }, number++);
        }
    }

    void granularPage (juce::Graphics& g, float w, float h, bool quad)
    {
        namespace page = layout::granMacro;
        modulePage (g, w, h, "QUAD GRANULATOR", page::macroTab, page::quadTab, quad);
        grainIcon (g, betweenTabs (page::macroTab, page::quadTab));
        if (! quad)
            return;

        // Between each bus's size and pitch knobs a trail of grains that fade as they go.
        for (int bus = 0; bus < 4; ++bus)
        {
            const auto size = layout::granQuad::grainSizeKnobs[bus];
            const auto pitch = layout::granQuad::pitchKnobs[bus];
            const auto centreY = (float) size.y + 22.5f;   // the small dial's centre
            // The number sits in a 20-high band centred on the dial, in the margin left of the
            // size knob.
            rowNumber (g, { 2.0f, centreY - 10.0f, (float) size.x - 4.0f, 20.0f }, bus + 1);

            // The trail runs from 4 right of the size knob to 2 left of the pitch knob, in 11
            // equal slots with one stripe centred in each.
            const auto left = (float) size.right() + 4.0f, right = (float) pitch.x - 2.0f;
            constexpr int stripes = 11;
            const auto pitchStep = (right - left) / (float) stripes;
            for (int i = 0; i < stripes; ++i)
            {
                const auto t = ((float) i + 0.5f) / (float) stripes;
                // swing is a fixed 0..1 pattern that varies with stripe and bus. Length runs from
                // 6 to 22 and shrinks by up to 45% toward the right. For stripe 0 on bus 0: swing
                // 0.5 and t about 0.045 give a length of about 13.8.
                const auto swing = 0.5f + 0.5f * std::sin (2.3f * (float) i + 1.7f * (float) bus);
                const auto length = 6.0f + 16.0f * swing * (1.0f - 0.45f * t);
                // Fades from about 0.82 alpha at the first stripe to about 0.1 at the last.
                g.setColour (palette::ink.withAlpha (0.8f * (1.0f - t) + 0.06f));
                g.fillRoundedRectangle ({ left + pitchStep * (float) i + 0.5f * pitchStep - 1.2f, centreY - 0.5f * length, 2.4f, length },
                                        1.2f);
            }
        }
    }

    void platesPage (juce::Graphics& g, float w, float h, bool quad)
    {
        namespace page = layout::platesMacro;
        modulePage (g, w, h, "QUAD PLATES", page::macroTab, page::quadTab, quad);

        // The strip of the four plates' orientations between the tabs.
        const auto centre = betweenTabs (page::macroTab, page::quadTab);
        constexpr float tile = 19.0f, gap = 5.0f;
        // Four 19-wide tiles with 5-wide gaps make 91 in all, and this left edge puts half of
        // that, 45.5, on either side of the centre.
        const auto left = centre.x - 2.0f * tile - 1.5f * gap;
        for (int plate = 0; plate < 4; ++plate)
            plateTile (g, { left + (tile + gap) * (float) plate, centre.y - 0.5f * tile, tile, tile }, plate, 1.1f);
        if (! quad)
            return;

        // A row per bus: the dashed signal line through switch, drive and decay,
        // widening into the plate's tile.
        for (int bus = 0; bus < 4; ++bus)
        {
            const auto drive = layout::platesQuad::driveKnobs[bus];
            const auto decay = layout::platesQuad::decayKnobs[bus];
            const auto centreY = (float) drive.y + 22.5f;
            // The bus number goes in the margin left of the bus's on/off button.
            rowNumber (g, { 2.0f, centreY - 10.0f, (float) layout::platesQuad::onOffButtons[bus].x - 4.0f, 20.0f }, bus + 1);

            const auto tileLeft = (float) decay.right() + 6.0f;
            juce::Path line;
            line.startNewSubPath ((float) layout::platesQuad::onOffButtons[bus].x - 1.0f, centreY);
            line.lineTo (tileLeft, centreY);
            juce::Path dashed;
            const float dashes[] { 3.0f, 2.5f };
            // createDashedStroke turns the line into an outline of 3-long dashes with 2.5 gaps, 1
            // wide, which is then filled.
            juce::PathStrokeType (1.0f).createDashedStroke (dashed, line, dashes, 2);
            g.setColour (palette::ink.withAlpha (0.45f));
            g.fillPath (dashed);

            juce::Path wedge;
            // The wedge starts 12 inside the decay knob's right edge and opens to 26 high at the
            // tile, fading in from clear on the left to 0.38 ink at the tile.
            const auto wedgeLeft = (float) decay.right() - 12.0f;
            wedge.addTriangle (wedgeLeft, centreY, tileLeft, centreY - 13.0f, tileLeft, centreY + 13.0f);
            g.setGradientFill (juce::ColourGradient::horizontal (palette::ink.withAlpha (0.0f), wedgeLeft,
                                                                 palette::ink.withAlpha (0.38f), tileLeft));
            g.fillPath (wedge);

            // A 30-square tile, 6 right of the decay knob and centred on the row.
            plateTile (g, { tileLeft, centreY - 15.0f, 30.0f, 30.0f }, bus, 1.4f);
        }
    }
} // namespace

// Main's table draws each of these as its own picture. The flag lights the quad tab and, on every
// page but the oscillator, adds the quad page's per-bus detail.
void oscMacroPage (juce::Graphics& g, float w, float h) { oscillatorPage (g, w, h, false); }
void oscQuadPage (juce::Graphics& g, float w, float h) { oscillatorPage (g, w, h, true); }
void amMacroPage (juce::Graphics& g, float w, float h) { amPage (g, w, h, false); }
void amQuadPage (juce::Graphics& g, float w, float h) { amPage (g, w, h, true); }
void granMacroPage (juce::Graphics& g, float w, float h) { granularPage (g, w, h, false); }
void granQuadPage (juce::Graphics& g, float w, float h) { granularPage (g, w, h, true); }
void platesMacroPage (juce::Graphics& g, float w, float h) { platesPage (g, w, h, false); }
void platesQuadPage (juce::Graphics& g, float w, float h) { platesPage (g, w, h, true); }

void oscAudioPanel (juce::Graphics& g, float w, float h)
{
    // Drawn over the lower part of the oscillator picture: square at the top,
    // rounded at the foot like the page under it.
    const juce::Rectangle<float> body { 0.5f, 0.0f, layout::oscAudio::panel.width - 1.0f, h - 0.5f };
    juce::Path shape;
    // Only the two bottom corners are rounded (the last four flags are top left, top right, bottom
    // left, bottom right).
    shape.addRoundedRectangle (body.getX(), body.getY(), body.getWidth(), body.getHeight(), 4.0f, 4.0f, false, false, true, true);
    g.setGradientFill (juce::ColourGradient::vertical (palette::panelTop, body.getY(), palette::panelBottom, body.getBottom()));
    g.fillPath (shape);
    g.setColour (palette::panelEdge);
    g.strokePath (shape, juce::PathStrokeType (1.0f));
    g.setColour (palette::bandRule);
    // A rule across the full top edge, then a white highlight one pixel below it.
    g.fillRect (juce::Rectangle<float> { 0.0f, 0.0f, body.getRight() + 0.5f, 1.0f });
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.fillRect (juce::Rectangle<float> { 1.0f, 1.0f, body.getWidth() - 1.0f, 1.0f });
    juce::ignoreUnused (w);
}

void mixerPage (juce::Graphics& g, float w, float h)
{
    namespace page = layout::mixer;
    panel (g, { 0.0f, 0.0f, w, h });
    const juce::String title ("4x4 MATRIX MIXER");
    titleBand (g, w, moduleBandHeight, title);
    // The icon goes 20 left of where a centred title of this width starts: w 300 and a title 140
    // wide give x 60.
    const auto titleWidth = sans (12.5f, true, 0.08f).getStringWidthFloat (title);
    gridIcon (g, { 0.5f * (w - titleWidth) - 20.0f, 7.5f, 12.0f, 12.0f });

    // The BLEED control's drag surface.
    const auto bleed = toFloat (page::bleedArea).reduced (1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.3f));
    g.fillRoundedRectangle (bleed, 4.0f);
    g.setColour (palette::inkFaint);
    g.drawRoundedRectangle (bleed, 4.0f, 0.8f);
    // One chevron 4 in from the top and one 4 in from the bottom. A chevron above the centre
    // points up, with its arms 3 below its tip.
    for (auto y : { bleed.getY() + 4.0f, bleed.getBottom() - 4.0f })
    {
        juce::Path chevron;
        const auto x = bleed.getX() + 9.0f;
        const auto up = y < bleed.getCentreY();
        chevron.startNewSubPath (x - 3.5f, up ? y + 3.0f : y - 3.0f);
        chevron.lineTo (x, y);
        chevron.lineTo (x + 3.5f, up ? y + 3.0f : y - 3.0f);
        strokeIcon (g, chevron, palette::inkSoft, 1.1f);
        // The same chevron is repeated 9 in from the right edge, matching the one 9 in from the
        // left.
        chevron.applyTransform (juce::AffineTransform::translation (bleed.getWidth() - 18.0f, 0.0f));
        strokeIcon (g, chevron, palette::inkSoft, 1.1f);
    }

    // The grey field behind the sixteen routing cells, sunk into the panel.
    const auto field = toFloat (page::grid).expanded (1.5f);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    // A white copy 1 lower makes a lit lower lip; the fill, darker at the top, makes the field
    // look sunk.
    g.fillRoundedRectangle (field.translated (0.0f, 1.0f), 2.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff5f6973), field.getY(), juce::Colour (0xff7b8691),
                                                       field.getBottom()));
    g.fillRoundedRectangle (field, 2.0f);

    // The oscillators' columns named under the grid.
    for (int osc = 0; osc < 4; ++osc)
    {
        const auto knob = page::routingKnob (3, osc);
        // Each label takes its x and width from page::routingKnob (3, osc), so it lines up with
        // that knob's column.
        text (g, "OSC " + juce::String (osc + 1), { (float) knob.x, field.getBottom() + 2.0f, (float) knob.width, 14.0f },
              palette::inkSoft, sans (8.5f, true, 0.05f));
    }

    // Dotted connectors from the grid's edge out to the next module.
    for (const auto& dot : page::connectorDots)
    {
        const auto y = (float) dot.y + 1.0f;
        g.setColour (palette::inkSoft);
        // Dots every 4, from 4 past each connector rect to 2 short of the picture's right edge.
        for (auto x = (float) dot.right() + 4.0f; x < w - 2.0f; x += 4.0f)
            g.fillEllipse (x - 0.8f, y - 0.8f, 1.6f, 1.6f);
    }
}

void filterStrip (juce::Graphics& g, float w, float h)
{
    panel (g, { 0.0f, 0.0f, w, h }, 3.5f);
    // The narrow band, with the title at size 10.
    titleBand (g, w, narrowBandHeight, "FILTER", 10.0f);
}

void outputPage (juce::Graphics& g, float w, float h)
{
    namespace page = layout::output;
    panel (g, { 0.0f, 0.0f, w, h });
    titleBand (g, w, narrowBandHeight, "OUTPUT");

    // Columns and rows of the value boxes the page paints.
    for (int bus = 0; bus < 4; ++bus)
    {
        const auto box = toFloat (page::depthBoxes[bus]);
        // Each label is centred over its depth box and widened 8 on each side so it may run wider
        // than the box.
        text (g, "BUS " + juce::String (bus + 1), { box.getX() - 8.0f, narrowBandHeight + 2.5f, box.getWidth() + 16.0f, 14.0f },
              palette::ink, sans (9.0f, true, 0.05f));
    }
    const auto rowCaption = [&] (const juce::String& caption, Rect box) {
        // Captions are right-aligned, running from x 6 to 6 short of the first box in their row.
        text (g, caption, { 6.0f, (float) box.y, (float) box.x - 12.0f, (float) box.height }, palette::inkSoft,
              sans (9.0f, true, 0.06f), juce::Justification::centredRight);
    };
    rowCaption ("LEVEL", page::depthBoxes[0]);
    rowCaption ("PAN", page::panBoxes[0]);

    // The sound stage: a dark field with a grid, its centre line at a pan of 0.
    const auto stage = toFloat (page::stage);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.fillRoundedRectangle (stage.translated (0.0f, 1.0f), 3.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff1d2126), stage.getY(), juce::Colour (0xff0e1012),
                                                       stage.getBottom()));
    g.fillRoundedRectangle (stage, 3.0f);
    g.saveState();
    g.reduceClipRegion (stage.reduced (1.0f).toNearestInt());
    const auto handleHalf = 0.5f * (float) layout::stage::grabberSize.width;
    const auto travel = (float) layout::stage::travel.width;
    // The centre line is where the grabber's centre sits at a pan of 0: half the travel plus half
    // the grabber from the stage's left. A travel of 200 and a grabber width of 20 give stage x +
    // 110, with lines every 20.
    const auto centreX = stage.getX() + 0.5f * travel + handleHalf;
    const auto step = travel / 10.0f;
    // Thirteen vertical lines, 6 steps either side of centre, which can reach past the travel; the
    // clip keeps them inside the stage. The centre line is brighter.
    for (int i = -6; i <= 6; ++i)
    {
        g.setColour (juce::Colours::white.withAlpha (i == 0 ? 0.16f : 0.06f));
        g.fillRect (juce::Rectangle<float> { centreX + step * (float) i - 0.5f, stage.getY(), 1.0f, stage.getHeight() });
    }
    // Horizontal lines every 25, starting half a grabber's height below the stage's top.
    for (float y = stage.getY() + 0.5f * (float) layout::stage::grabberSize.height; y < stage.getBottom(); y += 25.0f)
    {
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.fillRect (juce::Rectangle<float> { stage.getX(), y - 0.5f, stage.getWidth(), 1.0f });
    }
    g.restoreState();
    // The edge is drawn after the clip is restored so that it is not cut.
    g.setColour (palette::slotEdge);
    g.drawRoundedRectangle (stage.reduced (0.5f), 3.0f, 1.0f);
}
} // namespace orvana::images
