#pragma once

// The modulation envelope: an attack to 1 and a decay to the sustain level,
// restarted by every note-on from the level where it stands, with the voices'
// envelope parameters. Note-offs do not reach it: it holds its sustain level
// until the next note-on or until everything falls silent.

#include <algorithm>

namespace orvana
{
struct ModulationEnvelope
{
    float samplePeriod = 1.0f / 44100.0f;
    float level = 0.0f;
    float sustain = 1.0f;
    float attackStep = 0.001f;
    float decayStep = 0.001f;
    bool attacking = false;
    bool decaying = false;

    void prepare (float enginePeriod) noexcept
    {
        samplePeriod = enginePeriod;
        clear();
    }

    // Level 0, no stage running.
    void clear() noexcept
    {
        level = 0.0f;
        attacking = false;
        decaying = false;
    }

    // A note-on: attack in milliseconds, decay in seconds, sustain 0 to 1.
    void restart (float attackMs, float decaySeconds, float sustainLevel) noexcept
    {
        sustain = sustainLevel;
        attackStep = samplePeriod / std::max (0.001f, attackMs * 0.001f);
        decayStep = (sustainLevel - 1.0f) * samplePeriod / std::max (0.01f, decaySeconds);
        attacking = true;
        decaying = false;
    }

    // Takes `steps` engine samples and returns the level.
    float advance (int steps) noexcept
    {
        for (int n = 0; n < steps && (attacking || decaying); ++n)
        {
            if (attacking)
            {
                level += attackStep;
                if (level > 1.0f)
                {
                    attacking = false;
                    decaying = sustain < 1.0f;
                }
            }
            else
            {
                level += decayStep;
                if (sustain > level)
                    decaying = false;
            }
        }
        return level;
    }
};
} // namespace orvana
