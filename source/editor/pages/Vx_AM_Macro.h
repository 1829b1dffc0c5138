#pragma once

#include "editor/controls/Vx_OrvMediumRotary.h"
#include "editor/controls/Vx_OrvMediumRotaryBPM.h"
#include "editor/looks/ButtonLooks.h"
#include "editor/looks/SliderLooks.h"
#include "editor/pages/PageControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The AM macro page: depth, gain, rate or tempo note, shape and phase offset
    of the four buses' AM oscillators, and the bus-phase indicators. */
class Vx_AM_Macro final : public juce::Component
{
public:
    /** Ring indexes: the controls that modulation targets 1 to 4 act on. */
    enum Ring
    {
        depthRing = 0,        // "AM Depth"
        phaseOffsetRing = 1,  // "AM Phase Offset": the phase-offset slider
        shapeRing = 2,        // "AM Shape": the shape slider
        rateRing = 3          // "AM Rate"
    };

    explicit Vx_AM_Macro (juce::AudioProcessorValueTreeState& state);
    ~Vx_AM_Macro() override;

    /** Recomputes the three buses' phase indicators from the parameters and
        repaints. Message thread only (it repaints the page). */
    void updateBusPhases();
    /** The tempo knob in the rate knob's place while SYNC is on, else the rate
        knob; then a repaint. The SYNC button's click handler. */
    void updateSyncVisibility();

    /** The page's modulation rings (see Ring); any other index does nothing. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    const std::array<float, 3>& getBusPhases() const noexcept { return busPhases; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The parts, for the view and for tests.
    juce::Image pagePicture;
    Vx_PhaseRotarySliderLF phaseLook;
    juce::Slider phaseSlider { juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox };
    Vx_AMShapeRotarySliderLF shapeLook;
    juce::Slider shapeSlider { juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox };
    Vx_OrvMediumRotary depthKnob, gainKnob, rateKnob;
    Vx_OrvMediumRotaryBPM noteKnob;
    Vx_BasicButtonLF buttonLook;
    juce::TextButton syncButton;
    Vx_SquareWaveButtonLF squareLook;
    juce::TextButton squareButton;

private:
    std::array<float, 3> busPhases {};
    bool phaseRingCleared = false, shapeRingCleared = false;
    juce::AudioProcessorValueTreeState& valueTreeState;
    orvana::editor::pages::SliderAttachment phaseAttachment, gainAttachment, rateAttachment, noteAttachment,
        depthAttachment, shapeAttachment;
    orvana::editor::pages::ButtonAttachment syncAttachment, squareAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_AM_Macro)
};
