// The plates with their own data sets.

#include "engine/plates/PlateData.h"
#include "engine/plates/PlateModel.h"

#include "engine/plates/PlateTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using orvana::PlateModel;
namespace plates = orvana::plates;
namespace test = orvana::test;

namespace
{
struct DecayCase
{
    int type;
    float decay;
    bool rate44;
    bool changedFamily; // decay set at the other family, then prepared again
};

std::string caseName (const ::testing::TestParamInfo<DecayCase>& info)
{
    const auto& c = info.param;
    return "type" + std::to_string (c.type) + "_decay" + std::to_string ((int) (c.decay * 10)) + (c.changedFamily ? (c.rate44 ? "_48to44" : "_44to48") : (c.rate44 ? "_44" : "_48"));
}

class PlateDataDecay : public ::testing::TestWithParam<DecayCase>
{
};

// The decay value is the decay time of the band around 562 Hz (the band of
// edge 562.1 Hz, from 446.5 Hz up): its energy falls by 60 dB in that time.
TEST_P (PlateDataDecay, BandAround562HzDecaysInThePlateDecayTime)
{
    const auto& c = GetParam();
    auto plate = std::make_unique<PlateModel>();
    plate->prepare (c.changedFamily ? ! c.rate44 : c.rate44, c.type);
    plate->setDecay (c.decay);
    if (c.changedFamily)
    {
        plate->prepare (c.rate44, c.type);
        plate->setDecay (c.decay);
    }
    ASSERT_EQ (plate->getBankModes (PlateModel::bankA), (int) plates::bankAModes);

    const double rate = c.rate44 ? 44100.0 : 48000.0;
    const double seconds = 1.2 * c.decay + 0.5;
    const auto y = test::impulseResponse (*plate, rate, seconds);
    const double measured = test::bandDecayTime (y, rate, 460.0, 555.0, 0.2, seconds);
    EXPECT_NEAR (measured / c.decay, 1.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P (Types, PlateDataDecay,
                          ::testing::Values (DecayCase { 1, 2.0f, true, false }, DecayCase { 1, 2.0f, false, false },
                                             DecayCase { 1, 2.0f, true, true }, DecayCase { 1, 2.0f, false, true },
                                             DecayCase { 2, 3.5f, false, false }, DecayCase { 3, 1.0f, true, false },
                                             DecayCase { 4, 2.5f, true, true }),
                          caseName);
} // namespace
