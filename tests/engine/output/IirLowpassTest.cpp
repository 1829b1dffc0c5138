/*
 * Checks two fixed 16th-order lowpass filters, HalfbandIir with its cut-off at a quarter of the
 * rate and QuarterbandIir at an eighth, against a Butterworth design worked out here in long
 * double. butterworth16 gives the reference coefficients and analyticMagnitude the reference gain.
 * run feeds a vector through process one sample at a time, and toneAmplitude reads one sine's
 * level from a stretch of output. forBothFilters hands each filter type and its cut-off to a
 * templated lambda, so every check runs on both filters. The checks cover coefficients, DC gain,
 * measured response, image rejection at a doubled rate, flushing of tiny outputs, clear and
 * non-finite input.
 */
#include "engine/output/IirLowpass.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <string>
#include <vector>

using orvana::HalfbandIir;
using orvana::QuarterbandIir;

namespace
{
using Real = long double;
// Kept in long double so the reference design carries more precision than the double coefficients
// it is compared with.
constexpr Real piL = 3.141592653589793238462643383279502884L;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

/** An independent design: 16th-order analogue Butterworth poles, prewarped cut-off,
    bilinear transform z = (1 + s) / (1 - s), denominator expanded from the poles in
    extended precision; 16 zeros at z = -1 and b0 = A(1) / 2^16 for unity DC gain. */
struct Design
{
    Real b0;
    std::array<Real, 17> a; // a[0] = 1
    std::array<Real, 17> b; // b[0] = b0
};

Design butterworth16 (Real cutoffOverRate)
{
    // Prewarped cut-off: wc = tan(pi fc / fs). At fc / fs = 0.25 this is tan(pi/4) = 1, so the
    // halfband's analogue poles lie on the unit circle.
    const Real wc = std::tan (piL * cutoffOverRate);
    std::vector<std::complex<Real>> poly { 1.0L };
    for (int k = 1; k <= 16; ++k)
    {
        // For k = 1..16 the angle runs from 17pi/32 to 47pi/32, strictly between pi/2 and 3pi/2,
        // so every pole sits in the left half-plane.
        const std::complex<Real> s = wc * std::polar (1.0L, piL * (2 * k + 15) / 32.0L);
        // wc is already folded into s, so the plain bilinear map applies; it sends the left
        // half-plane into the unit disc.
        const std::complex<Real> z = (1.0L + s) / (1.0L - s);
        // Multiplies the polynomial by (1 - z x^-1). Indices descend so that poly[i - 1] still
        // holds its old value when poly[i] is updated. After 16 poles there are 17 coefficients,
        // and poly[0] stays 1.
        poly.push_back (0.0L);
        for (std::size_t i = poly.size() - 1; i > 0; --i)
            poly[i] -= z * poly[i - 1];
    }
    Design d {};
    Real sum = 0.0L;
    for (int i = 0; i <= 16; ++i)
    {
        // The poles come in conjugate pairs, so the imaginary parts cancel up to rounding and only
        // the real part is kept.
        d.a[static_cast<std::size_t> (i)] = poly[static_cast<std::size_t> (i)].real();
        sum += d.a[static_cast<std::size_t> (i)];
    }
    // The sum of the a_k is A(1), the denominator at z = 1. The numerator (1 + z^-1)^16 equals
    // 2^16 = 65536 there, so this b0 gives a DC gain of exactly 1.
    d.b0 = sum / 65536.0L;
    Real binomial = 1.0L;
    // b_k = b0 * C(16, k): the 16 zeros at z = -1 expand to binomial coefficients.
    for (int k = 0; k <= 16; ++k)
    {
        d.b[static_cast<std::size_t> (k)] = d.b0 * binomial;
        // C(16, k + 1) = C(16, k) * (16 - k) / (k + 1), giving 1, 16, 120, 560 and so on up to 1.
        binomial = binomial * (16 - k) / (k + 1);
    }
    return d;
}

/** |H| of the design at f / fs: 1 / sqrt (1 + (tan (pi f) / tan (pi fc))^32). */
double analyticMagnitude (double cyclesPerSample, double cutoffOverRate)
{
    // At the cut-off r = 1, so the magnitude is 1 / sqrt 2, which is -3.0103 dB. Above the cut-off
    // r^32 grows fast, which is why the deep stopband values fall below -100 dB.
    const double r = std::tan (M_PI * cyclesPerSample) / std::tan (M_PI * cutoffOverRate);
    return 1.0 / std::sqrt (1.0 + std::pow (r, 32.0));
}

// Correlates count samples from start with a complex exponential at one frequency. For a real sine
// with a whole number of periods in the window, 2|sum| / count is its amplitude.
double toneAmplitude (const std::vector<float>& y, std::size_t start, std::size_t count, double cyclesPerSample)
{
    std::complex<double> sum;
    for (std::size_t n = 0; n < count; ++n)
        sum += static_cast<double> (y[start + n]) * std::polar (1.0, -2.0 * M_PI * cyclesPerSample * static_cast<double> (n));
    return 2.0 * std::abs (sum) / static_cast<double> (count);
}

// Amplitude ratio in decibels; a zero input gives minus infinity.
double dB (double x) { return 20.0 * std::log10 (x); }

// The filter's state carries over between calls, so a test that reuses a filter sees its history.
template <typename Filter>
std::vector<float> run (Filter& f, const std::vector<float>& x)
{
    std::vector<float> y (x.size());
    for (std::size_t n = 0; n < x.size(); ++n)
        y[n] = f.process (x[n]);
    return y;
}

/** Calls body.template operator()<Filter> (name, cut-off / rate) for both filters. */
template <typename Body>
void forBothFilters (Body&& body)
{
    // The lambdas take their filter type as an explicit template parameter, so it can only be
    // named through this operator() syntax.
    body.template operator()<HalfbandIir> ("HalfbandIir", 0.25);
    body.template operator()<QuarterbandIir> ("QuarterbandIir", 0.125);
}

TEST (IirLowpass, CoefficientsMatchAnIndependentDesign)
{
    forBothFilters ([]<typename Filter> (const std::string& name, double cutoff) {
        const Design d = butterworth16 (static_cast<Real> (cutoff));
        EXPECT_NEAR (Filter::b0 / static_cast<double> (d.b0), 1.0, 1e-9) << name;
        for (int k = 1; k <= 16; ++k)
        {
            const auto i = static_cast<std::size_t> (k);
            // Filter::a and Filter::b hold coefficients 1..16 at indices 0..15; a0 = 1 is implied
            // and b0 is kept apart.
            const double a = Filter::a[i - 1], b = Filter::b[i - 1];
            const auto expectedA = static_cast<double> (d.a[i]), expectedB = static_cast<double> (d.b[i]);
            // Coefficients the design puts at rounding noise, such as the halfband's odd a_k, have
            // no meaningful ratio, so they are only checked to be near zero.
            if (std::abs (expectedA) < 1e-14)
                EXPECT_LT (std::abs (a), 1e-14) << name << " a" << k;
            else
                EXPECT_NEAR (a / expectedA, 1.0, 1e-9) << name << " a" << k;
            EXPECT_NEAR (b / expectedB, 1.0, 1e-9) << name << " b" << k;
        }
        // b16 = b0 * C(16, 16) = b0, so the two must be bit-equal.
        EXPECT_EQ (Filter::b[15], Filter::b0) << name;
    });
}

TEST (IirLowpass, ReferenceCheckValues)
{
    struct Case
    {
        std::string name;
        double value, expected, relativeTolerance;
    };
    const Case cases[] = {
        { "half b0", HalfbandIir::b0, 8.80046409745677e-5, 1e-13 },
        { "half a2", HalfbandIir::a[1], 2.16964477543704, 1e-13 },
        { "half a4", HalfbandIir::a[3], 1.76504194938032, 1e-13 },
        // The design gives 1.54896336661251e-8 and 1.18486914584900e-8 for these
        // two; the reference figures carry double-precision rounding of a polynomial
        // expansion and of a sum of the a_k (1.8e-12 and 1.2e-11 relative).
        { "half a16", HalfbandIir::a[15], 1.54896336661535e-8, 5e-12 },
        { "quarter b0", QuarterbandIir::b0, 1.18486914583523e-8, 2e-11 },
        { "quarter a1", QuarterbandIir::a[0], -7.99183715749194, 1e-13 },
        { "quarter a2", QuarterbandIir::a[1], 31.1372224706105, 1e-13 },
        { "quarter a8", QuarterbandIir::a[7], 114.435491096204, 1e-13 },
        { "quarter a16", QuarterbandIir::a[15], 0.000248978996319722, 1e-13 },
    };
    // Compared as ratios, so one relative tolerance fits values ranging from 1e-8 to over 100.
    for (const auto& c : cases)
        EXPECT_NEAR (c.value / c.expected, 1.0, c.relativeTolerance) << c.name;
    // Even indices hold a1, a3, ..., a15; the halfband filter stores these as exact zeros.
    for (std::size_t i = 0; i < 16; i += 2)
        EXPECT_EQ (HalfbandIir::a[i], 0.0) << "half a" << i + 1;
}

TEST (IirLowpass, UnityGainAtDc)
{
    forBothFilters ([]<typename Filter> (const std::string& name, double) {
        Filter f;
        // 4000 samples of a unit step let the transient die out before the last output is compared
        // with 1.
        const auto y = run (f, std::vector<float> (4000, 1.0f));
        EXPECT_NEAR (y.back(), 1.0f, 1e-7f) << name;
    });
}

TEST (IirLowpass, MeasuredResponseFollowsTheDesign)
{
    // Steady-state sines with a whole number of periods in 10000 samples.
    struct Case
    {
        double cyclesPerSample;
    };
    // Each list brackets its cut-off closely on both sides and reaches well into the stopband.
    const std::vector<double> halfband { 0.01, 0.05, 0.2, 0.24, 0.25, 0.26, 0.3, 0.32 };
    const std::vector<double> quarterband { 0.01, 0.05, 0.1, 0.12, 0.125, 0.13, 0.16, 0.2 };
    forBothFilters ([&]<typename Filter> (const std::string& name, double cutoff) {
        for (double f : (cutoff == 0.25 ? halfband : quarterband))
        {
            // The first 20000 samples let the start-up transient decay; only the last 10000 are
            // measured. At f = 0.01 that window holds 100 whole periods.
            std::vector<float> x (30000);
            for (std::size_t n = 0; n < x.size(); ++n)
                x[n] = static_cast<float> (std::sin (2.0 * M_PI * f * static_cast<double> (n)));
            Filter filter;
            const auto y = run (filter, x);
            const double expected = analyticMagnitude (f, cutoff);
            const double measured = toneAmplitude (y, 20000, 10000, f);
            // Below -100 dB the float rounding in the filter swamps the design's gain, so only an
            // upper bound is checked there.
            if (dB (expected) > -100.0)
                EXPECT_NEAR (dB (measured), dB (expected), 0.01) << name << " at " << f;
            else
                EXPECT_LT (dB (measured), -100.0) << name << " at " << f;
            // An exact comparison is fine here because the cut-off and the list entry are the same
            // literal.
            if (f == cutoff)
            {
                EXPECT_NEAR (dB (measured), -3.0103, 0.001) << name << " at the cut-off";
            }
        }
    });
}

TEST (IirLowpass, HalfbandRejectsTheImagesOfTheDoubledOutput)
{
    // The engine at 48000 Hz doubled to 96000 Hz: each computed sample followed by
    // a zero, filtered and doubled. The tone must come through at full level and
    // its image (48000 - f) must be as far down as the design says.
    struct Case
    {
        double tone;
        double minimumRejectionDb;
    };
    // The required rejection falls as the tone rises because its image at 48000 - f moves toward
    // the 24000 Hz cut-off. At 20000 Hz the image sits at 28000 Hz.
    const Case cases[] = { { 1000.0, 120.0 }, { 5000.0, 120.0 }, { 10000.0, 120.0 }, { 15000.0, 72.0 }, { 20000.0, 36.0 } };
    for (const auto& c : cases)
    {
        // The window is one second at 96000 Hz, so every whole-hertz tone and image completes
        // whole periods in it. The settle stretch lets the transient fade before measuring.
        const std::size_t settle = 9600, window = 96000;
        HalfbandIir filter;
        std::vector<float> y (settle + window);
        for (std::size_t n = 0; n < y.size(); ++n)
        {
            // Even steps carry sample n / 2 of the tone at 48000 Hz and odd steps a zero. The
            // zeros halve the passband level, which the factor 2 on the output puts back.
            const float x = (n % 2 == 0) ? static_cast<float> (std::sin (2.0 * M_PI * c.tone * static_cast<double> (n / 2) / 48000.0)) : 0.0f;
            y[n] = 2.0f * filter.process (x);
        }
        const double tone = toneAmplitude (y, settle, window, c.tone / 96000.0);
        const double image = toneAmplitude (y, settle, window, (48000.0 - c.tone) / 96000.0);
        const double toneExpected = analyticMagnitude (c.tone / 96000.0, 0.25);
        const double imageExpected = analyticMagnitude ((48000.0 - c.tone) / 96000.0, 0.25);
        EXPECT_NEAR (tone / toneExpected, 1.0, 1e-4) << c.tone;
        EXPECT_GT (dB (tone) - dB (image), c.minimumRejectionDb) << c.tone;
        // A deep-stopband image is swamped by float rounding, so it is compared with the design
        // only above -100 dB.
        if (dB (imageExpected) > -100.0)
        {
            EXPECT_NEAR (dB (image), dB (imageExpected), 0.05) << c.tone;
        }
    }
}

TEST (IirLowpass, TinyOutputsReadAsZeroWhileTheHistoryStaysExact)
{
    // A quiet sine passes through 1e-6 near every zero crossing. Compare with a
    // direct-form reference in extended precision built from the independent design.
    forBothFilters ([]<typename Filter> (const std::string& name, double cutoff) {
        const Design d = butterworth16 (static_cast<Real> (cutoff));
        // in[k] holds x[n - k] and out[k] holds y[n - k]; out[0] is never used.
        std::array<Real, 17> in {}, out {};
        Filter filter;
        int zeroed = 0, followedAfterZero = 0;
        bool lastWasZeroed = false;
        for (int n = 0; n < 20000; ++n)
        {
            const float x = static_cast<float> (1e-5 * std::sin (2.0 * M_PI * 0.013 * n));
            // The histories are shifted before the new input is stored and after the output is
            // worked out, keeping a plain direct-form recursion.
            for (std::size_t k = 16; k > 0; --k)
                in[k] = in[k - 1];
            in[0] = x;
            Real ref = 0.0L;
            for (std::size_t k = 0; k <= 16; ++k)
                ref += d.b[k] * in[k];
            for (std::size_t k = 1; k <= 16; ++k)
                ref -= d.a[k] * out[k];
            for (std::size_t k = 16; k > 1; --k)
                out[k] = out[k - 1];
            out[1] = ref;

            const float y = filter.process (x);
            const double r = static_cast<double> (ref);
            // Within one part in 1e9 of the 1e-6 boundary either outcome is allowed, since
            // rounding can tip the value either way.
            if (std::abs (r) < 1e-6 * (1.0 - 1e-9))
            {
                ASSERT_EQ (y, 0.0f) << name << " at " << n;
                ++zeroed;
                lastWasZeroed = true;
            }
            else if (std::abs (r) > 1e-6 * (1.0 + 1e-9))
            {
                // These outputs must match the unflushed reference. That shows the zeroing touched
                // only what process returned and not the filter's history.
                ASSERT_NEAR (y, static_cast<float> (r), 1e-12) << name << " at " << n;
                ASSERT_NE (y, 0.0f);
                // Counts each return to a non-zero output just after a zeroed run. A corrupted
                // history would show up as a mismatch right there.
                if (lastWasZeroed)
                    ++followedAfterZero;
                lastWasZeroed = false;
            }
        }
        EXPECT_GT (zeroed, 100) << name;
        EXPECT_GT (followedAfterZero, 100) << name;
    });
}

TEST (IirLowpass, ClearedFilterRespondsAsANewOne)
{
    forBothFilters ([]<typename Filter> (const std::string& name, double) {
        // A fixed seed makes the noise, and so the state being cleared, the same on every run.
        std::mt19937 rng (4);
        std::uniform_real_distribution<float> d (-1.0f, 1.0f);
        std::vector<float> noise (777);
        for (auto& v : noise)
            v = d (rng);
        Filter used, fresh;
        run (used, noise);
        used.clear();
        std::vector<float> impulse (400, 0.0f);
        impulse[0] = 1.0f;
        // Vector equality is exact, so clear must restore the state of a newly built filter bit
        // for bit.
        EXPECT_EQ (run (used, impulse), run (fresh, impulse)) << name;
    });
}

TEST (IirLowpass, NonFiniteInputActsAsSilence)
{
    forBothFilters ([]<typename Filter> (const std::string& name, double) {
        for (float bad : { nan, inf, -inf })
        {
            std::vector<float> x (3000);
            for (std::size_t n = 0; n < x.size(); ++n)
                x[n] = static_cast<float> (std::sin (0.05 * static_cast<double> (n)));
            auto hitInput = x, cleanInput = x;
            // The run with the bad value must match the run with 0 in its place on every sample,
            // before and after it. The finiteness check also catches a NaN that vector equality
            // could miss.
            hitInput[1000] = bad;
            cleanInput[1000] = 0.0f;
            Filter hit, clean;
            const auto a = run (hit, hitInput);
            const auto b = run (clean, cleanInput);
            EXPECT_EQ (a, b) << name << " " << bad;
            for (float v : a)
                ASSERT_TRUE (std::isfinite (v)) << name;
        }
    });
}

} // namespace
