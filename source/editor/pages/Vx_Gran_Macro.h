#pragma once

#include "editor/controls/Vx_OrvMediumRotary.h"
#include "editor/controls/Vx_OrvMediumRotaryBPM.h"
#include "editor/looks/ButtonLooks.h"
#include "editor/looks/SliderLooks.h"
#include "editor/pages/PageControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The granular macro page: the settings shared by the four granulators:
    grain window, mix, pitch as a ratio or in semitones, grain size, rate free
    or tempo-synced, feedback, randomisation and reverse playback. */
class Vx_Gran_Macro final : public juce::Component
{
public:
    /** Ring indexes: the controls that modulation targets 5 to 11 act on. */
    enum Ring
    {
        mixRing = 0,        // "Grain Mix"
        rateRing = 1,       // "Grain Rate"
        grainSizeRing = 2,  // "Grain Size"
        pitchRing = 3,      // "Grain Pitch"
        feedbackRing = 4,   // "Grain Feedback"
        randomizeRing = 5,  // "Grain Hop Rand"
        windowRing = 6      // "Grain Window": the window slider
    };

    explicit Vx_Gran_Macro (juce::AudioProcessorValueTreeState& state);
    ~Vx_Gran_Macro() override;

    /** The page's modulation rings (see Ring); any other index does nothing.
        The SEMITONE and BPM knobs and the buttons have none. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    /** SYNC on: the BPM knob in RATE's place; off: RATE. Then a repaint. */
    void updateSyncVisibility();
    /** SEMITONE on: the SEMITONE knob in PITCH's place; off: PITCH. Then a repaint. */
    void updateSemitoneVisibility();
    void syncButtonClicked() { updateSyncVisibility(); }
    void semitoneButtonClicked() { updateSemitoneVisibility(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The parts, for the view and for tests.
    Vx_GranRotarySliderLF windowLook;
    juce::Slider windowSlider { juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox };
    Vx_OrvMediumRotary mixKnob, randomizeKnob, pitchKnob, semitoneKnob, grainSizeKnob, rateKnob, feedbackKnob;
    Vx_OrvMediumRotaryBPM bpmKnob;
    Vx_BasicButtonLF buttonLook;
    juce::TextButton reverseButton, semitoneButton, syncButton;
    juce::Image pagePicture;

private:
    Vx_OrvMediumRotary* ringKnob (int index) noexcept;

    bool windowRingCleared = false;
    orvana::editor::pages::SliderAttachment windowAttachment, mixAttachment, randomizeAttachment, pitchAttachment,
        semitoneAttachment, grainSizeAttachment, rateAttachment, bpmAttachment, feedbackAttachment;
    orvana::editor::pages::ButtonAttachment reverseAttachment, semitoneButtonAttachment, syncAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Gran_Macro)
};
