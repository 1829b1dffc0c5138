#pragma once

// Stereo look-ahead peak limiter: the signal is delayed by 20 samples while a
// peak follower and a gain smoother, ahead of it, pull the delayed signal down
// towards the threshold. Not a hard clip: while the follower is still rising an
// output can exceed the threshold.

#include <cstdint>

#include "engine/kit/DspKit.h"

namespace orvana
{

struct Limiter
{
    static constexpr int delayLength = 20;

    float delayLeft[delayLength] {};
    float delayRight[delayLength] {};
    float envelope = 0.0f;      // peak follower
    float gain = 1.0f;          // gain applied to the delayed signal
    float threshold = 0.8f;     // level the output is held at
    float attack = 0.1f;        // follower rising, gain falling; above release
    float release = 0.0001f;    // follower falling, gain recovering; above 0
    std::int32_t writeIndex = 0; // slot read and written by the next step

    /** Back to the constructed state: delay lines cleared, envelope 0, gain 1,
        index 0 (threshold and time constants stay). */
    void reset() noexcept;

    /** One stereo step: writes the inputs of 20 steps earlier times the new gain
        and returns that gain. A non-finite input sample is taken as silence, so
        it can neither reach the output nor stick in the follower. */
    float processSample (float left, float right, float& outLeft, float& outRight) noexcept
    {
        if (! bits::isFinite (left)) [[unlikely]]
            left = 0.0f;
        if (! bits::isFinite (right)) [[unlikely]]
            right = 0.0f;

        // With attack > release > 0, k d for a rise d > 0 (k = attack) or a fall
        // (k = release) is the larger of attack d and release d: no branch on a
        // direction that flips unpredictably on audio.
        const float peak = bits::max (bits::abs (left), bits::abs (right));
        const float rise = peak - envelope;
        envelope += bits::max (attack * rise, release * rise);

        // min (1, threshold / envelope); an envelope of 0 gives 1.
        const float target = threshold < envelope ? threshold / envelope : 1.0f;
        // The gain moves with attack downwards and release upwards.
        const float change = target - gain;
        gain += bits::min (attack * change, release * change);

        const float delayedLeft = delayLeft[writeIndex];
        const float delayedRight = delayRight[writeIndex];
        delayLeft[writeIndex] = left;
        delayRight[writeIndex] = right;
        writeIndex = writeIndex + 1 < delayLength ? writeIndex + 1 : 0;

        outLeft = gain * delayedLeft;
        outRight = gain * delayedRight;
        return gain;
    }
};

/** Four limiters with one channel each (the right input always 0), run side
    by side over n samples: samples[k][i] becomes what
    limiters[k]->processSample (samples[k][i], 0, out, unused) gives in out,
    bit for bit, and each limiter ends as that would leave it. The four may
    have their own settings and stand at their own delay slots. */
void limitFourMono (Limiter* const limiters[4], float* const samples[4], int n) noexcept;

} // namespace orvana
