// Dials, button faces, filter-type glyphs and lamp switches. The looks draw
// these at fixed places and paint their arcs and pointers over them, so each
// dial is centred where the look puts its arc centre.

#include "Canvas.h"
#include "Painters.h"

#include "editor/looks/Fonts.h"

#include <cmath>

namespace orvana::images
{
namespace
{
    // Arc centres inside the dial pictures (design pixels): where the looks put
    // their value arcs and pointers for the knobs the pages build (medium knobs
    // 90 x 80, small knobs 60 x 60, big dials 100 x 140).
    constexpr juce::Point<float> mediumCentre { 29.0f, 29.5f };
    constexpr juce::Point<float> smallCentre { 25.0f, 19.5f };
    constexpr juce::Point<float> bigCentre { 46.0f, 45.0f };

    // The grey of the unlit value tracks under the medium and big dials.
    const juce::Colour trackGrey { 0xff8b96a1 };

    // Layers: a shadow, then a radial body whose light spot sits up and left of the centre, then a
    // bevel stroke graded top to bottom, then a thin dark outline.
    void paleKnob (juce::Graphics& g, juce::Point<float> c, float radius)
    {
        // The shadow drops 1.6 pixels and spreads 2.5 pixels beyond the knob.
        roundShadow (g, c, radius, 1.6f, 2.5f, 0.35f);
        const auto body = juce::Rectangle<float> { 2.0f * radius, 2.0f * radius }.withCentre (c);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xfffbfcfd), c.x - 0.4f * radius, c.y - 0.6f * radius,
                                                 juce::Colour (0xffc3cdd7), c.x + 0.5f * radius, c.y + radius, true));
        g.fillEllipse (body);
        // A bevel: light on the upper rim, shade on the lower.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.9f), body.getY(),
                                                           juce::Colour (0xff8a96a2), body.getBottom()));
        g.drawEllipse (body.reduced (0.6f), 1.0f);
        g.setColour (juce::Colour (0xff7a8795));
        g.drawEllipse (body, 0.6f);
    }

    // The track spans the whole rotary range, 1.2π to 2.8π: a 288° sweep that passes through
    // twelve o'clock, from lower left to lower right.
    void track (juce::Graphics& g, juce::Point<float> c, float radius, float width, juce::Colour colour)
    {
        g.setColour (colour);
        g.strokePath (arc (c, radius, rotaryStart, rotaryEnd),
                      juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    void mediumDial (juce::Graphics& g, bool dashed)
    {
        // The value arc of the look runs at radius 20.65, the modulation ring at 25.1.
        track (g, mediumCentre, 20.65f, 2.6f, trackGrey);
        // The track's inner edge, 20.65 - 1.3 = 19.35, lies outside the knob's radius of 17.5, so
        // the track stays visible around the knob.
        paleKnob (g, mediumCentre, 17.5f);
        if (dashed)
        {
            // The dashed ring is a full circle at radius 27.3, outside the look's modulation ring;
            // `stroked` starts empty.
            juce::Path ring = arc (mediumCentre, 27.3f, 0.0f, juce::MathConstants<float>::twoPi), stroked;
            const float dashes[] { 2.4f, 2.0f };
            // The pattern is 2.4 on and 2.0 off. createDashedStroke writes the dashes' outline
            // into `stroked`, which is then filled rather than stroked.
            juce::PathStrokeType (1.2f).createDashedStroke (stroked, ring, dashes, 2);
            g.setColour (juce::Colour (0xff56616c));
            g.fillPath (stroked);
        }
    }

    // The face is shared by the four button states; only the enabled ones pass shine.
    void buttonFace (juce::Graphics& g, juce::Colour top, juce::Colour bottom, juce::Colour edge, bool shine)
    {
        // The visible face sits round the glyph the look draws at (33, 20, 12, 9).
        const juce::Rectangle<float> face { 22.0f, 14.5f, 34.0f, 20.0f };
        g.setColour (juce::Colours::black.withAlpha (0.22f));
        // The drop shadow sits 1.2 pixels lower and is grown by 0.6 pixels.
        g.fillRoundedRectangle (face.translated (0.0f, 1.2f).expanded (0.6f), 4.5f);
        g.setGradientFill (juce::ColourGradient::vertical (top, face.getY(), bottom, face.getBottom()));
        g.fillRoundedRectangle (face, 4.0f);
        if (shine)
        {
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.45f), face.getY(),
                                                               juce::Colours::white.withAlpha (0.0f), face.getCentreY()));
            // The shine covers the top 45% of the face and fades to nothing at the face's vertical
            // centre.
            g.fillRoundedRectangle (face.reduced (1.5f, 1.0f).withHeight (face.getHeight() * 0.45f), 3.0f);
        }
        g.setColour (edge);
        g.drawRoundedRectangle (face.reduced (0.4f), 4.0f, 0.8f);
    }

    // Bold capitals stretched to fill the glyph box the look draws them into.
    void letters (juce::Graphics& g, const juce::String& s, float w, float h)
    {
        juce::GlyphArrangement glyphs;
        // The text is laid out at 20 pixels only to obtain its outline; the size is thrown away
        // when the outline is fitted to the box.
        glyphs.addLineOfText (editor::fonts::font (editor::fonts::names::verdana, 20.0f, juce::Font::bold), s, 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        const juce::Rectangle<float> box { 0.6f, 0.7f, w - 1.2f, h - 1.4f };
        // stretchToFit scales x and y separately, so the letters fill the box minus the 0.6 and
        // 0.7 pixel margins whatever the proportions of w and h.
        outline.applyTransform (juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                    .getTransformToFit (outline.getBounds(), box));
        g.setColour (juce::Colours::black);
        g.fillPath (outline);
    }

    void lamp (juce::Graphics& g, bool on)
    {
        const juce::Point<float> c { 26.0f, 22.0f };
        constexpr float bezel = 12.0f, glass = 8.2f;
        // When on, six orange rings at radii from 16.8 down to 12.8, each at alpha 0.07, stack
        // into a halo that brightens toward the bezel.
        if (on)
            for (int i = 6; i > 0; --i)
            {
                g.setColour (palette::orange.withAlpha (0.07f));
                const auto r = bezel + 0.8f * (float) i;
                g.fillEllipse (juce::Rectangle<float> { 2.0f * r, 2.0f * r }.withCentre (c));
            }
        roundShadow (g, c, bezel, 1.4f, 2.0f, 0.35f);
        const auto ring = juce::Rectangle<float> { 2.0f * bezel, 2.0f * bezel }.withCentre (c);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff5c636b), ring.getY(), juce::Colour (0xff1d2024),
                                                           ring.getBottom()));
        g.fillEllipse (ring);
        g.setColour (juce::Colour (0xff0f1113));
        g.drawEllipse (ring.reduced (0.3f), 0.6f);

        // The lens has radius 8.2 inside the bezel of radius 12, leaving a dark ring 3.8 pixels
        // wide.
        const auto lens = juce::Rectangle<float> { 2.0f * glass, 2.0f * glass }.withCentre (c);
        // A radial gradient from just up and left of the centre out to the lower right: warm
        // orange when on, grey when off.
        if (on)
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffd2a8), c.x - 1.5f, c.y - 2.0f, juce::Colour (0xffc9611f),
                                                     c.x + glass, c.y + glass, true));
        else
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff98a0a8), c.x - 1.5f, c.y - 2.0f, juce::Colour (0xff59616a),
                                                     c.x + glass, c.y + glass, true));
        g.fillEllipse (lens);
        // The small highlight up and left on the glass is brighter when the lamp is on.
        g.setColour (juce::Colours::white.withAlpha (on ? 0.55f : 0.35f));
        g.fillEllipse (juce::Rectangle<float> { 5.5f, 3.0f }.withCentre (c.translated (-1.8f, -4.2f)));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (lens, 0.6f);
    }
} // namespace

// The picture size is ignored: the dial is drawn in fixed design pixels around bigCentre.
void bigDial (juce::Graphics& g, float, float)
{
    // A black knob in a pale ring over a grey track. The look's pointer runs on
    // the ring (radius 22 to 28) and its window and phase drawings on the knob.
    track (g, bigCentre, 34.0f, 3.2f, trackGrey);
    roundShadow (g, bigCentre, 30.5f, 2.0f, 3.0f, 0.4f);
    const auto ring = juce::Rectangle<float> { 61.0f, 61.0f }.withCentre (bigCentre);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfffafbfc), bigCentre.x - 10.0f, bigCentre.y - 20.0f,
                                             juce::Colour (0xffbdc8d3), bigCentre.x + 12.0f, bigCentre.y + 30.0f, true));
    g.fillEllipse (ring);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white, ring.getY(), juce::Colour (0xff8290a0), ring.getBottom()));
    g.drawEllipse (ring.reduced (0.6f), 1.0f);
    g.setColour (juce::Colour (0xff76838f));
    g.drawEllipse (ring, 0.6f);

    // The black knob, 48 across, leaves a pale band from radius 24 to 30.5 on which the look's
    // pointer runs.
    const auto knob = juce::Rectangle<float> { 48.0f, 48.0f }.withCentre (bigCentre);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // The knob's shadow is grown by 1.2 pixels and shifted 0.6 pixels down, so a dark edge shows
    // below it.
    g.fillEllipse (knob.expanded (1.2f).translated (0.0f, 0.6f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff33373c), bigCentre.x - 6.0f, bigCentre.y - 14.0f,
                                             juce::Colour (0xff050606), bigCentre.x + 10.0f, bigCentre.y + 22.0f, true));
    g.fillEllipse (knob);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawEllipse (knob.reduced (1.0f), 0.8f);
}

// Both forward to mediumDial; the painter's width and height are unused.
void mediumDialPlain (juce::Graphics& g, float, float) { mediumDial (g, false); }
void mediumDialDashed (juce::Graphics& g, float, float) { mediumDial (g, true); }

void smallDial (juce::Graphics& g, float, float)
{
    // The small dial has no track, only the knob and two ticks.
    paleKnob (g, smallCentre, 17.0f);
    // Tick marks at the two ends of the pointer's sweep.
    for (auto angle : { (rotaryStart + 0.7f) * 0.9f, (rotaryEnd + 0.7f) * 0.9f })
    {
        juce::Path tick;
        tick.startNewSubPath (polar (smallCentre, 20.3f, angle));
        tick.lineTo (polar (smallCentre, 23.6f, angle));
        g.setColour (palette::inkSoft);
        g.strokePath (tick, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void buttonOn (juce::Graphics& g, float, float)
{
    // The enabled faces shine; the two disabled faces below use muted colours with no shine.
    buttonFace (g, palette::orangeLight, juce::Colour (0xffd8743b), palette::orangeDark.darker (0.2f), true);
}

void buttonOff (juce::Graphics& g, float, float)
{
    buttonFace (g, juce::Colour (0xfff6f9fc), juce::Colour (0xffd3dde7), juce::Colour (0xff8795a3), true);
}

void buttonDisabledOn (juce::Graphics& g, float, float)
{
    buttonFace (g, juce::Colour (0xffa98a75), juce::Colour (0xff8b6b57), juce::Colour (0xff6b5244), false);
}

void buttonDisabledOff (juce::Graphics& g, float, float)
{
    buttonFace (g, juce::Colour (0xffaab1b8), juce::Colour (0xff949ca4), juce::Colour (0xff747d86), false);
}

// The glyph painters fill the picture's own width and height, unlike the dials.
void glyphLP (juce::Graphics& g, float w, float h) { letters (g, "LP", w, h); }
void glyphBP (juce::Graphics& g, float w, float h) { letters (g, "BP", w, h); }
void glyphHP (juce::Graphics& g, float w, float h) { letters (g, "HP", w, h); }

// Both lamps share one drawing; only the on state adds the halo and the warm lens.
void lampOn (juce::Graphics& g, float, float) { lamp (g, true); }
void lampOff (juce::Graphics& g, float, float) { lamp (g, false); }
} // namespace orvana::images
