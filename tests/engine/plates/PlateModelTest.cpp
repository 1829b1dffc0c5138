#include "engine/plates/PlateModel.h"

#include "engine/plates/PlateTestSupport.h"

#include <gtest/gtest.h>

#include "support/Sanitized.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

using orvana::PlateModel;
using orvana::PlateModeSet;
namespace plates = orvana::plates;
namespace test = orvana::test;

namespace
{
constexpr double twoPi = 2.0 * test::pi;

/** A plate with a few explicit modes per bank. Decay row r is r + 1 seconds in
    every band unless a table is given, so decay value d rings for d seconds. */
struct ModeFixture
{
    std::array<std::vector<double>, 3> frequencies; // rad/s
    std::array<std::vector<float>, 3> gains;
    plates::DecayTable table {};
    float inputGain = 1.0f;

    ModeFixture()
    {
        for (std::size_t r = 0; r < plates::decayRows; ++r)
            table[r].fill (static_cast<double> (r + 1));
    }

    ModeFixture& add (int bank, double hz, float gain = 1.0f)
    {
        frequencies[static_cast<std::size_t> (bank)].push_back (hz * twoPi);
        gains[static_cast<std::size_t> (bank)].push_back (gain);
        return *this;
    }

    PlateModeSet set() const
    {
        PlateModeSet s;
        for (std::size_t k = 0; k < 3; ++k)
        {
            s.frequencies[k] = frequencies[k];
            s.gains[k] = gains[k];
        }
        s.decayTable = &table;
        s.inputGain = inputGain;
        return s;
    }

    std::unique_ptr<PlateModel> plate (bool rate44) const
    {
        auto p = std::make_unique<PlateModel>();
        p->prepare (rate44, set());
        return p;
    }
};

double rateOf (bool rate44) { return rate44 ? 44100.0 : 48000.0; }

//==============================================================================
// One mode in one bank: it rings at its frequency for the decay time it was
// given, also after the plate moved to the other rate family.
struct RingCase
{
    const char* name;
    int bank;
    double hz;
    float decay;       // = the decay time in seconds with the fixture's table
    bool rate44;
    bool changedFamily; // prepared at the other family first, decay set there
};

class PlateOneMode : public ::testing::TestWithParam<RingCase>
{
};

TEST_P (PlateOneMode, RingsAtItsFrequencyForItsDecayTime)
{
    const auto& c = GetParam();
    ModeFixture fixture;
    fixture.add (c.bank, c.hz);

    auto plate = std::make_unique<PlateModel>();
    plate->prepare (c.changedFamily ? ! c.rate44 : c.rate44, fixture.set());
    plate->setDecay (c.decay);
    if (c.changedFamily)
    {
        plate->prepare (c.rate44, fixture.set());
        plate->setDecay (c.decay); // the same decay again: no recomputation asked for
    }

    const double rate = rateOf (c.rate44);
    const auto y = test::impulseResponse (*plate, rate, 2.5);
    const auto ring = test::measureRinging (y, rate, c.hz, 0.2, 2.4);
    EXPECT_NEAR (ring.frequency, c.hz, 0.05);
    EXPECT_NEAR (ring.decayTime, c.decay, 0.02 * c.decay);
}

INSTANTIATE_TEST_SUITE_P (Banks, PlateOneMode,
                          ::testing::Values (RingCase { "A_100Hz_44k", PlateModel::bankA, 100.0, 2.0f, true, false },
                                             RingCase { "A_2500Hz_48k", PlateModel::bankA, 2500.0, 3.0f, false, false },
                                             RingCase { "A_1000Hz_48to44k", PlateModel::bankA, 1000.0, 2.0f, true, true },
                                             RingCase { "B_5000Hz_44k", PlateModel::bankB, 5000.0, 2.0f, true, false },
                                             RingCase { "B_7500Hz_48k", PlateModel::bankB, 7500.0, 4.0f, false, false },
                                             RingCase { "B_6000Hz_44to48k", PlateModel::bankB, 6000.0, 2.0f, false, true },
                                             RingCase { "C_9000Hz_44k", PlateModel::bankC, 9000.0, 1.5f, true, false },
                                             RingCase { "C_11000Hz_48k", PlateModel::bankC, 11000.0, 2.0f, false, false },
                                             RingCase { "C_10000Hz_48to44k", PlateModel::bankC, 10000.0, 2.0f, true, true }),
                          [] (const auto& info) { return std::string (info.param.name); });

// The same mode in each bank: the slow banks see their input decimated by 4
// and 2 and their output zero-stuffed by as much, their inputs scaled by
// k^2 (1 - sigma k T), and bank C's difference is doubled, so a ringing mode of
// bank k has the amplitude
//     gain x inputGain x (1 - sigma k T) / cos (k w T / 2) x (2 for bank C)
// after an impulse (k = 4, 2, 1): about 1 : 1 : 2 at low frequencies, and
// 1.04 : 1.01 : 2.01 at 1 kHz and 44100 Hz.
TEST (PlateBanks, RelativeGainsFollowTheirRatesAndScales)
{
    for (const bool rate44 : { true, false })
    {
        SCOPED_TRACE (rate44 ? "44100" : "48000");
        const double rate = rateOf (rate44);
        const double hz = 1000.0;
        const float decay = 10.0f;
        const double sigma = PlateModel::decayConstant / (2.0 * decay);

        std::array<double, 3> amplitude {};
        for (int bank = 0; bank < 3; ++bank)
        {
            ModeFixture fixture;
            fixture.inputGain = 0.5f;
            fixture.add (bank, hz, 0.8f);
            auto plate = fixture.plate (rate44);
            plate->setDecay (decay);
            const auto y = test::impulseResponse (*plate, rate, 1.2);
            amplitude[(std::size_t) bank] = test::measureRinging (y, rate, hz, 0.1, 1.1, 0.5).amplitude;
        }

        for (int bank = 0; bank < 3; ++bank)
        {
            const double k = PlateModel::bankStride[(std::size_t) bank];
            const double expected = 0.8 * 0.5 * (1.0 - sigma * k / rate) / std::cos (k * twoPi * hz / rate / 2.0)
                                    * (bank == PlateModel::bankC ? 2.0 : 1.0) * std::exp (-sigma * 0.5);
            EXPECT_NEAR (amplitude[(std::size_t) bank] / expected, 1.0, 0.01) << "bank " << bank;
        }
    }
}

//==============================================================================
// The decay profile: rows interpolated by the decay value, per band.
TEST (PlateDecay, ProfileFollowsTheTableRowsAndBands)
{
    ModeFixture fixture;
    for (std::size_t r = 0; r < plates::decayRows; ++r)
        for (std::size_t b = 0; b < plates::decayBands; ++b)
            fixture.table[r][b] = static_cast<double> (r + 1) * (1.0 + 0.05 * static_cast<double> (b));
    // Bank A: bands 0, 13 and 14 (562.1 is band 13's own edge); bank B: band 22.
    fixture.add (PlateModel::bankA, 20.0).add (PlateModel::bankA, 562.1).add (PlateModel::bankA, 562.2).add (PlateModel::bankB, 4120.0);
    auto plate = fixture.plate (false);
    const int bands[] { 0, 13, 14, 22 };
    const std::pair<int, int> modes[] { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 } };

    struct Case
    {
        float decay;
        double rowWeight[10];
    };
    const Case cases[] {
        { 0.5f, { 0.5 } },
        { 2.5f, { 0, 0.5, 0.5 } },
        { 7.0f, { 0, 0, 0, 0, 0, 0, 1 } },
        { 12.0f, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 } },
    };
    for (const auto& c : cases)
    {
        plate->setDecay (c.decay);
        for (std::size_t i = 0; i < 4; ++i)
        {
            const auto [bank, mode] = modes[i];
            ASSERT_EQ (plate->getModeBand (bank, mode), bands[i]);
            double expected = 0.0;
            for (std::size_t r = 0; r < 10; ++r)
                expected += c.rowWeight[r] * fixture.table[r][(std::size_t) bands[i]];
            // The decay time the coefficients imply: a2 = exp (-2 sigma delta).
            const double delta = PlateModel::bankStride[(std::size_t) bank] / 48000.0;
            const double a2 = plate->getModeCoefficients (bank, mode).a2;
            const double tau = -PlateModel::decayConstant * delta / std::log (a2);
            EXPECT_NEAR (tau / expected, 1.0, 0.003) << "decay " << c.decay << " band " << bands[i];
        }
    }
}

TEST (PlateDecay, SmallMovesAreIgnored)
{
    ModeFixture fixture;
    fixture.add (PlateModel::bankA, 300.0);
    auto plate = fixture.plate (true);
    auto a2 = [&] { return plate->getModeCoefficients (PlateModel::bankA, 0).a2; };

    plate->setDecay (3.0f);
    const float at3 = a2();
    plate->setDecay (3.05f);
    EXPECT_EQ (a2(), at3);
    EXPECT_EQ (plate->getLastDecay(), 3.0f);
    plate->setDecay (3.2f);
    EXPECT_GT (a2(), at3);
    EXPECT_EQ (plate->getLastDecay(), 3.2f);
    plate->setDecay (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (plate->getLastDecay(), 3.2f);
}

// A restart (a host's stop) forgets the decay the coefficients were last
// computed for, so that the next decay is taken exactly, as by a new plate,
// even one within the hysteresis of the last.
TEST (PlateDecay, RestartTakesTheNextDecayAsANewPlateDoes)
{
    for (const bool rate44 : { true, false })
    {
        const double rate = rate44 ? 44100.0 : 48000.0;
        auto played = std::make_unique<PlateModel>();
        played->prepare (rate44, 2);
        played->setDecay (3.0f);
        orvana::test::impulseResponse (*played, rate, 0.2);
        played->restart();
        EXPECT_FALSE (played->isAwake());
        played->setDecay (3.05f);
        EXPECT_EQ (played->getLastDecay(), 3.05f);

        auto fresh = std::make_unique<PlateModel>();
        fresh->prepare (rate44, 2);
        fresh->setDecay (3.05f);
        EXPECT_EQ (orvana::test::impulseResponse (*played, rate, 0.3), orvana::test::impulseResponse (*fresh, rate, 0.3));
    }
}

// The per-plate decay from the plate's own control and the master decay.
TEST (PlateDecay, ControlCombinesPlateAndMasterDecay)
{
    struct Case
    {
        int bus;
        float plate, master, decay;
    };
    const Case cases[] {
        { 2, 0.0f, 3.0f, 3.18f },  { 2, 1.0f, 3.0f, 10.18f }, { 1, -1.0f, 3.0f, 0.3f },  { 4, -1.0f, 10.0f, 0.8f },
        { 3, 0.5f, 2.0f, 6.06f },  { 1, 1.0f, 10.0f, 10.0f }, { 4, -0.5f, 0.3f, 0.315f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (PlateModel::decayControl (c.bus, c.plate, c.master), c.decay, 1.0e-5f) << "bus " << c.bus << " plate " << c.plate << " master " << c.master;
}

// A decay change while the plate rings carries on without a jump: the mode
// continues from where it was, only its decay changes.
TEST (PlateDecay, ChangeWhileRingingIsSmooth)
{
    ModeFixture fixture;
    fixture.add (PlateModel::bankA, 440.0).add (PlateModel::bankB, 5000.0).add (PlateModel::bankC, 9000.0);
    auto plate = fixture.plate (false);
    auto reference = fixture.plate (false);
    plate->setDecay (2.0f);
    reference->setDecay (2.0f);

    std::vector<float> x (24000, 0.0f), y (x.size()), yr (x.size());
    x[0] = 1.0f;
    plate->processBlock (x.data(), y.data(), 12000);
    reference->processBlock (x.data(), yr.data(), 12000);
    plate->setDecay (8.0f);
    plate->processBlock (x.data() + 12000, y.data() + 12000, 12000);
    reference->processBlock (x.data() + 12000, yr.data() + 12000, 12000);

    // Right after the change both still agree closely; later the longer decay rings louder.
    float peak = 0.0f;
    for (int i = 11000; i < 12000; ++i)
        peak = std::max (peak, std::abs (yr[(size_t) i]));
    for (int i = 12000; i < 12010; ++i)
        EXPECT_NEAR (y[(size_t) i], yr[(size_t) i], 0.02f * peak);
    EXPECT_GT (std::abs (test::project (y, 20000, 4000, 440.0, 48000.0)),
               1.1 * std::abs (test::project (yr, 20000, 4000, 440.0, 48000.0)));
}

//==============================================================================
// Sleep and wake.
ModeFixture manyModes()
{
    ModeFixture f;
    std::mt19937 rng (11);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    for (int m = 0; m < 200; ++m)
        f.add (PlateModel::bankA, 20.0 + 4000.0 * unit (rng), (float) (unit (rng) - 0.5));
    for (int m = 0; m < 100; ++m)
        f.add (PlateModel::bankB, 4200.0 + 4000.0 * unit (rng), (float) (unit (rng) - 0.5));
    for (int m = 0; m < 40; ++m)
        f.add (PlateModel::bankC, 8300.0 + 2500.0 * unit (rng), (float) (unit (rng) - 0.5));
    std::sort (f.frequencies[0].begin(), f.frequencies[0].end());
    std::sort (f.frequencies[1].begin(), f.frequencies[1].end());
    std::sort (f.frequencies[2].begin(), f.frequencies[2].end());
    f.inputGain = 0.001f;
    return f;
}

TEST (PlateSleep, SilenceGivesExactZeroAndLeavesThePlateAsleep)
{
    auto plate = manyModes().plate (false);
    plate->setDecay (3.0f);
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> belowWake (-0.99e-4f, 0.99e-4f);
    std::vector<float> x (48000), y (x.size(), 1.0f);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = i < 24000 ? 0.0f : belowWake (rng);
    plate->processBlock (x.data(), y.data(), (int) x.size());
    EXPECT_FALSE (plate->isAwake());
    for (float v : y)
        ASSERT_EQ (v, 0.0f);
    // So does a sample at a time.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (plate->processSample (x[(size_t) (24000 + i)]), 0.0f);
    EXPECT_FALSE (plate->isAwake());
}

TEST (PlateSleep, AnImpulseWakesItAndItSleepsAfterItsTail)
{
    for (const bool rate44 : { true, false })
    {
        const double rate = rateOf (rate44);
        auto plate = manyModes().plate (rate44);
        plate->setDecay (0.5f); // 0.5 s in every band

        std::vector<float> x ((size_t) (3.0 * rate), 0.0f), y (x.size());
        x[100] = 1.0f;
        int sleptAt = -1;
        for (int i = 0; i < (int) x.size(); ++i)
        {
            y[(size_t) i] = plate->processSample (x[(size_t) i]);
            if (i == 100)
            {
                EXPECT_TRUE (plate->isAwake());
            }
            if (i > 100 && sleptAt < 0 && ! plate->isAwake())
                sleptAt = i;
        }
        ASSERT_GT (sleptAt, 0);
        EXPECT_NE (y[101], 0.0f);

        // It sleeps once the tail has stayed under the quiet level for the quiet time,
        // and not before; the last output before it is no louder than that level.
        int lastLoud = 0;
        for (int i = 0; i <= sleptAt; ++i)
            if (std::abs (y[(size_t) i]) >= PlateModel::quietLevel)
                lastLoud = i;
        EXPECT_EQ (sleptAt - lastLoud, (int) std::lround (PlateModel::quietSeconds * rate));
        for (std::size_t i = (size_t) sleptAt + 1; i < y.size(); ++i)
            ASSERT_EQ (y[i], 0.0f);

        // Asleep it wakes again.
        EXPECT_NE (plate->processSample (0.5f), 0.0f);
        EXPECT_TRUE (plate->isAwake());
    }
}

// A plate struck once and then fed a steady quiet input for half a minute
// stays awake while the input lasts, and after the input stops it rings out:
// it never resets while it still sounds (which would click), only once its
// output has stayed below the quiet level for the quiet time. Under a
// sanitizer only the first input: the three take the same paths.
TEST (PlateSleep, SteadyQuietInputNeverResetsASoundingPlate)
{
    struct Case
    {
        const char* name;
        float dc;
        float sine;
        float noise;
    };
    const Case cases[] { { "dc 0.001", 0.001f, 0.0f, 0.0f }, { "sine 0.001 at 200 Hz", 0.0f, 0.001f, 0.0f }, { "noise 0.001", 0.0f, 0.0f, 0.001f } };
    for (const auto& c : std::span (cases, orvana::test::fullOrSanitized<std::size_t> (3, 1)))
    {
        SCOPED_TRACE (c.name);
        auto plate = manyModes().plate (false);
        plate->setDecay (6.0f);
        std::mt19937 rng (3);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

        const int block = 480;
        const int inputBlocks = 30 * 100; // half a minute
        const auto quietSamples = (std::size_t) std::lround (PlateModel::quietSeconds * 48000.0);
        std::vector<float> x (block), y (block);
        int lastLoud = 0; // the last output at or above the quiet level
        int sleptAfter = -1;
        for (int b = 0; b < inputBlocks + 25 * 100 && sleptAfter < 0; ++b)
        {
            for (int i = 0; i < block; ++i)
            {
                const int n = b * block + i;
                x[(size_t) i] = b < inputBlocks ? c.dc + c.sine * (float) std::sin (twoPi * 200.0 * n / 48000.0) + c.noise * noise (rng) : 0.0f;
            }
            if (b == 0)
                x[0] += 1.0f; // struck once, then fed quietly
            for (int i = 0; i < block && sleptAfter < 0; ++i)
            {
                y[(size_t) i] = plate->processSample (x[(size_t) i]);
                if (std::abs (y[(size_t) i]) >= PlateModel::quietLevel)
                    lastLoud = b * block + i;
                if (! plate->isAwake())
                    sleptAfter = b * block + i;
            }
            if (b < inputBlocks)
            {
                ASSERT_TRUE (plate->isAwake()) << "reset after " << b * block << " samples";
            }
        }
        ASSERT_GT (sleptAfter, inputBlocks * block) << "never slept";
        EXPECT_GE ((std::size_t) (sleptAfter - lastLoud), quietSamples) << "reset while sounding";
    }
}

// Whole blocks, also in place, give exactly what single samples give, across
// wakes and sleeps in the middle of a block.
TEST (PlateBlocks, BlocksMatchSingleSamplesExactly)
{
    const auto fixture = manyModes();
    auto blocks = fixture.plate (true);
    auto inPlace = fixture.plate (true);
    auto single = fixture.plate (true);
    blocks->setDecay (0.4f);
    inPlace->setDecay (0.4f);
    single->setDecay (0.4f);

    std::mt19937 rng (9);
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    std::vector<float> x (44100 * 6, 0.0f);
    for (std::size_t i = 0; i < 20000; ++i)
        x[i] = noise (rng);
    x[90000] = 1.0f;        // after the first sleep
    x[90001] = -0.5f;
    x[200000] = 0.25f;

    // A strike three samples after the first sleep: the wake comes in the
    // same pass as the sleep.
    {
        auto probe = fixture.plate (true);
        probe->setDecay (0.4f);
        std::size_t i = 0;
        for (bool wasAwake = false; i < x.size(); ++i)
        {
            probe->processSample (x[i]);
            if (wasAwake && ! probe->isAwake())
                break;
            wasAwake = probe->isAwake();
        }
        ASSERT_LT (i + 3, (std::size_t) 90000);
        x[i + 3] = 0.6f;
    }

    std::vector<float> yb (x.size()), ys (x.size()), yi (x);
    std::uniform_int_distribution<int> length (1, 700);
    int sleeps = 0;
    bool wasAwake = false;
    for (std::size_t i = 0; i < x.size();)
    {
        const int n = std::min<int> (length (rng), (int) (x.size() - i));
        blocks->processBlock (x.data() + i, yb.data() + i, n);
        inPlace->processBlock (yi.data() + i, yi.data() + i, n);
        for (int k = 0; k < n; ++k)
        {
            ys[i + (size_t) k] = single->processSample (x[i + (size_t) k]);
            if (wasAwake && ! single->isAwake())
                ++sleeps;
            wasAwake = single->isAwake();
        }
        i += (size_t) n;
    }
    EXPECT_GE (sleeps, 2);
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        ASSERT_EQ (yb[i], ys[i]) << "sample " << i;
        ASSERT_EQ (yi[i], ys[i]) << "sample " << i << ", in place";
    }
}

TEST (PlateBlocks, NonFiniteInputNeverStaysInTheState)
{
    const auto fixture = manyModes();
    auto plate = fixture.plate (false);
    plate->setDecay (2.0f);
    std::vector<float> x (4800, 0.0f), y (x.size());
    x[0] = 1.0f;
    x[10] = std::numeric_limits<float>::quiet_NaN();
    x[20] = std::numeric_limits<float>::infinity();
    x[30] = -std::numeric_limits<float>::infinity();
    x[40] = 3.0e38f;
    x[41] = -3.0e38f;
    x[100] = 0.5f;
    plate->processBlock (x.data(), y.data(), (int) x.size());
    for (float v : y)
        ASSERT_TRUE (std::isfinite (v));
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE (std::isfinite (plate->processSample (0.1f)));
}
} // namespace
