#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/controls/Vx_OrvSmallRotary.h"
#include "editor/pages/PageControls.h"
#include "editor/pages/Vx_Stage.h"

#include <array>
#include <memory>

/** The output page: trim, the gain-reduction box and the sound stage of the
    four buses, with their depths and pans as numbers above it. */
class Vx_Output final : public juce::Component
{
public:
    explicit Vx_Output (juce::AudioProcessorValueTreeState& state);
    ~Vx_Output() override;

    /** Moves bus n's (1..4) handle across the sound stage. Another bus number
        stores nothing but still lays the stage out and repaints. */
    void setPan (float pan, int bus);
    /** Moves bus n's (1..4) handle into the depth of the sound stage. */
    void setDepth (float depth, int bus);

    /** The pan and depth last given for bus n (1..4). */
    float getPan (int bus) const noexcept { return panValues[(size_t) (bus - 1)]; }
    float getDepth (int bus) const noexcept { return depthValues[(size_t) (bus - 1)]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    Vx_Stage& getStage() noexcept { return stage; }
    Vx_OrvSmallRotary& getTrimKnob() noexcept { return trimKnob; }

private:
    juce::Image pagePicture;
    Vx_Stage stage;
    Vx_OrvSmallRotary trimKnob;
    // After the knob: released before the slider it watches.
    orvana::editor::pages::SliderAttachment trimAttachment;
    std::array<float, 4> panValues {};
    std::array<float, 4> depthValues {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Output)
};
