#include "engine/output/IirLowpass.h"
#include "engine/plates/PlateBank.h"
#include "engine/plates/PlateModel.h"

#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace plates = orvana::plates;

namespace
{
/** A bank for the fast kernel in one of its forms and the same bank for the
    plain double-precision loop, from the same single-precision coefficients. */
struct TwoForms
{
    plates::BankForm form = plates::BankForm::delta;
    int modes = 0;
    int padded = 0;
    // The fast loop's arrays.
    std::vector<float> a1, a2, e, weight, state1, state2;
    std::vector<std::uint8_t> asleep;
    plates::BankSleep sleep;
    float previousFastSum = 0.0f;
    // The plain form.
    std::vector<double> plainA1, plainA2, b, gain, y1, y2;
    double previousSum = 0.0;

    explicit TwoForms (int count, plates::BankForm f = plates::BankForm::delta)
        : form (f), modes (count), padded ((count + plates::layoutLanes - 1) / plates::layoutLanes * plates::layoutLanes),
          a1 ((size_t) padded), a2 ((size_t) padded), e ((size_t) padded, 1.0f), weight ((size_t) padded), state1 ((size_t) padded),
          state2 ((size_t) padded), asleep ((size_t) padded / plates::sleepGroupModes),
          plainA1 ((size_t) count), plainA2 ((size_t) count), b ((size_t) count), gain ((size_t) count), y1 ((size_t) count), y2 ((size_t) count)
    {
    }

    /** Mode m: a2 and e as the plate stores them (single precision), a1 the
        float nearest to e - 1 - a2 in the plain form. */
    void set (int m, float a2m, float em, double bm, double gainm)
    {
        const auto i = (size_t) m;
        a2[i] = a2m;
        e[i] = em;
        a1[i] = (float) plates::plainA1 (a2m, em);
        weight[i] = (float) (gainm * bm);
        plainA1[i] = form == plates::BankForm::plain ? (double) a1[i] : plates::plainA1 (a2m, em);
        plainA2[i] = a2m;
        b[i] = bm;
        gain[i] = gainm;
    }

    /** The fast kernel's view; groups fall asleep below the floors when they are given. */
    plates::BankView fast (float inputFloor = 0.0f, float stateFloor = 0.0f)
    {
        const bool sleeps = inputFloor > 0.0f;
        return { form, a1.data(), a2.data(), e.data(), weight.data(), state1.data(), state2.data(), &previousFastSum,
                 sleeps ? asleep.data() : nullptr, &sleep, inputFloor, stateFloor, padded };
    }
    plates::ReferenceBankView reference() { return { plainA1.data(), plainA2.data(), b.data(), gain.data(), y1.data(), y2.data(), &previousSum, modes }; }
};

/** 2248 modes of a bank at 48000 Hz with gains of either sign: the lowest
    bank's (20 Hz to 4120 Hz stepped at a quarter of the rate, decays 0.3 to
    20 s) in the delta form, or the middle bank's (4120 Hz to 8240 Hz at half
    the rate, decays 0.3 to 10 s) in the plain form. `ordered`: frequencies
    ascending and decays falling from the longest to 0.3 s along the bank, as
    a plate's, so that neighbours die away together; else both at random. */
TwoForms randomBank (unsigned seed, plates::BankForm form = plates::BankForm::delta, bool ordered = false)
{
    TwoForms t (2248, form);
    const bool low = form == plates::BankForm::delta;
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    const double stride = low ? 4.0 : 2.0;
    const double delta = stride / 48000.0;
    for (int m = 0; m < t.modes; ++m)
    {
        const double place = ordered ? (m + unit (rng)) / t.modes : unit (rng);
        const double hz = low ? 20.0 + 4100.0 * place : 4120.0 + 4120.0 * place;
        const double longest = low ? 20.0 : 10.0;
        const double tau = ordered ? 0.3 * std::pow (longest / 0.3, 1.0 - place) : 0.3 + (longest - 0.3) * unit (rng);
        const double sd = orvana::PlateModel::decayConstant / (2.0 * tau) * delta;
        const double r = std::exp (-sd);
        const double halfSine = std::sin (3.141592653589793 * hz * delta);
        t.set (m, (float) (r * r), (float) ((1.0 - r) * (1.0 - r) + 4.0 * r * halfSine * halfSine), stride * stride * (1.0 - sd),
               (float) (2.0 * unit (rng) - 1.0));
    }
    return t;
}

/** The bank's input over `steps` steps: noise bursts, impulses and silence, at
    the scale of a plate's input gain. */
std::vector<float> testInput (int steps, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> noise (-1.0e-3f, 1.0e-3f);
    std::vector<float> u ((size_t) steps, 0.0f);
    for (int j = 0; j < steps; ++j)
    {
        const int phase = j % 12000;
        if (phase < 2000)
            u[(size_t) j] = noise (rng);
        else if (phase == 5000)
            u[(size_t) j] = 1.3e-3f;
    }
    return u;
}

/** Runs the fast kernel in passes of random lengths and the reference over the
    same input. Returns the largest difference between the two banks' outputs
    (the first differences of their sums, which is what a bank gives the
    plate) relative to the reference output's peak. */
double compareForms (TwoForms& bank, const std::vector<float>& u, unsigned seed)
{
    const int steps = (int) u.size();
    std::vector<float> fast ((size_t) steps), reference ((size_t) steps);
    plates::runBankReference (bank.reference(), u.data(), reference.data(), steps);

    std::mt19937 rng (seed);
    std::uniform_int_distribution<int> length (1, plates::maxKernelSteps);
    for (int j = 0; j < steps;)
    {
        const int n = std::min (length (rng), steps - j);
        plates::runBank (bank.fast(), u.data() + j, fast.data() + j, n);
        j += n;
    }

    double peak = 0.0, worst = 0.0;
    for (int j = 0; j < steps; ++j)
    {
        peak = std::max (peak, (double) std::abs (reference[(size_t) j]));
        worst = std::max (worst, (double) std::abs (fast[(size_t) j] - reference[(size_t) j]));
    }
    EXPECT_GT (peak, 0.0);
    return worst / peak;
}

// The fast kernel against the plain scalar loop over the same bank, in both
// forms: 48000 steps of input (four seconds of the lowest bank, two of the
// middle one), on every instruction set compiled in that this machine runs.
// The banks are hard cases: 2248 modes with decays up to 20 s (10 s), driven
// by full-scale noise bursts. Passes of random lengths, odd ones included, so
// the plain form's states trade places across passes.
TEST (PlateKernel, MatchesTheScalarReferenceOnEveryInstructionSet)
{
    const auto input = testInput (48000, 21);
    for (const auto target : hwy::SupportedAndGeneratedTargets())
    {
        hwy::SetSupportedTargetsForTest (target);
        SCOPED_TRACE (plates::bankKernelTarget());
        for (const auto form : { plates::BankForm::delta, plates::BankForm::plain })
            for (unsigned seed : { 17u, 18u })
            {
                SCOPED_TRACE (form == plates::BankForm::plain ? "plain" : "delta");
                auto bank = randomBank (seed, form);
                EXPECT_LT (compareForms (bank, input, seed), 1.0e-5);
            }
    }
    hwy::SetSupportedTargetsForTest (0);
}

// Groups of eight modes fall asleep, cleared, once the input and their
// weighted states are below the floors; the first call with an input at the
// floor wakes every group; meanwhile the output stays within the floors'
// reach of a bank that never sleeps. On every instruction set, both forms.
TEST (PlateKernel, GroupsSleepWhileQuietAndWakeOnInput)
{
    constexpr float inputFloor = 1.0e-12f, stateFloor = 1.0e-9f;
    for (const auto target : hwy::SupportedAndGeneratedTargets())
    {
        hwy::SetSupportedTargetsForTest (target);
        SCOPED_TRACE (plates::bankKernelTarget());
        for (const auto form : { plates::BankForm::delta, plates::BankForm::plain })
        {
            SCOPED_TRACE (form == plates::BankForm::plain ? "plain" : "delta");
            auto sleeping = randomBank (5, form, true);
            auto awake = randomBank (5, form, true);
            // A strike, then silence long enough for the shorter decays to die away.
            const int steps = 40000;
            std::vector<float> u ((size_t) steps, 0.0f), ys ((size_t) steps), ya ((size_t) steps);
            u[0] = 1.0e-3f;
            std::mt19937 rng (9);
            std::uniform_int_distribution<int> length (1, plates::maxKernelSteps);
            double peak = 0.0, worst = 0.0;
            int lastSleeping = 0;
            for (int j = 0; j < steps;)
            {
                const int n = std::min (length (rng), steps - j);
                plates::runBank (sleeping.fast (inputFloor, stateFloor), u.data() + j, ys.data() + j, n);
                plates::runBank (awake.fast(), u.data() + j, ya.data() + j, n);
                for (int i = j; i < j + n; ++i)
                {
                    peak = std::max (peak, (double) std::abs (ya[(size_t) i]));
                    worst = std::max (worst, (double) std::abs (ys[(size_t) i] - ya[(size_t) i]));
                }
                // Once asleep, a group stays asleep while the input is silent.
                const int nowSleeping = (int) std::count (sleeping.asleep.begin(), sleeping.asleep.end(), 1);
                EXPECT_GE (nowSleeping, lastSleeping);
                lastSleeping = nowSleeping;
                j += n;
            }
            const int groups = (int) sleeping.asleep.size();
            EXPECT_GT (lastSleeping, groups / 10);
            EXPECT_LT (lastSleeping, groups); // the longest decays still ring
            EXPECT_LT (worst, 1.0e-6 * peak);
            for (size_t g = 0; g < sleeping.asleep.size(); ++g)
            {
                for (size_t i = g * plates::sleepGroupModes; sleeping.asleep[g] != 0 && i < (g + 1) * plates::sleepGroupModes; ++i)
                {
                    ASSERT_TRUE (sleeping.state1[i] == 0.0f && sleeping.state2[i] == 0.0f);
                }
            }

            // A quiet input below the floor keeps them asleep; one at the floor
            // wakes them all, in the same call, and they ring as the bank that
            // never slept does.
            const float quiet[3] { 0.5f * inputFloor, 0.0f, -0.5f * inputFloor };
            float out[3];
            plates::runBank (sleeping.fast (inputFloor, stateFloor), quiet, out, 3);
            EXPECT_EQ ((int) std::count (sleeping.asleep.begin(), sleeping.asleep.end(), 1), lastSleeping);
            const float strike[3] { 0.0f, inputFloor, 0.0f };
            plates::runBank (sleeping.fast (inputFloor, stateFloor), strike, out, 3);
            EXPECT_EQ (std::count (sleeping.asleep.begin(), sleeping.asleep.end(), 1), 0);
        }
    }
    hwy::SetSupportedTargetsForTest (0);
}

//==============================================================================
/** The plate written plainly: one sample at a time, the banks as
    plain scalar loops over the plate's own coefficients. No sleep. */
struct ReferencePlate
{
    std::array<TwoForms, 3> banks { TwoForms (0), TwoForms (0), TwoForms (0) };
    orvana::QuarterbandIir inputA, outputA;
    orvana::HalfbandIir inputB, outputB;
    float inputGain = 0.0f;
    int phase = 0;

    explicit ReferencePlate (const orvana::PlateModel& model)
        : inputGain (model.getInputGain())
    {
        for (int k = 0; k < 3; ++k)
        {
            auto& bank = banks[(size_t) k];
            bank = TwoForms (model.getBankModes (k));
            for (int m = 0; m < bank.modes; ++m)
            {
                const auto c = model.getModeCoefficients (k, m);
                bank.plainA1[(size_t) m] = c.a1;
                bank.plainA2[(size_t) m] = c.a2;
                bank.b[(size_t) m] = c.b;
                bank.gain[(size_t) m] = c.gain;
            }
        }
    }

    float difference (int k, float u)
    {
        float d = 0.0f;
        plates::runBankReference (banks[(size_t) k].reference(), &u, &d, 1);
        return d;
    }

    float process (float x)
    {
        const float qa = inputA.process (x);
        const float hb = inputB.process (x);
        const float dA = phase == 3 ? difference (0, qa * inputGain) : 0.0f;
        const float dB = (phase & 1) != 0 ? difference (1, hb * inputGain) : 0.0f;
        const float dC = 2.0f * difference (2, x * inputGain);
        phase = (phase + 1) & 3;
        return outputA.process (dA) + outputB.process (dB) + dC;
    }
};

// A whole plate with its own data, its banks run by the fast kernel a block at
// a time, against the plain per-sample plate: the same output, within 1e-5 of
// its peak, over three seconds of noise bursts and strikes, up to the longest
// decay.
TEST (PlateKernel, PlateMatchesThePlainPerSamplePlate)
{
    struct Case
    {
        int type;
        bool rate44;
        float decay;
    };
    for (const auto c : { Case { 1, false, 10.0f }, Case { 3, true, 10.0f }, Case { 1, false, 3.0f }, Case { 2, true, 3.0f }, Case { 4, true, 1.0f } })
    {
        SCOPED_TRACE ("type " + std::to_string (c.type));
        auto model = std::make_unique<orvana::PlateModel>();
        model->prepare (c.rate44, c.type);
        model->setDecay (c.decay);
        ReferencePlate reference (*model);

        const double rate = c.rate44 ? 44100.0 : 48000.0;
        const int n = (int) (3.0 * rate);
        std::mt19937 rng (c.type);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        std::vector<float> x ((size_t) n, 0.0f), y ((size_t) n), yr ((size_t) n);
        for (int i = 0; i < n; ++i)
            x[(size_t) i] = (i % 48000) < 6000 ? noise (rng) : ((i % 48000) == 20000 ? 1.0f : 0.0f);

        for (int i = 0; i < n; i += 512)
            model->processBlock (x.data() + i, y.data() + i, std::min (512, n - i));
        double peak = 0.0, worst = 0.0;
        for (int i = 0; i < n; ++i)
        {
            yr[(size_t) i] = reference.process (x[(size_t) i]);
            peak = std::max (peak, (double) std::abs (yr[(size_t) i]));
            worst = std::max (worst, (double) std::abs (y[(size_t) i] - yr[(size_t) i]));
        }
        EXPECT_GT (peak, 0.5);
        EXPECT_LT (worst, 1.0e-5 * peak);
    }
}
} // namespace
