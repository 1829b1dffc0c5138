// Geometry of the knob looks: angles, the modulation ring's arc, the marks of
// the medium, small and tempo knobs, and the value box below the dial.

#include "editor/looks/KnobLooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace orvana::editor;

constexpr float pi = juce::MathConstants<float>::pi;
constexpr float s = rotary::defaultStart;
constexpr float e = rotary::defaultEnd;
constexpr float tolerance = 1.0e-4f;

TEST (RotaryAngle, RunsFromStartToEndClockwise)
{
    // Start 1.2π and end 2.8π give 1.6π of travel, symmetric about 2π, which points straight up.
    EXPECT_NEAR (s, 1.2f * pi, tolerance);
    EXPECT_NEAR (e, 2.8f * pi, tolerance);
    EXPECT_NEAR (rotary::angle (0.0f, s, e), s, tolerance);
    EXPECT_NEAR (rotary::angle (0.5f, s, e), 2.0f * pi, tolerance); // straight up
    EXPECT_NEAR (rotary::angle (1.0f, s, e), e, tolerance);
}

struct RingCase
{
    float position, amount, from, to; // angles in units of pi
};

// The rows fit this rule: a positive amount runs from the knob's angle towards the end by amount
// times the angle left, a negative one towards the start likewise. Position 0.25 sits at 1.6π, and
// amount -0.5 reaches 1.6π - 0.5 × 0.4π = 1.4π.
TEST (RotaryRing, ReachesTowardsTheSideOfItsSignInProportionToTheTravelLeft)
{
    const RingCase cases[] {
        { 0.5f, 0.0f, 2.0f, 2.0f },   // zero-length arc
        { 0.5f, 1.0f, 2.0f, 2.8f },   // reaches the end
        { 0.5f, -1.0f, 1.2f, 2.0f },  // reaches the start
        { 0.5f, 0.5f, 2.0f, 2.4f },
        { 0.5f, -0.5f, 1.6f, 2.0f },
        { 0.25f, -0.5f, 1.4f, 1.6f },
        { 0.75f, 0.5f, 2.4f, 2.6f },
        { 1.0f, 0.5f, 2.8f, 2.8f },   // no travel left above
        { 0.0f, -1.0f, 1.2f, 1.2f },  // nor below
    };
    for (const auto& c : cases)
    {
        const auto [from, to] = rotary::ringSpan (rotary::angle (c.position, s, e), c.amount, s, e);
        EXPECT_NEAR (from, c.from * pi, tolerance) << c.position << " " << c.amount;
        EXPECT_NEAR (to, c.to * pi, tolerance) << c.position << " " << c.amount;
    }
}

TEST (RotaryRing, DrawnOnlyWhileActiveInGreyOnePixelWide)
{
    EXPECT_FALSE (rotary::ring ({ 10, 10 }, 5.0f, { 1.0f, 2.0f }, false).has_value());
    const auto ring = rotary::ring ({ 10, 10 }, 5.0f, { 1.0f, 2.0f }, true);
    ASSERT_TRUE (ring.has_value());
    EXPECT_EQ (ring->colour, juce::Colour (102, 102, 102));
    EXPECT_EQ (ring->width, 1.0f);
    EXPECT_EQ (ring->radius, 5.0f);
}

TEST (MediumKnob, MarksInTheDialArea)
{
    // A 90 x 80 knob: dial area 90 x 65 above the 15-px text strip.
    const auto d = knobs::medium ({ 0, 0, 90, 65 }, 0.5f, s, e, 1, { true, 0.5f });
    // R, and r = R - 2 = 29.5, are the radii the expected sizes below are fractions of.
    const float R = 31.5f, r = R - 2.0f;
    // The 118 x 164 dial picture is drawn at half size, 59 x 82.
    EXPECT_EQ (d.dial.destination, juce::Rectangle<int> (16, 3, 59, 82));
    EXPECT_EQ (d.dial.source, juce::Rectangle<int> (0, 0, 118, 164));
    EXPECT_FALSE (d.dashedDial);

    ASSERT_TRUE (d.ring && d.valueArc && d.pointer);
    EXPECT_EQ (d.ring->centre, juce::Point<float> (45.0f, 32.5f));
    EXPECT_NEAR (d.ring->radius, 0.85f * r, tolerance);
    // Position 0.5 with amount 0.5 spans 2π to 2π + 0.5 × 0.8π = 2.4π, as in the ring rows above.
    EXPECT_NEAR (d.ring->from, 2.0f * pi, tolerance);
    EXPECT_NEAR (d.ring->to, 2.4f * pi, tolerance);

    EXPECT_NEAR (d.valueArc->radius, 0.7f * r, tolerance);
    EXPECT_NEAR (d.valueArc->width, 0.07f * r, tolerance);
    EXPECT_NEAR (d.valueArc->from, s, tolerance);
    EXPECT_NEAR (d.valueArc->to, 2.0f * pi, tolerance);
    EXPECT_EQ (d.valueArc->colour, juce::Colour (0xfffbfbfb));

    // The pointer pivots one pixel below the arc centre.
    EXPECT_EQ (d.pointer->centre, juce::Point<float> (45.0f, 33.5f));
    // The body is given unrotated, pointing up from the pivot: its top at -0.7r and 0.17r long, so
    // it covers 0.53r to 0.7r from the pivot.
    EXPECT_NEAR (d.pointer->body.getY(), -0.7f * r, tolerance);
    EXPECT_NEAR (d.pointer->body.getHeight(), 0.17f * r, tolerance);
    EXPECT_EQ (d.pointer->body.getWidth(), 2.5f);
    EXPECT_EQ (d.pointer->colour, juce::Colour::fromFloatRGBA (0.1f, 0.1f, 0.1f, 0.8f));
    // The tip is the body's far end turned by the pointer angle; at 2π it is straight above the
    // pivot.
    const auto tip = d.pointer->tip();
    EXPECT_NEAR (tip.x, 45.0f, tolerance);
    EXPECT_NEAR (tip.y, 33.5f - 0.7f * r, tolerance);
}

TEST (MediumKnob, DialStyleSelectsTheFace)
{
    // Only style 1 is the plain face; every other value, negatives included, is dashed.
    const int styles[] { 1, 2, 0, 7, -1 };
    for (int style : styles)
        EXPECT_EQ (knobs::medium ({ 0, 0, 90, 65 }, 0.0f, s, e, style, {}).dashedDial, style != 1) << style;
}

TEST (MediumKnob, PointerFollowsThePosition)
{
    for (float p : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        const auto d = knobs::medium ({ 0, 0, 90, 65 }, p, s, e, 1, {});
        EXPECT_FALSE (d.ring.has_value());
        // Reach 0.7 × 29.5 = 20.65; angles run clockwise from straight up, so the tip is pivot +
        // reach × (sin a, -cos a). At p 0.25, a = 1.6π and the tip is near (25.4, 27.1).
        const float a = s + p * (e - s), reach = 0.7f * 29.5f;
        EXPECT_NEAR (d.pointer->tip().x, 45.0f + reach * std::sin (a), 1.0e-3f) << p;
        EXPECT_NEAR (d.pointer->tip().y, 33.5f - reach * std::cos (a), 1.0e-3f) << p;
    }
}

TEST (SmallKnob, NarrowedAngleRingAndNoPointerWhileDisabled)
{
    // Both values fit (angle + 0.7) × 0.9: (1.2π + 0.7) × 0.9 ≈ 4.0229 and (2.8π + 0.7) × 0.9 ≈
    // 8.5468.
    EXPECT_NEAR (knobs::smallAngle (0.0f, s, e), 4.0229f, 1.0e-3f);
    EXPECT_NEAR (knobs::smallAngle (1.0f, s, e), 8.5468f, 1.0e-3f);

    // A 60 x 60 knob: dial area 60 x 45.
    const auto d = knobs::small ({ 0, 0, 60, 45 }, 0.5f, s, e, { true, 1.0f }, true);
    const float R = 21.5f, a = (2.0f * pi + 0.7f) * 0.9f;
    EXPECT_EQ (d.dial.destination, juce::Rectangle<int> (5, 3, 49, 56));
    EXPECT_EQ (d.dial.source, juce::Rectangle<int> (0, 0, 98, 112));
    EXPECT_FALSE (d.valueArc.has_value());
    ASSERT_TRUE (d.ring && d.pointer);
    EXPECT_EQ (d.ring->centre, juce::Point<float> (30.0f, 22.5f));
    EXPECT_NEAR (d.ring->radius, 0.9f * R, tolerance);
    EXPECT_NEAR (d.ring->from, a, tolerance);
    // For amount 1 the ring reaches a + (e - 1.03a): with a ≈ 6.2849 that is about 8.608.
    EXPECT_NEAR (d.ring->to, a + (e - 1.03f * a), tolerance);
    EXPECT_EQ (d.pointer->centre, juce::Point<float> (30.0f, 22.5f));
    EXPECT_NEAR (d.pointer->angle, a, tolerance);
    EXPECT_EQ (d.pointer->body, juce::Rectangle<float> (-1.75f, -0.75f * R, 3.5f, 0.2f * R));

    const auto negative = knobs::small ({ 0, 0, 60, 45 }, 0.5f, s, e, { true, -0.5f }, true);
    // Negative amounts reach back towards 1.05s instead: 6.2849 - 0.5 × (6.2849 - 3.9584) ≈
    // 5.1216.
    EXPECT_NEAR (negative.ring->from, a - 0.5f * (a - 1.05f * s), tolerance);
    EXPECT_NEAR (negative.ring->to, a, tolerance);

    const auto disabled = knobs::small ({ 0, 0, 60, 45 }, 0.5f, s, e, { true, 1.0f }, false);
    EXPECT_FALSE (disabled.pointer.has_value());
    EXPECT_TRUE (disabled.ring.has_value());
}

TEST (TempoKnob, PlainDialValueArcAndPointerButNoRing)
{
    const auto d = knobs::tempo ({ 0, 0, 90, 65 }, 1.0f, s, e);
    const auto medium = knobs::medium ({ 0, 0, 90, 65 }, 1.0f, s, e, 1, {});
    EXPECT_FALSE (d.dashedDial);
    EXPECT_FALSE (d.ring.has_value());
    ASSERT_TRUE (d.valueArc && d.pointer);
    // Same dial placement and pointer pivot as the medium knob; at position 1 the value arc ends
    // at e.
    EXPECT_EQ (d.dial.destination, medium.dial.destination);
    EXPECT_NEAR (d.valueArc->to, e, tolerance);
    EXPECT_EQ (d.pointer->centre, medium.pointer->centre);
}

TEST (KnobValueBox, EndsEightPixelsBelowTheDialArea)
{
    struct Case { juce::Rectangle<int> framework; int dialHeight; juce::Rectangle<int> expected; };
    // The rows fit this rule: the box's bottom is the dial height plus 8, and its top is the
    // framework's top but never below that bottom; x and width are kept. Third row: bottom 48, top
    // clamped from 50 to 48, height 0.
    const Case cases[] {
        { { 10, 65, 70, 15 }, 65, { 10, 65, 70, 8 } },
        { { 30, 45, 0, 15 }, 45, { 30, 45, 0, 8 } },
        { { 0, 50, 60, 15 }, 40, { 0, 48, 60, 0 } }, // top never below the bottom
    };
    for (const auto& c : cases)
        EXPECT_EQ (knobs::valueBoxBounds (c.framework, c.dialHeight), c.expected);

    // An enabled 90-wide knob gets 70 and a 60-wide one its full 60; disabled gives no width.
    EXPECT_EQ (knobs::valueBoxWidth (true, 90), 70);
    EXPECT_EQ (knobs::valueBoxWidth (true, 60), 60);
    EXPECT_EQ (knobs::valueBoxWidth (false, 90), 0);
}

TEST (KnobValueBox, FontIsConsolas13)
{
    EXPECT_EQ (knobs::valueBoxFont(), (FontSpec { "Consolas", 13.0f, juce::Font::plain }));
    EXPECT_EQ (knobs::valueBoxFont (juce::Font::bold).style, juce::Font::bold);
}

TEST (NoteValues, TextsOfTheFifteenStepsAndNothingOutside)
{
    // Seventeen entries for n 0 to 16: 1 to 15 are the steps, and 0 and 16 are empty like the
    // negative and huge indices after the loop.
    const char* texts[] { "", "x1/16", "x1/12", "x1/8", "x1/6", "x1/4", "x1/3", "x1/2", "x1",
                          "x2", "x3", "x4", "x6", "x8", "x12", "x16", "" };
    for (int n = 0; n <= 16; ++n)
        EXPECT_EQ (rotary::noteValueText (n), juce::String (texts[n])) << n;
    EXPECT_EQ (rotary::noteValueText (-1), "");
    EXPECT_EQ (rotary::noteValueText (1000000), "");
}

TEST (NearestWhole, HalvesAwayFromZeroAndNoOverflow)
{
    struct Case { double value; int expected; };
    // Halves round away from zero, huge values clamp to ±1,000,000 rather than overflowing int,
    // and NaN gives 0.
    const Case cases[] { { 7.5, 8 }, { -7.5, -8 }, { 7.49, 7 }, { 0.0, 0 }, { 1.0e30, 1000000 },
                         { -1.0e30, -1000000 }, { std::nan (""), 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (nearestWhole (c.value), c.expected) << c.value;
}
} // namespace
