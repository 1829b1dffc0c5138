#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One gain-reduction lamp of the output page: 3 x 3 pixels, orange when lit. */
class Vx_GainRedLight final : public juce::Component
{
public:
    Vx_GainRedLight();
    ~Vx_GainRedLight() override;

    /** Lights or darkens the lamp; repaints only when that changes what it shows. */
    void setLit (bool shouldBeLit);
    bool isLit() const noexcept { return lit; }

    /** Gain below which lamp i (0 at the top .. 4) is lit. */
    static float threshold (int lampIndex) noexcept;
    /** Whether lamp i is lit at the limiter's gain g (1 = no reduction). */
    static bool litAt (int lampIndex, float gain) noexcept;

    void paint (juce::Graphics& g) override;

private:
    bool lit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_GainRedLight)
};
