/*
 * Turns a knob's dial area, slider position and rotary angles into a KnobDrawing of marks (dial
 * picture placement, optional modulation ring, value arc, pointer), which paintKnob then paints
 * with the shared window pictures. The three look classes call knobs::medium, small or tempo from
 * drawRotarySlider, passing their own public fields as ring state, so the geometry stays pure and
 * apart from the framework. The medium and small looks also move the framework's text box to end
 * just below the dial, clear its outline and give it the 13 px "Consolas" value-box font.
 */
#include "editor/looks/KnobLooks.h"

#include "editor/looks/Pictures.h"

namespace orvana::editor
{
namespace rotary
{
    float angle (float position, float start, float end) noexcept
    {
        // Linear between the two angles: position 0.5 with start 1.2 pi and end 2.8 pi gives 2 pi,
        // twelve o'clock.
        return start + position * (end - start);
    }

    std::pair<float, float> ringSpan (float a, float amount, float start, float end) noexcept
    {
        // Example with start 0, end 10, angle 4: amount -0.5 gives {2, 4}, amount 0.5 gives {4,
        // 7}; the pair is always {from, to} with the knob's angle at one end.
        if (amount < 0.0f)
            return { a + amount * (a - start), a };
        return { a, a + amount * (end - a) };
    }

    std::optional<ArcMark> ring (juce::Point<float> centre, float radius, std::pair<float, float> span, bool active)
    {
        // An inactive ring yields no mark, so paintKnob skips it.
        if (! active)
            return std::nullopt;
        return ArcMark { centre, radius, span.first, span.second, 1.0f, grey (0.4f) };
    }

    juce::String noteValueText (int noteValue)
    {
        static constexpr const char* texts[] { "x1/16", "x1/12", "x1/8", "x1/6", "x1/4", "x1/3", "x1/2", "x1",
                                               "x2", "x3", "x4", "x6", "x8", "x12", "x16" };
        // Note values 1..15 index the table from 0; value 8 gives "x1".
        if (noteValue < 1 || noteValue > 15)
            return {};
        return texts[noteValue - 1];
    }

    juce::Colour pointerColour (float alpha)
    {
        return grey (0.1f, alpha);
    }
} // namespace rotary

namespace knobs
{
    namespace
    {
        // Radius and centre of the dial area: the framework's rotary bounds less
        // a 1-px margin; the circle sits at the top of the area.
        struct Circle
        {
            float radius;
            juce::Point<float> centre;
        };

        Circle dialCircle (juce::Rectangle<int> area) noexcept
        {
            // The radius comes from the height alone; an area of 40 x 50 gives radius 24 and a
            // centre 20 px right of x and 25 px below y. jmax keeps areas under 2 px at radius 0
            // rather than negative.
            const float radius = (float) juce::jmax (area.getHeight() - 2, 0) / 2.0f;
            return { radius, { (float) area.getX() + 1.0f + (float) juce::jmax (area.getWidth() - 2, 0) / 2.0f,
                               (float) area.getY() + 1.0f + radius } };
        }

        ArcMark valueArc (juce::Point<float> centre, float r, float start, float a)
        {
            // Sweeps from the start angle to the current one at 0.7 r, 0.07 r thick.
            return { centre, 0.7f * r, start, a, 0.07f * r, rotary::valueArcColour };
        }

        PointerMark mediumPointer (juce::Point<float> centre, float r, float a)
        {
            // The bar is 2.5 px wide, centred on x = 0, and runs from -0.7 r to -0.53 r before
            // rotation, so it sits just inside the value arc.
            return { { -1.25f, -0.7f * r, 2.5f, 0.17f * r }, 1.5f, a, centre.translated (0.0f, 1.0f), rotary::pointerColour() };
        }
    } // namespace

    KnobDrawing medium (juce::Rectangle<int> area, float position, float start, float end, int dialStyle, RingState ring)
    {
        const auto circle = dialCircle (area);
        // Ring, value arc and pointer all scale from this radius, which is 2 px inside the dial
        // circle.
        const float r = circle.radius - 2.0f;
        const float a = rotary::angle (position, start, end);

        KnobDrawing d;
        d.dial = placement (layout::knobs::mediumDial (area.getWidth()), layout::knobs::mediumDialSource);
        // Only style 1 gives the plain picture; the look picks the image from this flag.
        d.dashedDial = dialStyle != 1;
        d.ring = rotary::ring (circle.centre, 0.85f * r, rotary::ringSpan (a, ring.amount, start, end), ring.active);
        d.valueArc = valueArc (circle.centre, r, start, a);
        d.pointer = mediumPointer (circle.centre, r, a);
        return d;
    }

    float smallAngle (float position, float start, float end) noexcept
    {
        // Example: a rotary angle of 2 pi (about 6.283) gives (6.983) * 0.9, about 6.285; the
        // start angle 1.2 pi gives about 4.023.
        return (rotary::angle (position, start, end) + 0.7f) * 0.9f;
    }

    std::pair<float, float> smallRingSpan (float a, float amount, float start, float end) noexcept
    {
        // Uses the shifted small-knob angle against the raw start and end, with the 1.05 and 1.03
        // factors in place of rotary::ringSpan's plain travel.
        if (amount < 0.0f)
            return { a + amount * (a - 1.05f * start), a };
        return { a, a + amount * (end - 1.03f * a) };
    }

    KnobDrawing small (juce::Rectangle<int> area, float position, float start, float end, RingState ring, bool enabled)
    {
        const auto circle = dialCircle (area);
        // Unlike the medium knob, the full dial radius is used, not 2 px less.
        const float R = circle.radius;
        const float a = smallAngle (position, start, end);

        KnobDrawing d;
        d.dial = placement (layout::knobs::smallDial (area.getWidth()), layout::knobs::smallDialSource);
        d.ring = rotary::ring (circle.centre, 0.9f * R, smallRingSpan (a, ring.amount, start, end), ring.active);
        // No value arc is ever set for the small knob; a disabled one also leaves the pointer
        // empty.
        if (enabled)
            d.pointer = PointerMark { { -1.75f, -0.75f * R, 3.5f, 0.2f * R }, 1.5f, a, circle.centre, rotary::pointerColour() };
        return d;
    }

    KnobDrawing tempo (juce::Rectangle<int> area, float position, float start, float end)
    {
        // Style 1 selects the plain dial; the tempo knob never shows a ring.
        auto d = medium (area, position, start, end, 1, {});
        d.ring.reset();
        return d;
    }

    bool switchRing (bool& active, float& amount, bool& cleared, bool on) noexcept
    {
        if (on)
        {
            active = true;
            cleared = false;
            return false;
        }
        // The cleared flag makes repeated offs do nothing: the calls on, on, off, off return
        // false, false, true, false.
        if (cleared)
            return false;
        active = false;
        amount = 0.0f;
        cleared = true;
        return true;
    }

    int valueBoxWidth (bool dragging, int sliderWidth) noexcept
    {
        // Zero hides the box while the knob is not being turned.
        return dragging ? juce::jmin (layout::knobs::draggingTextBoxWidth, sliderWidth) : 0;
    }

    juce::Rectangle<int> valueBoxBounds (juce::Rectangle<int> box, int dialAreaHeight) noexcept
    {
        // With a dial area 60 high the box ends at 68: a box at y 50 keeps its top and becomes 18
        // high, while one at y 70 is lifted to start at 68.
        const int bottom = dialAreaHeight + 8;
        return box.withTop (juce::jmin (box.getY(), bottom)).withBottom (bottom);
    }

    FontSpec valueBoxFont (int styleFlags)
    {
        return { "Consolas", 13.0f, styleFlags };
    }
} // namespace knobs
} // namespace orvana::editor

using namespace orvana::editor;

namespace
{
// Order matters: the pointer is painted last so it lies over the ring and value arc.
void paintKnob (juce::Graphics& g, const knobs::KnobDrawing& d, const juce::Image& dial)
{
    windowPictures().paint (g, dial, d.dial);
    if (d.ring)
        paint (g, *d.ring);
    if (d.valueArc)
        paint (g, *d.valueArc);
    if (d.pointer)
        paint (g, *d.pointer);
}

juce::Label* transparentOutline (juce::Label* box)
{
    // A fully transparent outline so the value box draws no border.
    box->setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    return box;
}

juce::Slider::SliderLayout knobLayout (juce::Slider::SliderLayout layout)
{
    // The framework's box is moved relative to the dial area's height, not its own position.
    layout.textBoxBounds = knobs::valueBoxBounds (layout.textBoxBounds, layout.sliderBounds.getHeight());
    return layout;
}

juce::Font valueBoxFont (juce::Label& label)
{
    // The value box is the only label that uses a knob's look.
    label.setJustificationType (juce::Justification::centred);
    // Keeps the label's own style flags, changing only the face and height.
    return knobs::valueBoxFont (label.getFont().getStyleFlags()).toFont();
}
} // namespace

//==============================================================================
Vx_OrvMediumRotaryLF::Vx_OrvMediumRotaryLF()
    : dialPicture (pictures::get (pictureNames::mediumDial)),
      dashedDialPicture (pictures::get (pictureNames::mediumDialDashed))
{
}

Vx_OrvMediumRotaryLF::~Vx_OrvMediumRotaryLF() = default;

void Vx_OrvMediumRotaryLF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float start, float end, juce::Slider&)
{
    // dialStyle, modActive and modAmount are read at each paint, so setting them takes effect on
    // the next repaint.
    const auto d = knobs::medium ({ x, y, width, height }, sliderPos, start, end, dialStyle, { modActive, modAmount });
    paintKnob (g, d, d.dashedDial ? dashedDialPicture : dialPicture);
}

juce::Label* Vx_OrvMediumRotaryLF::createSliderTextBox (juce::Slider& slider)
{
    return transparentOutline (LookAndFeel_V4::createSliderTextBox (slider));
}

juce::Slider::SliderLayout Vx_OrvMediumRotaryLF::getSliderLayout (juce::Slider& slider)
{
    return knobLayout (LookAndFeel_V4::getSliderLayout (slider));
}

juce::Font Vx_OrvMediumRotaryLF::getLabelFont (juce::Label& label)
{
    return valueBoxFont (label);
}

//==============================================================================
Vx_OrvSmallRotaryLF::Vx_OrvSmallRotaryLF()
    : dialPicture (pictures::get (pictureNames::smallDial))
{
}

Vx_OrvSmallRotaryLF::~Vx_OrvSmallRotaryLF() = default;

void Vx_OrvSmallRotaryLF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float start, float end, juce::Slider& slider)
{
    // The slider's enabled state decides whether the pointer is drawn.
    paintKnob (g, knobs::small ({ x, y, width, height }, sliderPos, start, end, { modActive, modAmount }, slider.isEnabled()), dialPicture);
}

juce::Label* Vx_OrvSmallRotaryLF::createSliderTextBox (juce::Slider& slider)
{
    return transparentOutline (LookAndFeel_V4::createSliderTextBox (slider));
}

juce::Slider::SliderLayout Vx_OrvSmallRotaryLF::getSliderLayout (juce::Slider& slider)
{
    return knobLayout (LookAndFeel_V4::getSliderLayout (slider));
}

juce::Font Vx_OrvSmallRotaryLF::getLabelFont (juce::Label& label)
{
    return valueBoxFont (label);
}

//==============================================================================
Vx_OrvMediumRotaryBPMLF::Vx_OrvMediumRotaryBPMLF()
    : dialPicture (pictures::get (pictureNames::mediumDial))
{
}

Vx_OrvMediumRotaryBPMLF::~Vx_OrvMediumRotaryBPMLF() = default;

void Vx_OrvMediumRotaryBPMLF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                float start, float end, juce::Slider&)
{
    // The tempo look keeps no ring state; its drawing never has a ring.
    paintKnob (g, knobs::tempo ({ x, y, width, height }, sliderPos, start, end), dialPicture);
}
