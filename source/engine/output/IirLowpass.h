#pragma once

// Fixed 16th-order Butterworth low-passes of the rate conversion, in double
// precision: bilinear transform with prewarping, unity gain at DC, all 16 zeros
// at z = -1, realised as one direct-form-I section (not cascaded biquads).
//
//   HalfbandIir     cut-off (-3 dB) at a quarter of the rate it runs at
//   QuarterbandIir  cut-off at an eighth of the rate it runs at
//
// The coefficients do not depend on the sample rate. They were computed in
// 60-digit arithmetic from the analogue prototype poles and rounded once to
// double; the odd denominator coefficients of the half-band design vanish.

#include <array>
#include <cstddef>

#include "engine/kit/DspKit.h"

namespace orvana
{

namespace iir_detail
{
constexpr double binomial16 (int k) noexcept
{
    double c = 1.0;
    for (int i = 1; i <= k; ++i)
        c = c * (17 - i) / i; // exact: every partial product is a whole number
    return c;
}

/** b_k = b0 C(16, k), k = 1..16. */
constexpr std::array<double, 16> numerator (double b0) noexcept
{
    std::array<double, 16> b {};
    for (int k = 1; k <= 16; ++k)
        b[static_cast<std::size_t> (k - 1)] = b0 * binomial16 (k);
    return b;
}

struct HalfbandDesign
{
    static constexpr double b0 = 8.800464097456767e-05;
    /** a1 .. a16 */
    static constexpr std::array<double, 16> a {
        0.0, 2.169644775437039, 0.0, 1.7650419493803122,
        0.0, 0.6853024795805657, 0.0, 0.13408426852872174,
        0.0, 0.012850629513028367, 0.0, 0.0005403837286710654,
        0.0, 7.649251295640913e-06, 0.0, 1.548963366612511e-08,
    };
    static constexpr std::array<double, 16> b = numerator (b0);
    /** a1, a3, .. a15 are zero and are skipped. */
    static constexpr bool oddDenominatorVanishes = true;
};

struct QuarterbandDesign
{
    static constexpr double b0 = 1.1848691458490029e-08;
    static constexpr std::array<double, 16> a {
        -7.991837157491944, 31.137222470610503, -77.97837544250304, 139.85340695482412,
        -189.82500298224846, 201.17321511520174, -169.4454760170789, 114.43549109620436,
        -62.08198057909049, 26.93097436090537, -9.233277028954078, 2.450369600303757,
        -0.4861949606415153, 0.06796963509367518, -0.005977528287999123, 0.0002489789963197223,
    };
    static constexpr std::array<double, 16> b = numerator (b0);
    static constexpr bool oddDenominatorVanishes = false;
};

/** The direct-form-I step shared by both filters. The histories are kept twice
    over in rings of 32 so that the last 16 values always lie contiguous, newest
    first, from `position` on; no shifting per sample. */
template <typename Design>
class ButterworthIir16
{
public:
    static constexpr std::size_t order = 16;
    static constexpr double outputFloor = 1.0e-6;

    static constexpr double b0 = Design::b0;
    static constexpr const std::array<double, 16>& a = Design::a; // a1 .. a16
    static constexpr const std::array<double, 16>& b = Design::b; // b1 .. b16

    ButterworthIir16() noexcept { clear(); }

    /** Zeroes both histories; the coefficients are fixed. */
    void clear() noexcept
    {
        for (std::size_t i = 0; i < 2 * order; ++i)
        {
            inputHistory[i] = 0.0;
            outputHistory[i] = 0.0;
        }
        position = 0;
    }

    /** One sample. Outputs of magnitude 1e-6 or less read as exactly 0 while the
        history keeps the exact value. A non-finite input is taken as 0, so the
        recursion can never turn non-finite. */
    float process (float input) noexcept
    {
        const double x = bits::isFinite (input) ? static_cast<double> (input) : 0.0;
        const double* in = inputHistory + position;   // in[k - 1]: input k steps back
        const double* out = outputHistory + position; // out[k - 1]: output k steps back

        // Four partial sums keep the dependency chains short.
        double s0 = b0 * x, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (std::size_t i = 0; i < order; i += 4)
        {
            s0 += b[i] * in[i];
            s1 += b[i + 1] * in[i + 1];
            s2 += b[i + 2] * in[i + 2];
            s3 += b[i + 3] * in[i + 3];
        }
        if constexpr (Design::oddDenominatorVanishes)
        {
            for (std::size_t i = 1; i < order; i += 4)
            {
                s0 -= a[i] * out[i];
                s1 -= a[i + 2] * out[i + 2];
            }
        }
        else
        {
            for (std::size_t i = 0; i < order; i += 4)
            {
                s0 -= a[i] * out[i];
                s1 -= a[i + 1] * out[i + 1];
                s2 -= a[i + 2] * out[i + 2];
                s3 -= a[i + 3] * out[i + 3];
            }
        }
        const double y = (s0 + s1) + (s2 + s3);

        position = (position + order - 1) & (order - 1);
        inputHistory[position] = inputHistory[position + order] = x;
        outputHistory[position] = outputHistory[position + order] = y;

        return (y > outputFloor || y < -outputFloor) ? static_cast<float> (y) : 0.0f;
    }

private:
    double inputHistory[2 * order];
    double outputHistory[2 * order];
    std::size_t position = 0;
};
} // namespace iir_detail

/** 16th-order Butterworth low-pass at a quarter of its rate: the interpolation
    filter of the doubled output and the half-rate filters of the plates. */
class HalfbandIir : public iir_detail::ButterworthIir16<iir_detail::HalfbandDesign>
{
};

/** 16th-order Butterworth low-pass at an eighth of its rate: the quarter-rate
    filters of the plates. */
class QuarterbandIir : public iir_detail::ButterworthIir16<iir_detail::QuarterbandDesign>
{
};

} // namespace orvana
