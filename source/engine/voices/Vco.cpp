#include "engine/voices/Vco.h"

#include <cmath>

namespace orvana
{
void Vco::setFrequency (float hz) noexcept
{
    // Written so that NaN falls to the lower limit.
    const float f = hz > maxFrequency ? maxFrequency : (hz >= minFrequency ? hz : minFrequency);
    phaseIncrement = f * twoPi * samplePeriod;
}

void Vco::setFmFrequency (float hz) noexcept
{
    fmIncrement = (std::isfinite (hz) && hz > 0.0f) ? hz * twoPi * samplePeriod : 0.0f;
}

void Vco::setShapeTarget (float target) noexcept
{
    shapeTarget = target > 1.0f ? 1.0f : (target > 0.0f ? target : 0.0f);
}

void Vco::setFmDepth (float depth) noexcept
{
    fmDepth = depth > 1.0f ? 1.0f : (depth > 0.0f ? depth : 0.0f);
}

float Vco::nextSample() noexcept
{
    if (shapeTarget - shape > shapeStep)
        shape += shapeStep;
    else if (shape - shapeTarget > shapeStep)
        shape -= shapeStep;

    const float a = -0.8f * shape;
    const float s = std::sin (phase);
    const float c = std::cos (phase);
    const float y = s / (1.0f + a * a - 2.0f * a * c) * (0.7f - 0.2f * shape);

    float f = 0.0f;
    if (fmDepth > 0.0f)
    {
        f = fmDepth * std::sin (fmPhase);
        fmPhase += fmIncrement;
        if (fmPhase > twoPi)
            fmPhase -= twoPi;
    }

    // Deep, slow FM can push the phase below 0 for many samples in a row;
    // it is wrapped there too, so that it never grows large enough to lose
    // float precision (the waveform is periodic, the sound is the same).
    phase = phase + phaseIncrement + f;
    if (phase > twoPi)
        phase -= twoPi;
    else if (phase < 0.0f)
        phase += twoPi;

    return y;
}
} // namespace orvana
