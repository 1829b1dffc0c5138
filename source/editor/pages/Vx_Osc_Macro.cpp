/*
 * Builds the oscillator macro page: the four ADSR knobs, FM frequency and depth, velocity
 * sensitivity and the shape slider, each bound to its parameter, plus an envelope outline drawn by
 * Vx_ADSRView. Any value change on an ADSR knob copies all four values into the view and repaints
 * it, and the constructor does the same once. envelope::outlinePoints turns the four values into
 * five corner points in the view's 280 x 50 space, which the view strokes with rounded corners.
 * Only shape, FM depth and FM frequency take modulation rings; the shape slider's ring goes
 * through shapeLook, with shapeRingCleared kept between calls.
 */
#include "editor/pages/Vx_Osc_Macro.h"

#include "editor/looks/Colours.h"
#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"
#include "parameters/ParameterIds.h"

using namespace orvana::editor;
namespace oscMacro = orvana::editor::layout::oscMacro;

namespace
{
// The outline's scale in the 280 x 50 view.
constexpr float viewWidth = 280.0f, viewBottom = 50.0f;
// The outline starts at footX on the bottom; sustain 1 lifts the sustain level to y 2, the same
// height as the peak.
constexpr float footX = 5.0f, peakY = 2.0f, sustainSpan = 48.0f;
// 0.07 pixels per millisecond: a 1000 ms attack spans 70 pixels.
constexpr float pixelsPerAttackMs = 70.0f * 0.001f;
// 26 pixels per second of decay.
constexpr float pixelsPerDecaySecond = 130.0f * 0.2f;
// The sustain segment is a fixed 70 pixels, whatever the values.
constexpr float sustainLength = 70.0f;
// Release covers this share of the width left after sustain per second: 1 s reaches halfway to the
// right edge, 2 s the edge itself.
constexpr float releaseShare = 0.5f;
constexpr float outlineCornerRadius = 4.0f;
} // namespace

namespace orvana::editor::envelope
{
// Example: attack 100 ms, decay 1 s, sustain 0.5, release 1 s give sustainY 26, x1 12, x2 38, x3
// 108 and x4 108 + 172 * 0.5 = 194. Nothing is clamped, so long attack or decay times push the
// later points past x 280.
std::array<juce::Point<float>, 5> outlinePoints (float attackMs, float decaySeconds, float sustain, float releaseSeconds) noexcept
{
    const float sustainY = viewBottom - sustain * sustainSpan;
    const float x1 = footX + attackMs * pixelsPerAttackMs;
    const float x2 = x1 + decaySeconds * pixelsPerDecaySecond;
    const float x3 = x2 + sustainLength;
    const float x4 = x3 + (viewWidth - x3) * releaseSeconds * releaseShare;
    return { { { footX, viewBottom }, { x1, peakY }, { x2, sustainY }, { x3, sustainY }, { x4, viewBottom } } };
}
} // namespace orvana::editor::envelope

//==============================================================================
Vx_ADSRView::Vx_ADSRView() = default;
Vx_ADSRView::~Vx_ADSRView() = default;

void Vx_ADSRView::paint (juce::Graphics& g)
{
    // The stroke below takes this gradient as its fill; it varies only vertically, from y 0 to
    // viewBottom.
    g.setGradientFill (juce::ColourGradient (juce::Colour::fromFloatRGBA (0.2f, 0.2f, 0.2f, 0.5f), 0.0f, 0.0f,
                                             juce::Colour::fromFloatRGBA (0.6f, 0.6f, 0.6f, 0.2f), 0.0f, viewBottom,
                                             false));
    // The points are used as local coordinates with no scaling to the view's size.
    const auto points = envelope::outlinePoints (attack, decay, sustain, release);
    juce::Path outline;
    outline.startNewSubPath (points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        outline.lineTo (points[i]);
    g.strokePath (outline.createPathWithRoundedCorners (outlineCornerRadius), juce::PathStrokeType (1.0f));
}

//==============================================================================
Vx_Osc_Macro::Vx_Osc_Macro (juce::AudioProcessorValueTreeState& state)
{
    // Attached before the knobs' setup, so each takes its range and value from its parameter.
    shapeAttachment = pages::attach (state, ParameterIds::shape, shapeSlider);
    attackAttachment = pages::attach (state, ParameterIds::attack, attackKnob.slider);
    decayAttachment = pages::attach (state, ParameterIds::decay, decayKnob.slider);
    sustainAttachment = pages::attach (state, ParameterIds::sustain, sustainKnob.slider);
    releaseAttachment = pages::attach (state, ParameterIds::release, releaseKnob.slider);
    fmFreqAttachment = pages::attach (state, ParameterIds::fmfreq, fmFreqKnob.slider);
    fmDepthAttachment = pages::attach (state, ParameterIds::fmdepth, fmDepthKnob.slider);
    velocityAttachment = pages::attach (state, ParameterIds::velocity, velocityKnob.slider);

    pagePicture = pictures::get ("osc_macro_png");

    // The envelope view lies under the envelope knobs: added first, drawn first.
    addAndMakeVisible (envelopeView);

    // Bundles each knob with its setup values so the four get the same setup and handler in one
    // loop.
    struct EnvelopeKnob { Vx_OrvSmallRotary& knob; const char* suffix; int decimals; const char* caption; };
    for (auto& k : { EnvelopeKnob { attackKnob, "ms", 0, "A" }, EnvelopeKnob { decayKnob, "s", 1, "D" },
                     EnvelopeKnob { sustainKnob, "", 1, "S" }, EnvelopeKnob { releaseKnob, "s", 1, "R" } })
    {
        pages::addKnob (*this, k.knob, k.suffix, k.decimals, k.caption);
        // A change to any one of the four, from the user or from the parameter, redraws the whole
        // outline.
        k.knob.slider.onValueChange = [this] { updateADSRView(); };
    }

    shapeSlider.setLookAndFeel (&shapeLook);
    addAndMakeVisible (shapeSlider);

    pages::addKnob (*this, fmFreqKnob, "Hz", 0, "FM FREQ");
    pages::addKnob (*this, fmDepthKnob, "%", 0, "FM DEPTH");
    pages::addKnob (*this, velocityKnob, "%", 0, "VEL SENS");

    // No value change arrives during construction, so the outline is matched to the stored values
    // once here.
    updateADSRView();
}

Vx_Osc_Macro::~Vx_Osc_Macro() = default;

void Vx_Osc_Macro::updateADSRView()
{
    envelopeView.attack = (float) attackKnob.slider.getValue();
    envelopeView.decay = (float) decayKnob.slider.getValue();
    envelopeView.sustain = (float) sustainKnob.slider.getValue();
    envelopeView.release = (float) releaseKnob.slider.getValue();
    envelopeView.repaint();
}

void Vx_Osc_Macro::setModActive (int index, bool active)
{
    switch (index)
    {
        // The shape slider has no ring of its own, so switchSliderRing works on shapeLook with
        // state kept in shapeRingCleared; any index other than these three is ignored.
        case shapeRing: pages::switchSliderRing (shapeLook, shapeRingCleared, shapeSlider, active); break;
        case fmDepthRing: fmDepthKnob.setModActive (active); break;
        case fmFreqRing: fmFreqKnob.setModActive (active); break;
        default: break;
    }
}

void Vx_Osc_Macro::setModValue (int index, float value)
{
    switch (index)
    {
        case shapeRing: pages::setSliderRingValue (shapeLook, shapeSlider, value); break;
        case fmDepthRing: fmDepthKnob.setModValue (value); break;
        case fmFreqRing: fmFreqKnob.setModValue (value); break;
        default: break;
    }
}

void Vx_Osc_Macro::paint (juce::Graphics& g)
{
    // Picture first, then the rule on top of it.
    paintPagePicture (g, pagePicture, getLocalBounds());
    // A dark rule between the FM row and the envelope row.
    g.setColour (Vx_BackgroundColour);
    g.drawRect (toRectangle (oscMacro::separator), 1);
}

void Vx_Osc_Macro::resized()
{
    attackKnob.setBounds (toRectangle (oscMacro::attackKnob));
    decayKnob.setBounds (toRectangle (oscMacro::decayKnob));
    sustainKnob.setBounds (toRectangle (oscMacro::sustainKnob));
    releaseKnob.setBounds (toRectangle (oscMacro::releaseKnob));
    fmFreqKnob.setBounds (toRectangle (oscMacro::fmFreqKnob));
    fmDepthKnob.setBounds (toRectangle (oscMacro::fmDepthKnob));
    velocityKnob.setBounds (toRectangle (oscMacro::velocityKnob));
    shapeSlider.setBounds (toRectangle (oscMacro::shapeSlider));
    // Its bounds lie under the envelope knobs; since it was added first, the knobs draw over it.
    envelopeView.setBounds (toRectangle (oscMacro::envelopeView));
}
