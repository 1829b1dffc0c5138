#pragma once

#include "editor/looks/KnobLooks.h"

#include <array>
#include <optional>
#include <vector>

// The slider looks of the pages: routing cells, cents knobs, the modulation
// matrix's knobs and depth cells, the big dials of the AM and granular pages,
// the AM and oscillator shape knobs and the AM phase sliders. Several draw a
// small picture of what the control selects, so the drawing is the readout.

namespace orvana::editor::sliders
{
/** What a round slider look draws; each look paints the parts it has in its own order. */
struct DialDrawing
{
    std::optional<PictureMark> dial;
    std::optional<DiscMark> disc;
    std::optional<ArcMark> track;
    std::optional<ArcMark> valueArc;
    std::optional<PointerMark> pointer;
    std::optional<ArcMark> ring;
    std::vector<GlyphMark> glyphs;
    std::vector<TextMark> texts;
};

using RingState = knobs::RingState;

// Routing cells of the mixer page: darker as the gain rises.
/** (35, 38, 39) + (126, 136, 147) (1 - v), each channel truncated and kept
    within 0..255 for gains outside 0..1. */
juce::Colour mixerCellColour (double gain) noexcept;
juce::Rectangle<float> mixerCellBounds (juce::Rectangle<int> area) noexcept;

// Cents sliders of the oscillator quad page: shaded body, white pointer, "0", "-", "+".
DialDrawing centsKnob (juce::Rectangle<int> area, float position, float start, float end);

// Knobs of the modulation matrix's LFOs.
/** 0: "0.5Hz" (one decimal); 1: the note value of the rounded value; other: "90°". */
juce::String lfoKnobText (double value, int textMode);
DialDrawing lfoKnob (juce::Rectangle<int> area, float position, float start, float end, double value, int textMode);
/** Wave shape glyph: 1 sine, 2 ramp, 3 triangle, 4 square, anything else random steps. */
std::vector<juce::Point<float>> lfoShapePoints (int shape);
DialDrawing lfoShapeKnob (juce::Rectangle<int> area, float position, float start, float end, double value);

// Depth cells of the modulation matrix (-100..100).
/** The rounded depth, or nothing at 0. */
juce::String depthText (double depth);
/** A 1-px bar at the bottom from the middle, rightwards for positive depths,
    leftwards for negative ones, half the width at ±100. */
juce::Rectangle<float> depthBar (int width, int height, double depth) noexcept;
struct DepthCellDrawing
{
    FillMark cell;
    TextMark number;
    FillMark bar;
};
DepthCellDrawing depthCell (juce::Rectangle<int> area, double depth);

// The granular page's window dial.
/** Window glyph: 1 Hann, 2 Hamming, 3 triangle, 4 rectangle, 5 Blackman-Harris,
    6 flat top, 7 rising skew, 8 falling skew, 9 exponential from the right,
    anything else exponential from the left. */
std::vector<juce::Point<float>> grainWindowPoints (int window);
DialDrawing grainWindowDial (juce::Rectangle<int> area, float position, float start, float end, double value, RingState);

// The AM page's phase-offset dial: four phase-shifted waves.
/** Where the four waves start: 8 v + 39 - 4 v k for k = 0..3. */
std::array<float, 4> phaseWaveStarts (double offset) noexcept;
DialDrawing phaseOffsetDial (juce::Rectangle<int> area, float position, float start, float end, double value, RingState);

// The AM shape knob: a pulse in square mode, else a sine hump sharpened by v^5.
std::vector<juce::Point<float>> amShapePoints (double shape, bool squareMode);
DialDrawing amShapeKnob (juce::Rectangle<int> area, float position, float start, float end, double value, bool squareMode, RingState);

// The oscillator shape knob: a sine period skewed as the shape rises.
std::vector<juce::Point<float>> oscShapePoints (double shape);
DialDrawing oscShapeKnob (juce::Rectangle<int> area, float position, float start, float end, double value, RingState);

// The AM quad page's phase sliders (linear, horizontal).
struct PhaseSliderDrawing
{
    std::optional<FillMark> tint;  // absolute mode only
    GlyphMark wave;
    std::vector<OutlineMark> marks;
    OutlineMark thumbLine;
    GlyphMark thumb;
    TextMark caption;
};
/** In the track area, with the thumb at `thumbPosition` px; `absoluteMode` 1 is the absolute-phase slider. */
PhaseSliderDrawing phaseSlider (juce::Rectangle<int> track, float thumbPosition, int absoluteMode);
} // namespace orvana::editor::sliders

//==============================================================================
/** The mixer page's routing cells. */
class Vx_MixerSliderLF : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

/** The oscillator quad page's cents sliders. */
class Vx_FreqSliderLF : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

/** The modulation matrix's LFO phase, rate and synced-rate knobs. */
class Vx_ModRotaryLF : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;

    /** 0 hertz, 1 note value, any other value degrees. */
    void setTextMode (int mode) noexcept { textMode = mode; }
    /** "x1/16" .. "x16" for 1..15, empty otherwise. */
    static juce::String noteValueText (int n) { return orvana::editor::rotary::noteValueText (n); }

    int textMode = 0;
};

/** The modulation matrix's LFO shape knobs. */
class Vx_LFORotarySliderLF : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

/** The modulation matrix's depth cells. */
class Vx_ModSliderLF : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

/** The granular page's window knob: big dial, pointer, ring, window glyph. */
class Vx_GranRotarySliderLF : public juce::LookAndFeel_V4
{
public:
    Vx_GranRotarySliderLF();
    ~Vx_GranRotarySliderLF() override;
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;

    juce::Image dialPicture;
    float modAmount = 0.0f;
    bool modActive = false;

private:
    JUCE_DECLARE_NON_COPYABLE (Vx_GranRotarySliderLF)
};

/** The AM page's phase-offset knob: big dial, pointer, ring, four phase-shifted waves. */
class Vx_PhaseRotarySliderLF : public juce::LookAndFeel_V4
{
public:
    Vx_PhaseRotarySliderLF();
    ~Vx_PhaseRotarySliderLF() override;
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;

    juce::Image dialPicture;
    float modAmount = 0.0f;
    bool modActive = false;

private:
    JUCE_DECLARE_NON_COPYABLE (Vx_PhaseRotarySliderLF)
};

/** The AM shape knob: medium dial, value arc, pointer, ring, shape glyph. */
class Vx_AMShapeRotarySliderLF : public juce::LookAndFeel_V4
{
public:
    Vx_AMShapeRotarySliderLF();
    ~Vx_AMShapeRotarySliderLF() override;
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;

    juce::Image dialPicture;
    bool squareMode = false;
    float modAmount = 0.0f;
    bool modActive = false;

private:
    JUCE_DECLARE_NON_COPYABLE (Vx_AMShapeRotarySliderLF)
};

/** The oscillator shape knob: medium dial, black disc, value arc, pointer, ring, waveform. */
class Vx_OscShapeRotarySliderLF : public juce::LookAndFeel_V4
{
public:
    Vx_OscShapeRotarySliderLF();
    ~Vx_OscShapeRotarySliderLF() override;
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;

    juce::Image dialPicture;
    float modAmount = 0.0f;
    bool modActive = false;

private:
    JUCE_DECLARE_NON_COPYABLE (Vx_OscShapeRotarySliderLF)
};

/** The AM quad page's phase sliders; `absoluteMode` 1 draws the absolute-phase slider. */
class Vx_HorizSliderLF : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    int absoluteMode = 0;
};
