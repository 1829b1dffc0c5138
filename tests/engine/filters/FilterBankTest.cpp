/*
 * Checks the four-bus FilterBank against several references: rendered sine gains against the
 * closed-form bilinear state-variable response, each lane against four states of one
 * orvana::SvfSection, and batched runs against per-sample calls, mostly bit for bit. It also
 * checks the stage's dry/wet mix, that types 0 and 4 pass the buses through, that switching off
 * freezes states and smoothing, and that a non-finite sample disturbs only its own bus.
 * toneAmplitude, designG and designGain supply the expected numbers, and bitsOf makes float
 * comparisons exact. Every test builds its own banks, so tests share no state.
 */
#include "engine/filters/FilterBank.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using orvana::FilterBank;

namespace
{
// Kept in double so the test sines and the analytic response are not rounded to float before they
// are compared.
constexpr double pi = 3.14159265358979323846;

/** Amplitude of the component at `frequency` in y[start, start + count); exact for a
    sinusoid when the window holds a whole number of its periods. */
double toneAmplitude (const std::vector<float>& y, std::size_t start, std::size_t count, double frequency, double rate)
{
    // A single-bin DFT: correlate the window with a complex exponential at `frequency`.
    std::complex<double> sum;
    for (std::size_t n = 0; n < count; ++n)
        sum += static_cast<double> (y[start + n]) * std::polar (1.0, -2.0 * pi * frequency * static_cast<double> (n) / rate);
    // A real sine of amplitude A splits its energy between +f and -f, so |sum| is A * count / 2
    // and this returns A.
    return 2.0 * std::abs (sum) / static_cast<double> (count);
}

/** The integrator gain g of the design: the cutoff times the prewarping tangent per Hz,
    the tangent taken from the kit's sine at the cutoff (clamped to 0.499 of the rate). */
double designG (double cutoff, double rate)
{
    // Clamped in float at 0.499 of the rate, e.g. 22005.9 Hz at 44100; the 1000 Hz used below is
    // never clamped.
    const float f = std::min (static_cast<float> (cutoff), 0.499f * static_cast<float> (rate));
    // pi / rate times 1 / (2 pi) is 1 / (2 rate), so h is f / (2 rate); for 1000 Hz at 48000 that
    // is about 0.0104.
    const float h = f * (3.1415927f / static_cast<float> (rate)) * 0.15915494f;
    // The quarter-turn offset makes the second sine a cosine, so the ratio is tan (pi f / rate),
    // taken with the kit's own sine so rounding matches.
    const double tangent = static_cast<double> (orvana::fastSin (h)) / static_cast<double> (orvana::fastSin (h + 0.25f));
    // Unclamped, cutoff / f is 1 and g is just the tangent, about 0.0655 for 1000 Hz at 48000;
    // clamped, the tangent per Hz is scaled back up to the requested cutoff.
    return cutoff * tangent / static_cast<double> (f);
}

/** Magnitude of the trapezoidal (bilinear) state-variable filter with integrator gain g
    and damping k = 1 / Q at `frequency`. */
double designGain (int type, double g, double k, double frequency, double rate)
{
    // z1 is z^-1 on the unit circle at the test frequency.
    const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * frequency / rate);
    // Shared denominator of all three outputs; at DC (z1 = 1) it is 4 g^2, which the low-pass
    // numerator g^2 (1 + 1)^2 cancels to unity.
    const std::complex<double> d = (1.0 + g * k + g * g) + (2.0 * g * g - 2.0) * z1 + (1.0 - g * k + g * g) * z1 * z1;
    std::complex<double> n;
    // Any type other than low-pass or band-pass gets the high-pass numerator. At the prewarped
    // cutoff every one of the three has magnitude 1 / k.
    if (type == FilterBank::lowPass)
        n = g * g * (1.0 + z1) * (1.0 + z1);
    else if (type == FilterBank::bandPass)
        n = g * (1.0 - z1 * z1);
    else
        n = (1.0 - z1) * (1.0 - z1);
    return std::abs (n / d);
}

const char* typeName (int type)
{
    // Only labels trace messages; any unknown type reads as high-pass.
    return type == FilterBank::lowPass ? "low-pass" : type == FilterBank::bandPass ? "band-pass" : "high-pass";
}

//==============================================================================
// Steady-state gain of rendered sines: bus 1 a decade below the cutoff, bus 2 at
// it, bus 3 a decade above, bus 4 silent; every type, a few resonances, both
// engine rates.
TEST (FilterBankResponse, RenderedSineGainsMatchTheDesign)
{
    const double cutoff = 1000.0;
    // Buses 1 to 3 get 100 Hz, 1000 Hz and 10000 Hz; bus 4 stays at zero.
    const std::array<double, 3> frequencies { cutoff / 10.0, cutoff, cutoff * 10.0 };

    // Two rates, three types and three q values: 18 independent banks.
    for (const double rate : { 44100.0, 48000.0 })
        for (const int type : { FilterBank::lowPass, FilterBank::bandPass, FilterBank::highPass })
            for (const float q : { 1.0f, 5.0f, 10.0f })
            {
                SCOPED_TRACE (std::string (typeName (type)) + " at " + std::to_string (rate) + " Hz, q " + std::to_string (q));

                FilterBank bank;
                bank.prepare (rate);
                // Set once, so after the settling time the cutoff and resonance glides have ended
                // and the response is steady.
                bank.setTargets (static_cast<float> (cutoff), q);

                // 0.2 s to settle, then 0.1 s, which holds whole periods of all three.
                const auto settle = static_cast<std::size_t> (rate / 5.0);
                // 4410 samples at 44100 (4800 at 48000) hold 10, 100 and 1000 whole periods of the
                // three tones, so toneAmplitude has no leakage.
                const auto window = static_cast<std::size_t> (rate / 10.0);
                std::array<std::vector<float>, 4> out;
                for (auto& o : out)
                    o.resize (settle + window);
                for (std::size_t n = 0; n < settle + window; ++n)
                {
                    // Value-initialised, so bus 4 receives exactly zero every sample.
                    FilterBank::Buses x {};
                    for (std::size_t b = 0; b < 3; ++b)
                        x[b] = static_cast<float> (std::sin (2.0 * pi * frequencies[b] * static_cast<double> (n) / rate));
                    // Processed in place, switched on, fully wet; the outputs replace the inputs
                    // in x.
                    bank.process (x, true, type, 1.0f);
                    for (std::size_t b = 0; b < 4; ++b)
                        out[b][n] = x[b];
                }

                const double g = designG (cutoff, rate);
                // The bank's damping is 1 / (1.2 q), matching the resonance target of q * 1.2 used
                // against SvfSection below; q 5 gives k of about 0.167.
                const double k = 1.0 / (1.2 * static_cast<double> (q));
                for (std::size_t b = 0; b < 3; ++b)
                {
                    const double measured = toneAmplitude (out[b], settle, window, frequencies[b], rate);
                    const double expected = designGain (type, g, k, frequencies[b], rate);
                    // Relative 0.2 % plus a tiny absolute term, so near-zero stop-band gains do
                    // not demand impossible precision.
                    EXPECT_NEAR (measured, expected, 2e-3 * expected + 1e-6) << "bus " << b + 1 << " at " << frequencies[b] << " Hz";
                }
                for (const float v : out[3])
                    ASSERT_EQ (v, 0.0f) << "the silent bus stays silent";

                // Anchors of the ideal prewarped design: gain Q (1.2 q) at the cutoff for
                // every response, and the 12 dB per octave slopes a decade away.
                const double resonance = 1.2 * static_cast<double> (q);
                // Independent of type, since all three responses peak at 1 / k at the cutoff; e.g.
                // q 10 must measure 12 within 0.6.
                EXPECT_NEAR (toneAmplitude (out[1], settle, window, cutoff, rate), resonance, 0.05 * resonance);
                // The stop band is the 10 kHz bus for the low-pass and the 100 Hz bus otherwise.
                const double stopband = toneAmplitude (out[type == FilterBank::lowPass ? 2 : 0], settle, window,
                                                       type == FilterBank::lowPass ? cutoff * 10.0 : cutoff / 10.0, rate);
                if (type != FilterBank::bandPass)
                {
                    // 0.0125 is about -38 dB; a decade at 12 dB per octave is near 40 dB.
                    EXPECT_LT (stopband, 0.0125) << "at least 38 dB down a decade into the stop band";
                }
                const double passband = toneAmplitude (out[type == FilterBank::lowPass ? 0 : 2], settle, window,
                                                       type == FilterBank::lowPass ? cutoff / 10.0 : cutoff * 10.0, rate);
                if (type == FilterBank::lowPass)
                {
                    EXPECT_NEAR (passband, 1.0, 0.02) << "unity a decade into the pass band";
                }
                if (type == FilterBank::bandPass)
                {
                    // A decade at 6 dB per octave is about 20 dB, i.e. 0.1, with a little headroom
                    // for the resonant peak's skirt.
                    EXPECT_LT (passband, 0.11) << "the band-pass falls 6 dB per octave on both sides";
                }
            }
}

TEST (FilterBankResponse, ConstantInputSettlesOnTheLowPass)
{
    FilterBank bank;
    bank.prepare (48000.0);
    bank.setTargets (200.0f, 5.0f);
    std::array<float, 4> lp {}, bp {}, hp {};
    const float ones[4] { 1.0f, 1.0f, 1.0f, 1.0f };
    // One second at 48000 Hz is hundreds of time constants at 200 Hz, so all lanes have settled.
    for (int n = 0; n < 48000; ++n)
        bank.processSample (ones, lp.data(), bp.data(), hp.data());
    for (std::size_t b = 0; b < 4; ++b)
    {
        // For a constant input the integrators hold it in the low-pass state while band-pass and
        // high-pass decay to zero.
        EXPECT_NEAR (lp[b], 1.0f, 1e-5f);
        EXPECT_NEAR (bp[b], 0.0f, 1e-5f);
        EXPECT_NEAR (hp[b], 0.0f, 1e-5f);
    }
}

// The four lanes step exactly as four states of the kit's section would, also
// while the cutoff and resonance glide between steps.
TEST (FilterBankResponse, LanesMatchTheKitsSectionStepExactly)
{
    FilterBank bank;
    bank.prepare (44100.0);
    bank.setTargets (300.0f, 2.0f);

    orvana::SvfSection reference;
    reference.prepare (44100.0);
    reference.setCutoffTarget (300.0f);
    // Resonance target is q * 1.2, the same scaling the bank applies to the q given to setTargets.
    reference.setResonanceTarget (2.0f * 1.2f);
    std::array<orvana::SvfState, 4> states {};
    for (auto& s : states)
        reference.reset (s, 0.0f);

    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::array<float, 4> lp {}, bp {}, hp {};
    for (int n = 0; n < 20000; ++n)
    {
        // Targets change at samples 1000, 4000, ..., 19000: seven times, each starting a fresh
        // glide.
        if (n % 3000 == 1000) // new targets every so often
        {
            // Cutoff drawn in 50 to 14050 Hz, q in 1 to 10.
            const float cutoff = 50.0f + 14000.0f * (0.5f + 0.5f * noise (random));
            const float q = 1.0f + 4.5f * (1.0f + noise (random));
            bank.setTargets (cutoff, q);
            reference.setCutoffTarget (cutoff);
            reference.setResonanceTarget (q * 1.2f);
        }
        float x[4];
        for (auto& v : x)
            v = noise (random);
        bank.processSample (x, lp.data(), bp.data(), hp.data());
        // One coefficient update per sample, before all four lanes step, so the lanes must share
        // one coefficient set per sample as the bank's are expected to.
        reference.updateCoefficients (false);
        for (std::size_t b = 0; b < 4; ++b)
        {
            reference.step (states[b], x[b]);
            // ASSERT_EQ on floats is exact equality, not a tolerance.
            ASSERT_EQ (lp[b], states[b].lp) << "sample " << n << " bus " << b + 1;
            ASSERT_EQ (bp[b], states[b].bp) << "sample " << n << " bus " << b + 1;
            ASSERT_EQ (hp[b], states[b].hp) << "sample " << n << " bus " << b + 1;
        }
    }
}

//==============================================================================
// The stage: types, dry/wet, switching off.

TEST (FilterBankStage, DryWetZeroAndOtherTypesLeaveTheBusesBitExact)
{
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-2.0f, 2.0f);
    struct Case
    {
        int type;
        float wet;
    };
    // Types 1 to 3 at wet 0, and types 0 and 4 even at nonzero wet, must all leave the buses
    // byte-identical.
    for (const Case c : { Case { 1, 0.0f }, Case { 2, 0.0f }, Case { 3, 0.0f }, Case { 0, 1.0f }, Case { 4, 0.7f } })
    {
        SCOPED_TRACE ("type " + std::to_string (c.type) + ", wet " + std::to_string (c.wet));
        FilterBank bank, stepped;
        for (auto* b : { &bank, &stepped })
        {
            b->prepare (48000.0);
            b->setTargets (800.0f, 8.0f);
        }
        for (int n = 0; n < 2000; ++n)
        {
            FilterBank::Buses x;
            for (auto& v : x)
                v = noise (random);
            if (n % 100 == 0)
                x[(std::size_t) (n / 100) % 4] = -0.0f;
            FilterBank::Buses y = x;
            bank.process (y, true, c.type, c.wet);
            ASSERT_EQ (0, std::memcmp (x.data(), y.data(), sizeof (x))) << "sample " << n;

            // The bank has still been stepped, as a low-pass at full wet would be.
            FilterBank::Buses z = x;
            stepped.process (z, true, FilterBank::lowPass, 1.0f);
            // Even when the output is unchanged, the internal states must advance exactly as a
            // fully wet low-pass would.
            ASSERT_EQ (bank.lp, stepped.lp);
        }
    }
}

TEST (FilterBankStage, DryWetMixesResponseAndInput)
{
    FilterBank bank, full;
    for (auto* b : { &bank, &full })
    {
        b->prepare (44100.0);
        b->setTargets (2000.0f, 3.0f);
    }
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (int n = 0; n < 1000; ++n)
    {
        FilterBank::Buses x;
        for (auto& v : x)
            v = noise (random);
        FilterBank::Buses mixed = x, wet = x;
        bank.process (mixed, true, FilterBank::highPass, 0.25f);
        full.process (wet, true, FilterBank::highPass, 1.0f);
        for (std::size_t b = 0; b < 4; ++b)
            ASSERT_NEAR (mixed[b], 0.25f * wet[b] + 0.75f * x[b], 1e-6f);
    }
}

TEST (FilterBankStage, SwitchedOffFreezesStatesAndSmoothing)
{
    FilterBank paused, straight;
    for (auto* b : { &paused, &straight })
    {
        b->prepare (48000.0);
        b->setTargets (500.0f, 4.0f);
    }
    std::mt19937 random (5);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    auto frame = [&]
    {
        FilterBank::Buses x;
        for (auto& v : x)
            v = noise (random);
        return x;
    };

    // Both glide towards a new cutoff; then one is switched off for a while.
    for (auto* b : { &paused, &straight })
        b->setTargets (3000.0f, 9.0f);
    // 100 samples puts both banks mid-glide towards 3000 Hz, so freezing the glide is observable.
    for (int n = 0; n < 100; ++n)
    {
        auto x = frame();
        auto y = x;
        paused.process (x, true, FilterBank::bandPass, 1.0f);
        straight.process (y, true, FilterBank::bandPass, 1.0f);
    }
    const auto frozenCutoff = paused.section.cutoff;
    const auto frozenResonance = paused.section.resonance;
    const auto frozenLp = paused.lp;
    for (int n = 0; n < 500; ++n)
    {
        auto x = frame();
        const auto in = x;
        // Switched off for 500 samples; the frames consumed here are never given to the straight
        // bank.
        paused.process (x, false, FilterBank::bandPass, 1.0f);
        ASSERT_EQ (x, in) << "an off filter passes the buses untouched";
    }
    EXPECT_EQ (paused.section.cutoff, frozenCutoff);
    EXPECT_EQ (paused.section.resonance, frozenResonance);
    EXPECT_EQ (paused.lp, frozenLp);

    // Switched on again, it continues exactly where it stopped.
    for (int n = 0; n < 1000; ++n)
    {
        auto x = frame();
        auto y = x;
        // The straight bank skipped the paused stretch entirely, so equality shows the off calls
        // changed neither states nor smoothing.
        paused.process (x, true, FilterBank::bandPass, 1.0f);
        straight.process (y, true, FilterBank::bandPass, 1.0f);
        ASSERT_EQ (x, y) << "sample " << n;
    }
}

TEST (FilterBankStage, NonFiniteInputClearsOnlyItsOwnBus)
{
    FilterBank bank, clean;
    for (auto* b : { &bank, &clean })
    {
        b->prepare (44100.0);
        b->setTargets (1000.0f, 5.0f);
    }
    for (int n = 0; n < 300; ++n)
    {
        FilterBank::Buses x { 0.5f, -0.25f, 0.75f, 0.1f };
        FilterBank::Buses y = x;
        // NaN on bus 2 at sample 100 and infinity on bus 3 at sample 200; the clean bank gets the
        // same finite input throughout.
        if (n == 100)
            x[1] = std::numeric_limits<float>::quiet_NaN();
        if (n == 200)
            x[2] = std::numeric_limits<float>::infinity();
        bank.process (x, true, FilterBank::lowPass, 1.0f);
        clean.process (y, true, FilterBank::lowPass, 1.0f);
        for (std::size_t b = 0; b < 4; ++b)
            ASSERT_TRUE (std::isfinite (bank.lp[b]) && std::isfinite (bank.bp[b]) && std::isfinite (bank.hp[b]));
        // Buses 1 and 4 must match the clean bank exactly, even on the samples where buses 2 or 3
        // were non-finite.
        ASSERT_EQ (x[0], y[0]);
        ASSERT_EQ (x[3], y[3]);
    }
    // After 200 more samples bus 2 still differs from the clean bank, so its state was started
    // over rather than continued.
    EXPECT_NE (bank.lp[1], clean.lp[1]) << "bus 2 started over";
}
} // namespace

namespace
{
std::uint32_t bitsOf (float x)
{
    // memcpy gives the exact bit pattern, so comparisons see -0.0 against 0.0 and NaN payloads
    // that == would not.
    std::uint32_t b = 0;
    std::memcpy (&b, &x, sizeof b);
    return b;
}
} // namespace

// A run of coefficients against an update before each sample, bit for bit:
// cutoff and tuning gliding together, apart (a tuning weight other than 1),
// the resonance alone, everything at rest, runs of every length up to the
// longest, and a cutoff beyond the highest tuning.
TEST (FilterBankRun, CoefficientsEqualAnUpdatePerSample)
{
    std::mt19937 rng (3);
    for (const double rate : { 44100.0, 48000.0 })
        for (const float tuningWeight : { 1.0f, 0.5f, 0.0f })
        {
            SCOPED_TRACE (std::to_string (rate) + " tuning weight " + std::to_string (tuningWeight));
            orvana::SvfSection reference;
            reference.prepare (rate);
            reference.tuningWeight = tuningWeight;
            reference.tuningBase = 300.0f;
            // Both sections start at rest; the copy below makes the run section identical before
            // any target is set.
            reference.snapToTargets();
            orvana::SvfSection run = reference;

            constexpr int maxRun = orvana::SvfSection::maxRun;
            float gPerHz[maxRun], g[maxRun], gPlusK[maxRun], a1[maxRun], cutoff[maxRun];
            for (int block = 0; block < 300; ++block)
            {
                // Cycles through five cases: 0 cutoff only, 1 cutoff and resonance, 2 resonance
                // only, 3 nothing at rest, 4 a 30000 Hz cutoff above every tuning.
                const int what = block % 5;
                // Regular cutoffs lie in 20 to 12019 Hz; q values below lie in 0.3 to 5.25.
                const float newCutoff = what == 4 ? 30000.0f : 20.0f + static_cast<float> (rng() % 12000u);
                const float newQ = 0.3f + static_cast<float> (rng() % 100u) * 0.05f;
                for (auto* s : { &reference, &run })
                {
                    if (what == 0 || what == 1 || what == 4)
                        s->setCutoffTarget (newCutoff);
                    if (what == 1 || what == 2)
                        s->setResonanceTarget (newQ);
                }
                // Run lengths from 1 to maxRun, so short tails and the longest run are both
                // covered.
                const int n = 1 + static_cast<int> (rng() % (unsigned) maxRun);
                // Fills the first n entries of each array, one coefficient set per sample of the
                // run.
                run.updateCoefficientRun (n, gPerHz, g, gPlusK, a1, cutoff);
                for (int i = 0; i < n; ++i)
                {
                    reference.updateCoefficients (false);
                    ASSERT_EQ (bitsOf (gPerHz[i]), bitsOf (reference.gPerHz)) << "block " << block << " sample " << i;
                    ASSERT_EQ (bitsOf (g[i]), bitsOf (reference.g)) << "block " << block << " sample " << i;
                    ASSERT_EQ (bitsOf (gPlusK[i]), bitsOf (reference.gPlusK)) << "block " << block << " sample " << i;
                    ASSERT_EQ (bitsOf (a1[i]), bitsOf (reference.a1)) << "block " << block << " sample " << i;
                    ASSERT_EQ (bitsOf (cutoff[i]), bitsOf (reference.cutoff)) << "block " << block << " sample " << i;
                }
                // After the run the section's own fields must equal the reference after n updates,
                // so the next run continues from the same point.
                const float ends[] { run.cutoff, run.resonance, run.tuningFrequency, run.tanAtTuning, run.gPerHz, run.g, run.k, run.gPlusK, run.a1 };
                const float referenceEnds[] { reference.cutoff, reference.resonance, reference.tuningFrequency,
                                              reference.tanAtTuning, reference.gPerHz, reference.g,
                                              reference.k, reference.gPlusK, reference.a1 };
                for (std::size_t j = 0; j < std::size (ends); ++j)
                    ASSERT_EQ (bitsOf (ends[j]), bitsOf (referenceEnds[j])) << "block " << block << " field " << j;
            }
        }
}

// The filter stage over a run of samples against the stage per sample: the
// same buses and states bit for bit, with the cutoff moving every run, the
// dry/wet moving per sample, every filter type and the filter switched off.
TEST (FilterBankRun, StageEqualsTheStagePerSample)
{
    std::mt19937 rng (11);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    FilterBank reference;
    reference.prepare (48000.0);
    FilterBank run = reference;
    std::vector<FilterBank::Buses> x, expected;
    std::vector<float> wet;

    for (int block = 0; block < 200; ++block)
    {
        const float cutoff = 50.0f + static_cast<float> (rng() % 15000u);
        const float q = 0.5f + static_cast<float> (rng() % 40u) * 0.1f;
        reference.setTargets (cutoff, q);
        run.setTargets (cutoff, q);
        // Cycles through types 0 to 4, so every type the stage accepts is included.
        const auto type = static_cast<std::int32_t> (block % 5);
        // Every ninth block is switched off.
        const bool on = block % 9 != 8;
        const int n = 1 + static_cast<int> (rng() % 256u);
        x.resize ((std::size_t) n);
        wet.resize ((std::size_t) n);
        for (int i = 0; i < n; ++i)
        {
            for (auto& v : x[(std::size_t) i])
                v = noise (rng);
            // Every fourth block is fully dry; the others ramp the wet from 0 up to (n - 1) / n
            // within the block.
            wet[(std::size_t) i] = block % 4 == 0 ? 0.0f : static_cast<float> (i) / static_cast<float> (n);
        }
        expected = x;
        for (int i = 0; i < n; ++i)
            reference.process (expected[(std::size_t) i], on, type, wet[(std::size_t) i]);
        // One batched call over the n frames must match n per-sample process calls.
        run.processRun (x.data(), n, on, type, wet.data());

        for (int i = 0; i < n; ++i)
            for (std::size_t k = 0; k < 4; ++k)
                ASSERT_EQ (bitsOf (x[(std::size_t) i][k]), bitsOf (expected[(std::size_t) i][k]))
                    << "block " << block << " sample " << i << " bus " << k + 1;
        for (std::size_t k = 0; k < 4; ++k)
        {
            ASSERT_EQ (bitsOf (run.lp[k]), bitsOf (reference.lp[k]));
            ASSERT_EQ (bitsOf (run.bp[k]), bitsOf (reference.bp[k]));
            ASSERT_EQ (bitsOf (run.hp[k]), bitsOf (reference.hp[k]));
        }
        // lastCutoff must also end equal, since the next block's coefficient updates start from
        // it.
        ASSERT_EQ (bitsOf (run.lastCutoff), bitsOf (reference.lastCutoff));
    }
}
