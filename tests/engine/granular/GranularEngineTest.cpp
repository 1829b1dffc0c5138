#include "engine/granular/GranularEngine.h"
#include "engine/granular/GranularEngineTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

using orvana::GranularEngine;

namespace
{
constexpr int limiterDelay = 20; // samples between a grain sample and its output
constexpr double twoPi = 6.283185307179586;

struct Settings
{
    bool family44 = false; // 48 kHz unless set
    float sizeMs = 100.0f;
    float ratio = 1.0f;
    float rate = 5.0f;
    int window = 4;
    float feedback = 0.0f;
    float hopRandom = 0.0f;
    bool reverse = false;
};

std::unique_ptr<GranularEngine> makeEngine (const Settings& s, int bus = 1)
{
    auto e = std::make_unique<GranularEngine>();
    e->prepare (s.family44, bus);
    e->setGrainSize (s.sizeMs);
    e->setPitchRatio (s.ratio);
    e->setRate (s.rate);
    e->setWindowType (s.window);
    e->reset();
    return e;
}

struct Render
{
    std::vector<float> out;
    std::vector<std::int64_t> grainStarts; // the samples on which a grain started
};

Render render (GranularEngine& e, const Settings& s, std::int64_t count,
               const std::function<float (std::int64_t)>& input)
{
    Render r;
    r.out.resize ((std::size_t) count);
    for (std::int64_t t = 0; t < count; ++t)
    {
        r.out[(std::size_t) t] = e.processSample (input (t), s.feedback, s.hopRandom, s.reverse);
        if (e.getCountdown() == 0)
            r.grainStarts.push_back (t);
    }
    return r;
}

// The output sample that carries entry i of the grain started on sample t0.
std::size_t grainOutputIndex (std::int64_t t0, std::int64_t i) { return (std::size_t) (t0 + 1 + i + limiterDelay); }

// Frequency from the upward zero crossings of a stretch (linear interpolation).
double measureFrequency (const std::vector<float>& x, std::size_t begin, std::size_t end, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 3)
        return 0.0;
    return (crossings - 1) * sampleRate / (last - first);
}
} // namespace

static_assert (std::is_nothrow_move_constructible_v<GranularEngine>);
static_assert (std::is_nothrow_move_assignable_v<GranularEngine>);
static_assert (std::is_default_constructible_v<std::array<GranularEngine, 4>>);

//==============================================================================
TEST (GranularEngine, ConstantInputThroughOverlappingWindowsSettlesAtTheirSum)
{
    // 100 ms grains at 48 kHz: n = 4800. Each window at a hop where its shifted
    // copies sum to a constant; a constant input of 0.5 then comes out at 0.5 times
    // that sum (below the limiter's threshold, which so leaves it alone).
    struct Case
    {
        int window;
        float rate;   // 48000 / hop
        float windowSum;
    };
    const Case cases[] = {
        { 1, 20.0f, 1.0f },                 // Hann, hop n/2
        { 2, 20.0f, 1.08f },                // Hamming, hop n/2
        { 3, 20.0f, 1.0f },                 // triangle, hop n/2
        { 4, 48000.0f / 3600.0f, 1.0f },    // rectangle with margins n/8, hop 3n/4
        { 5, 40.0f, 4.0f * 0.35875f },      // Blackman-Harris, hop n/4
    };
    for (const auto& c : cases)
    {
        Settings s;
        s.window = c.window;
        s.rate = c.rate;
        auto e = makeEngine (s);
        const auto r = render (*e, s, 48000, [] (std::int64_t) { return 0.5f; });

        // After half a second every output sample is covered by settled grains.
        const float expected = 0.5f * c.windowSum;
        float worst = 0.0f;
        for (std::size_t t = 24000; t < r.out.size(); ++t)
            worst = std::max (worst, std::abs (r.out[t] - expected));
        EXPECT_LT (worst, 1.0e-4f) << "window " << c.window;
    }
}

TEST (GranularEngine, PitchRatioScalesTheFrequencyOfASine)
{
    // A 600 Hz sine through 100 ms grains with flat tops; each grain's interior
    // must sound at 600 Hz times the ratio.
    for (const float ratio : { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f })
    {
        Settings s;
        s.ratio = ratio;
        auto e = makeEngine (s);
        const auto r = render (*e, s, 48000, [] (std::int64_t t) {
            return 0.5f * (float) std::sin (twoPi * 600.0 * (double) t / 48000.0);
        });

        // Grains that start after a full stretch of input, and end inside the render.
        const std::int64_t n = e->getGrainLength();
        int measured = 0;
        for (const auto t0 : r.grainStarts)
        {
            if (t0 < 4 * n || (std::int64_t) grainOutputIndex (t0, n) >= (std::int64_t) r.out.size())
                continue;
            const double f = measureFrequency (r.out, grainOutputIndex (t0, n / 8 + 4),
                                               grainOutputIndex (t0, n - n / 8 - 4), 48000.0);
            EXPECT_NEAR (f, 600.0 * ratio, 0.003 * 600.0 * ratio) << "ratio " << ratio << " grain at " << t0;
            ++measured;
        }
        EXPECT_GE (measured, 2) << ratio;
    }
}

TEST (GranularEngine, ReversePlaysEachGrainBackwards)
{
    // A slow ramp, so that every sample is distinct; flat-topped grains that do
    // not overlap. With reverse on, each grain is the forward grain read from its
    // end (the window is symmetric), at every ratio.
    auto ramp = [] (std::int64_t t) { return 2.0e-5f * (float) t - 0.4f; };
    for (const float ratio : { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f })
    {
        Settings forward;
        forward.ratio = ratio;
        Settings backward = forward;
        backward.reverse = true;

        auto ef = makeEngine (forward);
        auto eb = makeEngine (backward);
        const auto rf = render (*ef, forward, 30000, ramp);
        const auto rb = render (*eb, backward, 30000, ramp);
        ASSERT_EQ (rf.grainStarts, rb.grainStarts);

        const std::int64_t n = ef->getGrainLength();
        const std::int64_t t0 = rf.grainStarts.at (2); // 24000 samples of history
        for (std::int64_t i = 0; i < n; ++i)
            ASSERT_EQ (rb.out[grainOutputIndex (t0, i)], rf.out[grainOutputIndex (t0, n - 1 - i)])
                << "ratio " << ratio << " entry " << i;

        if (ratio == 1.0f)
        {
            // Forward: the last n inputs, oldest first; backward: newest first.
            for (std::int64_t i = n / 8; i < n - n / 8; ++i)
            {
                ASSERT_EQ (rf.out[grainOutputIndex (t0, i)], ramp (t0 - (n - 1) + i)) << i;
                ASSERT_EQ (rb.out[grainOutputIndex (t0, i)], ramp (t0 - i)) << i;
            }
        }
    }
}

TEST (GranularEngine, ResamplingStaysInsideItsBuffersAtEveryRatio)
{
    // The longest grain (300 ms at 48 kHz, 14,400 samples) at the extreme ratios:
    // at ratio 4 the stretch is all 57,600 samples of the source buffer and the
    // last position falls exactly on its end, where it reads as 0. The rising
    // window keeps that last entry audible (0.947), so a 0 there is the read,
    // not the window. Under AddressSanitizer any stray access fails the run.
    for (const float ratio : { 0.25f, 0.5f, 0.999f, 1.0f, 1.001f, 2.0f, 3.999f, 4.0f })
    {
        Settings s;
        s.sizeMs = 300.0f;
        s.ratio = ratio;
        s.window = 10;
        s.rate = 1.0f;
        s.feedback = 50.0f;
        s.reverse = ratio == 0.25f || ratio == 3.999f;
        auto e = makeEngine (s);
        const auto r = render (*e, s, 160000, [] (std::int64_t) { return 0.25f; });
        ASSERT_EQ (e->getGrainLength(), 14400);
        for (const float y : r.out)
            ASSERT_TRUE (std::isfinite (y));

        if (ratio == 4.0f)
        {
            // The second grain has a full stretch of input behind it.
            const std::int64_t t0 = r.grainStarts.at (1);
            EXPECT_EQ (r.out[grainOutputIndex (t0, 14399)], 0.0f);
            EXPECT_GT (r.out[grainOutputIndex (t0, 14398)], 0.2f);
        }
    }
}

TEST (GranularEngine, ResampleLinearReadsOnlyItsSource)
{
    // A ramp source (value = index) in a buffer of exactly sourceCount samples:
    // inside the source each output is its position; the position past the last
    // pair keeps only its left neighbour's share; beyond the end it reads 0.
    struct Case
    {
        std::int32_t sourceCount, destinationCount;
        float ratio;
    };
    const Case cases[] = {
        { 57600, 14400, 4.0f }, { 100, 25, 4.0f }, { 100, 40, 2.5f }, { 100, 100, 1.5f },
        { 100, 100, 0.25f },    { 10, 50, 1.0f },  { 10, 50, 0.3f },  { 7, 7, 1e9f },
    };
    for (const auto& c : cases)
    {
        std::vector<float> src ((std::size_t) c.sourceCount);
        for (std::size_t k = 0; k < src.size(); ++k)
            src[k] = (float) k;
        std::vector<float> dst ((std::size_t) c.destinationCount, -1.0f);
        orvana::resampleLinear (src.data(), c.sourceCount, dst.data(), c.destinationCount, c.ratio);

        for (std::int32_t i = 0; i < c.destinationCount; ++i)
        {
            const float p = c.ratio == 1.0f ? (float) i : (float) (i + 1) * c.ratio;
            float expected = 0.0f;
            if (p < (float) (c.sourceCount - 1))
                expected = p;
            else if (p < (float) c.sourceCount)
            {
                const float j = std::floor (p);
                expected = (1.0f - (p - j)) * j;
            }
            ASSERT_NEAR (dst[(std::size_t) i], expected, 1e-2f * std::max (1.0f, expected))
                << "ratio " << c.ratio << " entry " << i;
        }
    }

    // A ratio that is not a positive number gives silence.
    for (const float bad : { 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity() })
    {
        std::vector<float> src (8, 1.0f), dst (8, -1.0f);
        orvana::resampleLinear (src.data(), 8, dst.data(), 8, bad);
        for (const float v : dst)
            EXPECT_EQ (v, 0.0f);
    }
}

TEST (GranularEngine, HopAtFullRandomnessHasItsMeanAndRange)
{
    // hop = baseHop + 0.4 baseHop j with j = 4 L - 3, L from a logistic map whose
    // values average 0.5: hops run from -0.2 to 1.4 times baseHop and average
    // 0.6 times baseHop. A hop of 1 or less starts the next grain on the next sample.
    Settings s;
    s.sizeMs = 5.0f;
    s.rate = 100.0f; // baseHop 480
    s.hopRandom = 100.0f;
    s.window = 1;
    auto e = makeEngine (s);
    const std::int32_t base = e->getBaseHop();
    ASSERT_EQ (base, 480);

    std::vector<std::int32_t> hops;
    std::int64_t lastStart = -1;
    for (std::int64_t t = 0; hops.size() < 20000; ++t)
    {
        e->processSample (0.1f, s.feedback, s.hopRandom, s.reverse);
        if (e->getCountdown() != 0)
            continue;
        if (lastStart >= 0)
        {
            ASSERT_EQ (t - lastStart, std::max<std::int64_t> (1, hops.back())) << "grain " << hops.size();
        }
        lastStart = t;
        hops.push_back (e->getHop());
    }

    double sum = 0.0;
    for (const auto h : hops)
        sum += h;
    const double mean = sum / (double) hops.size() / base;
    const double lo = *std::min_element (hops.begin(), hops.end()) / (double) base;
    const double hi = *std::max_element (hops.begin(), hops.end()) / (double) base;
    EXPECT_NEAR (mean, 0.6, 0.02);
    EXPECT_GE (lo, -0.2 - 1.0 / base);
    EXPECT_LE (hi, 1.4);
    EXPECT_LT (lo, -0.19); // the range is used to its ends
    EXPECT_GT (hi, 1.39);
}

TEST (GranularEngine, HopWithoutRandomnessIsExactAndBusesJitterApart)
{
    Settings s;
    s.sizeMs = 5.0f;
    s.rate = 100.0f;
    auto e = makeEngine (s);
    const auto r = render (*e, s, 48000, [] (std::int64_t) { return 0.1f; });
    ASSERT_GT (r.grainStarts.size(), 90u);
    for (std::size_t k = 1; k < r.grainStarts.size(); ++k)
        EXPECT_EQ (r.grainStarts[k] - r.grainStarts[k - 1], 480);

    // The four buses' jitter sequences are 200 steps apart.
    s.hopRandom = 100.0f;
    std::vector<std::vector<std::int64_t>> starts;
    for (int bus = 1; bus <= 4; ++bus)
    {
        auto eb = makeEngine (s, bus);
        starts.push_back (render (*eb, s, 48000, [] (std::int64_t) { return 0.1f; }).grainStarts);
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_NE (starts[(std::size_t) a], starts[(std::size_t) b]) << a << " " << b;
}

TEST (GranularEngine, RatesWithoutASaneHopKeepOne)
{
    auto e = makeEngine (Settings {});
    ASSERT_EQ (e->getBaseHop(), 9600); // 48000 / 5

    // Not a positive number: rate and hop stay as they were.
    for (const float bad : { 0.0f, -4.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
    {
        e->setRate (bad);
        EXPECT_EQ (e->getBaseHop(), 9600) << bad;
        EXPECT_EQ (e->getHop(), 9600) << bad;
        EXPECT_EQ (e->getRate(), 5.0f) << bad;
    }

    // Rates whose hop would round to 0 samples (and any hop below the floor).
    for (const float fast : { 96001.0f, 1.0e9f, 3.0e38f, 2000.0f })
    {
        e->setRate (fast);
        EXPECT_EQ (e->getBaseHop(), GranularEngine::minBaseHop) << fast;
        EXPECT_EQ (e->getHop(), GranularEngine::minBaseHop) << fast;
    }
    // The fastest allowed rate still grains at the floor's pace, jitter or not.
    Settings s;
    s.hopRandom = 0.0f;
    const auto r = render (*e, s, 48000, [] (std::int64_t) { return 0.1f; });
    EXPECT_LE (r.grainStarts.size(), (std::size_t) (48000 / GranularEngine::minBaseHop + 1));

    // A vanishing rate: the hop stays within int32 and jitter cannot overflow it.
    e->setRate (1.0e-30f);
    EXPECT_EQ (e->getBaseHop(), GranularEngine::maxBaseHop);

    // prepare re-derives the hop for the new engine rate, also when the rate in
    // grains per second stays the same afterwards.
    auto p = makeEngine (Settings {});
    p->prepare (true, 1);
    EXPECT_EQ (p->getBaseHop(), 8820); // 44100 / 5
    p->setRate (5.0f);
    EXPECT_EQ (p->getBaseHop(), 8820);
}

TEST (GranularEngine, FeedbackAtMaximumStaysFiniteAndHeldByTheLimiter)
{
    // A minute of audio at 97 % feedback. The loop's gain is at most 0.97 (no
    // window exceeds 1 and the interpolation never adds), so it cannot
    // run away; the output limiter then holds the level at its threshold of 0.9:
    // after its first attack, no 100 ms stretch is louder than 0.9 RMS, and
    // samples above 0.9 are the short overshoots of grain onsets.
    struct Case
    {
        Settings s;
        bool noise; // else a 440 Hz sine of 0.5
    };
    auto make = [] (int window, float ratio, float rate, float sizeMs, float hopRandom, bool reverse) {
        Settings s;
        s.window = window;
        s.ratio = ratio;
        s.rate = rate;
        s.sizeMs = sizeMs;
        s.hopRandom = hopRandom;
        s.reverse = reverse;
        s.feedback = 97.0f;
        return s;
    };
    const Case cases[] = {
        { make (1, 1.0f, 4.0f, 100.0f, 0.0f, false), false },
        { make (1, 1.0f, 20.0f, 300.0f, 100.0f, false), true },
        { make (4, 4.0f, 50.0f, 300.0f, 100.0f, false), true },
        { make (10, 0.25f, 50.0f, 300.0f, 100.0f, true), true },
        { make (2, 0.25f, 40.0f, 300.0f, 0.0f, false), false },
        { make (9, 4.0f, 3.0f, 300.0f, 100.0f, true), false },
    };
    const double threshold = 0.9;
    for (const auto& c : cases)
    {
        auto e = makeEngine (c.s);
        std::mt19937 rng (7);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

        const std::int64_t second = 48000, total = 60 * second, stretch = 4800;
        double energy = 0.0, loudest = 0.0;
        std::int64_t above = 0;
        float peak = 0.0f;
        bool finite = true;
        for (std::int64_t t = 0; t < total; ++t)
        {
            const float x = c.noise ? noise (rng) : 0.5f * (float) std::sin (twoPi * 440.0 * (double) t / 48000.0);
            const float y = e->processSample (x, c.s.feedback, c.s.hopRandom, c.s.reverse);
            finite = finite && std::isfinite (y);
            peak = std::max (peak, std::abs (y));
            if (t < second)
                continue;
            energy += (double) y * y;
            if (std::abs (y) > threshold)
                ++above;
            if ((t + 1) % stretch == 0)
            {
                loudest = std::max (loudest, std::sqrt (energy / stretch));
                energy = 0.0;
            }
        }
        SCOPED_TRACE (testing::Message() << "window " << c.s.window << " ratio " << c.s.ratio
                                         << " rate " << c.s.rate << " random " << c.s.hopRandom);
        EXPECT_TRUE (finite);
        EXPECT_LE (loudest, threshold);
        EXPECT_LT ((double) above / (double) (total - second), 0.05);
        EXPECT_LT (peak, 10.0f); // onsets pass the look-ahead partly, nothing runs away
    }
}

TEST (GranularEngine, NonFiniteInputNeverStaysInTheEngine)
{
    Settings s;
    s.feedback = 97.0f;
    s.rate = 20.0f;
    auto e = makeEngine (s);
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 3.0e38f };
    for (std::int64_t t = 0; t < 96000; ++t)
    {
        const float x = (t % 997 == 0) ? bad[(t / 997) % 4] : 0.3f;
        ASSERT_TRUE (std::isfinite (e->processSample (x, s.feedback, s.hopRandom, s.reverse))) << t;
    }
}

TEST (GranularEngine, WindowIsBuiltForTheGrainNotForEveryChange)
{
    // Size and type jump around every 64-sample block, as under an LFO, but hold
    // still over every block in which a grain starts: the output is exactly that
    // of an engine whose size and type never move.
    Settings s;
    s.sizeMs = 120.0f;
    s.window = 5;
    s.rate = 13.0f;
    s.hopRandom = 60.0f;
    s.feedback = 40.0f;
    auto input = [] (std::int64_t t) { return 0.4f * (float) std::sin (0.01 * (double) t) + 0.1f; };

    auto steady = makeEngine (s);
    const auto reference = render (*steady, s, 96000, input);

    auto moving = makeEngine (s);
    std::vector<bool> blockHasGrain (96000 / 64 + 1, false);
    for (const auto t : reference.grainStarts)
        blockHasGrain[(std::size_t) (t / 64)] = true;

    std::mt19937 rng (3);
    std::uniform_real_distribution<float> size (5.0f, 300.0f);
    std::uniform_int_distribution<int> type (0, 11);
    std::vector<float> out (96000);
    for (std::int64_t t = 0; t < 96000; ++t)
    {
        if (t % 64 == 0)
        {
            const bool hold = blockHasGrain[(std::size_t) (t / 64)];
            moving->setGrainSize (hold ? s.sizeMs : size (rng));
            moving->setWindowType (hold ? s.window : type (rng));
        }
        out[(std::size_t) t] = moving->processSample (input (t), s.feedback, s.hopRandom, s.reverse);
    }
    ASSERT_GT (reference.grainStarts.size(), 10u);
    for (std::size_t t = 0; t < out.size(); ++t)
        ASSERT_EQ (out[t], reference.out[t]) << t;

    // A new type takes effect at the next grain: type 0 silences what follows.
    moving->setWindowType (0);
    float tail = 0.0f;
    for (std::int64_t t = 0; t < 48000; ++t)
    {
        const float y = moving->processSample (input (t), s.feedback, s.hopRandom, s.reverse);
        if (t > 24000)
            tail = std::max (tail, std::abs (y));
    }
    EXPECT_EQ (tail, 0.0f);
}

TEST (GranularEngine, UnknownWindowTypesAreSilent)
{
    for (const int type : { 0, 11, -3 })
    {
        Settings s;
        s.window = type;
        s.rate = 30.0f;
        s.feedback = 50.0f;
        auto e = makeEngine (s);
        const auto r = render (*e, s, 48000, [] (std::int64_t t) { return (t % 2) ? 0.5f : -0.5f; });
        EXPECT_FALSE (r.grainStarts.empty());
        for (const float y : r.out)
            ASSERT_EQ (y, 0.0f) << type;
    }
}

TEST (GranularEngine, ResetAndRephaseLineUpTheNextGrain)
{
    // After a reset the next grain starts grainLength samples later when the grain
    // is shorter than the hop, otherwise hop samples later.
    struct Case
    {
        float sizeMs, rate;
        std::int64_t firstGrainAfter;
    };
    const Case cases[] = {
        { 100.0f, 5.0f, 4800 },   // n 4800 < hop 9600
        { 300.0f, 5.0f, 9600 },   // n 14400 > hop 9600
        { 200.0f, 5.0f, 9600 },   // n equals the hop
        { 5.0f, 40.0f, 240 },
    };
    for (const auto& c : cases)
    {
        Settings s;
        s.sizeMs = c.sizeMs;
        s.rate = c.rate;
        auto e = makeEngine (s);
        e->processSample (0.0f, 0.0f, 0.0f, false); // the grain length follows the size
        e->reset();
        const auto r = render (*e, s, 20000, [] (std::int64_t) { return 0.2f; });
        ASSERT_FALSE (r.grainStarts.empty());
        EXPECT_EQ (r.grainStarts.front() + 1, c.firstGrainAfter) << c.sizeMs;

        // rephase alone (a first note) does the same from wherever the engine is.
        e->rephase();
        const auto again = render (*e, s, 20000, [] (std::int64_t) { return 0.2f; });
        EXPECT_EQ (again.grainStarts.front() + 1, c.firstGrainAfter) << c.sizeMs;
    }
}

TEST (GranularEngine, SettersClampTheirRanges)
{
    GranularEngine e;
    e.prepare (true, 1);
    struct Case
    {
        float ratio, expectedRatio, sizeMs, expectedSize;
    };
    const Case cases[] = {
        { 0.1f, 0.25f, 1.0f, 0.005f }, { 8.0f, 4.0f, 1000.0f, 0.3f }, { 1.5f, 1.5f, 50.0f, 0.05f },
    };
    for (const auto& c : cases)
    {
        e.setPitchRatio (c.ratio);
        e.setGrainSize (c.sizeMs);
        EXPECT_EQ (e.getPitchRatio(), c.expectedRatio);
        EXPECT_FLOAT_EQ (e.getGrainSize(), c.expectedSize);
    }
    e.setPitchRatio (std::numeric_limits<float>::quiet_NaN());
    e.setGrainSize (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (e.getPitchRatio(), 1.5f);
    EXPECT_FLOAT_EQ (e.getGrainSize(), 0.05f);

    // Grain lengths: 300 ms is 13,230 samples at 44.1 kHz and the maximum 14,400 at 48 kHz.
    e.setGrainSize (300.0f);
    e.processSample (0.0f, 0.0f, 0.0f, false);
    EXPECT_EQ (e.getGrainLength(), 13230);
    e.prepare (false, 1);
    EXPECT_EQ (e.getGrainLength(), 14400);
}

TEST (GranularEngine, MovedEngineCarriesOnUnchanged)
{
    // The processor holds its engines by value; a moved engine must go on exactly
    // where the original was.
    Settings s;
    s.rate = 20.0f;
    s.feedback = 60.0f;
    s.hopRandom = 50.0f;
    auto a = makeEngine (s);
    auto b = makeEngine (s);
    auto input = [] (std::int64_t t) { return 0.3f * (float) std::sin (0.02 * (double) t); };
    for (std::int64_t t = 0; t < 30000; ++t)
    {
        a->processSample (input (t), s.feedback, s.hopRandom, s.reverse);
        b->processSample (input (t), s.feedback, s.hopRandom, s.reverse);
    }
    GranularEngine moved (std::move (*b));
    EXPECT_FALSE (b->hasBuffers());
    for (std::int64_t t = 30000; t < 60000; ++t)
        ASSERT_EQ (moved.processSample (input (t), s.feedback, s.hopRandom, s.reverse),
                   a->processSample (input (t), s.feedback, s.hopRandom, s.reverse)) << t;
}

TEST (GranularEngine, RestartIsANewEngineWithTheJitterRunningOn)
{
    // Played with jittered hops, feedback and other settings, then
    // restarted: settings, hop, rings and countdown are a new prepared
    // engine's; only the jitter's sequence goes on from where it stands.
    Settings s;
    s.sizeMs = 37.0f;
    s.ratio = 1.7f;
    s.rate = 31.0f;
    s.window = 6;
    s.feedback = 80.0f;
    s.hopRandom = 90.0f;
    for (const bool family44 : { true, false })
    {
        s.family44 = family44;
        auto played = makeEngine (s, 3);
        render (*played, s, 30000, [] (std::int64_t t) { return 0.4f * (float) std::sin (0.013 * (double) t); });
        const double jitter = played->getJitterState();
        played->restart();
        EXPECT_EQ (played->getJitterState(), jitter);

        GranularEngine fresh;
        fresh.prepare (family44, 3);
        orvana::GranularEngineTestAccess::setJitterState (fresh, jitter);
        EXPECT_EQ (played->getGrainLength(), fresh.getGrainLength());
        EXPECT_EQ (played->getHop(), fresh.getHop());
        EXPECT_EQ (played->getBaseHop(), fresh.getBaseHop());
        EXPECT_EQ (played->getCountdown(), fresh.getCountdown());
        EXPECT_EQ (played->getRate(), fresh.getRate());
        EXPECT_EQ (played->getPitchRatio(), fresh.getPitchRatio());
        EXPECT_EQ (played->getGrainSize(), fresh.getGrainSize());
        EXPECT_EQ (played->getWindowType(), fresh.getWindowType());

        // The same settings and input from here on: the same output, bit for bit.
        for (auto* e : { played.get(), &fresh })
        {
            e->setGrainSize (s.sizeMs);
            e->setPitchRatio (s.ratio);
            e->setRate (s.rate);
            e->setWindowType (s.window);
        }
        const auto input = [] (std::int64_t t) { return 0.3f * (float) std::sin (0.007 * (double) t); };
        const auto a = render (*played, s, 20000, input);
        const auto b = render (fresh, s, 20000, input);
        EXPECT_EQ (a.grainStarts, b.grainStarts);
        EXPECT_EQ (a.out, b.out);
    }
}
