// Four plates run together (their low-passes as the lanes of one vector)
// against each plate run on its own.

#include "engine/plates/PlateModel.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using orvana::PlateModel;

namespace
{
/** Plate k's input: bursts of noise at its own times with silence between,
    long enough for the plate to fall asleep, so that the plates wake and
    sleep at different points of the passes; a NaN and an infinity now and
    then. */
std::vector<float> burstInput (std::size_t k, std::size_t length, std::mt19937& rng)
{
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> x (length, 0.0f);
    const std::size_t period = 40000 + 9000 * k;
    const std::size_t burst = 300 + 1500 * k;
    for (std::size_t i = 0; i < length; ++i)
    {
        const std::size_t at = (i + 7000 * k) % period;
        if (at < burst)
            x[i] = noise (rng);
    }
    if (k == 2)
    {
        x[length / 3] = std::numeric_limits<float>::quiet_NaN();
        x[length / 3 + 1] = std::numeric_limits<float>::infinity();
    }
    return x;
}
} // namespace

// Every output sample the same bit for bit, over blocks of every length (passes
// cut inside), in place and not, with the plates asleep, awake, waking and
// falling asleep at their own times.
TEST (PlateFourPlates, TogetherEqualsEachPlateAlone)
{
    for (const bool rate44 : { true, false })
    {
        SCOPED_TRACE (rate44 ? "44.1 kHz" : "48 kHz");
        auto alone = std::make_unique<std::array<PlateModel, 4>>();
        auto together = std::make_unique<std::array<PlateModel, 4>>();
        for (std::size_t k = 0; k < 4; ++k)
            for (auto* plates : { alone.get(), together.get() })
            {
                (*plates)[k].prepare (rate44, static_cast<int> (k) + 1);
                (*plates)[k].setDecay (0.3f + 0.2f * static_cast<float> (k));
            }

        std::mt19937 rng (21);
        const std::size_t length = 150000;
        std::array<std::vector<float>, 4> input, expected, actual;
        for (std::size_t k = 0; k < 4; ++k)
        {
            input[k] = burstInput (k, length, rng);
            expected[k].assign (length, 0.0f);
            actual[k].assign (length, 0.0f);
        }

        std::array<int, 5> awakeCounts {};
        for (std::size_t i = 0; i < length;)
        {
            const int n = std::min (1 + static_cast<int> (rng() % 600u), static_cast<int> (length - i));
            const bool inPlace = (rng() & 1u) != 0;
            int awake = 0;
            for (const auto& p : *together)
                awake += p.isAwake() ? 1 : 0;
            ++awakeCounts[(std::size_t) awake];

            const float* in[4] {};
            float* out[4] {};
            for (std::size_t k = 0; k < 4; ++k)
            {
                (*alone)[k].processBlock (input[k].data() + i, expected[k].data() + i, n);
                if (inPlace)
                    std::copy (input[k].begin() + (std::ptrdiff_t) i, input[k].begin() + (std::ptrdiff_t) i + n,
                               actual[k].begin() + (std::ptrdiff_t) i);
                in[k] = inPlace ? actual[k].data() + i : input[k].data() + i;
                out[k] = actual[k].data() + i;
            }
            PlateModel::processBlocks (*together, in, out, n);
            i += (std::size_t) n;
        }

        for (std::size_t k = 0; k < 4; ++k)
        {
            for (std::size_t i = 0; i < length; ++i)
                ASSERT_EQ (std::bit_cast<std::uint32_t> (actual[k][i]), std::bit_cast<std::uint32_t> (expected[k][i]))
                    << "plate " << k + 1 << " sample " << i;
            EXPECT_EQ ((*together)[k].isAwake(), (*alone)[k].isAwake());
        }
        // The passes saw every number of plates awake, none to all four.
        for (std::size_t c = 0; c < awakeCounts.size(); ++c)
            EXPECT_GT (awakeCounts[c], 0) << c << " awake";
    }
}
