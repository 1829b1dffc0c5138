// The gallery: every knob and look rendered off-screen at positions 0, 0.5 and
// 1, enabled and disabled, with modulation rings at -0.5 and +0.5, written as
// PNG artefacts (gallery_<look>.png, twice the size, for people to look at).
// A few pixels per look are checked where only a correct drawing puts them:
// the pointer at its angle and nowhere else, the ring's arc up to its end and
// no further, lit faces and texts in their colours.

#include "editor/controls/Vx_OrvMediumRotary.h"
#include "editor/controls/Vx_OrvMediumRotaryBPM.h"
#include "editor/controls/Vx_OrvSmallRotary.h"
#include "editor/looks/BoxLookAndFeel.h"
#include "editor/looks/ButtonLooks.h"
#include "editor/looks/Pictures.h"
#include "editor/looks/SliderLooks.h"
#include "support/Artefacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using namespace orvana::editor;
using Point = juce::Point<float>;

constexpr float pi = juce::MathConstants<float>::pi;
constexpr float startAngle = 1.2f * pi, endAngle = 2.8f * pi;
const juce::Colour panel { 0xff9aa4ae };   // a mid blue-grey, so pale and dark marks both show

// Each look is drawn at these three proportions; tests index them as i / 2 or p, so their order
// matters.
const float positions[] { 0.0f, 0.5f, 1.0f };
const bool enablements[] { true, false };
// Ring depths: index 0 is the -0.5 cell and 1 the +0.5 cell of each pair compared by
// expectRingEnds.
const float rings[] { -0.5f, 0.5f };

//==============================================================================
/** A grid of cells on the panel colour. Its paint leaves a red brush behind,
    so a look that draws without setting its own colour shows up red. */
class Sheet final : public juce::Component
{
public:
    Sheet (int cellWidth, int cellHeight, int columns) : width (cellWidth), height (cellHeight), perRow (columns) {}

    // Places the new cell by its index, grows the sheet to hold every row and keeps ownership; the
    // returned reference lets a test cast the cell back to its type. With 5 cells of 90 x 80, four
    // per row, the sheet becomes 6 + 4 × 96 = 390 wide and 6 + 2 × 86 = 178 high.
    juce::Component& add (std::unique_ptr<juce::Component> cell)
    {
        const int index = (int) cells.size();
        cell->setBounds (origin (index).x, origin (index).y, width, height);
        addAndMakeVisible (*cell);
        cells.push_back (std::move (cell));
        // Ceiling division, so a partly filled last row still counts.
        const int rows = ((int) cells.size() + perRow - 1) / perRow;
        setSize (gap + perRow * (width + gap), gap + rows * (height + gap));
        return *cells.back();
    }

    // Top-left of a cell in sheet pixels, rows filled left to right; index 5 of 90 x 80 cells four
    // per row sits at (102, 92).
    juce::Point<int> origin (int index) const { return { gap + (index % perRow) * (width + gap), gap + (index / perRow) * (height + gap) }; }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (panel);
        g.setColour (juce::Colours::red);
    }

    /** Renders at scale 1 for the checks and keeps a 2x picture as an artefact. */
    juce::Image render (const juce::String& name)
    {
        // The 2x picture is only saved; tests sample the returned 1x image, so every coordinate in
        // the checks is in component pixels.
        orvana::test::saveArtefact (orvana::test::snapshot (*this, 2.0f), "gallery_" + name);
        return orvana::test::snapshot (*this, 1.0f);
    }

private:
    static constexpr int gap = 6;
    int width, height, perRow;
    // Children are added in the same order as this vector, so a cell's index here is also its
    // child index.
    std::vector<std::unique_ptr<juce::Component>> cells;
};

/** A slider drawn by its own look instance (ring fields are per look). */
template <typename Look>
struct SliderCell final : public juce::Component
{
    // position is mapped through range and the slider keeps the value to its step; no notification
    // is sent.
    SliderCell (juce::Slider::SliderStyle style, juce::NormalisableRange<double> range, float position, bool enabled)
        : slider (style, juce::Slider::NoTextBox)
    {
        slider.setNormalisableRange (range);
        slider.setValue (range.convertFrom0to1 (position), juce::dontSendNotification);
        slider.setLookAndFeel (&look);
        slider.setEnabled (enabled);
        addAndMakeVisible (slider);
    }

    void resized() override { slider.setBounds (getLocalBounds()); }

    // Declared before the slider, so the slider is destroyed first and never outlives the look it
    // points at.
    Look look;
    juce::Slider slider;
};

template <typename Look>
struct ButtonCell final : public juce::Component
{
    // on and pressed are set without a mouse: the toggle state silently, and buttonDown directly
    // so the look draws the held face.
    ButtonCell (const juce::String& text, bool on, bool pressed, bool enabled)
    {
        button.setButtonText (text);
        button.setClickingTogglesState (true);
        button.setToggleState (on, juce::dontSendNotification);
        button.setLookAndFeel (&look);
        button.setEnabled (enabled);
        addAndMakeVisible (button);
        if (pressed)
            button.setState (juce::Button::buttonDown);
    }

    void resized() override { button.setBounds (getLocalBounds()); }

    Look look;
    juce::TextButton button;
};

//==============================================================================
// Pixels.

float brightness (juce::Colour c) { return (c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue()) / 3.0f; }

/** The darkest pixel within one pixel of a point. */
float darkestNear (const juce::Image& image, Point p)
{
    // Starts at the brightest possible value and keeps the minimum over the 3 x 3 block, so a
    // one-pixel mark is found despite rounding of the sample point.
    float darkest = 1.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min (darkest, brightness (image.getPixelAt (juce::roundToInt (p.x) + dx, juce::roundToInt (p.y) + dy)));
    return darkest;
}

float brightestNear (const juce::Image& image, Point p)
{
    // Mirror of darkestNear: starts from 0 and keeps the maximum.
    float brightest = 0.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            brightest = std::max (brightest, brightness (image.getPixelAt (juce::roundToInt (p.x) + dx, juce::roundToInt (p.y) + dy)));
    return brightest;
}

Point polar (Point centre, float radius, float angle)
{
    // Angle 0 points up and angles grow clockwise, since screen y grows downwards: angle 2π at
    // radius 10 about (45, 33.5) is (45, 23.5).
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

// area is in image pixels, so callers add the cell origin; each pixel is tested with the
// predicate.
int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& matches)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += matches (image.getPixelAt (x, y)) ? 1 : 0;
    return count;
}

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    // Per-channel tolerance on the 0 to 255 scale; alpha is ignored.
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

/** Geometry of a round control, from the drawing rules, in its cell. */
struct Dial
{
    Point pivot;            // the pointer turns about this point
    float pointerReach;     // a radius inside the pointer's bar
    Point ringCentre;
    float ringRadius;
    // The default angle and ring rules copy rotary::angle and rotary::ringSpan; tests of looks
    // with other dials replace them.
    std::function<float (float)> angle = [] (float p) { return startAngle + p * (endAngle - startAngle); };
    std::function<std::pair<float, float> (float, float)> ringSpan = [] (float a, float m) {
        // A negative depth m reaches from a back towards the start by |m| of the travel below a, a
        // positive one towards the end by m of the travel above.
        return m < 0.0f ? std::pair { a + m * (a - startAngle), a } : std::pair { a, a + m * (endAngle - a) };
    };
};

/** The pointer is dark at its own angle and absent at the angles of the other positions. */
void expectPointer (const juce::Image& image, juce::Point<int> origin, const Dial& dial, float proportion,
                    const std::vector<float>& otherProportions, bool drawn, const std::string& what)
{
    // Sample point of the pointer for proportion p, in image pixels: reach along the angle from
    // the pivot, shifted by the cell's origin.
    const auto at = [&] (float p) { return polar (dial.pivot, dial.pointerReach, dial.angle (p)) + origin.toFloat(); };
    // The panel averages about 0.64 in brightness, so a pointer must darken the sample below 0.35
    // and an empty spot must stay above 0.4.
    if (drawn)
        EXPECT_LT (darkestNear (image, at (proportion)), 0.35f) << what << ": pointer at " << proportion;
    else
        EXPECT_GT (darkestNear (image, at (proportion)), 0.4f) << what << ": no pointer expected at " << proportion;
    // Only positions more than 0.5 radians away are checked, so the pointer's own sample is never
    // counted against it; in every dial here 0, 0.5 and 1 lie 0.71π or more apart, so both others
    // are checked.
    for (float other : otherProportions)
        if (std::abs (dial.angle (other) - dial.angle (proportion)) > 0.5f)
            EXPECT_GT (darkestNear (image, at (other)), 0.4f) << what << ": stray pointer at " << other << " (position " << proportion << ")";
}

/** The +0.5 ring covers the middle of its arc where the -0.5 ring does not, and
    the reverse; beyond both ends the two drawings agree. */
void expectRingEnds (const juce::Image& image, juce::Point<int> negativeCell, juce::Point<int> positiveCell,
                     const Dial& dial, float proportion, const std::string& what)
{
    // The knob's angle and the two arcs ringSpan gives for depths +0.5 and -0.5.
    const float a = dial.angle (proportion);
    const auto positive = dial.ringSpan (a, 0.5f);
    const auto negative = dial.ringSpan (a, -0.5f);
    const auto pixel = [&] (juce::Point<int> cell, float angle) {
        return darkestNear (image, polar (dial.ringCentre, dial.ringRadius, angle) + cell.toFloat());
    };
    // Skipped when the arc spans 0.3 radians or less, as at position 1 where no travel is left
    // above; at 0.5 the span is 0.4π ≈ 1.26.
    if (positive.second - positive.first > 0.3f)
    {
        const float middle = 0.5f * (positive.first + positive.second);
        // At the arc's middle the +0.5 cell must be at least 0.08 darker than the -0.5 cell, whose
        // ring lies on the other side.
        EXPECT_LT (pixel (positiveCell, middle) + 0.08f, pixel (negativeCell, middle)) << what << ": +0.5 ring at " << proportion;
        // A quarter radian past the arc's end both cells must agree within 0.03, showing the arc
        // stops where ringSpan says.
        const float beyond = positive.second + 0.25f;
        if (beyond < endAngle + 0.6f)
            EXPECT_NEAR (pixel (positiveCell, beyond), pixel (negativeCell, beyond), 0.03f) << what << ": past the +0.5 end at " << proportion;
    }
    if (negative.second - negative.first > 0.3f)
    {
        const float middle = 0.5f * (negative.first + negative.second);
        EXPECT_LT (pixel (negativeCell, middle) + 0.08f, pixel (positiveCell, middle)) << what << ": -0.5 ring at " << proportion;
        // Same check mirrored: a quarter radian before the -0.5 arc's start the two cells must
        // match.
        const float before = negative.first - 0.25f;
        if (before > startAngle - 0.6f)
            EXPECT_NEAR (pixel (positiveCell, before), pixel (negativeCell, before), 0.03f) << what << ": before the -0.5 end at " << proportion;
    }
}

//==============================================================================
// Knob components and the ring-carrying slider looks: positions x enabled x rings.

struct RingedRender
{
    /** Cell index of (position, enabled, ring). */
    static int index (int p, int e, int r) { return (p * 2 + e) * 2 + r; }
};

// Adds the twelve cells in position, enablement, ring order, the order RingedRender::index
// assumes: position 1, disabled, ring +0.5 is cell (2 × 2 + 1) × 2 + 1 = 11.
template <typename MakeCell>
void renderRinged (Sheet& sheet, MakeCell&& make)
{
    for (int p = 0; p < 3; ++p)
        for (int e = 0; e < 2; ++e)
            for (int r = 0; r < 2; ++r)
                sheet.add (make (positions[p], enablements[e], rings[r]));
}

// Only size's width and height are used. The range is set before the value so that 100 × position
// lands inside it, and modulation is switched on before its depth is set.
template <typename Knob>
std::unique_ptr<juce::Component> makeKnob (juce::Rectangle<int> size, float position, bool enabled, float ring, int dialStyle = 1)
{
    auto knob = std::make_unique<Knob>();
    knob->setSize (size.getWidth(), size.getHeight());
    knob->slider.setRange (0.0, 100.0);
    knob->setup ("%", 0, "CAPTION", 12.0f);
    knob->slider.setValue (100.0 * position, juce::dontSendNotification);
    // if constexpr lets the other knob types, which have no dialStyle member, compile with this
    // template.
    if constexpr (std::is_same_v<Knob, Vx_OrvMediumRotary>)
        knob->look.dialStyle = dialStyle;
    knob->setModActive (true);
    knob->setModValue (ring);
    knob->slider.setEnabled (enabled);
    return knob;
}

void checkRinged (const juce::Image& image, const Sheet& sheet, const Dial& dial, bool pointerWhenDisabled, bool ringed, const std::string& what)
{
    const std::vector<float> all (std::begin (positions), std::end (positions));
    for (int p = 0; p < 3; ++p)
        for (int e = 0; e < 2; ++e)
        {
            // A pointer is expected when enabled, or when the look also draws it disabled.
            const bool pointer = enablements[e] || pointerWhenDisabled;
            for (int r = 0; r < 2; ++r)
                expectPointer (image, sheet.origin (RingedRender::index (p, e, r)), dial, positions[p], all, pointer,
                               what + (enablements[e] ? "" : " disabled"));
            // Each position and enablement pairs its -0.5 cell (r 0) with its +0.5 cell (r 1).
            if (ringed)
                expectRingEnds (image, sheet.origin (RingedRender::index (p, e, 0)), sheet.origin (RingedRender::index (p, e, 1)),
                                dial, positions[p], what + (enablements[e] ? "" : " disabled"));
        }
}

TEST (LookGallery, MediumKnob)
{
    for (int style : { 1, 2 })
    {
        // Four per row, so the twelve cells form three rows.
        Sheet sheet (90, 80, 4);
        renderRinged (sheet, [style] (float p, bool e, float r) { return makeKnob<Vx_OrvMediumRotary> ({ 90, 80 }, p, e, r, style); });
        const auto image = sheet.render (style == 1 ? "OrvMediumRotary" : "OrvMediumRotary_dashed");
        // Dial area 90 x 65: R 31.5, r 29.5, arc centre (45, 32.5), pointer pivot one pixel lower.
        const float r = 29.5f;
        // The pointer's body covers 0.53r to 0.7r from the pivot, so the sample at 0.6r = 17.7
        // lies inside it; the ring is sampled at its radius, 0.85r.
        checkRinged (image, sheet, Dial { { 45.0f, 33.5f }, 0.6f * r, { 45.0f, 32.5f }, 0.85f * r }, true, true, "medium knob");
    }
}

TEST (LookGallery, SmallKnob)
{
    Sheet sheet (60, 60, 4);
    renderRinged (sheet, [] (float p, bool e, float r) { return makeKnob<Vx_OrvSmallRotary> ({ 60, 60 }, p, e, r); });
    const auto image = sheet.render ("OrvSmallRotary");
    // Dial area 60 x 45: R 21.5, centre (30, 22.5); the angle is narrowed to the small dial.
    Dial dial { { 30.0f, 22.5f }, 0.65f * 21.5f, { 30.0f, 22.5f }, 0.9f * 21.5f };
    // The same narrowing as knobs::smallAngle; 0.65 × 21.5 = 13.975 falls inside the pointer body,
    // which spans 0.55R to 0.75R.
    dial.angle = [] (float p) { return (startAngle + p * (endAngle - startAngle) + 0.7f) * 0.9f; };
    // The small ring's reach towards each end uses the 1.05 and 1.03 factors of the SmallKnob
    // test.
    dial.ringSpan = [] (float a, float m) {
        return m < 0.0f ? std::pair { a + m * (a - 1.05f * startAngle), a } : std::pair { a, a + m * (endAngle - 1.03f * a) };
    };
    // false: the small knob hides its pointer while disabled.
    checkRinged (image, sheet, dial, false, true, "small knob");
}

TEST (LookGallery, TempoKnob)
{
    // Three per row, and cells are added position by position with two enablements each, so cell i
    // shows positions[i / 2].
    Sheet sheet (90, 80, 3);
    for (float p : positions)
        for (bool e : enablements)
        {
            auto knob = std::make_unique<Vx_OrvMediumRotaryBPM>();
            knob->setSize (90, 80);
            knob->slider.setRange (1.0, 15.0, 0.0);
            knob->setup ("", "BPM", 12.0f);
            // Range 1 to 15 with no step, so 1 + 14p sits exactly at proportion p.
            knob->slider.setValue (1.0 + 14.0 * p, juce::sendNotificationSync);
            knob->slider.setEnabled (e);
            sheet.add (std::move (knob));
        }
    const auto image = sheet.render ("OrvMediumRotaryBPM");
    const std::vector<float> all (std::begin (positions), std::end (positions));
    // No ring check: this Dial's ring fields are left empty, and the tempo knob draws no ring.
    for (int i = 0; i < 6; ++i)
        expectPointer (image, sheet.origin (i), Dial { { 45.0f, 33.5f }, 0.6f * 29.5f, {}, 0.0f }, positions[i / 2], all, true, "tempo knob");
}

TEST (LookGallery, KnobsWhileTurning)
{
    // The value box replaces the caption during a drag: Consolas 13, centred, caption colour.
    Sheet sheet (90, 80, 3);
    // add returns the base Component; the casts reach the knob's slider, and a wrong type would
    // throw std::bad_cast.
    auto& medium = dynamic_cast<Vx_OrvMediumRotary&> (sheet.add (makeKnob<Vx_OrvMediumRotary> ({ 90, 80 }, 0.5f, true, 0.0f)));
    auto& small = dynamic_cast<Vx_OrvSmallRotary&> (sheet.add (makeKnob<Vx_OrvSmallRotary> ({ 60, 60 }, 0.25f, true, 0.0f)));
    auto tempo = std::make_unique<Vx_OrvMediumRotaryBPM>();
    tempo->setSize (90, 80);
    tempo->slider.setRange (1.0, 15.0, 1.0);
    tempo->setup ("", "BPM", 12.0f);
    tempo->slider.setValue (5.0, juce::dontSendNotification);
    auto& bpm = dynamic_cast<Vx_OrvMediumRotaryBPM&> (sheet.add (std::move (tempo)));
    // add gave it the sheet's 90 x 80 cell; this puts it back to 60 x 60 at the same top-left.
    small.setSize (60, 60);
    // Calls each slider's drag-start handler directly, so the value boxes show without a mouse.
    medium.slider.onDragStart();
    small.slider.onDragStart();
    bpm.slider.onDragStart();
    const auto image = sheet.render ("KnobsWhileTurning");

    // Caption-coloured text where the caption was: "50%" and "25%" and "x1/4".
    const auto textPixels = [&] (int cell, juce::Rectangle<int> area) {
        return countPixels (image, area + sheet.origin (cell), [] (auto c) { return brightness (c) < 0.2f; });
    };
    // Each area starts where that knob's dial area ends: y 65 for the medium knob, 45 for the
    // small one.
    EXPECT_GT (textPixels (0, { 20, 65, 50, 8 }), 5);
    EXPECT_GT (textPixels (1, { 10, 45, 40, 8 }), 5);
    EXPECT_GT (textPixels (2, { 20, 62, 50, 15 }), 5);
}

template <typename Look>
void renderRingedSliders (Sheet& sheet, juce::NormalisableRange<double> range, std::function<void (Look&)> configure = {})
{
    // Every cell is built enabled; configure runs before the ring fields are written, and
    // enablement is set last. range is captured by reference, which holds because renderRinged
    // calls this at once.
    renderRinged (sheet, [&] (float p, bool e, float r) {
        auto cell = std::make_unique<SliderCell<Look>> (juce::Slider::RotaryVerticalDrag, range, p, true);
        if (configure)
            configure (cell->look);
        cell->look.modActive = true;
        cell->look.modAmount = r;
        cell->slider.setEnabled (e);
        return cell;
    });
}

TEST (LookGallery, GrainWindowDial)
{
    Sheet sheet (100, 140, 4);
    renderRingedSliders<Vx_GranRotarySliderLF> (sheet, { 1.0, 10.0, 1.0 });
    const auto image = sheet.render ("GranRotarySlider");
    // R 47 about (51, 48). The rounded value 6 (at the middle) is a flat-top window.
    Dial dial { { 51.0f, 48.0f }, 0.55f * 47.0f, { 51.0f, 48.0f }, 0.71f * 47.0f };
    dial.angle = [] (float p) {
        // On the 1 to 10 range with step 1, position 0.5 is 5.5, which the slider takes to 6, so
        // the pointer sits at (6 - 1) / 9 = 5/9.
        const float proportion = p == 0.5f ? 5.0f / 9.0f : p; // the value snaps to whole windows
        return startAngle + proportion * (endAngle - startAngle);
    };
    checkRinged (image, sheet, dial, true, true, "grain window dial");
    // The Hann window's peak is drawn in grey 0.9 at (51, 33).
    EXPECT_GT (brightestNear (image, Point (51, 33) + sheet.origin (0).toFloat()), 0.8f);
}

TEST (LookGallery, PhaseOffsetDial)
{
    Sheet sheet (100, 140, 4);
    renderRingedSliders<Vx_PhaseRotarySliderLF> (sheet, { 0.0, 1.0 });
    const auto image = sheet.render ("PhaseRotarySlider");
    checkRinged (image, sheet, Dial { { 51.0f, 48.0f }, 0.55f * 48.0f, { 51.0f, 48.0f }, 0.71f * 48.0f }, true, true, "phase dial");
    // At offset 1 the brightest wave (k = 3) starts at x = 35, left of the others, which start at 39 at offset 0.
    const auto early = Point (36.0f, 47.0f - 15.0f * std::sin (0.4272566f + 1.1f));
    // Cell (2, 0, 0) shows value 1 and cell (0, 0, 0) value 0, both enabled with ring -0.5; the
    // first must be brighter by 0.1 at the same spot.
    EXPECT_GT (brightestNear (image, early + sheet.origin (RingedRender::index (2, 0, 0)).toFloat()),
               brightestNear (image, early + sheet.origin (RingedRender::index (0, 0, 0)).toFloat()) + 0.1f);
}

TEST (LookGallery, AmShapeKnob)
{
    for (bool square : { false, true })
    {
        Sheet sheet (90, 80, 4);
        // Each mode gets its own sheet and artefact; squareMode is set through configure before
        // the rings.
        renderRingedSliders<Vx_AMShapeRotarySliderLF> (sheet, { 1.0, 2.0 }, [square] (auto& look) { look.squareMode = square; });
        const auto image = sheet.render (square ? "AMShapeRotarySlider_square" : "AMShapeRotarySlider");
        // G 38 about (45, 33).
        checkRinged (image, sheet, Dial { { 45.0f, 33.0f }, 0.55f * 38.0f, { 45.0f, 33.0f }, 0.71f * 38.0f }, true, true, "AM shape knob");
        if (square)
        {
            // Shape 1: a pulse with its top from 38 to 53 at y 22.
            EXPECT_LT (darkestNear (image, Point (45, 22) + sheet.origin (0).toFloat()),
                       brightestNear (image, Point (45, 26) + sheet.origin (0).toFloat()) - 0.15f);
        }
    }
}

TEST (LookGallery, OscShapeKnob)
{
    Sheet sheet (90, 80, 4);
    renderRingedSliders<Vx_OscShapeRotarySliderLF> (sheet, { 0.0, 1.0 });
    const auto image = sheet.render ("OscShapeRotarySlider");
    // All twelve cells, disabled ones included, must show the black disc centre at (40, 40).
    checkRinged (image, sheet, Dial { { 45.0f, 33.0f }, 0.55f * 38.0f, { 45.0f, 33.0f }, 0.71f * 38.0f }, true, true, "oscillator shape knob");
    // The disc is black though the page leaves a red brush behind.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (image.getPixelAt (sheet.origin (i).x + 40, sheet.origin (i).y + 40), juce::Colours::black) << i;
}

//==============================================================================
// Looks without rings: positions x enabled.

template <typename Look>
juce::Image renderSliders (Sheet& sheet, const juce::String& name, juce::Slider::SliderStyle style,
                           juce::NormalisableRange<double> range, std::function<void (Look&)> configure = {})
{
    // Six cells, position by position with enabled then disabled, so cell i shows positions[i / 2]
    // and is disabled when i is odd.
    for (float p : positions)
        for (bool e : enablements)
        {
            auto cell = std::make_unique<SliderCell<Look>> (style, range, p, e);
            if (configure)
                configure (cell->look);
            sheet.add (std::move (cell));
        }
    return sheet.render (name);
}

TEST (LookGallery, MixerCells)
{
    Sheet sheet (48, 50, 6);
    // Six per row puts all six cells in one row.
    const auto image = renderSliders<Vx_MixerSliderLF> (sheet, "MixerSlider", juce::Slider::RotaryVerticalDrag, { 0.0, 1.0 });
    // The fill depends only on position, so i / 2 picks the colour for both enablement cells; it
    // is sampled at the centre and at (2, 2).
    const juce::Colour expected[] { { 161, 174, 186 }, { 98, 106, 112 }, { 35, 38, 39 } };
    for (int i = 0; i < 6; ++i)
    {
        const auto o = sheet.origin (i);
        EXPECT_EQ (image.getPixelAt (o.x + 24, o.y + 25), expected[i / 2]) << i;
        EXPECT_EQ (image.getPixelAt (o.x + 2, o.y + 2), expected[i / 2]) << i;
        EXPECT_EQ (image.getPixelAt (o.x + 1, o.y + 1), panel) << i; // 2-px margin
        EXPECT_EQ (image.getPixelAt (o.x + 46, o.y + 48), panel) << i;
    }
}

TEST (LookGallery, CentsKnob)
{
    Sheet sheet (40, 40, 6);
    // Range -1 to 1, so the three positions are -1, 0 and 1.
    const auto image = renderSliders<Vx_FreqSliderLF> (sheet, "FreqSlider", juce::Slider::RotaryVerticalDrag, { -1.0, 1.0 });
    for (int i = 0; i < 6; ++i)
    {
        // The white pointer, half the radius long, at its angle.
        const float a = startAngle + positions[i / 2] * (endAngle - startAngle);
        // The pointer is sampled at radius 6 about the cell's centre, (20, 20).
        EXPECT_GT (brightestNear (image, polar ({ 20, 20 }, 6.0f, a) + sheet.origin (i).toFloat()), 0.9f) << i;
        // The "0" mark at the top in the caption colour.
        EXPECT_GT (countPixels (image, juce::Rectangle<int> (18, 0, 8, 7) + sheet.origin (i), [] (auto c) { return brightness (c) < 0.3f; }), 0) << i;
    }
}

TEST (LookGallery, LfoKnobs)
{
    // Each text mode has its own range; mode 1's is stepped by 1.
    const std::pair<int, juce::NormalisableRange<double>> modes[] { { 0, { 0.1, 7.0 } }, { 1, { 1.0, 13.0, 1.0 } }, { 2, { 0.0, 180.0 } } };
    for (const auto& [mode, range] : modes)
    {
        Sheet sheet (40, 40, 6);
        const auto image = renderSliders<Vx_ModRotaryLF> (sheet, "ModRotary_" + juce::String (mode), juce::Slider::RotaryVerticalDrag,
                                                          range, [mode = mode] (auto& look) { look.setTextMode (mode); });
        for (int i = 0; i < 6; ++i)
        {
            const auto o = sheet.origin (i).toFloat();
            // The pointer is sampled at radius 17.5 about (21, 20), one pixel right of the cell's
            // centre, with a tolerance of 40 per channel.
            const float a = startAngle + positions[i / 2] * (endAngle - startAngle);
            // The pale pointer near the track, the track dark elsewhere.
            EXPECT_TRUE (near (image.getPixelAt (juce::roundToInt (o.x + 21 + 17.5f * std::sin (a)), juce::roundToInt (o.y + 20 - 17.5f * std::cos (a))),
                               Vx_AccentColour, 40)) << mode << " " << i;
            // A value text in grey 0.9 in the middle.
            EXPECT_GT (countPixels (image, juce::Rectangle<int> (6, 14, 28, 12) + sheet.origin (i), [] (auto c) { return brightness (c) > 0.8f; }), 3)
                << mode << " " << i;
        }
    }
}

TEST (LookGallery, LfoShapeKnob)
{
    Sheet sheet (40, 40, 6);
    // Range 1 to 5 in whole steps: positions 0, 0.5 and 1 give values 1, 3 and 5, one glyph point
    // each.
    const auto image = renderSliders<Vx_LFORotarySliderLF> (sheet, "LFORotarySlider", juce::Slider::RotaryVerticalDrag, { 1.0, 5.0, 1.0 });
    // Values 1 (sine), 3 (triangle), 5 (random steps): a point on each glyph.
    const Point onGlyph[] { { 16, 20.0f - 8.0f * std::sin (0.3298672f * 4.0f) }, { 18, 23.0f - 6.0f * 0.05f * (10.0f / pi) * 8.0f }, { 18, 16 } };
    // A 3 x 3 box about the glyph point must hold at least one accent-coloured pixel.
    for (int i = 0; i < 6; ++i)
        EXPECT_GT (countPixels (image, juce::Rectangle<int> (juce::roundToInt (onGlyph[i / 2].x) - 1, juce::roundToInt (onGlyph[i / 2].y) - 1, 3, 3) + sheet.origin (i),
                                [] (auto c) { return near (c, Vx_AccentColour, 30); }), 0) << i;
}

TEST (LookGallery, DepthCells)
{
    Sheet sheet (42, 22, 6);
    // Range -100 to 100: the three positions are -100, 0 and +100.
    const auto image = renderSliders<Vx_ModSliderLF> (sheet, "ModSlider", juce::Slider::RotaryVerticalDrag, { -100.0, 100.0 });
    const auto accent = [] (auto c) { return near (c, Vx_AccentColour, 8); };
    for (int i = 0; i < 6; ++i)
    {
        const auto o = sheet.origin (i);
        EXPECT_EQ (image.getPixelAt (o.x + 1, o.y + 1), grey (0.25f)) << i;
        // Only -100 lights the bottom-left pixel and only +100 the bottom-right; 0 lights neither
        // and shows no number.
        const bool left = i / 2 == 0, right = i / 2 == 2;
        EXPECT_EQ (accent (image.getPixelAt (o.x + 2, o.y + 21)), left) << i;
        EXPECT_EQ (accent (image.getPixelAt (o.x + 39, o.y + 21)), right) << i;
        // A number except at 0.
        EXPECT_EQ (countPixels (image, juce::Rectangle<int> (0, 2, 42, 16) + o, accent) > 0, left || right) << i;
    }
}

TEST (LookGallery, PhaseSliders)
{
    for (int mode : { 0, 1 })
    {
        Sheet sheet (176, 50, 2);
        const auto image = renderSliders<Vx_HorizSliderLF> (sheet, mode == 1 ? "HorizSlider_absolute" : "HorizSlider",
                                                            juce::Slider::LinearHorizontal, { -90.0, 90.0 },
                                                            [mode] (auto& look) { look.absoluteMode = mode; });
        for (int i = 0; i < 6; ++i)
        {
            // Child i is the i-th cell, since the sheet adds its children in order and has no
            // others.
            auto& cell = dynamic_cast<SliderCell<Vx_HorizSliderLF>&> (*sheet.getChildComponent (i));
            const auto o = sheet.origin (i);
            // The thumb's x in cell pixels, from the slider's own mapping of its value (-90, 0 or
            // 90).
            const int thumb = juce::roundToInt (cell.slider.getPositionOfValue (cell.slider.getValue()));
            // The pale thumb triangle points down to the thumb position.
            EXPECT_GT (brightness (image.getPixelAt (o.x + thumb - 1, o.y + 17)), 0.8f) << mode << " " << i;
            // The caption, in near-white.
            EXPECT_GT (countPixels (image, juce::Rectangle<int> (55, 38, 100, 16) + o, [] (auto c) { return brightness (c) > 0.9f; }), 10);
        }
        // The absolute slider is tinted orange.
        const auto tint = image.getPixelAt (sheet.origin (0).x + 150, sheet.origin (0).y + 5);
        // Only cell 0 is tested: red must exceed blue by more than 10 exactly in absolute mode.
        EXPECT_EQ (tint.getRed() > tint.getBlue() + 10, mode == 1) << tint.toDisplayString (true);
    }
}

//==============================================================================
// Buttons: off, on, off pressed, on pressed; enabled and disabled.

struct ButtonStateCase
{
    bool on, pressed, enabled;
};

// Four enabled states (off, on, off held, on held), then disabled off and on; in every button
// test, index i means buttonStates[i].
const ButtonStateCase buttonStates[] {
    { false, false, true }, { true, false, true }, { false, true, true }, { true, true, true },
    { false, false, false }, { true, false, false },
};

// The six states are added in order, so cell i shows buttonStates[i].
template <typename Look>
juce::Image renderButtons (Sheet& sheet, const juce::String& name, const juce::String& text, std::function<void (Look&)> configure = {})
{
    for (const auto& s : buttonStates)
    {
        auto cell = std::make_unique<ButtonCell<Look>> (text, s.on, s.pressed, s.enabled);
        if (configure)
            configure (cell->look);
        sheet.add (std::move (cell));
    }
    return sheet.render (name);
}

TEST (LookGallery, HeaderButtons)
{
    Sheet sheet (100, 22, 2);
    const auto image = renderButtons<Vx6_ButtonLF> (sheet, "Vx6_Button", "MOD MATRIX");
    for (int i = 0; i < 6; ++i)
    {
        const auto o = sheet.origin (i);
        const auto& s = buttonStates[i];
        // Dark face, pale outline when on.
        EXPECT_TRUE (near (image.getPixelAt (o.x + 5, o.y + 11), Vx_BackgroundColour, 2)) << i;
        // The outline is sampled at the middle of the top edge.
        const float outline = brightness (image.getPixelAt (o.x + 50, o.y + 1));
        if (s.on)
            EXPECT_GT (outline, 0.45f) << i;
        else
            EXPECT_LT (outline, 0.3f) << i;
        // Text: accent when on and enabled and not pressed, else greys.
        const bool accentText = s.on && s.enabled && ! s.pressed;
        // The accent colour also passes the brightness test below, so lit accent text counts as
        // light too.
        const int accentPixels = countPixels (image, juce::Rectangle<int> (10, 4, 80, 14) + o, [] (auto c) { return near (c, Vx_AccentColour, 12); });
        EXPECT_EQ (accentPixels > 5, accentText) << i;
        const bool dimText = s.pressed || ! s.enabled;
        const int lightPixels = countPixels (image, juce::Rectangle<int> (10, 4, 80, 14) + o, [] (auto c) { return brightness (c) > 0.6f; });
        // Light text is expected in every state that is neither held nor disabled, on or off.
        EXPECT_EQ (lightPixels > 5, ! dimText) << i;
    }
}

TEST (LookGallery, ModeButtons)
{
    Sheet sheet (55, 24, 2);
    const auto image = renderButtons<Vx_VCOMenuButtonLF> (sheet, "VCOMenuButton", "BASIC");
    for (int i = 0; i < 6; ++i)
    {
        const auto area = juce::Rectangle<int> (0, 0, 55, 24) + sheet.origin (i);
        // Orange marks an on button and blue-grey an off one, whether enabled or not.
        const int orange = countPixels (image, area, [] (auto c) { return near (c, juce::Colour (0xffe68c56), 20); });
        const int blueGrey = countPixels (image, area, [] (auto c) { return near (c, juce::Colour (0xff757f8a), 12); });
        EXPECT_EQ (orange > 5, buttonStates[i].on) << i;
        EXPECT_EQ (blueGrey > 5, ! buttonStates[i].on) << i;
        // No background: the corners show the panel.
        EXPECT_EQ (image.getPixelAt (area.getX() + 1, area.getY() + 1), panel);
    }
}

TEST (LookGallery, TabButtonsDrawNothing)
{
    Sheet sheet (60, 26, 2);
    const auto image = renderButtons<Vx_OpenButtonLF> (sheet, "OpenButton", "QUAD");
    // Every pixel of the whole image, cells and gaps alike, must be the panel colour, so the look
    // draws neither face nor text.
    EXPECT_EQ (countPixels (image, image.getBounds(), [] (auto c) { return c != panel; }), 0);
}

TEST (LookGallery, PageButtons)
{
    Sheet sheet (40, 16, 2);
    const auto image = renderButtons<Vx_BasicButtonLF> (sheet, "BasicButton", "SYNC");
    for (int i = 0; i < 6; ++i)
    {
        const auto o = sheet.origin (i);
        // Sampled left of the text: the dark fill appears only when on.
        const bool filled = near (image.getPixelAt (o.x + 3, o.y + 8), juce::Colour (0xff232526), 2);
        EXPECT_EQ (filled, buttonStates[i].on) << i;
        // The top-edge pixel is at least 0.1 darker than the panel in every state.
        EXPECT_LT (brightness (image.getPixelAt (o.x + 20, o.y + 1)), brightness (panel) - 0.1f) << i; // outline or face
    }
}

TEST (LookGallery, PlateSwitches)
{
    Sheet sheet (30, 16, 2);
    const auto image = renderButtons<Vx_OnOffButtonLF> (sheet, "OnOffButton", "");
    for (int i = 0; i < 6; ++i)
    {
        const auto o = sheet.origin (i);
        const auto& s = buttonStates[i];
        // The face colour depends only on on or off: dark when on, pale when off.
        EXPECT_TRUE (near (image.getPixelAt (o.x + 3, o.y + 8), s.on ? juce::Colour (0xff232526) : juce::Colour (0xffd9e4ef), 2)) << i;
        // "ON" in pale on the dark face; "OFF" in dark on the pale face; no word while held from off.
        const auto area = juce::Rectangle<int> (4, 3, 22, 10) + o;
        const int marks = s.on ? countPixels (image, area, [] (auto c) { return brightness (c) > 0.75f; })
                               : countPixels (image, area, [] (auto c) { return brightness (c) < 0.6f; });
        // On: pale marks; off: dark marks; expected in every state but off and held.
        EXPECT_EQ (marks > 3, s.on || ! s.pressed) << i;
    }
}

TEST (LookGallery, SquareWaveButton)
{
    Sheet sheet (21, 15, 2);
    const auto image = renderButtons<Vx_SquareWaveButtonLF> (sheet, "SquareWaveButton", "");
    for (int i = 0; i < 6; ++i)
    {
        // The glyph's left rise, pale on the dark face when on, dark when off.
        const auto c = image.getPixelAt (sheet.origin (i).x + 7, sheet.origin (i).y + 7);
        // Tolerance is 60 per channel; the colour is printed on failure.
        EXPECT_TRUE (near (c, buttonStates[i].on ? juce::Colour (0xffd9e3ee) : juce::Colour (0xff232526), 60)) << i << " " << c.toDisplayString (true);
    }
}

TEST (LookGallery, SyncButtons)
{
    Sheet sheet (30, 20, 2);
    const auto image = renderButtons<Vx_ModSyncButtonLF> (sheet, "ModSyncButton", "sync");
    for (int i = 0; i < 6; ++i)
    {
        const auto o = sheet.origin (i);
        const float outline = brightness (image.getPixelAt (o.x + 15, o.y + 1));
        // A bright top-edge outline exactly when on, whatever the enablement.
        EXPECT_EQ (outline > 0.5f, buttonStates[i].on) << i;
    }
}

TEST (LookGallery, FilterTypeButtons)
{
    for (int type : { 1, 2, 3 })
    {
        Sheet sheet (76, 64, 2);
        // Each filter type gets its own sheet and artefact.
        const auto image = renderButtons<Vx_FilterButtonLF> (sheet, "FilterButton_" + juce::String (type), "",
                                                             [type] (auto& look) { look.filterType = type; });
        for (int i = 0; i < 6; ++i)
        {
            const auto o = sheet.origin (i);
            const auto& s = buttonStates[i];
            // The lit face is orange, the unlit one pale, the disabled ones dim; left of the glyph.
            const auto face = image.getPixelAt (o.x + 27, o.y + 25);
            // Warmth is red minus blue: above 60 for a lit face, between 10 and 60 for a disabled
            // on face, at most 0 for a disabled off face.
            if (s.enabled && s.on)
                EXPECT_GT ((int) face.getRed() - (int) face.getBlue(), 60) << face.toDisplayString (true);
            if (s.enabled && ! s.on)
                EXPECT_GT (brightness (face), 0.75f) << face.toDisplayString (true);
            if (! s.enabled)
            {
                EXPECT_LT (brightness (face), 0.7f) << face.toDisplayString (true);
                const int warmth = (int) face.getRed() - (int) face.getBlue();
                if (s.on)
                    EXPECT_TRUE (warmth > 10 && warmth < 60) << face.toDisplayString (true);
                else
                    EXPECT_LE (warmth, 0) << face.toDisplayString (true);
            }
            // The glyph picture in black while enabled; the faint letters while disabled.
            const int darkPixels = countPixels (image, juce::Rectangle<int> (33, 20, 12, 9) + o, [] (auto c) { return brightness (c) < 0.25f; });
            // Dark glyph pixels appear only while enabled.
            EXPECT_EQ (darkPixels > 5, s.enabled) << type << " " << i;
        }
    }
}

TEST (LookGallery, FilterSwitches)
{
    Sheet sheet (52, 60, 2);
    const auto image = renderButtons<Vx_FilterSwitchLF> (sheet, "FilterSwitch", "");
    for (int i = 0; i < 6; ++i)
    {
        // The lamp is orange when on and grey when off.
        const auto lamp = image.getPixelAt (sheet.origin (i).x + 26, sheet.origin (i).y + 22);
        // Red exceeding blue by more than 60 marks the lamp as orange.
        EXPECT_EQ ((int) lamp.getRed() - (int) lamp.getBlue() > 60, buttonStates[i].on) << i << " " << lamp.toDisplayString (true);
    }
}

TEST (LookGallery, EveryPictureTheLooksDrawIsEmbeddedAtItsSize)
{
    struct Case { const char* name; int width, height; };
    // The dial sizes match the source rectangles the knob looks use: 118 x 164 and 98 x 112.
    const Case cases[] {
        { "medium_dial_01_png", 118, 164 }, { "medium_dial_02_png", 118, 164 }, { "small_dial_png", 98, 112 },
        { "big_dial_png", 151, 236 }, { "btn_on_png", 152, 128 }, { "btn_off_png", 152, 128 },
        { "btn_disabled_on_png", 152, 128 }, { "btn_disabled_off_png", 152, 128 }, { "lp_png", 21, 18 },
        { "bp_png", 23, 18 }, { "hp_png", 24, 18 }, { "tgl_on_png", 105, 120 }, { "tgl_off_png", 104, 120 },
    };
    for (const auto& c : cases)
    {
        const auto picture = pictures::get (c.name);
        // ASSERT stops before reading the size of a picture that failed to load.
        ASSERT_TRUE (picture.isValid()) << c.name;
        EXPECT_EQ (picture.getWidth(), c.width) << c.name;
        EXPECT_EQ (picture.getHeight(), c.height) << c.name;
    }
}

//==============================================================================
TEST (LookGallery, ComboBoxes)
{
    Sheet sheet (95, 22, 2);
    // Two cells: the look's default background, then one with its own colour.
    for (bool ownColour : { false, true })
    {
        struct ComboCell final : public juce::Component
        {
            // Declared before the box, so the box is destroyed first.
            Vx_BoxLookAndFeel look;
            juce::ComboBox box;
            ComboCell()
            {
                box.setLookAndFeel (&look);
                box.addItemList ({ "No target", "AM Depth", "Grain Mix" }, 1);
                // Ids start at 1, so id 2 selects "AM Depth".
                box.setSelectedId (2, juce::dontSendNotification);
                box.setJustificationType (juce::Justification::centred);
                addAndMakeVisible (box);
            }
            void resized() override { box.setBounds (getLocalBounds()); }
        };
        auto cell = std::make_unique<ComboCell>();
        if (ownColour)
            cell->box.setColour (juce::ComboBox::backgroundColourId, grey (0.25f));
        sheet.add (std::move (cell));
    }
    const auto image = sheet.render ("BoxLookAndFeel");
    // Grey 0.12 is the combo box background of the stock grey scheme.
    EXPECT_EQ (image.getPixelAt (sheet.origin (0).x + 4, sheet.origin (0).y + 11), grey (0.12f));
    EXPECT_EQ (image.getPixelAt (sheet.origin (1).x + 4, sheet.origin (1).y + 11), grey (0.25f));
    for (int i = 0; i < 2; ++i)
    {
        const auto o = sheet.origin (i);
        // The three dots in place of an arrow.
        for (int y : { 6, 10, 14 })
            EXPECT_GT (brightness (image.getPixelAt (o.x + 89, o.y + y)), 0.5f) << y;
        // Rows 6, 10 and 14 of column 89 hold the three dots; row 12, between two of them, must
        // stay dark.
        EXPECT_LT (brightness (image.getPixelAt (o.x + 89, o.y + 12)), 0.4f);
        // The item's text in grey 0.9.
        EXPECT_GT (countPixels (image, juce::Rectangle<int> (10, 4, 70, 14) + o, [] (auto c) { return brightness (c) > 0.7f; }), 10);
    }
}
} // namespace
