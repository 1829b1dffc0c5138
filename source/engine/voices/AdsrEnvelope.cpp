/*
 * Turns note-on and note-off into the per-sample steps that nextSample applies; both releases
 * start from the present level, and a level at 0 or below just stops.
 */
#include "engine/voices/AdsrEnvelope.h"

#include <algorithm>
#include <cmath>

namespace orvana
{
namespace
{
float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}
} // namespace

void AdsrEnvelope::start (float attackMs, float decaySeconds, float sustainLevel, float releaseSeconds) noexcept
{
    sustain = finiteOr (sustainLevel, 1.0f);
    attackStep = samplePeriod / std::max (0.001f, finiteOr (attackMs, 0.0f) * 0.001f);
    // Negative below a sustain of 1: a sustain of 0.5 over 1 s at 44.1 kHz steps by -0.5/44100 per
    // sample.
    decayStep = (sustain - 1.0f) * samplePeriod / std::max (0.01f, finiteOr (decaySeconds, 0.0f));
    releaseTime = std::max (0.01f, finiteOr (releaseSeconds, 0.0f));
    attacking = true;
    decaying = false;
    releasing = false;
}

void AdsrEnvelope::release() noexcept
{
    attacking = false;
    decaying = false;

    if (level > 0.0f)
    {
        releasing = true;
        // Scaled by the present level so that every release lasts releaseTime, whatever level it
        // starts from.
        releaseStep = level * samplePeriod / releaseTime;
    }
    else
    {
        level = 0.0f;
        releasing = false;
    }
}

void AdsrEnvelope::releaseFast() noexcept
{
    attacking = false;
    decaying = false;

    if (level > 0.0f)
    {
        releaseStep = fastReleaseStep;
        releasing = true;
    }
    else
    {
        level = 0.0f;
        releasing = false;
    }
}
} // namespace orvana
