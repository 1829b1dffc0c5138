#include "engine/granular/GrainWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using orvana::GrainWindows;

namespace
{
// The ten windows straight from their definitions, in double precision, with
// the engine's pi.
double reference (int type, std::int32_t i, std::int32_t n)
{
    const double pi = static_cast<double> (3.1415925f);
    const double x = 2.0 * pi * i / n;
    auto c = [x] (int m) { return std::cos (m * x); };
    auto latePeak = [pi, n] (std::int32_t k) {
        const double a = pi * k / n;
        return 0.63 * std::sin (a) / (1.36 + 1.2 * std::cos (a));
    };
    auto rising = [n] (std::int32_t k) { return 0.035 * std::exp (k / (0.3 * n)) - 0.03; };

    switch (type)
    {
        case 1: return 0.5 - 0.5 * c (1);
        case 2: return 0.54 - 0.46 * c (1);
        case 3: return 1.0 - std::abs ((i - n / 2.0) / (n / 2.0));
        case 4: return (i >= n / 8 && i < n - n / 8) ? 1.0 : 0.0;
        case 5: return 0.35875 - 0.48829 * c (1) + 0.14128 * c (2) - 0.01168 * c (3);
        case 6: return 0.2 * (1.0 - 1.93 * c (1) + 1.29 * c (2) - 0.388 * c (3) + 0.028 * c (4) + 0.3330167);
        case 7: return latePeak (i);
        case 8: return latePeak (n - 1 - i);
        case 9: return rising (n - 1 - i);
        case 10: return rising (i);
        default: return 0.0;
    }
}

std::vector<float> build (std::int32_t n, int type)
{
    std::vector<float> w (static_cast<std::size_t> (n), -99.0f);
    GrainWindows::build (w.data(), n, type);
    return w;
}
} // namespace

TEST (GranularWindows, EachTypeMatchesItsFormula)
{
    // Lengths: the shortest grain (5 ms at 44.1 kHz), an odd one, 100 ms and the
    // longest grain (300 ms at 48 kHz).
    const std::int32_t lengths[] = { 221, 1001, 4800, 14400 };
    for (int type = 1; type <= 10; ++type)
    {
        for (const auto n : lengths)
        {
            const auto w = build (n, type);
            const std::int32_t points[] = { 0, 1, n / 8 - 1, n / 8, n / 4, n / 3, n / 2, 2 * n / 3,
                                            3 * n / 4, n - n / 8 - 1, n - n / 8, n - 2, n - 1 };
            for (const auto i : points)
                EXPECT_NEAR (w[(std::size_t) i], reference (type, i, n), 2.0e-6)
                    << "type " << type << " length " << n << " entry " << i;
        }
    }
}

TEST (GranularWindows, ShapesHaveTheirLandmarks)
{
    const std::int32_t n = 4800;

    // Symmetric bells peak in the middle.
    for (const int type : { 1, 2, 3, 5, 6 })
    {
        const auto w = build (n, type);
        EXPECT_NEAR (w[n / 2], reference (type, n / 2, n), 1e-6) << type;
        EXPECT_GT (w[n / 2], w[n / 4]) << type;
        EXPECT_NEAR (w[n / 4], w[3 * n / 4], 1e-5) << type;
    }

    // The late peak rises slowly and falls fast; the early peak is its mirror.
    const auto late = build (n, 7);
    const auto early = build (n, 8);
    std::int32_t peak = 0;
    for (std::int32_t i = 0; i < n; ++i)
    {
        if (late[(std::size_t) i] > late[(std::size_t) peak])
            peak = i;
        EXPECT_EQ (early[(std::size_t) (n - 1 - i)], late[(std::size_t) i]);
    }
    EXPECT_GT (peak, n * 7 / 10);
    EXPECT_LT (peak, n * 9 / 10);

    // The exponentials run between about 0.947 and 0.005.
    const auto falling = build (n, 9);
    const auto rising = build (n, 10);
    EXPECT_NEAR (falling.front(), 0.95, 0.005);
    EXPECT_NEAR (falling.back(), 0.005, 0.0001);
    EXPECT_NEAR (rising.front(), 0.005, 0.0001);
    EXPECT_NEAR (rising.back(), 0.95, 0.005);

    // Every window stays within 0 .. 1 (the raised flat-top touches 0 from a hair
    // below), so a grain is never louder than its stretch.
    for (int type = 1; type <= 10; ++type)
        for (const float v : build (n, type))
        {
            EXPECT_GE (v, -1.0e-6f) << type;
            EXPECT_LE (v, 1.0f) << type;
        }
}

TEST (GranularWindows, UnknownTypesAreSilent)
{
    for (const int type : { 0, 11, -1, 1000 })
        for (const float v : build (300, type))
            EXPECT_EQ (v, 0.0f) << type;
}
