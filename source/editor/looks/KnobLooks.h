#pragma once

#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"

#include <optional>
#include <utility>

// The looks of the three knob components (medium, small and tempo-note knob),
// and the rotary geometry every round control shares: the angle of a position,
// the modulation ring and the note-value texts.

namespace orvana::editor
{
namespace rotary
{
    /** The framework's default rotary range, which every knob of the window keeps:
        from 1.2 pi to 2.8 pi, clockwise from twelve o'clock. */
    inline constexpr float defaultStart = 1.2f * juce::MathConstants<float>::pi;
    inline constexpr float defaultEnd = 2.8f * juce::MathConstants<float>::pi;

    /** The angle of a position 0..1 between the start and end angles. */
    float angle (float position, float start, float end) noexcept;

    /** The modulation ring's arc from its angle: a negative amount reaches back
        towards the start, a positive one on towards the end, each in proportion to
        the travel left on that side (1 reaches the end, -1 the start). */
    std::pair<float, float> ringSpan (float angle, float amount, float start, float end) noexcept;

    /** The ring in grey 0.4, 1 px wide, about a centre; none while inactive. */
    std::optional<ArcMark> ring (juce::Point<float> centre, float radius, std::pair<float, float> span, bool active);

    /** "x1/16" .. "x16" for the tempo-sync note values 1..15; empty otherwise. */
    juce::String noteValueText (int noteValue);

    /** The pointer colour of the knobs and big dials: grey 0.1 at 0.8 alpha. */
    juce::Colour pointerColour (float alpha = 0.8f);
    /** The white of the value arcs. */
    inline const juce::Colour valueArcColour { 0xfffbfbfb };
} // namespace rotary

namespace pictureNames
{
    inline constexpr const char* mediumDial = "medium_dial_01_png";        // plain
    inline constexpr const char* mediumDialDashed = "medium_dial_02_png";  // inside a dashed ring
    inline constexpr const char* smallDial = "small_dial_png";
    inline constexpr const char* bigDial = "big_dial_png";
} // namespace pictureNames

namespace knobs
{
    /** What a knob look draws: its dial picture, then the optional marks, each
        painted in the look's own order. */
    struct KnobDrawing
    {
        PictureMark dial;
        bool dashedDial = false;
        std::optional<ArcMark> ring;
        std::optional<ArcMark> valueArc;
        std::optional<PointerMark> pointer;
    };

    /** The modulation ring's fields, shared by every look that shows one. */
    struct RingState
    {
        bool active = false;
        float amount = 0.0f;
    };

    /** Medium knob in its dial area (x, y, w, h): dial style 1 plain, other dashed;
        ring at 0.85 r, value arc at 0.7 r, pointer pivoting one pixel below the arc centre. */
    KnobDrawing medium (juce::Rectangle<int> area, float position, float start, float end, int dialStyle, RingState);

    /** The small knob's pointer angle: the rotary angle shifted and narrowed,
        (a + 0.7) * 0.9, so the pointer fits the small dial's tick marks. */
    float smallAngle (float position, float start, float end) noexcept;
    /** The small knob's ring reaches back to a + m (a - 1.05 s) and on to a + m (e - 1.03 a). */
    std::pair<float, float> smallRingSpan (float angle, float amount, float start, float end) noexcept;
    /** Small knob: no value arc; a disabled one shows no pointer. */
    KnobDrawing small (juce::Rectangle<int> area, float position, float start, float end, RingState, bool enabled);

    /** Tempo-note knob: the medium knob's plain dial, value arc and pointer; no ring. */
    KnobDrawing tempo (juce::Rectangle<int> area, float position, float start, float end);

    /** A ring's switch, as the display timer drives it on every tick. On: active
        and no longer cleared, with no repaint (the next amount repaints). Off: the
        first time after an activation, inactive with amount 0, and a repaint; after
        that nothing, so an idle timer repaints nothing. Returns whether to repaint. */
    bool switchRing (bool& active, float& amount, bool& cleared, bool on) noexcept;

    /** Width of the value box: 70 (at most the slider's width) while turning, else 0. */
    int valueBoxWidth (bool dragging, int sliderWidth) noexcept;

    /** The value box ends 8 px below the dial area's height (its top no lower than that). */
    juce::Rectangle<int> valueBoxBounds (juce::Rectangle<int> frameworkBounds, int dialAreaHeight) noexcept;

    /** "Consolas" at 13, in the label's own style. */
    FontSpec valueBoxFont (int styleFlags = juce::Font::plain);
} // namespace knobs
} // namespace orvana::editor

//==============================================================================
/** Look of the medium knob's slider: plain or dashed dial, ring, value arc, pointer. */
class Vx_OrvMediumRotaryLF : public juce::LookAndFeel_V4
{
public:
    Vx_OrvMediumRotaryLF();
    ~Vx_OrvMediumRotaryLF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    juce::Font getLabelFont (juce::Label&) override;

    juce::Image dialPicture, dashedDialPicture;
    /** 1 draws the plain dial, any other value the dashed one. */
    int dialStyle = 1;
    float modAmount = 0.0f;
    bool modActive = false;

private:
    JUCE_DECLARE_NON_COPYABLE (Vx_OrvMediumRotaryLF)
};

/** Look of the small knob's slider: dial, ring, and a pointer while enabled. */
class Vx_OrvSmallRotaryLF : public juce::LookAndFeel_V4
{
public:
    Vx_OrvSmallRotaryLF();
    ~Vx_OrvSmallRotaryLF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    juce::Font getLabelFont (juce::Label&) override;

    juce::Image dialPicture;
    float modAmount = 0.0f;
    bool modActive = false;

private:
    JUCE_DECLARE_NON_COPYABLE (Vx_OrvSmallRotaryLF)
};

/** Look of the tempo-note knob's slider: the plain medium dial, value arc, pointer. */
class Vx_OrvMediumRotaryBPMLF : public juce::LookAndFeel_V4
{
public:
    Vx_OrvMediumRotaryBPMLF();
    ~Vx_OrvMediumRotaryBPMLF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    juce::Image dialPicture;

private:
    JUCE_DECLARE_NON_COPYABLE (Vx_OrvMediumRotaryBPMLF)
};
