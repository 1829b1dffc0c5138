/*
 * Runs four one-channel limiters side by side over a block. Each limiter's delay line is first
 * rotated so its next slot comes first, and its envelope, gain and settings are copied into
 * four-lane arrays. Then each sample runs the processSample recurrence in all lanes at once.
 * Finally the delay lines are rotated back and each write index moves on by the block length, so
 * each limiter ends as if it had been stepped alone.
 */
#include "engine/output/Limiter.h"

#include "engine/kit/Lanes4.h"

namespace orvana
{

void Limiter::reset() noexcept
{
    for (int i = 0; i < delayLength; ++i)
    {
        delayLeft[i] = 0.0f;
        delayRight[i] = 0.0f;
    }
    envelope = 0.0f;
    gain = 1.0f;
    writeIndex = 0;
}

void limitFourMono (Limiter* const limiters[4], float* const samples[4], int n) noexcept
{
    using kit::lanes::Float4;
    using kit::lanes::select;
    constexpr int length = Limiter::delayLength;

    // The four delay lines side by side, each turned so that its next slot
    // is slot 0.
    alignas (16) float delay[length][4];
    alignas (16) float envelope[4], gain[4], threshold[4], attack[4], release[4];
    for (int k = 0; k < 4; ++k)
    {
        const Limiter& l = *limiters[k];
        for (int t = 0; t < length; ++t)
            delay[t][k] = l.delayLeft[(l.writeIndex + t) % length];
        envelope[k] = l.envelope;
        gain[k] = l.gain;
        threshold[k] = l.threshold;
        attack[k] = l.attack;
        release[k] = l.release;
    }

    // Limiter::processSample, lane by lane.
    Float4 env = Float4::load (envelope), g = Float4::load (gain);
    const Float4 thr = Float4::load (threshold), att = Float4::load (attack), rel = Float4::load (release);
    const Float4 one = Float4::set (1.0f);
    const auto max = [] (Float4 a, Float4 b) { return select (a < b, b, a); };
    const auto min = [] (Float4 a, Float4 b) { return select (b < a, b, a); };
    int slot = 0;
    for (int i = 0; i < n; ++i)
    {
        Float4 in = Float4::set (samples[0][i], samples[1][i], samples[2][i], samples[3][i]);
        in = kit::lanes::finiteOrZero (in);

        // The max with 0 stands for the right channel's absolute value, which is always 0 here.
        const Float4 peak = max (kit::lanes::abs (in), Float4::set (0.0f));
        const Float4 rise = peak - env;
        env = env + max (att * rise, rel * rise);

        const Float4 target = select (thr < env, thr / env, one);
        const Float4 change = target - g;
        g = g + min (att * change, rel * change);

        const Float4 delayed = Float4::load (delay[slot]);
        in.store (delay[slot]);
        // slot indexes the rotated copy, so it starts at 0 whatever each limiter's writeIndex was.
        slot = slot + 1 < length ? slot + 1 : 0;

        alignas (16) float out[4];
        (g * delayed).store (out);
        for (int k = 0; k < 4; ++k)
            samples[k][i] = out[k];
    }

    env.store (envelope);
    g.store (gain);
    for (int k = 0; k < 4; ++k)
    {
        Limiter& l = *limiters[k];
        for (int t = 0; t < length; ++t)
            l.delayLeft[(l.writeIndex + t) % length] = delay[t][k];
        // The right channel's slots written took its input of 0.
        for (int t = 0; t < n && t < length; ++t)
            l.delayRight[(l.writeIndex + t) % length] = 0.0f;
        // With writeIndex 15 and n 27: (15 + 7) % 20 = 2, the same as (15 + 27) % 20.
        l.writeIndex = (l.writeIndex + n % length) % length;
        l.envelope = envelope[k];
        l.gain = gain[k];
    }
}

} // namespace orvana
