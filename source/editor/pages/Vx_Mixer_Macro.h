#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/looks/SliderLooks.h"
#include "editor/pages/PageControls.h"
#include "editor/pages/ParameterWrites.h"

#include <array>
#include <memory>

namespace orvana::editor::bleed
{
/** A bus's four routing gains in hundredths (the parameters' step is 0.01),
    so that a value rises exactly onto its cap. */
using Hundredths = std::array<int, 4>;

/** The gain a plain value stands for, in whole hundredths. */
int toHundredths (float gain) noexcept;

/** The strongest oscillator (0..3): the highest gain, ties going to the
    lower-numbered oscillator. */
int strongestOscillator (const Hundredths& gains) noexcept;

/** How far an oscillator at `distance` (1..3) from the strongest may rise:
    70, 40, 20 hundredths. */
int capFor (int distance) noexcept;

/** One BLEED step of a bus: upward, every oscillator but the strongest gains
    0.01 while below its cap; downward, each loses 0.01 while above 0. */
Hundredths step (const Hundredths& gains, bool upward) noexcept;

/** A press starts the BLEED drag strictly inside the control's rectangle. */
bool startsDrag (juce::Point<float> position) noexcept;
} // namespace orvana::editor::bleed

/** The 4 x 4 mixer: the routing of the four oscillators into the four buses,
    sixteen cells bound to "bus1osc1".."bus4osc4", and the BLEED control whose
    vertical drag spreads each bus from its strongest oscillator to the others
    or pulls it back. */
class Vx_Mixer_Macro final : public juce::Component
{
public:
    explicit Vx_Mixer_Macro (juce::AudioProcessorValueTreeState& state);
    ~Vx_Mixer_Macro() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    bool isBleedDragging() const noexcept { return bleedDragging; }
    /** Bus 1..4, oscillator 1..4. */
    juce::Slider& getRoutingKnob (int bus, int osc) noexcept { return routingKnobs[(size_t) (4 * (bus - 1) + osc - 1)]; }

private:
    void bleed (bool upward);

    juce::Image pagePicture;
    Vx_MixerSliderLF routingKnobLook;
    std::array<juce::Slider, 16> routingKnobs;
    float lastDragY = 0.0f;
    bool bleedDragging = false;
    juce::AudioProcessorValueTreeState& valueTreeState;
    // After the knobs: released before the sliders they watch.
    std::array<orvana::editor::pages::SliderAttachment, 16> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Mixer_Macro)
};
