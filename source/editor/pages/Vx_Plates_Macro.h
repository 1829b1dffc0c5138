#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/controls/Vx_OrvMediumRotary.h"
#include "editor/pages/PageControls.h"

#include <array>
#include <memory>

/** The plates macro page: decay, metal cuts, preamp drive and mix of all four
    plates, each a medium knob bound to its parameter. */
class Vx_Plates_Macro final : public juce::Component
{
public:
    explicit Vx_Plates_Macro (juce::AudioProcessorValueTreeState& state);
    ~Vx_Plates_Macro() override;

    /** Modulation rings in the order of the plates' targets: 0 "MIX",
        1 "PLATE DECAY", 2 "METAL CUTS", 3 "PREAMP DRIVE"; another index does nothing. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    void paint (juce::Graphics& g) override;
    void resized() override;

    Vx_OrvMediumRotary& getDecayKnob() noexcept { return decayKnob; }
    Vx_OrvMediumRotary& getMetalCutsKnob() noexcept { return metalCutsKnob; }
    Vx_OrvMediumRotary& getDriveKnob() noexcept { return driveKnob; }
    Vx_OrvMediumRotary& getMixKnob() noexcept { return mixKnob; }

private:
    Vx_OrvMediumRotary* ringKnob (int index) noexcept;

    juce::Image pagePicture;
    Vx_OrvMediumRotary decayKnob, metalCutsKnob, driveKnob, mixKnob;
    // After the knobs: released before the sliders they watch.
    std::array<orvana::editor::pages::SliderAttachment, 4> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Plates_Macro)
};
