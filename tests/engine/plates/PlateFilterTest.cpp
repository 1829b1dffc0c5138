// The plate's rate-conversion low-passes, run a pass at a time, against the
// sample-by-sample filters of the same designs.

#include "engine/output/IirLowpass.h"
#include "engine/plates/PlateFilter.h"

#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace plates = orvana::plates;

namespace
{
/** Three seconds of input: noise, a sine sweep, sparse values (as the slow
    banks give their interpolation filters), silence, and non-finite values. */
std::vector<float> testSignal()
{
    std::mt19937 rng (12);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> x (144000, 0.0f);
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const auto section = i / 24000;
        if (section == 0)
            x[i] = noise (rng);
        else if (section == 1)
            x[i] = (float) std::sin (0.5e-5 * (double) i * (double) i);
        else if (section == 2)
            x[i] = i % 4 == 3 ? noise (rng) : 0.0f;
        else if (section == 4)
            x[i] = 1.0e-3f * noise (rng);
    }
    x[30000] = std::numeric_limits<float>::quiet_NaN();
    x[30001] = std::numeric_limits<float>::infinity();
    return x;
}

template <typename Filter>
void compare (plates::LowpassDesign design)
{
    const auto x = testSignal();
    for (const auto target : hwy::SupportedAndGeneratedTargets())
    {
        hwy::SetSupportedTargetsForTest (target);
        Filter reference;
        plates::LowpassHistory history;
        std::vector<float> y (x.size());
        std::mt19937 rng (3);
        std::uniform_int_distribution<int> length (1, plates::maxLowpassPass);
        for (std::size_t i = 0; i < x.size();)
        {
            const int n = std::min (length (rng), (int) (x.size() - i));
            plates::runLowpass (design, history, x.data() + i, y.data() + i, n);
            i += (std::size_t) n;
        }
        double worst = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i)
        {
            const float r = reference.process (x[i]);
            ASSERT_TRUE (std::isfinite (y[i]));
            // Only the rounding of the sums differs; a value at the 1e-6 floor
            // may come out as 0 in one and just above it in the other.
            const bool atFloor = (y[i] == 0.0f) != (r == 0.0f);
            const double difference = std::abs ((double) y[i] - r) - (atFloor ? 1.01e-6 : 0.0);
            worst = std::max (worst, difference / std::max (1.0e-3, (double) std::abs (r)));
        }
        EXPECT_LT (worst, 1.0e-6) << hwy::TargetName (target);
    }
    hwy::SetSupportedTargetsForTest (0);
}

TEST (PlateFilter, QuarterBandPassesMatchTheSampleFilter) { compare<orvana::QuarterbandIir> (plates::LowpassDesign::quarterBand); }

TEST (PlateFilter, HalfBandPassesMatchTheSampleFilter) { compare<orvana::HalfbandIir> (plates::LowpassDesign::halfBand); }

TEST (PlateFilter, ClearedHistoryStartsOver)
{
    plates::LowpassHistory history;
    std::vector<float> x (300, 0.0f), y (300), fresh (300);
    x[0] = 1.0f;
    plates::runLowpass (plates::LowpassDesign::quarterBand, history, x.data(), y.data(), 200);
    history.clear();
    plates::runLowpass (plates::LowpassDesign::quarterBand, history, x.data(), y.data(), 200);
    plates::LowpassHistory other;
    plates::runLowpass (plates::LowpassDesign::quarterBand, other, x.data(), fresh.data(), 200);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ (y[(size_t) i], fresh[(size_t) i]);
}
// Four filters as the lanes of one vector against each run on its own, bit
// for bit, on every instruction set: different signals per lane (the test
// signal at four offsets), passes of every length, lanes left out now and
// then (their filters untouched), in place and not.
TEST (PlateFilter, FourLanesMatchEachFilterRunAlone)
{
    const auto x = testSignal();
    for (const auto design : { plates::LowpassDesign::quarterBand, plates::LowpassDesign::halfBand })
        for (const auto target : hwy::SupportedAndGeneratedTargets())
        {
            SCOPED_TRACE (hwy::TargetName (target));
            hwy::SetSupportedTargetsForTest (target);
            plates::LowpassHistory alone[4], together[4];
            std::vector<float> expected[4], actual[4];
            std::mt19937 rng (5);
            std::uniform_int_distribution<int> length (1, plates::maxLowpassPass);
            const std::size_t total = 60000;
            for (std::size_t k = 0; k < 4; ++k)
            {
                expected[k].assign (total, -1.0f);
                actual[k].assign (total, -1.0f);
            }
            for (std::size_t i = 0; i < total;)
            {
                const int n = std::min (length (rng), (int) (total - i));
                const bool inPlace = (rng() & 1u) != 0;
                const unsigned used = rng() % 16u == 0 ? (unsigned) (rng() & 15u) : 15u;
                plates::LowpassHistory* histories[4] {};
                const float* in[4] {};
                float* out[4] {};
                for (std::size_t k = 0; k < 4; ++k)
                {
                    const float* signal = x.data() + (i + 20000 * k) % (x.size() - total);
                    if ((used & (1u << k)) == 0)
                        continue;
                    plates::runLowpass (design, alone[k], signal, expected[k].data() + i, n);
                    histories[k] = &together[k];
                    if (inPlace)
                        std::copy (signal, signal + n, actual[k].data() + i);
                    in[k] = inPlace ? actual[k].data() + i : signal;
                    out[k] = actual[k].data() + i;
                }
                plates::runLowpass4 (design, histories, in, out, n);
                i += (std::size_t) n;
            }
            for (std::size_t k = 0; k < 4; ++k)
                for (std::size_t i = 0; i < total; ++i)
                    ASSERT_EQ (std::bit_cast<std::uint32_t> (actual[k][i]), std::bit_cast<std::uint32_t> (expected[k][i]))
                        << "lane " << k << " sample " << i;
        }
    hwy::SetSupportedTargetsForTest (0);
}
} // namespace
