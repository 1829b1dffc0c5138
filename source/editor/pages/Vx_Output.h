#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The output page: trim, the gain-reduction box and the sound stage of the four buses. */
class Vx_Output final : public juce::Component
{
public:
    explicit Vx_Output (juce::AudioProcessorValueTreeState& state);
    ~Vx_Output() override;

    /** Moves bus n's (1..4) handle across the sound stage. */
    void setPan (float pan, int bus);
    /** Moves bus n's (1..4) handle into the depth of the sound stage. */
    void setDepth (float depth, int bus);

    /** The pan and depth last given for bus n (1..4). */
    float getPan (int bus) const noexcept { return panValues[(size_t) (bus - 1)]; }
    float getDepth (int bus) const noexcept { return depthValues[(size_t) (bus - 1)]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image pagePicture;
    std::array<float, 4> panValues { -0.8f, -0.3f, 0.3f, 0.8f };
    std::array<float, 4> depthValues {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Output)
};
