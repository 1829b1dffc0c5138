#pragma once

#include "editor/controls/Vx_OrvSmallRotary.h"
#include "editor/looks/SliderLooks.h"
#include "editor/pages/PageControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace orvana::editor::envelope
{
/** The envelope's outline in the view's 280 x 50 area, from the foot of the
    attack to the end of the release: 0.07 px per ms of attack, 26 px per second
    of decay, a 70-px sustain segment at 50 - 48 S, and a release that covers
    half the width left per second. */
std::array<juce::Point<float>, 5> outlinePoints (float attackMs, float decaySeconds, float sustain, float releaseSeconds) noexcept;
} // namespace orvana::editor::envelope

/** The outline of the envelope that the four envelope knobs describe. */
class Vx_ADSRView final : public juce::Component
{
public:
    Vx_ADSRView();
    ~Vx_ADSRView() override;

    void paint (juce::Graphics& g) override;

    // Attack in ms, decay in s, sustain level 0..1, release in s.
    float attack = 20.0f;
    float decay = 1.0f;
    float sustain = 0.5f;
    float release = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_ADSRView)
};

/** The oscillator macro page: the shape, the amplitude envelope, the FM
    sub-oscillator and the velocity sensitivity shared by all four oscillators. */
class Vx_Osc_Macro final : public juce::Component
{
public:
    /** Ring indexes of the page: the controls that modulation targets 16, 17 and 18 act on. */
    enum Ring
    {
        shapeRing = 0,      // "VCO Shape": the shape slider
        fmDepthRing = 1,    // "VCO FM Depth"
        fmFreqRing = 2      // "VCO FM Freq"
    };

    explicit Vx_Osc_Macro (juce::AudioProcessorValueTreeState& state);
    ~Vx_Osc_Macro() override;

    /** Copies the four envelope knobs into the envelope view and repaints it. */
    void updateADSRView();

    /** The page's modulation rings (see Ring); any other index does nothing. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The parts, for the view and for tests.
    juce::Image pagePicture;
    Vx_ADSRView envelopeView;
    Vx_OrvSmallRotary attackKnob, decayKnob, sustainKnob, releaseKnob, fmFreqKnob, fmDepthKnob, velocityKnob;
    Vx_OscShapeRotarySliderLF shapeLook;
    juce::Slider shapeSlider { juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox };
    bool shapeRingCleared = false;

private:
    orvana::editor::pages::SliderAttachment attackAttachment, decayAttachment, sustainAttachment,
        releaseAttachment, fmFreqAttachment, fmDepthAttachment, shapeAttachment, velocityAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Osc_Macro)
};
