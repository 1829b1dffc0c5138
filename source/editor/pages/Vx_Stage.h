#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <optional>

namespace orvana::editor::soundStage
{
/** Left edge of a handle for a pan (-1..1): (pan + 1) / 2 x 270, truncated. */
int grabberLeft (float pan) noexcept;
/** Top edge of a handle for a depth (0..1): depth x 100, truncated. */
int grabberTop (float depth) noexcept;

/** The pan a drag to stage x writes, with the handle's centre under the
    mouse: for 10 < x < 280 (x - 10) / 270 x 2 - 1, elsewhere nothing. */
std::optional<float> panAt (float x) noexcept;
/** The depth a drag to stage y writes: for 17 < y < 120 (y - 17) / 100,
    elsewhere nothing. The parameter's range limits the last 3 px to 1. */
std::optional<float> depthAt (float y) noexcept;
} // namespace orvana::editor::soundStage

/** One bus's handle on the sound stage: a rounded outline and the bus glyph.
    It lets clicks through to the stage. */
class Vx_Grabber final : public juce::Component
{
public:
    Vx_Grabber();
    ~Vx_Grabber() override;

    void paint (juce::Graphics& g) override;

    std::int32_t busIndex = 1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Grabber)
};

/** The sound stage: a pad on which each bus is a handle, across by its pan
    ("pan1".."pan4") and down by its plate depth ("pdepth1".."pdepth4").
    Dragging a handle writes both parameters of its bus inside change gestures
    on both; the handles themselves move only when the output page is told the
    new values. The stage draws nothing itself: the output page paints the pad. */
class Vx_Stage final : public juce::Component
{
public:
    explicit Vx_Stage (juce::AudioProcessorValueTreeState& state);
    /** Ends the gestures of a drag still open, as when the window closes mid-drag. */
    ~Vx_Stage() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void resized() override;

    /** Bus 1..4; another bus changes nothing. The handles move at the next layout. */
    void setGrabberLeft (int bus, int x) noexcept;
    void setGrabberTop (int bus, int y) noexcept;

    /** Bus 1..4. */
    const Vx_Grabber& getGrabber (int bus) const noexcept { return grabbers[(size_t) (bus - 1)]; }
    bool isGrabbed (int bus) const noexcept { return grabbed[(size_t) (bus - 1)]; }

private:
    void endGestures();

    juce::AudioProcessorValueTreeState& valueTreeState;
    std::array<Vx_Grabber, 4> grabbers;
    std::array<bool, 4> grabbed {};
    std::array<std::int32_t, 4> grabberX {};
    std::array<std::int32_t, 4> grabberY {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Stage)
};
