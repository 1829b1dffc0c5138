#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/controls/Vx_OrvMediumRotary.h"
#include "editor/pages/PageControls.h"

#include <array>
#include <memory>

/** The audio-input page: the levels of the audio input into the four buses,
    buses 1 and 2 from the left channel, 3 and 4 from the right. */
class Vx_Osc_Audio final : public juce::Component
{
public:
    explicit Vx_Osc_Audio (juce::AudioProcessorValueTreeState& state);
    ~Vx_Osc_Audio() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Bus 1..4. */
    Vx_OrvMediumRotary& getLevelKnob (int bus) noexcept { return levelKnobs[(size_t) (bus - 1)]; }

private:
    juce::Image pagePicture;
    juce::Image audioPanelPicture;
    std::array<Vx_OrvMediumRotary, 4> levelKnobs;
    // After the knobs: released before the sliders they watch.
    std::array<orvana::editor::pages::SliderAttachment, 4> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Osc_Audio)
};
