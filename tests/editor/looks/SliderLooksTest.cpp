// Decisions of the slider looks, as tables: routing-cell colours, the matrix
// knobs' texts and glyphs, depth cells, the window and phase dials, the shape
// knobs and the phase sliders.

#include "editor/looks/SliderLooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace orvana::editor;
using Point = juce::Point<float>;

// Each test builds a table of inputs with their expected outcomes, calls a sliders:: function that
// returns a plain drawing description (track, pointer, ring, dial, disc, glyph points, texts), and
// checks that description field by field, so nothing is painted. The point generators are also
// called directly, and the glyphs a knob returns are compared with them to tie each knob to its
// generator. The tests share only the constants below and the expectNear helper, and no test
// depends on another having run first.
constexpr float pi = juce::MathConstants<float>::pi;
// Every knob is given the default rotary start and end angles, so checks such as track->from == s
// and pointer->angle == e compare against these same values.
constexpr float s = rotary::defaultStart;
constexpr float e = rotary::defaultEnd;

// Points come from float sin, cos and pow, so each coordinate gets a 1e-3 tolerance instead of an
// exact match; what labels the failing point.
void expectNear (Point actual, Point expected, const std::string& what)
{
    EXPECT_NEAR (actual.x, expected.x, 1.0e-3f) << what;
    EXPECT_NEAR (actual.y, expected.y, 1.0e-3f) << what;
}

//==============================================================================
TEST (MixerCell, DarkerAsTheGainRisesAndNeverWrapping)
{
    struct Case { double gain; juce::uint8 r, g, b; };
    // Within the range, each 0.5 of gain takes 63 off red, 68 off green and 73 or 74 off blue (161
    // → 98 → 35). Gains below zero extrapolate lighter, those above 1 go darker, and each channel
    // is clamped to 0..255. NaN is expected to give black.
    const Case cases[] {
        { 0.0, 161, 174, 186 },
        { 0.5, 98, 106, 112 },
        { 1.0, 35, 38, 39 },
        { -0.2, 186, 201, 215 },     // lighter than the range, truncated
        { -1.0, 255, 255, 255 },     // 287, 310, 333 kept at 255
        { 1.5, 0, 0, 0 },            // -28, -30, -34 kept at 0
        { 2.0, 0, 0, 0 },
        { std::nan (""), 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto colour = sliders::mixerCellColour (c.gain);
        EXPECT_EQ (colour.getRed(), c.r) << c.gain;
        EXPECT_EQ (colour.getGreen(), c.g) << c.gain;
        EXPECT_EQ (colour.getBlue(), c.b) << c.gain;
        // Alpha is expected to be fully opaque whatever the gain.
        EXPECT_EQ (colour.getAlpha(), 255);
    }
    // The cell is inset by 2 on each side: x 50 + 2 = 52 and width 48 − 4 = 44. A 3×2 cell, which
    // would come out −1 by −2, gives an empty rectangle at the inset corner instead of a negative
    // size.
    EXPECT_EQ (sliders::mixerCellBounds ({ 50, 110, 48, 50 }), juce::Rectangle<float> (52, 112, 44, 46));
    EXPECT_EQ (sliders::mixerCellBounds ({ 0, 0, 3, 2 }), juce::Rectangle<float> (2, 2, 0, 0));
}

//==============================================================================
TEST (LfoKnobText, HertzNoteValueOrDegrees)
{
    // The mode picks the format: 0 is Hertz to one decimal, 1 is a note value chosen by the
    // rounded index, and 2 is whole degrees. The mode-7 case shows that other modes fall through
    // to degrees.
    struct Case { double value; int mode; const char* text; };
    // In mode 1, 7.6 rounds to index 8 and gives "x1", while 0 and 16 lie outside the table and
    // give empty text. In mode 2, 179.5 rounds up to 180, and the two escaped bytes are the UTF-8
    // degree sign.
    const Case cases[] {
        { 0.5, 0, "0.5Hz" }, { 7.0, 0, "7.0Hz" }, { 0.14, 0, "0.1Hz" }, { 3.26, 0, "3.3Hz" },
        { 1.0, 1, "x1/16" }, { 5.0, 1, "x1/4" }, { 7.6, 1, "x1" }, { 13.0, 1, "x8" }, { 0.0, 1, "" }, { 16.0, 1, "" },
        { 90.4, 2, "90\xc2\xb0" }, { 0.0, 2, "0\xc2\xb0" }, { 179.5, 2, "180\xc2\xb0" }, { 10.0, 7, "10\xc2\xb0" },
    };
    // The expected text is decoded as UTF-8 so that the degree sign compares as one character
    // against the result.
    for (const auto& c : cases)
        EXPECT_EQ (sliders::lfoKnobText (c.value, c.mode), juce::String (juce::CharPointer_UTF8 (c.text))) << c.value << " " << c.mode;

    // Index 15 is the last note value and index 0 has no text, which matches the mode-1 cases
    // above.
    EXPECT_EQ (Vx_ModRotaryLF::noteValueText (15), "x16");
    EXPECT_EQ (Vx_ModRotaryLF::noteValueText (0), "");
    // A new look starts in mode 0 (Hertz), and setTextMode stores the mode it is given.
    Vx_ModRotaryLF look;
    EXPECT_EQ (look.textMode, 0);
    look.setTextMode (2);
    EXPECT_EQ (look.textMode, 2);
}

TEST (LfoKnob, TrackPointerAndTextBox)
{
    // A 40×40 knob at position 0.5 showing 0.5 in Hertz mode.
    const auto d = sliders::lfoKnob ({ 0, 0, 40, 40 }, 0.5f, s, e, 0.5, 0);
    ASSERT_TRUE (d.track && d.pointer);
    EXPECT_EQ (d.track->centre, Point (20, 20));
    // A radius of 16.5 in a 40-pixel box leaves the track 3.5 px in from each edge.
    EXPECT_EQ (d.track->radius, 16.5f);
    EXPECT_EQ (d.track->from, s);
    EXPECT_EQ (d.track->to, e);
    EXPECT_EQ (d.track->width, 3.0f);
    EXPECT_EQ (d.pointer->colour, Vx_AccentColour);
    // The pointer pivots one pixel right of the track centre, and its body is placed relative to
    // that pivot.
    EXPECT_EQ (d.pointer->centre, Point (21, 20));
    // The body's top sits at −0.95 × 20, so it reaches 19 px up from the pivot.
    EXPECT_NEAR (d.pointer->body.getY(), -0.95f * 20.0f, 1.0e-4f);
    ASSERT_EQ (d.texts.size(), 1u);
    EXPECT_EQ (d.texts[0].text, "0.5Hz");
    EXPECT_EQ (d.texts[0].area, juce::Rectangle<int> (0, 0, 40, 40));
    EXPECT_EQ (d.texts[0].font.height, 10.0f);
}

TEST (LfoShapeKnob, GlyphSelectedByTheRoundedValue)
{
    struct Case { double value; int glyph; size_t points; Point first, last; };
    // The value is rounded to choose a glyph: 1.4 gives 1 and 4.6 gives 5. Values outside 1..5,
    // such as 0 and 9, fall back to glyph 5. Glyph 1 is a 20-point sine around y 20 with amplitude
    // 8, advancing 0.3298672 rad per pixel.
    const Case cases[] {
        { 1.0, 1, 20, { 12, 20 }, { 31, 20.0f - 8.0f * std::sin (0.3298672f * 19.0f) } },
        { 2.0, 2, 18, { 12, 23 }, { 27, 24 } },
        { 3.0, 3, 11, { 12, 23 }, { 28, 23 } },
        { 4.0, 4, 6, { 10, 25 }, { 30, 25 } },
        { 5.0, 5, 9, { 12, 20 }, { 27, 28 } },
        { 4.6, 5, 9, { 12, 20 }, { 27, 28 } },
        { 1.4, 1, 20, { 12, 20 }, { 31, 20.0f - 8.0f * std::sin (0.3298672f * 19.0f) } },
        { 0.0, 5, 9, { 12, 20 }, { 27, 28 } },
        { 9.0, 5, 9, { 12, 20 }, { 27, 28 } },
    };
    for (const auto& c : cases)
    {
        const auto d = sliders::lfoShapeKnob ({ 0, 0, 40, 40 }, 0.0f, s, e, c.value);
        ASSERT_EQ (d.glyphs.size(), 1u);
        const auto& points = d.glyphs[0].points;
        // The glyph must equal lfoShapePoints for the rounded glyph, so the knob and the generator
        // stay in step.
        EXPECT_EQ (points, sliders::lfoShapePoints (c.glyph)) << c.value;
        ASSERT_EQ (points.size(), c.points) << c.value;
        expectNear (points.front(), c.first, "first of " + std::to_string (c.value));
        expectNear (points.back(), c.last, "last of " + std::to_string (c.value));
        EXPECT_EQ (d.glyphs[0].fill.colour, Vx_AccentColour);
        EXPECT_EQ (d.glyphs[0].width, 2.0f);
    }
    // The ramp rises 0.05 (4 / pi) 8 per pixel.
    expectNear (sliders::lfoShapePoints (2)[16], { 28, 23.0f - 16.0f * 0.05f * (4.0f / pi) * 8.0f }, "ramp top");
    // This knob's track is 3.5 wide, thicker than the 3 of the LFO rate knob.
    ASSERT_TRUE (sliders::lfoShapeKnob ({ 0, 0, 40, 40 }, 0.0f, s, e, 1).track.has_value());
    EXPECT_EQ (sliders::lfoShapeKnob ({ 0, 0, 40, 40 }, 0.0f, s, e, 1).track->width, 3.5f);
}

//==============================================================================
TEST (DepthCell, NumberAndCentredBar)
{
    // In a 42×22 cell the bar starts at the middle (x 21) on the last row (y 21, height 1). Its
    // width is |depth| / 100 × 21, extending right for positive and left for negative depths:
    // −37.6 gives width 7.896 starting at 13.104. The number is the rounded depth, shown empty
    // when that rounds to 0, as 0.4 does.
    struct Case { double depth; const char* text; juce::Rectangle<float> bar; };
    const Case cases[] {
        { 0.0, "", { 21, 21, 0, 1 } },
        { 100.0, "100", { 21, 21, 21, 1 } },   // right half
        { -100.0, "-100", { 0, 21, 21, 1 } },  // left half
        { 50.0, "50", { 21, 21, 10.5f, 1 } },
        { -37.6, "-38", { 21.0f - 0.376f * 21.0f, 21, 0.376f * 21.0f, 1 } },
        { 0.4, "", { 21, 21, 0.084f, 1 } },
    };
    for (const auto& c : cases)
    {
        const auto d = sliders::depthCell ({ 0, 0, 42, 22 }, c.depth);
        EXPECT_EQ (d.number.text, juce::String (c.text)) << c.depth;
        // x and width can be fractional, so they get a tolerance, while y and height must match
        // exactly.
        EXPECT_NEAR (d.bar.bounds.getX(), c.bar.getX(), 1.0e-4f) << c.depth;
        EXPECT_EQ (d.bar.bounds.getY(), c.bar.getY());
        EXPECT_NEAR (d.bar.bounds.getWidth(), c.bar.getWidth(), 1.0e-4f) << c.depth;
        EXPECT_EQ (d.bar.bounds.getHeight(), 1.0f);
        EXPECT_EQ (d.bar.colour, Vx_AccentColour);
        EXPECT_EQ (d.cell.colour, grey (0.25f));
        EXPECT_EQ (d.number.area, juce::Rectangle<int> (0, 0, 42, 22));
        EXPECT_EQ (d.number.font.height, 13.0f);
    }
}

//==============================================================================
TEST (GrainWindowDial, GlyphSelectedByTheRoundedValue)
{
    // The rounded value picks one of ten windows: 2.4 gives 2 and 8.5 gives 9. Anything outside
    // 1..10, including −3 and 1e12, falls back to window 10.
    struct Case { double value; int window; };
    const Case cases[] { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 7, 7 }, { 8, 8 }, { 9, 9 },
                         { 10, 10 }, { 2.4, 2 }, { 8.5, 9 }, { 0, 10 }, { 11, 10 }, { -3, 10 }, { 1.0e12, 10 } };
    for (const auto& c : cases)
    {
        // The empty options ask for no ring here, and only the glyph is checked.
        const auto d = sliders::grainWindowDial ({ 0, 0, 100, 140 }, 0.0f, s, e, c.value, {});
        ASSERT_EQ (d.glyphs.size(), 1u);
        EXPECT_EQ (d.glyphs[0].points, sliders::grainWindowPoints (c.window)) << c.value;
        EXPECT_EQ (d.glyphs[0].fill.colour, juce::Colour::fromFloatRGBA (0.9f, 0.9f, 0.9f, 1.0f));
        EXPECT_EQ (d.glyphs[0].width, 1.6f);
    }
}

TEST (GrainWindowDial, TheTenShapes)
{
    // Point count, first point, and one point only that window has.
    struct Case { int window; size_t count; Point first; size_t index; Point point; };
    // skew15 is the expected height fraction at the middle point (index 16) of both skew windows:
    // 0.63 / 1.36 ≈ 0.463.
    const float skew15 = 0.63f * std::sin (pi / 2.0f) / 1.36f;
    // exp0 is the height fraction, 0.005, that both exponential windows reach at their second
    // point.
    const float exp0 = 0.035f - 0.03f;
    // Windows are drawn on a baseline at y 60 with a full height of 27 (peak at y 33), from x 36
    // to 66. The first six windows (Hann through flat top) take one x per index, so index 15 sits
    // at x 51. Hamming starts 0.08 × 27 = 2.16 px above the baseline, and the triangle at index 10
    // reaches 2/3 of the height, y 42.
    const Case cases[] {
        { 1, 30, { 36, 60 }, 15, { 51, 33 } },                                    // Hann peaks at full height
        { 2, 30, { 36, 60.0f - 27.0f * 0.08f }, 15, { 51, 33 } },                  // Hamming starts lifted
        { 3, 30, { 36, 60 }, 10, { 46, 60.0f - 27.0f * (1.0f - 5.0f / 15.0f) } },  // triangle
        { 4, 6, { 36, 60 }, 2, { 41, 33 } },                                       // rectangle
        { 5, 30, { 36, 60.0f - 27.0f * (0.35875f - 0.48829f + 0.14128f - 0.01168f) }, 15,
          { 51, 60.0f - 27.0f * (0.35875f + 0.48829f + 0.14128f + 0.01168f) } },   // Blackman-Harris
        { 6, 30, { 36, 60.0f - 27.0f * 0.3330167f * 0.2f }, 15,
          { 51, 60.0f - 27.0f * (1.0f + 1.93f + 1.29f + 0.388f + 0.028f + 0.3330167f) * 0.2f } }, // flat top
        { 7, 32, { 36, 60 }, 16, { 51, 60.0f - 27.0f * skew15 } },                // rising skew
        { 8, 32, { 66, 60 }, 16, { 51, 60.0f - 27.0f * skew15 } },                // falling skew
        { 9, 32, { 66, 60 }, 1, { 66, 60.0f - 27.0f * exp0 } },                   // exponential from the right
        { 10, 32, { 36, 60 }, 1, { 36, 60.0f - 27.0f * exp0 } },                  // exponential from the left
    };
    for (const auto& c : cases)
    {
        const auto points = sliders::grainWindowPoints (c.window);
        ASSERT_EQ (points.size(), c.count) << c.window;
        expectNear (points.front(), c.first, "first of window " + std::to_string (c.window));
        expectNear (points[c.index], c.point, "point of window " + std::to_string (c.window));
    }
    // Curves 1 to 3 end at i = 29; the closed ones return to the baseline.
    expectNear (sliders::grainWindowPoints (1).back(), { 65, 60.0f - 27.0f * (0.5f - 0.5f * std::cos (2.0f * pi * 29.0f / 30.0f)) }, "Hann end");
    expectNear (sliders::grainWindowPoints (7).back(), { 66, 60 }, "rising skew end");
    expectNear (sliders::grainWindowPoints (8).back(), { 36, 60 }, "falling skew end");
    // The fallback to window 10 happens in the generator itself, not only in the dial.
    EXPECT_EQ (sliders::grainWindowPoints (0), sliders::grainWindowPoints (10));
}

TEST (GrainWindowDial, BigDialPointerAndRing)
{
    const auto d = sliders::grainWindowDial ({ 0, 0, 100, 140 }, 0.5f, s, e, 1.0, { true, 0.5f });
    // R = 47 is the radius the pointer and ring scale with. The pointer body is 3 px wide, centred
    // on the pivot, starts at −0.6R and is 0.13R long.
    const float R = 49.0f - 2.0f;
    ASSERT_TRUE (d.dial && d.pointer && d.ring);
    // The dial picture's whole 151×236 source is drawn into a 91×142 area at (5, 3).
    EXPECT_EQ (d.dial->destination, juce::Rectangle<int> (5, 3, 91, 142));
    EXPECT_EQ (d.dial->source, juce::Rectangle<int> (0, 0, 151, 236));
    // The pivot is (51, 48), not the middle of the 100×140 box.
    EXPECT_EQ (d.pointer->centre, Point (51, 48));
    EXPECT_EQ (d.pointer->body, juce::Rectangle<float> (-1.5f, -0.6f * R, 3.0f, 0.13f * R));
    EXPECT_EQ (d.ring->centre, Point (51, 48));
    EXPECT_NEAR (d.ring->radius, 0.71f * R, 1.0e-4f);
    EXPECT_NEAR (d.ring->to, 2.4f * pi, 1.0e-4f);
    // With the first option false, no ring is produced.
    EXPECT_FALSE (sliders::grainWindowDial ({ 0, 0, 100, 140 }, 0.5f, s, e, 1.0, { false, 0.5f }).ring.has_value());
}

//==============================================================================
TEST (PhaseOffsetDial, FourWavesShiftedByTheOffset)
{
    struct Case { double offset; float starts[4]; };
    const Case cases[] {
        { 0.0, { 39, 39, 39, 39 } },   // coincide
        { 1.0, { 47, 43, 39, 35 } },
        { 0.5, { 43, 41, 39, 37 } },
    };
    // The starts follow 39 + offset × (8 − 4k): at offset 1 they are 47, 43, 39, 35, and wave 2
    // stays at 39 whatever the offset.
    for (const auto& c : cases)
    {
        const auto starts = sliders::phaseWaveStarts (c.offset);
        const auto d = sliders::phaseOffsetDial ({ 0, 0, 100, 140 }, 0.0f, s, e, c.offset, {});
        ASSERT_EQ (d.glyphs.size(), 4u);
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ (starts[k], c.starts[k]) << c.offset << " wave " << k;
            const auto& wave = d.glyphs[k].points;
            // Each wave has 25 points one pixel apart, at y = 47 − 15 sin(0.4272566 i + 1.1), so
            // only the start differs between the waves.
            ASSERT_EQ (wave.size(), 25u);
            expectNear (wave.front(), { c.starts[k], 47.0f - 15.0f * std::sin (1.1f) }, "wave start");
            expectNear (wave.back(), { c.starts[k] + 24.0f, 47.0f - 15.0f * std::sin (0.4272566f * 24.0f + 1.1f) }, "wave end");
        }
        // The rightmost two are darkest.
        const float shades[] { 0.4f, 0.4f, 0.6f, 0.8f };
        // The shades are fixed per wave index and do not depend on the offset.
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ (d.glyphs[k].fill.colour, grey (shades[k]));
    }

    const auto d = sliders::phaseOffsetDial ({ 0, 0, 100, 140 }, 0.0f, s, e, 0.0, { true, -0.5f });
    ASSERT_TRUE (d.pointer && d.ring);
    EXPECT_EQ (d.pointer->centre, Point (51, 48));
    // This dial's ring scales with 48, not the 47 of the window dial.
    EXPECT_NEAR (d.ring->radius, 0.71f * 48.0f, 1.0e-4f);
    EXPECT_NEAR (d.ring->from, s, 1.0e-4f); // at the start already
}

//==============================================================================
TEST (AmShapeKnob, PulseInSquareModeElseASharpeningHump)
{
    struct PulseCase { double shape; float left, right; };
    // In square mode the pulse spans x 33..58 between a baseline at y 40 and a top at y 22. Its
    // edges move in 5 px per unit of shape, left = 33 + 5·shape and right = 58 − 5·shape, so shape
    // 1.5 gives 40.5 and 50.5.
    const PulseCase pulses[] { { 1.0, 38, 53 }, { 2.0, 43, 48 }, { 1.5, 40.5f, 50.5f } };
    for (const auto& c : pulses)
    {
        const auto p = sliders::amShapePoints (c.shape, true);
        ASSERT_EQ (p.size(), 6u);
        const std::vector<Point> expected { { 33, 40 }, { c.left, 40 }, { c.left, 22 }, { c.right, 22 }, { c.right, 40 }, { 58, 40 } };
        for (size_t i = 0; i < p.size(); ++i)
            expectNear (p[i], expected[i], "pulse " + std::to_string (c.shape));
    }

    // Without square mode the exponent v^5 runs from 1 (a sine hump) to 32 (a narrow peak).
    const auto hump = sliders::amShapePoints (1.0, false);
    // The 27 points are 25 samples plus a point at each end; sample i is stored at index i + 1 at
    // x 33 + i, and each sample advances 0.04π.
    const auto peak = sliders::amShapePoints (2.0, false);
    ASSERT_EQ (hump.size(), 27u);
    ASSERT_EQ (peak.size(), 27u);
    expectNear (hump[1 + 6], { 39, 40.0f - 20.0f * std::sin (0.24f * pi) }, "hump");
    expectNear (peak[1 + 6], { 39, 40.0f - 20.0f * std::pow (std::sin (0.24f * pi), 32.0f) }, "peak");
    // At sample 6, sin(0.24π) ≈ 0.68, and raised to the 32nd power this is about 5e-6, so the peak
    // stays on the baseline there.
    EXPECT_GT (peak[1 + 6].y, 39.99f);
    expectNear (peak[1 + 12], { 45, 40.0f - 20.0f * std::pow (std::sin (0.48f * pi), 32.0f) }, "peak top");
    expectNear (hump.front(), { 33, 40 }, "start");
    expectNear (hump.back(), { 58, 40 }, "end");

    const auto d = sliders::amShapeKnob ({ 0, 0, 90, 80 }, 0.5f, s, e, 1.0, true, { true, 0.5f });
    ASSERT_EQ (d.glyphs.size(), 1u);
    EXPECT_EQ (d.glyphs[0].points, sliders::amShapePoints (1.0, true));
    EXPECT_EQ (d.glyphs[0].fill.colour, grey (0.4f));
    // G = 38 sets the knob's scale: the value arc radius is 0.55G = 20.9 and the ring radius is
    // 0.71G ≈ 27.
    const float G = 38.0f;
    ASSERT_TRUE (d.valueArc && d.pointer && d.ring && d.dial);
    EXPECT_EQ (d.dial->destination, juce::Rectangle<int> (16, 3, 59, 82));
    EXPECT_EQ (d.valueArc->centre, Point (45, 33));
    EXPECT_NEAR (d.valueArc->radius, 0.55f * G, 1.0e-4f);
    EXPECT_NEAR (d.ring->radius, 0.71f * G, 1.0e-4f);
    EXPECT_EQ (d.pointer->colour, juce::Colour::fromFloatRGBA (0.1f, 0.1f, 0.1f, 0.7f));
}

TEST (OscShapeKnob, BlackDiscAndASkewedSine)
{
    // The empty options give no ring. The disc is 0.35 × 90 = 31.5 px wide, centred at (45, 32).
    const auto d = sliders::oscShapeKnob ({ 0, 0, 90, 80 }, 0.75f, s, e, 0.0, {});
    ASSERT_TRUE (d.disc.has_value());
    // Its own colour, not the context's leftover one.
    EXPECT_TRUE (d.disc->fill.isColour());
    EXPECT_EQ (d.disc->fill.colour, juce::Colours::black);
    EXPECT_EQ (d.disc->bounds.getCentre(), Point (45, 32));
    EXPECT_FLOAT_EQ (d.disc->bounds.getWidth(), 0.35f * 90.0f);
    EXPECT_FALSE (d.ring.has_value());

    // Shape 0: one sine period.
    const auto sine = sliders::oscShapePoints (0.0);
    ASSERT_EQ (sine.size(), 27u);
    // Sample i of the plain sine is stored at index i + 1, at x 33 + i, with amplitude 10 around y
    // 33.
    for (int i = 0; i <= 24; ++i)
        expectNear (sine[(size_t) i + 1], { 33.0f + (float) i, 33.0f - 10.0f * std::sin (2.0f * pi * (float) i / 25.0f) }, "sine");
    const auto skewed = sliders::oscShapePoints (1.0);
    // Sample 3 of shape 1 is stored at index 4, and its amplitude of 6 is divided by 1.49 + 1.4
    // cos θ.
    const float theta = 2.0f * pi * 3.0f / 25.0f;
    expectNear (skewed[4], { 36, 33.0f - 6.0f * std::sin (theta) / (1.49f + 1.4f * std::cos (theta)) }, "skewed");
}

//==============================================================================
TEST (CentsKnob, ShadedBodyWhitePointerAndMarks)
{
    // Position 1.0 puts the white pointer at the end angle. The shaded disc is 24 px wide and sits
    // 8 px in from each side of the 40 box.
    const auto d = sliders::centsKnob ({ 0, 0, 40, 40 }, 1.0f, s, e);
    ASSERT_TRUE (d.disc && d.pointer);
    EXPECT_EQ (d.disc->bounds, juce::Rectangle<float> (8, 8, 24, 24));
    EXPECT_TRUE (d.disc->fill.isGradient());
    EXPECT_EQ (d.pointer->colour, juce::Colours::white);
    EXPECT_NEAR (d.pointer->angle, e, 1.0e-4f);
    ASSERT_EQ (d.texts.size(), 3u);
    EXPECT_EQ (d.texts[0].text, "0");
    // "0" sits at the top. The "−" and "+" marks follow, and "+" is placed near the lower right at
    // (29, 26).
    EXPECT_EQ (d.texts[0].area, juce::Rectangle<int> (18, 0, 10, 7));
    EXPECT_EQ (d.texts[1].text, "-");
    EXPECT_EQ (d.texts[2].text, "+");
    EXPECT_EQ (d.texts[2].area, juce::Rectangle<int> (29, 26, 10, 7));
    for (const auto& text : d.texts)
        EXPECT_EQ (text.colour, Vx_CaptionColour);
}

//==============================================================================
TEST (PhaseSlider, AbsoluteAndRelativeDrawings)
{
    // Only mode 1 counts as absolute, while modes 0 and 2 both draw the relative variant.
    for (int mode : { 0, 1, 2 })
    {
        const auto d = sliders::phaseSlider ({ 0, 0, 176, 50 }, 88.0f, mode);
        const bool absolute = mode == 1;
        EXPECT_EQ (d.tint.has_value(), absolute);
        EXPECT_EQ (d.caption.text, absolute ? "ABSOLUTE PHASE" : "RELATIVE PHASE");
        EXPECT_EQ (d.caption.area, juce::Rectangle<int> (55, 36, 100, 20));
        ASSERT_TRUE (d.wave.fill.isGradient());
        // The far end of the wave gradient is grey 0.5 in absolute mode and 0.3 otherwise.
        EXPECT_EQ (d.wave.fill.gradient->getColourAtPosition (1.0), grey (absolute ? 0.5f : 0.3f));
        ASSERT_EQ (d.wave.points.size(), 32u);
        // The wave has 32 points ending at x 162, with y = 25 − 15 cos(0.3337942 i + 1.1).
        expectNear (d.wave.points.back(), { 162, 25.0f - 15.0f * std::cos (0.3337942f * 31.0f + 1.1f) }, "wave end");
        // There are 23 marks: the first at x 9 is 7 tall, the second is 5 tall, and the last at x
        // 125.5 is 15 tall.
        ASSERT_EQ (d.marks.size(), 23u);
        EXPECT_EQ (d.marks[0].bounds, juce::Rectangle<float> (9, 25, 1, 7));
        EXPECT_EQ (d.marks[1].bounds.getHeight(), 5.0f);
        EXPECT_EQ (d.marks[22].bounds, juce::Rectangle<float> (125.5f, 25, 1, 15));
        // Thumb at 88 px: line at 86.5, triangle from 81 to 93 pointing down to 23.
        EXPECT_EQ (d.thumbLine.bounds, juce::Rectangle<float> (86.5f, 2, 1, 50));
        ASSERT_EQ (d.thumb.points.size(), 3u);
        expectNear (d.thumb.points[0], { 81, 15 }, "thumb left");
        expectNear (d.thumb.points[2], { 87, 23 }, "thumb tip");
        EXPECT_TRUE (d.thumb.closed);
    }
    // The tint exists only in absolute mode. It is a translucent orange with alpha 0.3 spanning x
    // 5 to 189, wider than the 176 box.
    const auto tint = *sliders::phaseSlider ({ 0, 0, 176, 50 }, 10.0f, 1).tint;
    EXPECT_EQ (tint.bounds, juce::Rectangle<float> (5, 2, 184, 46));
    EXPECT_EQ (tint.colour, juce::Colour::fromFloatRGBA (0.7f, 0.4f, 0.2f, 0.3f));
}
} // namespace
