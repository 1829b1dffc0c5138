#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/controls/Vx_OrvSmallRotary.h"
#include "editor/looks/ButtonLooks.h"
#include "editor/pages/PageControls.h"

#include <array>
#include <memory>

/** The plates quad page: one row per bus with the plate's on/off switch, its
    preamp drive and its decay. */
class Vx_Plates_Quad final : public juce::Component
{
public:
    explicit Vx_Plates_Quad (juce::AudioProcessorValueTreeState& state);
    ~Vx_Plates_Quad() override;

    /** Modulation rings: 0..3 drive of buses 1..4, 4..7 decay of buses 1..4;
        another index does nothing. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Bus 1..4. */
    Vx_OrvSmallRotary& getDecayKnob (int bus) noexcept { return decayKnobs[(size_t) (bus - 1)]; }
    Vx_OrvSmallRotary& getDriveKnob (int bus) noexcept { return driveKnobs[(size_t) (bus - 1)]; }
    juce::TextButton& getOnOffButton (int bus) noexcept { return onOffButtons[(size_t) (bus - 1)]; }

private:
    juce::Image pagePicture;
    std::array<Vx_OrvSmallRotary, 4> decayKnobs;
    std::array<Vx_OrvSmallRotary, 4> driveKnobs;
    Vx_OnOffButtonLF onOffLook;
    std::array<juce::TextButton, 4> onOffButtons;
    // Declared after every control and look they watch, so they are released
    // first: a button attachment outliving its switch would unregister from a
    // button that no longer exists.
    std::array<orvana::editor::pages::SliderAttachment, 8> sliderAttachments;
    std::array<orvana::editor::pages::ButtonAttachment, 4> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Plates_Quad)
};
