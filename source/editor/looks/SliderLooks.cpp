/*
 * Turns each slider look's state into marks and paints them. Pure functions in the sliders
 * namespace build a DialDrawing, DepthCellDrawing or PhaseSliderDrawing from the slider's area,
 * position, angles and value. Each look's draw override then paints the fields that function set,
 * in a fixed back-to-front order. Three shared helpers build the common parts: track and pointer,
 * big dial with its ring, and medium dial with value arc and ring. The public functions add texts,
 * glyphs or a disc on top. Dial pictures go through the shared windowPictures() cache, and marks
 * left unset stay empty optionals that paintIf skips.
 */
#include "editor/looks/SliderLooks.h"

#include "editor/looks/Pictures.h"

#include <cmath>

namespace orvana::editor::sliders
{
namespace
{
    using Point = juce::Point<float>;
    constexpr float pi = juce::MathConstants<float>::pi;

    // Builds an open polyline with a solid colour fill; with `closed` false the painter strokes it
    // instead of filling it.
    GlyphMark glyph (std::vector<Point> points, float cornerSize, float width, juce::Colour colour)
    {
        return { std::move (points), cornerSize, width, juce::FillType (colour), false };
    }

    // Used for the cents knob's captions: the window's default typeface at the given height,
    // left-justified, and shortened with an ellipsis when the text does not fit its box.
    TextMark leftText (const juce::String& text, float height, juce::Colour colour, juce::Rectangle<int> area)
    {
        return { text, FontSpec { {}, height }, colour, area, juce::Justification::centredLeft, TextFit::ellipsis };
    }

    // Track, pointer and centre of the modulation matrix's small knobs.
    DialDrawing matrixKnob (juce::Rectangle<int> area, float position, float start, float end,
                            float trackWidth, float pointerReach)
    {
        const float w = (float) area.getWidth();
        // The radius comes from the width alone, so in a non-square area the pointer scales with
        // the width, while the centre is the area's true middle.
        const float r = w / 2.0f;
        const Point centre { (float) area.getX() + w / 2.0f, (float) area.getY() + (float) area.getHeight() / 2.0f };
        const float a = rotary::angle (position, start, end);

        DialDrawing d;
        // The track spans the whole start..end range, inset 3.5 px from the edge: a 40 px wide
        // area gives a radius of (40 - 7) / 2 = 16.5.
        d.track = ArcMark { centre, (w - 7.0f) / 2.0f, start, end, trackWidth, grey (0.2f) };
        // The body runs from -pointerReach * r to -pointerReach * r + 0.13 * r, so it is a short
        // tick near the rim and not a line from the centre. For r = 20 and reach 0.95 it spans 19
        // to 16.4 px above the centre. It is moved 1 px right of the centre.
        d.pointer = PointerMark { { -1.5f, -pointerReach * r, 3.0f, 0.13f * r }, 1.5f, a, centre.translated (1.0f, 0.0f), Vx_AccentColour };
        return d;
    }

    // Big dial, pointer and ring of the AM phase and granular window knobs.
    DialDrawing bigDial (int width, Point centre, float R, float a, std::pair<float, float> ringSpan, RingState ring)
    {
        DialDrawing d;
        // The picture's placement depends only on the area's width, through the layout table,
        // whereas the pointer and ring use the centre and R the caller computed.
        d.dial = placement (layout::knobs::bigDial (width), layout::knobs::bigDialSource);
        // The tick spans 0.6 R to 0.47 R from the centre, and the ring lies just outside it at
        // 0.71 R.
        d.pointer = PointerMark { { -1.5f, -0.6f * R, 3.0f, 0.13f * R }, 1.5f, a, centre, rotary::pointerColour() };
        d.ring = rotary::ring (centre, 0.71f * R, ringSpan, ring.active);
        return d;
    }

    // Medium dial, value arc, pointer and ring of the AM and oscillator shape knobs.
    DialDrawing shapeKnob (juce::Rectangle<int> area, float position, float start, float end, RingState ring, Point& centre)
    {
        // G is half the height less 2 px. The centre sits 7 px above the area's middle and is
        // handed back through `centre`, so the oscillator knob can put its disc on the same point.
        const float G = (float) area.getHeight() / 2.0f - 2.0f;
        centre = { (float) area.getX() + (float) area.getWidth() / 2.0f, (float) area.getY() + (float) area.getHeight() / 2.0f - 7.0f };
        const float a = rotary::angle (position, start, end);

        DialDrawing d;
        d.dial = placement (layout::knobs::mediumDial (area.getWidth()), layout::knobs::mediumDialSource);
        // The arc runs from start to the current angle, so it grows with the value. Its radius and
        // width scale with G: G = 30 gives a 1.65 px line at a radius of 16.5.
        d.valueArc = ArcMark { centre, 0.55f * G, start, a, 0.055f * G, rotary::valueArcColour };
        d.pointer = PointerMark { { -1.25f, -0.6f * G, 2.5f, 0.13f * G }, 1.5f, a, centre, rotary::pointerColour (0.7f) };
        d.ring = rotary::ring (centre, 0.71f * G, rotary::ringSpan (a, ring.amount, start, end), ring.active);
        return d;
    }
} // namespace

juce::Colour mixerCellColour (double gain) noexcept
{
    // k = 1 - gain. Gain 1 gives (35, 38, 39) and gain 0 gives (161, 174, 186). A gain outside
    // 0..1 pushes the channels beyond these ends, and channelByte clamps them to 0..255 instead of
    // letting them wrap.
    const auto k = (float) (1.0 - gain);
    return juce::Colour (channelByte (35.0f + 126.0f * k), channelByte (38.0f + 136.0f * k), channelByte (39.0f + 147.0f * k));
}

juce::Rectangle<float> mixerCellBounds (juce::Rectangle<int> area) noexcept
{
    // Insets the area by 2 px on every side. A width or height under 4 clamps to 0, so the
    // rectangle never gets a negative size.
    return { (float) area.getX() + 2.0f, (float) area.getY() + 2.0f,
             (float) juce::jmax (area.getWidth() - 4, 0), (float) juce::jmax (area.getHeight() - 4, 0) };
}

DialDrawing centsKnob (juce::Rectangle<int> area, float position, float start, float end)
{
    const float w = (float) area.getWidth(), h = (float) area.getHeight();
    const float r = w / 2.0f;
    const Point centre { (float) area.getX() + w / 2.0f, (float) area.getY() + h / 2.0f };

    DialDrawing d;
    // The gradient is radial (the last argument is true). It is centred at (w/2, w/2) in the
    // area's own units and runs from a blue-grey to black at a distance reaching 0.99 * h.
    const juce::ColourGradient shade (juce::Colour::fromFloatRGBA (0.3f, 0.3f, 0.4f, 1.0f), w / 2.0f, w / 2.0f,
                                      juce::Colours::black, w / 2.0f, 0.99f * h, true);
    // The disc's diameter is 0.6 * w, centred on the area's centre.
    d.disc = DiscMark { juce::Rectangle<float> (0.6f * w, 0.6f * w).withCentre (centre), juce::FillType (shade) };
    // The body spans from 0.5 r above the centre down to the centre itself, 0.1 r wide. Unlike the
    // matrix knobs' tick, this pointer starts at the hub.
    d.pointer = PointerMark { { -0.04f * r, -0.5f * r, 0.1f * r, 0.5f * r }, 2.0f, rotary::angle (position, start, end), centre, juce::Colours::white };
    // The caption boxes are fixed pixel rectangles; they neither move nor scale with `area`.
    d.texts = { leftText ("0", 9.0f, Vx_CaptionColour, { 18, 0, 10, 7 }),
                leftText ("-", 11.0f, Vx_CaptionColour, { 5, 26, 10, 7 }),
                leftText ("+", 11.0f, Vx_CaptionColour, { 29, 26, 10, 7 }) };
    return d;
}

juce::String lfoKnobText (double value, int textMode)
{
    // Mode 0 shows the rate with one decimal and Hz, so 2.34 gives "2.3Hz". Mode 1 rounds the
    // value and hands it to rotary::noteValueText. Every other mode shows the rounded value
    // followed by a suffix character.
    if (textMode == 0)
        return juce::String (value, 1) + "Hz";
    if (textMode == 1)
        return rotary::noteValueText (nearestWhole (value));
    return juce::String (nearestWhole (value)) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));
}

DialDrawing lfoKnob (juce::Rectangle<int> area, float position, float start, float end, double value, int textMode)
{
    // The rate knob uses a 3 px track and a pointer reaching 0.95 r. Its text sits centred in a
    // fixed 40 x 40 box.
    auto d = matrixKnob (area, position, start, end, 3.0f, 0.95f);
    d.texts.push_back ({ lfoKnobText (value, textMode), FontSpec { {}, 10.0f }, grey (0.9f),
                         { 0, 0, 40, 40 }, juce::Justification::centred, TextFit::ellipsis });
    return d;
}

std::vector<juce::Point<float>> lfoShapePoints (int shape)
{
    std::vector<Point> p;
    // The index picks a waveform drawn in fixed pixels. Any index other than 1..4, including 0 and
    // negatives, draws the random-steps shape.
    switch (shape)
    {
        case 1: // sine
            // Twenty points from x = 12 to 31, swinging 8 px either side of y = 20.
            p.push_back ({ 12.0f, 20.0f });
            for (int i = 1; i <= 19; ++i)
                p.push_back ({ 12.0f + (float) i, 20.0f - 8.0f * std::sin (0.3298672f * (float) i) });
            break;
        case 2: // ramp
            p.push_back ({ 12.0f, 23.0f });
            // Sixteen steps that each rise about 0.51 px (0.05 * 4/pi * 8), from y = 23 at x = 12
            // to about 14.9 at x = 28. The extra point (27, 24) draws the drop.
            for (int i = 1; i <= 16; ++i)
                p.push_back ({ 12.0f + (float) i, 23.0f - (float) i * 0.05f * (4.0f / pi) * 8.0f });
            p.push_back ({ 27.0f, 24.0f });
            break;
        case 3: // triangle
            p.push_back ({ 12.0f, 23.0f });
            // Nine steps that each rise about 1.27 px (0.05 * 10/pi * 8), up to about y = 11.5 at
            // x = 21. A single straight line then returns to (28, 23).
            for (int i = 1; i <= 9; ++i)
                p.push_back ({ 12.0f + (float) i, 23.0f - (float) i * 0.05f * (10.0f / pi) * 8.0f });
            p.push_back ({ 28.0f, 23.0f });
            break;
        case 4: // square
            p = { { 10, 25 }, { 15, 25 }, { 15, 12 }, { 25, 12 }, { 25, 25 }, { 30, 25 } };
            break;
        default: // random steps
            p = { { 12, 20 }, { 13, 21 }, { 15, 28 }, { 17, 20 }, { 19, 12 }, { 21, 25 }, { 23, 20 }, { 25, 16 }, { 27, 28 } };
            break;
    }
    return p;
}

DialDrawing lfoShapeKnob (juce::Rectangle<int> area, float position, float start, float end, double value)
{
    // Compared with the rate knob, the track is a little wider (3.5 px) and the pointer a little
    // shorter (0.9 r). The rounded value selects the glyph.
    auto d = matrixKnob (area, position, start, end, 3.5f, 0.9f);
    d.glyphs.push_back (glyph (lfoShapePoints (nearestWhole (value)), 2.0f, 2.0f, Vx_AccentColour));
    return d;
}

juce::String depthText (double depth)
{
    // Halves round away from zero, so -37.6 gives "-38". A depth that rounds to 0, such as 0.4,
    // gives an empty string, which leaves the cell blank.
    const int n = nearestWhole (depth);
    return n != 0 ? juce::String (n) : juce::String();
}

juce::Rectangle<float> depthBar (int width, int height, double depth) noexcept
{
    // g is the depth as a fraction of 100.
    const auto g = (float) depth * 0.01f;
    const float c = (float) width / 2.0f;
    const float y = (float) height - 1.0f;
    // A 1 px bar on the bottom row grows from the horizontal middle: rightwards for positive
    // depth, leftwards for negative. For width 40 and depth -50, g = -0.5 and the bar runs from x
    // = 10 to 20. At ±100 it reaches the edge, and beyond that it extends past it. A depth of 0
    // takes the second branch with zero width.
    if (g > 0.0f)
        return { c, y, c * g, 1.0f };
    return { c - std::abs (g) * c, y, std::abs (g) * c, 1.0f };
}

DepthCellDrawing depthCell (juce::Rectangle<int> area, double depth)
{
    // The look paints these three marks in this order: cell, then number, then bar.
    return { FillMark { area.toFloat(), 0.0f, grey (0.25f) },
             TextMark { depthText (depth), FontSpec { {}, 13.0f }, Vx_AccentColour,
                        { 0, 0, area.getWidth(), area.getHeight() }, juce::Justification::centred, TextFit::fittedOneLine },
             FillMark { depthBar (area.getWidth(), area.getHeight(), depth), 0.0f, Vx_AccentColour } };
}

std::vector<juce::Point<float>> grainWindowPoints (int window)
{
    // Curves run over i = 0..29 from x = 36 (or back from x = 66), 27 px high, on y = 60.
    constexpr int n = 30;
    // c(k, i) is cos(2 pi k i / 30), the cosine term the shaped windows below sum.
    const auto c = [] (int k, int i) { return std::cos ((float) k * 2.0f * pi * (float) i / (float) n); };
    // skew is 0 at i = 0, and its denominator shrinks as phi nears pi, so the curve leans toward
    // the far end: about 0.46 at i = 15 and about 0.98 at i = 25.
    const auto skew = [] (int i) {
        const float phi = pi * (float) i / 30.0f;
        return 0.63f * std::sin (phi) / (1.36f + 1.2f * std::cos (phi));
    };
    // exponential rises from 0.005 at i = 0 to about 0.85 at i = 29.
    const auto exponential = [] (int i) { return 0.035f * std::exp ((float) i / 9.0f) - 0.03f; };
    // f = 0..1 maps to 0..27 px above the baseline y = 60. rising walks right from x = 36, and
    // falling walks left from x = 66.
    const auto rising = [] (int i, float f) { return Point { 36.0f + (float) i, 60.0f - 27.0f * f }; };
    const auto falling = [] (int i, float f) { return Point { 66.0f - (float) i, 60.0f - 27.0f * f }; };

    std::vector<Point> p;
    switch (window)
    {
        // Case 1 is a raised cosine that touches the baseline at i = 0. Case 2's 0.54 and 0.46
        // leave it 0.08 (about 2 px) above the baseline there.
        case 1: for (int i = 0; i < n; ++i) p.push_back (rising (i, 0.5f - 0.5f * c (1, i))); break;
        case 2: for (int i = 0; i < n; ++i) p.push_back (rising (i, 0.54f - 0.46f * c (1, i))); break;
        // A triangle peaking at full height at i = 15.
        case 3: for (int i = 0; i < n; ++i) p.push_back (rising (i, 1.0f - std::abs ((float) (i - 15) / 15.0f))); break;
        // A rectangle 27 px high from x = 41 to 61.
        case 4: p = { { 36, 60 }, { 41, 60 }, { 41, 33 }, { 61, 33 }, { 61, 60 }, { 66, 60 } }; break;
        case 5:
            for (int i = 0; i < n; ++i)
                p.push_back (rising (i, 0.35875f - 0.48829f * c (1, i) + 0.14128f * c (2, i) - 0.01168f * c (3, i)));
            break;
        case 6:
            for (int i = 0; i < n; ++i)
                p.push_back (rising (i, (1.0f - 1.93f * c (1, i) + 1.29f * c (2, i) - 0.388f * c (3, i) + 0.028f * c (4, i) + 0.3330167f) * 0.2f));
            break;
        case 7:
            // Cases 7 to 10 add a baseline point at each end, so the stroke comes back down to y =
            // 60.
            p.push_back ({ 36, 60 });
            for (int i = 0; i < n; ++i) p.push_back (rising (i, skew (i)));
            p.push_back ({ 66, 60 });
            break;
        case 8:
            p.push_back ({ 66, 60 });
            for (int i = 0; i < n; ++i) p.push_back (falling (i, skew (i)));
            p.push_back ({ 36, 60 });
            break;
        case 9:
            p.push_back ({ 66, 60 });
            for (int i = 0; i < n; ++i) p.push_back (falling (i, exponential (i)));
            p.push_back ({ 36, 60 });
            break;
        // Index 10, and every index outside 1..9, draws the rising exponential.
        default:
            p.push_back ({ 36, 60 });
            for (int i = 0; i < n; ++i) p.push_back (rising (i, exponential (i)));
            p.push_back ({ 66, 60 });
            break;
    }
    return p;
}

DialDrawing grainWindowDial (juce::Rectangle<int> area, float position, float start, float end, double value, RingState ring)
{
    // For an 80 x 120 area: span = 39, R = 37, and the centre is (x + 41, y + 38), 22 px above the
    // area's middle.
    const float span = (float) juce::jmax (area.getWidth() - 2, 0) / 2.0f;
    const float R = span - 2.0f;
    const Point centre { (float) area.getX() + 2.0f + span,
                         (float) area.getY() + 1.0f + (float) juce::jmax (area.getHeight() - 2, 0) / 2.0f - 22.0f };
    const float a = rotary::angle (position, start, end);

    auto d = bigDial (area.getWidth(), centre, R, a, rotary::ringSpan (a, ring.amount, start, end), ring);
    // The glyph lies in fixed pixels from x = 36 to 66, whatever the area's size.
    d.glyphs.push_back (glyph (grainWindowPoints (nearestWhole (value)), 2.0f, 1.6f, grey (0.9f)));
    return d;
}

std::array<float, 4> phaseWaveStarts (double offset) noexcept
{
    // Offset 0 starts all four waves at x = 39. Offset 1 starts them at 47, 43, 39 and 35, so they
    // fan out to the left.
    const auto v = (float) offset;
    const float x0 = 8.0f * v + 39.0f, step = 4.0f * v;
    return { x0, x0 - step, x0 - 2.0f * step, x0 - 3.0f * step };
}

DialDrawing phaseOffsetDial (juce::Rectangle<int> area, float position, float start, float end, double value, RingState ring)
{
    // R is half the width less 2. The centre is 1 px right of and 22 px above the area's middle.
    const float R = (float) area.getWidth() / 2.0f - 2.0f;
    const Point centre { (float) area.getX() + (float) area.getWidth() / 2.0f + 1.0f,
                         (float) area.getY() + (float) area.getHeight() / 2.0f - 22.0f };
    const float a = rotary::angle (position, start, end);

    auto d = bigDial (area.getWidth(), centre, R, a, rotary::ringSpan (a, ring.amount, start, end), ring);
    // 0.4272566 = 10.681415 * 0.04: about 1.7 periods over 24 px.
    const float shades[] { 0.4f, 0.4f, 0.6f, 0.8f };
    const auto starts = phaseWaveStarts (value);
    for (size_t k = 0; k < starts.size(); ++k)
    {
        // Each wave has 25 points over 24 px around y = 47, swinging by 15 px; the first point is
        // the formula at i = 0.
        std::vector<Point> wave { { starts[k], 47.0f - 15.0f * std::sin (1.1f) } };
        for (int i = 1; i <= 24; ++i)
            wave.push_back ({ starts[k] + (float) i, 47.0f - 15.0f * std::sin (0.4272566f * (float) i + 1.1f) });
        d.glyphs.push_back (glyph (std::move (wave), 2.0f, 1.3f, grey (shades[k])));
    }
    return d;
}

std::vector<juce::Point<float>> amShapePoints (double shape, bool squareMode)
{
    const auto v = (float) shape;
    std::vector<Point> p { { 33.0f, 40.0f } };
    if (squareMode)
    {
        // c = (v - 1) * 5 narrows the pulse as v grows: v = 1 spans x = 38..53, v = 0 spans
        // 33..58, and v = 2 spans 43..48.
        const float c = (v - 1.0f) * 5.0f;
        p.insert (p.end(), { { 38.0f + c, 40.0f }, { 38.0f + c, 22.0f }, { 53.0f - c, 22.0f }, { 53.0f - c, 40.0f } });
    }
    else
    {
        // The exponent is v^5. v = 1 draws a plain sine hump 20 px high, and larger v narrows it.
        // v = 0 gives exponent 0, so every point sits at y = 20.
        const float exponent = v * v * v * v * v;
        for (int i = 0; i <= 24; ++i)
            p.push_back ({ 33.0f + (float) i, 40.0f - 20.0f * std::pow (std::sin (0.04f * pi * (float) i), exponent) });
    }
    // The line always ends back on the baseline at (58, 40).
    p.push_back ({ 58.0f, 40.0f });
    return p;
}

DialDrawing amShapeKnob (juce::Rectangle<int> area, float position, float start, float end, double value, bool squareMode, RingState ring)
{
    // The shape knob's centre is only needed by the oscillator knob's disc, so it is discarded
    // here.
    Point centre;
    auto d = shapeKnob (area, position, start, end, ring, centre);
    d.glyphs.push_back (glyph (amShapePoints (value, squareMode), 2.0f, 1.2f, grey (0.4f)));
    return d;
}

std::vector<juce::Point<float>> oscShapePoints (double shape)
{
    const auto v = (float) shape;
    std::vector<Point> p { { 33.0f, 33.0f } };
    for (int i = 0; i <= 24; ++i)
    {
        // There are 25 samples over one period; i = 24 stops short of 2 pi, and the final point
        // (58, 33) closes the line. With v = 0 this is a plain sine 10 px high. As v grows, the
        // height scales by 1 - 0.4v, and the denominator 1 + 0.49v^2 + 1.4v cos(theta) shrinks
        // where the cosine is negative, which steepens the middle.
        const float theta = 2.0f * pi * (float) i / 25.0f;
        p.push_back ({ 33.0f + (float) i,
                       33.0f - 10.0f * (1.0f - 0.4f * v) * std::sin (theta) / (1.0f + 0.49f * v * v + 1.4f * v * std::cos (theta)) });
    }
    p.push_back ({ 58.0f, 33.0f });
    return p;
}

DialDrawing oscShapeKnob (juce::Rectangle<int> area, float position, float start, float end, double value, RingState ring)
{
    Point centre;
    auto d = shapeKnob (area, position, start, end, ring, centre);
    // A 60 px wide area gives a 21 px disc.
    const float diameter = 0.35f * (float) area.getWidth();
    // One pixel above the arc centre; black set here rather than taken from the context.
    d.disc = DiscMark { juce::Rectangle<float> (diameter, diameter).withCentre (centre.translated (0.0f, -1.0f)),
                        juce::FillType (juce::Colours::black) };
    d.glyphs.push_back (glyph (oscShapePoints (value), 2.0f, 1.0f, grey (0.9f)));
    return d;
}

PhaseSliderDrawing phaseSlider (juce::Rectangle<int> track, float thumbPosition, int absoluteMode)
{
    // Only mode 1 counts as absolute; every other value draws the relative look.
    const bool absolute = absoluteMode == 1;
    const auto w = (float) track.getWidth(), h = (float) track.getHeight();

    PhaseSliderDrawing d;
    if (absolute)
        d.tint = FillMark { { 5.0f, 2.0f, w + 8.0f, h - 4.0f }, 2.0f, juce::Colour::fromFloatRGBA (0.7f, 0.4f, 0.2f, 0.3f) };

    // 0.3337942 = 10.681415 / 32: the same wave as the phase dial's, over 155 px.
    std::vector<Point> wave { { 7.0f, 25.0f - 15.0f * std::cos (1.1f) } };
    // 32 points 5 px apart, from x = 7 to 162.
    for (int i = 1; i <= 31; ++i)
        wave.push_back ({ 7.0f + 5.0f * (float) i, 25.0f - 15.0f * std::cos (0.3337942f * (float) i + 1.1f) });
    // A radial gradient from black at (20, 0) to grey at a distance of 50 px; it is lighter in
    // absolute mode.
    const juce::ColourGradient shade (juce::Colours::black, 20.0f, 0.0f, grey (absolute ? 0.5f : 0.3f), 20.0f, 50.0f, true);
    d.wave = GlyphMark { std::move (wave), 2.0f, 1.2f, juce::FillType (shade), false };

    // 20 ticks 7.8 px apart from x = 9 to 157.2, hanging from y = 25 and alternating between 7 and
    // 5 px tall.
    for (int i = 0; i < 20; ++i)
        d.marks.push_back ({ { 9.0f + 7.8f * (float) i, 25.0f, 1.0f, i % 2 == 0 ? 7.0f : 5.0f }, 0.0f, 1.0f, grey (0.3f) });
    // Three taller 15 px marks in a lighter grey.
    for (float x : { 49.0f, 87.0f, 125.5f })
        d.marks.push_back ({ { x, 25.0f, 1.0f, 15.0f }, 0.0f, 1.0f, grey (0.5f) });

    // With q = pos - 7, the 12 px triangle's tip lands at pos - 1, and the 1 px line spans pos -
    // 1.5 to pos - 0.5, right under the tip.
    const float q = thumbPosition - 7.0f;
    d.thumbLine = OutlineMark { { q + 5.5f, 2.0f, 1.0f, 50.0f }, 0.0f, 1.0f, grey (0.4f) };
    // `closed` is true, so the triangle is filled rather than stroked.
    d.thumb = GlyphMark { { { q, 15.0f }, { q + 12.0f, 15.0f }, { q + 6.0f, 23.0f } }, 2.5f, 1.0f, juce::FillType (grey (0.9f)), true };
    d.caption = TextMark { absolute ? "ABSOLUTE PHASE" : "RELATIVE PHASE", FontSpec { {}, 9.0f }, juce::Colour (0xfffafafa),
                           { 55, 36, 100, 20 }, juce::Justification::centredLeft, TextFit::ellipsis };
    return d;
}
} // namespace orvana::editor::sliders

using namespace orvana::editor;

namespace
{
juce::Rectangle<int> areaOf (int x, int y, int w, int h) noexcept { return { x, y, w, h }; }

// Optional marks are painted only when the drawing function set them.
template <typename Mark>
void paintIf (juce::Graphics& g, const std::optional<Mark>& mark)
{
    if (mark)
        paint (g, *mark);
}

void paintAll (juce::Graphics& g, const std::vector<GlyphMark>& glyphs)
{
    for (const auto& glyph : glyphs)
        paint (g, glyph);
}

void paintAll (juce::Graphics& g, const std::vector<TextMark>& texts)
{
    for (const auto& text : texts)
        paint (g, text);
}
} // namespace

//==============================================================================
void Vx_MixerSliderLF::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float, float, float, juce::Slider& slider)
{
    // This look ignores the rotary position; the cell's shade comes from the slider's raw value.
    paint (g, FillMark { sliders::mixerCellBounds (areaOf (x, y, w, h)), 0.0f, sliders::mixerCellColour (slider.getValue()) });
}

void Vx_FreqSliderLF::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float pos, float s, float e, juce::Slider&)
{
    // The disc is painted first, then the pointer on it, with the captions last so they stay on
    // top.
    const auto d = sliders::centsKnob (areaOf (x, y, w, h), pos, s, e);
    paintIf (g, d.disc);
    paintIf (g, d.pointer);
    paintAll (g, d.texts);
}

void Vx_ModRotaryLF::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float pos, float s, float e, juce::Slider& slider)
{
    // The textMode member chooses how the value text is formatted.
    const auto d = sliders::lfoKnob (areaOf (x, y, w, h), pos, s, e, slider.getValue(), textMode);
    paintIf (g, d.track);
    paintIf (g, d.pointer);
    paintAll (g, d.texts);
}

void Vx_LFORotarySliderLF::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float pos, float s, float e, juce::Slider& slider)
{
    const auto d = sliders::lfoShapeKnob (areaOf (x, y, w, h), pos, s, e, slider.getValue());
    paintIf (g, d.track);
    paintIf (g, d.pointer);
    paintAll (g, d.glyphs);
}

void Vx_ModSliderLF::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float, float, float, juce::Slider& slider)
{
    const auto d = sliders::depthCell (areaOf (x, y, w, h), slider.getValue());
    paint (g, d.cell);
    paint (g, d.number);
    paint (g, d.bar);
}

//==============================================================================
Vx_GranRotarySliderLF::Vx_GranRotarySliderLF() : dialPicture (pictures::get (pictureNames::bigDial)) {}
Vx_GranRotarySliderLF::~Vx_GranRotarySliderLF() = default;

void Vx_GranRotarySliderLF::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float pos, float s, float e, juce::Slider& slider)
{
    // bigDial always sets `dial`, so dereferencing it below is fine. The picture goes through
    // windowPictures(), which lets repaints reuse a resampled copy, and the pointer, ring and
    // glyph are painted over it.
    const auto d = sliders::grainWindowDial (areaOf (x, y, w, h), pos, s, e, slider.getValue(), { modActive, modAmount });
    windowPictures().paint (g, dialPicture, *d.dial);
    paintIf (g, d.pointer);
    paintIf (g, d.ring);
    paintAll (g, d.glyphs);
}

//==============================================================================
Vx_PhaseRotarySliderLF::Vx_PhaseRotarySliderLF() : dialPicture (pictures::get (pictureNames::bigDial)) {}
Vx_PhaseRotarySliderLF::~Vx_PhaseRotarySliderLF() = default;

void Vx_PhaseRotarySliderLF::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float pos, float s, float e, juce::Slider& slider)
{
    const auto d = sliders::phaseOffsetDial (areaOf (x, y, w, h), pos, s, e, slider.getValue(), { modActive, modAmount });
    // As above, bigDial sets `dial`; the four waves are painted last, over the ring.
    windowPictures().paint (g, dialPicture, *d.dial);
    paintIf (g, d.pointer);
    paintIf (g, d.ring);
    paintAll (g, d.glyphs);
}

//==============================================================================
Vx_AMShapeRotarySliderLF::Vx_AMShapeRotarySliderLF() : dialPicture (pictures::get (pictureNames::mediumDial)) {}
Vx_AMShapeRotarySliderLF::~Vx_AMShapeRotarySliderLF() = default;

void Vx_AMShapeRotarySliderLF::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float pos, float s, float e, juce::Slider& slider)
{
    // shapeKnob always sets `dial`. The value arc goes under the pointer, and the ring and shape
    // glyph go on top.
    const auto d = sliders::amShapeKnob (areaOf (x, y, w, h), pos, s, e, slider.getValue(), squareMode, { modActive, modAmount });
    windowPictures().paint (g, dialPicture, *d.dial);
    paintIf (g, d.valueArc);
    paintIf (g, d.pointer);
    paintIf (g, d.ring);
    paintAll (g, d.glyphs);
}

//==============================================================================
Vx_OscShapeRotarySliderLF::Vx_OscShapeRotarySliderLF() : dialPicture (pictures::get (pictureNames::mediumDial)) {}
Vx_OscShapeRotarySliderLF::~Vx_OscShapeRotarySliderLF() = default;

void Vx_OscShapeRotarySliderLF::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float pos, float s, float e, juce::Slider& slider)
{
    // The black disc is painted right after the dial picture, so the arc, pointer, ring and
    // waveform all lie over it.
    const auto d = sliders::oscShapeKnob (areaOf (x, y, w, h), pos, s, e, slider.getValue(), { modActive, modAmount });
    windowPictures().paint (g, dialPicture, *d.dial);
    paintIf (g, d.disc);
    paintIf (g, d.valueArc);
    paintIf (g, d.pointer);
    paintIf (g, d.ring);
    paintAll (g, d.glyphs);
}

//==============================================================================
void Vx_HorizSliderLF::drawLinearSlider (juce::Graphics& g, int x, int y, int w, int h, float sliderPos,
                                         float, float, juce::Slider::SliderStyle, juce::Slider&)
{
    // Back to front: the absolute-mode tint, the wave, the ticks, the thumb line, the thumb and
    // then the caption.
    const auto d = sliders::phaseSlider (areaOf (x, y, w, h), sliderPos, absoluteMode);
    paintIf (g, d.tint);
    paint (g, d.wave);
    for (const auto& mark : d.marks)
        paint (g, mark);
    paint (g, d.thumbLine);
    paint (g, d.thumb);
    paint (g, d.caption);
}
