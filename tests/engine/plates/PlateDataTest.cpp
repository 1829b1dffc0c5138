// The committed plate data sets against the properties the plate resonator
// relies on: layout, bank ranges, mode density, weights and decay tables.

#include "engine/plates/PlateData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <span>
#include <vector>

namespace
{
using namespace orvana::plates;

// The stored mode frequencies are angular, and hz divides by this to get hertz.
constexpr double twoPi = 2.0 * 3.141592653589793;
// Index of the decay band whose edge is 562.1 Hz, as the static_assert below confirms.
constexpr std::size_t midBand = 13;

// Each bank's mode count is a multiple of 8.
static_assert (bankAModes % 8 == 0 && bankBModes % 8 == 0 && bankCModes % 8 == 0);
static_assert (bankAModes == 2248 && bankBModes == 2248 && bankCModes == 480 && numModes == 4976);
static_assert (bankBStart == bankAModes && bankCStart == bankAModes + bankBModes);
static_assert (decayRows == 10 && decayBands == 29 && bandEdgesHz[midBand] == 562.1);

constexpr Bank banks[] = { Bank::A, Bank::B, Bank::C };

struct TypeCase
{
    int type;
    float inputGain;
    double topHz;
    double lastRowBand0;
    double lastRowBand28;
    double firstHz;
    float firstGain;
};

// Lets gtest print a case as its type number instead of raw bytes.
void PrintTo (const TypeCase& c, std::ostream* os) { *os << "type " << c.type; }

constexpr TypeCase typeCases[] = {
    { 1, 0.0013f, 11325.9, 14.8, 1.88, 20.395, -0.0008f },
    { 2, 0.00095f, 10846.3, 19.8, 1.65, 20.315, -0.3242f },
    { 3, 0.0008f, 10799.0, 21.4, 1.57, 20.116, 0.532f },
    { 4, 0.0011f, 11074.5, 18.3, 1.73, 20.119, 0.2102f },
};

std::vector<double> hz (std::span<const double> radians)
{
    std::vector<double> out (radians.size());
    std::transform (radians.begin(), radians.end(), out.begin(), [] (double w) { return w / twoPi; });
    return out;
}

/** Modes per Hz with frequencies in [lo, hi]. */
double density (const std::vector<double>& f, double lo, double hi)
{
    const auto n = std::count_if (f.begin(), f.end(), [=] (double v) { return v >= lo && v <= hi; });
    return static_cast<double> (n) / (hi - lo);
}

double rms (std::span<const float> g)
{
    double sum = 0.0;
    for (float v : g)
        sum += static_cast<double> (v) * v;
    return std::sqrt (sum / static_cast<double> (g.size()));
}

double mean (std::span<const float> g)
{
    return std::accumulate (g.begin(), g.end(), 0.0) / static_cast<double> (g.size());
}

class PlateDataType : public ::testing::TestWithParam<TypeCase>
{
protected:
    // Bound once for each test instance to the data set of the case's type.
    const PlateModeData& data = plateModeData (GetParam().type);
};

TEST_P (PlateDataType, BanksAscendEachBelowTheNextWithinTheirRanges)
{
    std::vector<std::vector<double>> f;
    for (Bank bank : banks)
        f.push_back (hz (bankModeFrequencies (data, bank)));

    for (const auto& bank : f)
        EXPECT_TRUE (std::is_sorted (bank.begin(), bank.end()));
    // The top of each bank lies strictly below the bottom of the next, so the banks do not
    // overlap.
    EXPECT_LT (f[0].back(), f[1].front());
    EXPECT_LT (f[1].back(), f[2].front());

    // About 20 Hz .. 4120 Hz, 4120 Hz .. 8240 Hz, 8240 Hz .. the type's top.
    EXPECT_GE (f[0].front(), 20.0);
    EXPECT_LE (f[0].front(), 20.5);
    EXPECT_NEAR (f[0].back(), 4120.0, 40.0);
    EXPECT_NEAR (f[1].front(), 4120.0, 40.0);
    EXPECT_NEAR (f[1].back(), 8240.0, 80.0);
    EXPECT_NEAR (f[2].front(), 8240.0, 80.0);
    EXPECT_NEAR (f[2].back(), GetParam().topHz, 0.05);
    EXPECT_GE (f[2].back(), 10750.0);
    EXPECT_LE (f[2].back(), 11350.0);

    // Each bank stays below the band its rate can carry, at the lower engine rate.
    EXPECT_LT (f[0].back(), 44100.0 / 8.0);
    EXPECT_LT (f[1].back(), 44100.0 / 4.0);
    EXPECT_LT (f[2].back(), 44100.0 / 2.0);
}

TEST_P (PlateDataType, ModeDensityFollowsTheBanksProfile)
{
    const auto f = hz (data.modeFrequency);
    const auto a = hz (bankModeFrequencies (data, Bank::A));
    const auto b = hz (bankModeFrequencies (data, Bank::B));
    const auto c = hz (bankModeFrequencies (data, Bank::C));

    struct Window
    {
        double lo, hi, expected;
    };
    // Each expected density is allowed a quarter either way.
    const Window windows[] = {
        { a.front(), a.front() + 100.0, 1.0 }, // near 20 Hz
        { 3920.0, 4120.0, 0.42 },              // near 4 kHz
        { b.front(), b.front() + 200.0, 0.6 }, // start of bank B
        { b.back() - 200.0, b.back(), 0.47 },  // end of bank B
    };
    for (const auto& w : windows)
    {
        SCOPED_TRACE (testing::Message() << w.lo << " .. " << w.hi << " Hz");
        EXPECT_NEAR (density (f, w.lo, w.hi), w.expected, 0.25 * w.expected);
    }

    // Bank C: 0.1 to 0.2 per Hz, within a quarter, in each 500 Hz stretch.
    for (double lo = c.front(); lo + 500.0 <= c.back(); lo += 500.0)
    {
        SCOPED_TRACE (testing::Message() << "bank C from " << lo << " Hz");
        const double d = density (c, lo, lo + 500.0);
        EXPECT_GE (d, 0.1 * 0.75);
        EXPECT_LE (d, 0.2 * 1.25);
    }

    // Density falls inside each bank: the first quarter of its span is denser than the last.
    for (const auto* bank : { &a, &b, &c })
    {
        const double span = bank->back() - bank->front();
        EXPECT_GT (density (*bank, bank->front(), bank->front() + span / 4.0),
                   density (*bank, bank->back() - span / 4.0, bank->back()));
    }
}

TEST_P (PlateDataType, WeightsAreSignedBalancedAndBounded)
{
    const auto g = data.modeGain;
    // The weights average near zero, and positive and negative weights are about equally common.
    EXPECT_NEAR (mean (g), 0.0, 0.03);
    const auto positive = std::count_if (g.begin(), g.end(), [] (float v) { return v > 0.0f; });
    const auto negative = std::count_if (g.begin(), g.end(), [] (float v) { return v < 0.0f; });
    EXPECT_NEAR (static_cast<double> (positive) / static_cast<double> (negative), 1.0, 0.2);

    struct Range
    {
        Bank bank;
        double lo, hi;
    };
    // Each bank's RMS weight lies in its range, and its mean stays under a tenth of that RMS.
    const Range ranges[] = { { Bank::A, 0.45, 0.62 }, { Bank::B, 0.47, 0.68 }, { Bank::C, 0.69, 1.0 } };
    for (const auto& r : ranges)
    {
        SCOPED_TRACE (testing::Message() << "bank " << static_cast<int> (r.bank));
        const auto bank = bankModeGains (data, r.bank);
        const double level = rms (bank);
        EXPECT_GE (level, r.lo);
        EXPECT_LE (level, r.hi);
        EXPECT_LT (std::abs (mean (bank)), 0.1 * level);
    }

    for (float v : g)
    {
        ASSERT_TRUE (std::isfinite (v));
        // 3.53 is the largest magnitude over all types, as LargestWeightOverAllTypes confirms
        // exactly.
        ASSERT_LE (std::abs (v), 3.53f);
    }
}

TEST_P (PlateDataType, RepeatsAndSilentEntries)
{
    const auto f = data.modeFrequency;
    const auto g = data.modeGain;
    // Every type repeats its first frequency, and the repeat carries a zero weight.
    EXPECT_EQ (f[1], f[0]);
    EXPECT_EQ (g[1], 0.0f);

    int repeats = 0;
    // Counts neighbours with equal frequencies; the first pair above adds one to the count.
    for (std::size_t i = 1; i < numModes; ++i)
        repeats += f[i] == f[i - 1] ? 1 : 0;
    const auto zeros = std::count (g.begin(), g.end(), 0.0f);
    EXPECT_GE (repeats, 16);
    EXPECT_LE (repeats, 149);
    EXPECT_GE (zeros, 49);
    EXPECT_LE (zeros, 123);
}

TEST_P (PlateDataType, FixedEntries)
{
    const auto& c = GetParam();
    EXPECT_EQ (data.inputGain, c.inputGain);
    EXPECT_NEAR (data.modeFrequency[0], c.firstHz * twoPi, 1e-9);
    EXPECT_EQ (data.modeGain[0], c.firstGain);

    const auto& table = *data.decayTable;
    // Bit-exact checks of the longest row's lowest and highest bands, against the per-type values.
    EXPECT_EQ (table[9][0], c.lastRowBand0);
    EXPECT_EQ (table[9][28], c.lastRowBand28);
}

TEST_P (PlateDataType, DecayTableFollowsThePlateDecay)
{
    ASSERT_NE (data.decayTable, nullptr);
    const auto& table = *data.decayTable;
    for (std::size_t r = 0; r < decayRows; ++r)
    {
        SCOPED_TRACE (testing::Message() << "row " << r);
        // The plate decay value is the decay time at the 562.1 Hz band.
        EXPECT_EQ (table[r][midBand], static_cast<double> (r + 1));
        for (std::size_t b = 0; b < decayBands; ++b)
        {
            EXPECT_GT (table[r][b], 0.0);
            if (r > 0)
            {
                // Across rows each band's time never falls.
                EXPECT_GE (table[r][b], table[r - 1][b]) << "band " << b; // a longer decay never shortens a band
            }
        }
    }
    // In the shortest row, no band strays far from the 1 s the row stands for.
    for (double t : table[0])
    {
        EXPECT_GE (t, 0.678);
        EXPECT_LE (t, 1.53);
    }
    // In the longest row the low bands ring longest and the top band shortest.
    const auto& last = table[9];
    EXPECT_GE (last[0], 14.8);
    EXPECT_LE (last[0], 21.8);
    EXPECT_GE (last[28], 1.57);
    EXPECT_LE (last[28], 1.88);
    // The top band has the smallest time in the longest row, and the lowest band rings longer than
    // the middle one.
    EXPECT_EQ (*std::min_element (last.begin(), last.end()), last[28]);
    EXPECT_GT (last[0], last[midBand]);
}

INSTANTIATE_TEST_SUITE_P (AllTypes, PlateDataType, ::testing::ValuesIn (typeCases));

TEST (PlateData, TypeOneDecayRowsOfTheShortestAndLongestDecay)
{
    constexpr DecayRow first { 0.79, 1.06, 1.25, 1.03, 0.868, 0.973, 0.893, 0.829, 0.868, 0.921,
                               0.892, 0.912, 0.916, 1.0, 1.04, 1.11, 1.09, 1.11, 1.18, 1.14,
                               1.19, 1.21, 1.2, 1.2, 1.11, 1.02, 0.891, 0.785, 0.682 };
    constexpr DecayRow last { 14.8, 14.9, 15.6, 16.0, 16.5, 16.6, 15.8, 15.9, 14.9, 13.6,
                              12.8, 11.9, 11.1, 10.0, 9.43, 8.81, 7.78, 7.02, 6.32, 5.98,
                              5.36, 4.92, 4.42, 3.93, 3.44, 2.54, 2.33, 2.1, 1.88 };
    const auto& table = *plateModeData (1).decayTable;
    // Whole rows compared exactly, all 29 bands.
    EXPECT_EQ (table[0], first);
    EXPECT_EQ (table[9], last);
}

TEST (PlateData, LargestWeightOverAllTypes)
{
    // Starts at zero; magnitudes are never negative.
    float largest = 0.0f;
    for (int type = 1; type <= numTypes; ++type)
        for (float v : plateModeData (type).modeGain)
            largest = std::max (largest, std::abs (v));
    EXPECT_EQ (largest, 3.53f);
}

TEST (PlateData, TypesAreDistinctAndOthersSelectTypeFour)
{
    for (int a = 1; a <= numTypes; ++a)
        for (int b = a + 1; b <= numTypes; ++b)
            EXPECT_NE (plateModeData (a).modeFrequency[2], plateModeData (b).modeFrequency[2]);

    const auto& four = plateModeData (4);
    // Compared by address: type numbers outside 1..numTypes return the same data object as type 4.
    for (int type : { 0, 5, -1, 1000 })
        EXPECT_EQ (&plateModeData (type), &four) << "type " << type;
}
} // namespace
