#pragma once

#include "editor/looks/Painting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

/** The picture of the four plates under the header, with one shade per plate
    that follows the level of that bus. */
class Vx_FourPlatesView final : public juce::Component
{
public:
    Vx_FourPlatesView();
    ~Vx_FourPlatesView() override;

    /** Feeds plate i (0..3) the level of its bus: the shade jumps to half a
        rising level and decays by 0.8 per call otherwise, down to 0.005. */
    void setPlateLevel (int index, float level);
    /** Repaints the area of plate i (0..3); another index repaints nothing. */
    void repaintPlate (int index);

    float getPlateLevel (int index) const noexcept { return plateLevels[(size_t) index]; }

    /** The next shade of a plate given its shade and a new level, or nothing
        when the shade has settled (no repaint needed). */
    static std::optional<float> nextShade (float shade, float level) noexcept;
    /** The colour laid over a plate with that shade (its alpha). */
    static juce::Colour shadeColour (float shade) noexcept;

    void paint (juce::Graphics& g) override;

private:
    juce::Image platesImage;
    juce::Image lightImage;
    orvana::editor::BackdropCopy backdrop;
    std::array<float, 4> plateLevels {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_FourPlatesView)
};
