/*
 * A gain-reduction lamp that fills itself grey and, when lit, paints a small square in the lit
 * colour; the owner uses the static thresholds to decide each lamp from the gain.
 */
#include "editor/controls/Vx_GainRedLight.h"

#include "editor/looks/Colours.h"

namespace
{
constexpr float thresholds[5] { 0.95f, 0.8f, 0.7f, 0.6f, 0.5f };
constexpr float unlitGrey = 0.3f;
constexpr int lampSize = 3;
} // namespace

Vx_GainRedLight::Vx_GainRedLight() { setInterceptsMouseClicks (false, false); }

Vx_GainRedLight::~Vx_GainRedLight() = default;

float Vx_GainRedLight::threshold (int lampIndex) noexcept
{
    // Any other index gives 0, which no gain of zero or more is below. Example: gain 0.75 lights
    // lamps 0 and 1 but not 2.
    return lampIndex >= 0 && lampIndex < 5 ? thresholds[lampIndex] : 0.0f;
}

bool Vx_GainRedLight::litAt (int lampIndex, float gain) noexcept
{
    return gain < threshold (lampIndex);
}

void Vx_GainRedLight::setLit (bool shouldBeLit)
{
    if (lit == shouldBeLit)
        return;
    lit = shouldBeLit;
    repaint();
}

void Vx_GainRedLight::paint (juce::Graphics& g)
{
    g.fillAll (orvana::editor::grey (unlitGrey));
    if (lit)
    {
        g.setColour (orvana::editor::colours::lampLit);
        g.fillRect (0, 0, lampSize, lampSize);
    }
}
