#pragma once

#include "editor/looks/ButtonLooks.h"
#include "editor/looks/SliderLooks.h"
#include "editor/pages/PageControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The AM quad page: the AM oscillators' start phase, the phase offsets of
    buses 2 to 4, a RESET of all four, and the bus-phase indicators. */
class Vx_AM_Quad final : public juce::Component
{
public:
    /** "aminitphase" is slider 0; the offsets of buses 2 to 4 are sliders 1 to 3. */
    static constexpr int numPhaseSliders = 4;

    explicit Vx_AM_Quad (juce::AudioProcessorValueTreeState& state);
    ~Vx_AM_Quad() override;

    /** Recomputes the three buses' phase indicators from the parameters and repaints. */
    void updateBusPhases();
    /** RESET: the start phase and the three offsets to 0 in the state tree and
        in the parameters themselves, with no change gesture, so the host hears
        one value change per phase that moves; "phaseoffset" stays. */
    void resetPhases();

    const std::array<float, 3>& getBusPhases() const noexcept { return busPhases; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The parts, for the view and for tests.
    juce::Image pagePicture;
    Vx_HorizSliderLF relativeLook, absoluteLook;
    std::array<juce::Slider, numPhaseSliders> phaseSliders;
    Vx_BasicButtonLF buttonLook;
    juce::TextButton resetButton;

private:
    std::array<float, 3> busPhases {};
    juce::AudioProcessorValueTreeState& valueTreeState;
    std::array<orvana::editor::pages::SliderAttachment, numPhaseSliders> phaseAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_AM_Quad)
};
