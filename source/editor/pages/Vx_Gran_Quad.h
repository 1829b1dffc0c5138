#pragma once

#include "editor/controls/Vx_OrvSmallRotary.h"
#include "editor/looks/ButtonLooks.h"
#include "editor/pages/PageControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The granular quad page: grain size and pitch per bus, the pitch as a ratio
    or in semitones (the SEMITONE switch shared with the macro page). */
class Vx_Gran_Quad final : public juce::Component
{
public:
    explicit Vx_Gran_Quad (juce::AudioProcessorValueTreeState& state);
    ~Vx_Gran_Quad() override;

    /** Modulation rings: 0..3 grain size of buses 1..4 (targets 25..28),
        4..7 pitch of buses 1..4 (targets 29..32); any other index does nothing.
        The semitone knobs have none. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    /** SEMITONE on: the four semitone knobs in the pitch knobs' places; off: the pitch knobs. */
    void updateSemitoneVisibility();
    void semitoneButtonClicked() { updateSemitoneVisibility(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The parts, for the view and for tests.
    juce::Image pagePicture;
    std::array<Vx_OrvSmallRotary, 4> grainSizeKnobs, pitchKnobs, semitoneKnobs;
    Vx_BasicButtonLF buttonLook;
    juce::TextButton semitoneButton;

private:
    std::array<orvana::editor::pages::SliderAttachment, 4> grainSizeAttachments, pitchAttachments, semitoneAttachments;
    orvana::editor::pages::ButtonAttachment semitoneButtonAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Gran_Quad)
};
