#pragma once

namespace orvana
{
// The amplitude envelope of a voice: a linear attack to 1, a linear decay to
// the sustain level, and a linear release to 0. The level is not clamped: it
// may end its attack one step above 1 and its decay one step below the sustain.
struct AdsrEnvelope
{
    // Release step of a fast release (voice stealing, releasing everything):
    // silent 1000 computed samples after full level.
    static constexpr float fastReleaseStep = 0.001f;

    float samplePeriod = 1.0f / 44100.0f;
    float level = 0.0f;
    float sustain = 1.0f;
    float attackStep = 0.001f;
    float decayStep = 0.001f;
    float releaseStep = 0.001f;
    float releaseTime = 0.1f;  // seconds
    bool attacking = false;
    bool decaying = false;
    bool releasing = false;

    // Note-on: attack in milliseconds (at least 1 ms), decay in seconds (at
    // least 0.01 s) down to sustainLevel, release time in seconds (at least
    // 0.01 s) for a later release(). The level is left where it is. Non-finite
    // values are taken as the shortest times and a sustain of 1.
    void start (float attackMs, float decaySeconds, float sustainLevel, float releaseSeconds) noexcept;

    // Note-off: a straight line from the present level to 0 in releaseTime.
    void release() noexcept;

    // Fast release: fastReleaseStep per sample from the present level.
    void releaseFast() noexcept;

    // Level 0, all stages off.
    void silence() noexcept
    {
        level = 0.0f;
        attacking = decaying = releasing = false;
    }

    float nextSample() noexcept
    {
        if (attacking)
        {
            level += attackStep;
            if (level > 1.0f)
            {
                attacking = false;
                if (sustain < 1.0f)
                    decaying = true;
            }
        }
        else if (decaying)
        {
            level += decayStep;
            if (sustain > level)
                decaying = false;
        }

        if (releasing)
        {
            level -= releaseStep;
            if (level < 0.0f)
                silence();
        }

        return level;
    }
};
} // namespace orvana
