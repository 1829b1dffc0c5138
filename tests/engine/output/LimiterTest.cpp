/*
 * Checks the stereo Limiter through processSample, which takes a left and right input, writes two
 * outputs and returns the gain applied to them. As the tests pin it down, each output is the input
 * of 20 calls earlier times the returned gain. The gain chases min(1, threshold / envelope), and
 * the envelope chases the larger channel magnitude; both rise or fall at attack or release rates.
 * run collects outputs and gain for each frame, and randomFrames gives seeded uniform noise.
 * Further checks cover reset, non-finite input, and limitFourMono processing four single-channel
 * buffers in place.
 */
#include "engine/output/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using orvana::Limiter;

namespace
{
struct Frame
{
    float left, right;
};

struct Output
{
    float left, right, gain;
};

// Each frame's gain field takes the value processSample returns for that frame.
std::vector<Output> run (Limiter& limiter, const std::vector<Frame>& input)
{
    std::vector<Output> out (input.size());
    for (std::size_t n = 0; n < input.size(); ++n)
        out[n].gain = limiter.processSample (input[n].left, input[n].right, out[n].left, out[n].right);
    return out;
}

std::vector<Frame> randomFrames (std::size_t count, float amplitude, unsigned seed)
{
    // A fixed seed, so every failure can be reproduced.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> d (-amplitude, amplitude);
    std::vector<Frame> frames (count);
    for (auto& f : frames)
        f = { d (rng), d (rng) };
    return frames;
}

TEST (Limiter, SingleImpulseComesOutTwentyStepsLater)
{
    // An impulse moves the follower to a tenth of its size at once; up to 8.0 that
    // stays under the threshold of 0.8, the gain stays exactly 1 and the impulse
    // passes unchanged. A larger one is scaled by the gain of step 20.
    struct Case
    {
        Frame impulse;
        bool unchanged;
    };
    // Checked against the numbers: an impulse of 20 sets the envelope to 2.0, the target to 0.8 /
    // 2 = 0.4, and the gain to 0.9 + 0.04 = 0.94 on the first step. The gain keeps falling until
    // step 20. An impulse of 8 gives an envelope of exactly 0.8, so the target stays 1.
    const Case cases[] = {
        { { 1.0f, 0.0f }, true }, { { 0.0f, -1.0f }, true }, { { 0.7f, 0.7f }, true },
        { { 8.0f, -8.0f }, true }, { { 20.0f, 0.0f }, false }, { { -3.0f, 50.0f }, false },
    };
    for (const auto& c : cases)
    {
        Limiter limiter;
        std::vector<Frame> input (60, Frame { 0.0f, 0.0f });
        input[0] = c.impulse;
        const auto out = run (limiter, input);
        for (std::size_t n = 0; n < out.size(); ++n)
        {
            // Step 20 is where the impulse leaves the delay line. Every other output is silence
            // times the gain, which is 0.
            if (n == 20)
                continue;
            EXPECT_EQ (out[n].left, 0.0f) << n;
            EXPECT_EQ (out[n].right, 0.0f) << n;
        }
        EXPECT_EQ (out[20].left, c.impulse.left * out[20].gain);
        EXPECT_EQ (out[20].right, c.impulse.right * out[20].gain);
        if (c.unchanged)
        {
            EXPECT_EQ (out[20].gain, 1.0f);
            EXPECT_EQ (out[20].left, c.impulse.left);
            EXPECT_EQ (out[20].right, c.impulse.right);
        }
        else
        {
            EXPECT_LT (out[20].gain, 1.0f);
        }
    }
}

TEST (Limiter, ConstantInputSettlesAtTheThreshold)
{
    struct Case
    {
        float level, settled;
        bool exact;
    };
    // 0.5 never reaches the threshold. At 0.8 the envelope climbs toward 0.8 from below, so 0.8 /
    // envelope stays above 1 and the gain remains exactly 1. For -10 the sign passes through, so
    // the output settles at -0.8.
    const Case cases[] = {
        { 0.5f, 0.5f, true }, { 0.8f, 0.8f, true }, { 1.0f, 0.8f, false }, { 2.0f, 0.8f, false }, { -10.0f, -0.8f, false },
    };
    for (const auto& c : cases)
    {
        Limiter limiter;
        const auto out = run (limiter, std::vector<Frame> (200000, Frame { c.level, c.level }));
        const auto& last = out.back();
        if (c.exact)
        {
            EXPECT_EQ (last.left, c.settled) << c.level;
            EXPECT_EQ (last.gain, 1.0f) << c.level;
        }
        else
        {
            // The float recursions stall a few ulps short of their fixed points:
            // 1.0 settles at 0.80000043.
            EXPECT_NEAR (last.left, c.settled, 1e-6f) << c.level;
            // The envelope settles on the input magnitude, within a millionth of it.
            EXPECT_NEAR (limiter.envelope, std::abs (c.level), 1e-6f * std::abs (c.level)) << c.level;
        }
        EXPECT_EQ (last.left, last.right);
    }

    // Not a hard clip: the first samples out still exceed the threshold.
    Limiter limiter;
    // At step 20 the envelope is about 1 - 0.9^21, near 0.89, and the gain has moved only part of
    // the way to its target. The first output therefore lies between 0.8 and 1.
    const auto out = run (limiter, std::vector<Frame> (40, Frame { 1.0f, 1.0f }));
    EXPECT_GT (out[20].left, 0.8f);
    EXPECT_LT (out[20].left, 1.0f);
}

TEST (Limiter, ReleaseAfterTheInputFallsSilent)
{
    Limiter limiter;
    run (limiter, std::vector<Frame> (100000, Frame { 1.0f, 1.0f }));
    float envelope = limiter.envelope, gain = limiter.gain;
    for (int n = 0; n < 100000; ++n)
    {
        float l, r;
        const float g = limiter.processSample (0.0f, 0.0f, l, r);
        // In silence the peak stays below the envelope, so each step multiplies the envelope by 1
        // - 0.0001. The target only rises, so the gain never falls.
        ASSERT_NEAR (limiter.envelope / envelope, 0.9999f, 1e-6f) << n;
        ASSERT_GE (g, gain) << n;
        envelope = limiter.envelope;
        gain = g;
    }
    // After 100000 steps the envelope is about 0.9999^100000, roughly e^-10 of its start, so the
    // target is 1 and the gain is nearly there.
    EXPECT_GT (gain, 0.999f);
}

TEST (Limiter, PeakIsTheLargerMagnitudeOfTheTwoChannels)
{
    const Frame cases[] = { { 0.0f, -1.5f }, { -1.5f, 0.0f }, { 0.3f, -0.2f }, { -0.2f, 0.3f }, { -2.0f, -2.0f } };
    for (const auto& c : cases)
    {
        Limiter limiter;
        float l, r;
        limiter.processSample (c.left, c.right, l, r);
        // Starting from 0, one attack step puts the envelope at 0.1 times the peak, the larger
        // magnitude of the two channels.
        EXPECT_FLOAT_EQ (limiter.envelope, 0.1f * std::max (std::abs (c.left), std::abs (c.right)));
    }
}

TEST (Limiter, FollowsTheDefinitionOnAnySignal)
{
    // A straightforward double-precision model of the limiter next to the float
    // one, on loud noise with bursts and silences.
    auto input = randomFrames (30000, 3.0f, 5);
    // The silent stretch exercises the release. The short burst, left channel up to 27 against 0.1
    // on the right, exercises the attack on one channel.
    for (std::size_t n = 10000; n < 15000; ++n)
        input[n] = { 0.0f, 0.0f };
    for (std::size_t n = 20000; n < 20100; ++n)
        input[n] = { 9.0f * input[n].left, 0.1f };

    Limiter limiter;
    const auto out = run (limiter, input);

    double envelope = 0.0, gain = 1.0;
    for (std::size_t n = 0; n < input.size(); ++n)
    {
        const double peak = std::max (std::abs (input[n].left), std::abs (input[n].right));
        // The attack rate applies while the peak exceeds the envelope, and the release rate
        // otherwise. The gain uses the same pair, attacking when its target is below it.
        double k = peak > envelope ? 0.1 : 0.0001;
        envelope = (1.0 - k) * envelope + k * peak;
        // With a zero envelope the target is 1, which keeps a silent start from dividing by zero.
        const double target = envelope > 0.0 ? std::min (1.0, 0.8 / envelope) : 1.0;
        k = target < gain ? 0.1 : 0.0001;
        gain = (1.0 - k) * gain + k * target;
        // The gain is allowed a relative drift of 1e-5 between the float and double recursions.
        // The outputs below must still equal the delayed input times the returned gain exactly.
        ASSERT_NEAR (out[n].gain, gain, 1e-5 * gain) << n;
        // Output = input of 20 steps earlier times the gain just returned.
        const Frame delayed = n >= 20 ? input[n - 20] : Frame { 0.0f, 0.0f };
        ASSERT_EQ (out[n].left, delayed.left * out[n].gain) << n;
        ASSERT_EQ (out[n].right, delayed.right * out[n].gain) << n;
    }
}

TEST (Limiter, NonFiniteInputActsAsSilence)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const Frame bads[] = { { nan, 0.5f }, { 0.5f, nan }, { inf, 0.5f }, { 0.5f, -inf }, { nan, inf } };
    const auto input = randomFrames (2000, 1.5f, 9);
    for (const auto& bad : bads)
    {
        auto hitInput = input;
        auto cleanInput = input;
        hitInput[500] = bad;
        // Only the non-finite channel is zeroed in the clean run; a finite partner value is kept.
        cleanInput[500] = { std::isfinite (bad.left) ? bad.left : 0.0f, std::isfinite (bad.right) ? bad.right : 0.0f };
        Limiter hit, clean;
        const auto a = run (hit, hitInput);
        const auto b = run (clean, cleanInput);
        for (std::size_t n = 0; n < a.size(); ++n)
        {
            ASSERT_TRUE (std::isfinite (a[n].left) && std::isfinite (a[n].right) && std::isfinite (a[n].gain)) << n;
            ASSERT_EQ (a[n].left, b[n].left) << n;
            ASSERT_EQ (a[n].right, b[n].right) << n;
        }
    }
}

TEST (Limiter, ResetRestoresTheConstructedState)
{
    // The used limiter is first driven hard, so envelope, gain and delay line all hold non-zero
    // state before reset.
    Limiter used;
    run (used, randomFrames (1000, 4.0f, 2));
    used.reset();
    Limiter fresh;
    const auto probe = randomFrames (500, 2.0f, 3);
    const auto a = run (used, probe);
    const auto b = run (fresh, probe);
    for (std::size_t n = 0; n < a.size(); ++n)
    {
        ASSERT_EQ (a[n].left, b[n].left) << n;
        ASSERT_EQ (a[n].right, b[n].right) << n;
        ASSERT_EQ (a[n].gain, b[n].gain) << n;
    }
}

} // namespace

// Four one-channel limiters run side by side against each run alone: their
// own settings and delay slots, loud and quiet stretches, non-finite inputs,
// runs of every length from 0 to beyond the delay line.
TEST (Limiter, FourSideBySideMatchEachRunAlone)
{
    // The alone limiters go through processSample and the together limiters through limitFourMono.
    // They start with identical settings and history.
    Limiter alone[4], together[4];
    const float thresholds[4] { 0.9f, 0.8f, 0.5f, 0.9f };
    const float attacks[4] { 0.05f, 0.1f, 0.3f, 0.05f };
    const float releases[4] { 0.0001f, 0.001f, 0.01f, 0.0001f };
    for (int k = 0; k < 4; ++k)
    {
        alone[k].threshold = together[k].threshold = thresholds[k];
        alone[k].attack = together[k].attack = attacks[k];
        alone[k].release = together[k].release = releases[k];
        // Each at its own delay slot.
        for (int i = 0; i < 3 * k + 1; ++i)
        {
            float l = 0.0f, r = 0.0f;
            alone[k].processSample (0.5f, 0.0f, l, r);
            together[k].processSample (0.5f, 0.0f, l, r);
        }
    }

    std::mt19937 rng (11);
    // Run lengths from 0 to 70 cover empty calls and runs longer than the 20-step delay.
    std::uniform_int_distribution<int> length (0, 70);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    std::vector<float> expected[4], actual[4];
    for (int pass = 0; pass < 400; ++pass)
    {
        const int n = length (rng);
        // 7 is tested first: pass 21 is loud at 20, pass 9 quiet at 0.01, pass 10 at 2.
        const float level = pass % 7 == 0 ? 20.0f : pass % 3 == 0 ? 0.01f : 2.0f;
        float* samples[4];
        for (int k = 0; k < 4; ++k)
        {
            actual[k].resize ((std::size_t) n);
            expected[k].resize ((std::size_t) n);
            for (int i = 0; i < n; ++i)
            {
                float x = level * unit (rng);
                // The NaN and the -inf fall at a different position in each limiter's run, so a
                // bad value in one lane must not affect the other three.
                if (pass == 100 && i == k)
                    x = std::numeric_limits<float>::quiet_NaN();
                if (pass == 101 && i == 2 * k)
                    x = -std::numeric_limits<float>::infinity();
                actual[k][(std::size_t) i] = x;
                float unused = 0.0f;
                // The reference feeds the right channel 0 and keeps only the left output, which is
                // what a one-channel run must reproduce.
                alone[k].processSample (x, 0.0f, expected[k][(std::size_t) i], unused);
            }
            samples[k] = actual[k].data();
        }
        Limiter* limiters[4] { &together[0], &together[1], &together[2], &together[3] };
        // Processes the four buffers in place, overwriting the inputs held in actual with the
        // limited outputs.
        orvana::limitFourMono (limiters, samples, n);
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (std::bit_cast<std::uint32_t> (actual[k][(std::size_t) i]),
                           std::bit_cast<std::uint32_t> (expected[k][(std::size_t) i]))
                    << "limiter " << k << " pass " << pass << " sample " << i;
    }
    // After all passes the internal state must match too, including the right-channel delay lines,
    // which the one-channel path must leave as processSample leaves them when fed a right input of
    // 0.
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (together[k].writeIndex, alone[k].writeIndex);
        EXPECT_EQ (together[k].envelope, alone[k].envelope);
        EXPECT_EQ (together[k].gain, alone[k].gain);
        EXPECT_TRUE (std::equal (std::begin (together[k].delayLeft), std::end (together[k].delayLeft), std::begin (alone[k].delayLeft)));
        EXPECT_TRUE (std::equal (std::begin (together[k].delayRight), std::end (together[k].delayRight), std::begin (alone[k].delayRight)));
    }
}
