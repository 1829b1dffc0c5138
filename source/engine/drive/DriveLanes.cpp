/*
 * Runs the drive stage of all four buses as the four lanes of one vector, so that lane k always
 * carries bus k. Coefficients packs what the preamps and DC blockers compute from their controls,
 * and States packs their filter, saturator and DC memory. States::process then runs one sample of
 * every bus. processDrive reads both at the start of a call and writes only the states back at its
 * end, so the Preamp and DcBlocker state fields are stale while a call runs. Coefficients of
 * preamps that still glide are packed again after every control step.
 */
#include "engine/drive/DriveLanes.h"

#include "engine/kit/Lanes4.h"

namespace orvana
{
namespace
{
using kit::lanes::Float4;
using kit::lanes::Mask4;

// Lane k gets field applied to preamp k, so the lane order always matches the bus order.
template <typename F>
Float4 lanesOf (const std::array<Preamp, 4>& p, F field) noexcept
{
    return Float4::set (field (p[0]), field (p[1]), field (p[2]), field (p[3]));
}

/** A trapezoidal state-variable filter's coefficients (SvfSection) per lane. */
struct SvfLanes
{
    Float4 gPerHz, g, gPlusK, a1, cutoff;

    // section picks which SvfSection of a preamp to read, so one template serves both the input
    // high-pass and the bell.
    template <typename F>
    static SvfLanes of (const std::array<Preamp, 4>& p, F section) noexcept
    {
        return { lanesOf (p, [&] (const Preamp& q) { return section (q).gPerHz; }),
                 lanesOf (p, [&] (const Preamp& q) { return section (q).g; }),
                 lanesOf (p, [&] (const Preamp& q) { return section (q).gPlusK; }),
                 lanesOf (p, [&] (const Preamp& q) { return section (q).a1; }),
                 lanesOf (p, [&] (const Preamp& q) { return section (q).cutoff; }) };
    }
};

// lastCutoff is kept per lane because each preamp's bell section glides on its own.
struct SvfStateLanes
{
    Float4 hp, lp, bp, lastCutoff;

    template <typename F>
    static SvfStateLanes of (const std::array<Preamp, 4>& p, F state) noexcept
    {
        return { lanesOf (p, [&] (const Preamp& q) { return state (q).hp; }),
                 lanesOf (p, [&] (const Preamp& q) { return state (q).lp; }),
                 lanesOf (p, [&] (const Preamp& q) { return state (q).bp; }),
                 lanesOf (p, [&] (const Preamp& q) { return state (q).lastCutoff; }) };
    }

    // state is the writable twin of the accessor given to of; the lanes are stored to aligned
    // scratch arrays and copied out one preamp at a time.
    template <typename F>
    void storeTo (std::array<Preamp, 4>& p, F state) const noexcept
    {
        alignas (16) float h[4], l[4], b[4], c[4];
        hp.store (h);
        lp.store (l);
        bp.store (b);
        lastCutoff.store (c);
        for (std::size_t k = 0; k < 4; ++k)
        {
            SvfState& s = state (p[k]);
            s.hp = h[k];
            s.lp = l[k];
            s.bp = b[k];
            s.lastCutoff = c[k];
        }
    }

    // SvfSection::step.
    void step (const SvfLanes& c, Float4 x) noexcept
    {
        // The integrators are rebuilt from the last outputs with the g of the cutoff used last
        // time (lastCutoff x gPerHz), while the new step uses the current g. lastCutoff is
        // overwritten only after that, so the next step sees this step's cutoff.
        const Float4 gPrev = lastCutoff * c.gPerHz;
        const Float4 s1 = bp + gPrev * hp;
        const Float4 s2 = lp + gPrev * bp;
        const Float4 h = (x - c.gPlusK * s1 - s2) * c.a1;
        const Float4 b = c.g * h + s1;
        const Float4 l = c.g * b + s2;
        lastCutoff = c.cutoff;
        // Only l is tested: h feeds b and b feeds l, so a non-finite term in any of them reaches
        // l. A failing lane restarts all three states from zero, and the other lanes keep theirs.
        const Mask4 ok = kit::lanes::finite (l);
        const Float4 zero = Float4::set (0.0f);
        hp = kit::lanes::select (ok, h, zero);
        bp = kit::lanes::select (ok, b, zero);
        lp = kit::lanes::select (ok, l, zero);
    }
};

/** A one-pole's coefficients (OnePoleSection) per lane. */
struct OnePoleLanes
{
    Float4 lpGain, hpFeedback, inverseCutoff;

    template <typename F>
    static OnePoleLanes of (const std::array<Preamp, 4>& p, F section) noexcept
    {
        return { lanesOf (p, [&] (const Preamp& q) { return section (q).lpGain; }),
                 lanesOf (p, [&] (const Preamp& q) { return section (q).hpFeedback; }),
                 lanesOf (p, [&] (const Preamp& q) { return section (q).inverseCutoff; }) };
    }
};

struct OnePoleStateLanes
{
    Float4 lp, scaledHp;

    template <typename F>
    static OnePoleStateLanes of (const std::array<Preamp, 4>& p, F state) noexcept
    {
        return { lanesOf (p, [&] (const Preamp& q) { return state (q).lp; }),
                 lanesOf (p, [&] (const Preamp& q) { return state (q).scaledHp; }) };
    }

    template <typename F>
    void storeTo (std::array<Preamp, 4>& p, F state) const noexcept
    {
        alignas (16) float l[4], h[4];
        lp.store (l);
        scaledHp.store (h);
        for (std::size_t k = 0; k < 4; ++k)
        {
            OnePoleState& s = state (p[k]);
            s.lp = l[k];
            s.scaledHp = h[k];
        }
    }

    // OnePoleSection::process.
    Float4 process (const OnePoleLanes& c, Float4 x) noexcept
    {
        // v is the scaled high-pass and l the low-pass output. A lane whose l is non-finite clears
        // both states and returns 0, because the selected lp is what is returned.
        const Float4 v = (x - lp) * c.lpGain - c.hpFeedback * scaledHp;
        const Float4 l = x - v * c.inverseCutoff;
        const Mask4 ok = kit::lanes::finite (l);
        const Float4 zero = Float4::set (0.0f);
        scaledHp = kit::lanes::select (ok, v, zero);
        lp = kit::lanes::select (ok, l, zero);
        return lp;
    }
};

/** Everything the signal path reads from the preamps and DC blockers. */
struct Coefficients
{
    // The fields read only by read stay fixed for a whole call; readMoving refreshes the ones the
    // control step changes.
    SvfLanes inputHighPass;
    OnePoleLanes shelf;
    Float4 shelfDry, shelfLowpass;
    SvfLanes bell;
    Float4 bellLowpass, bellDry, bellBandpass, bellHighpass;
    Float4 drive, bias, shapedBias, inverseDrive;
    OnePoleLanes cutFilter;
    Float4 outputGain;
    Float4 dcCoefficient;

    void read (const std::array<Preamp, 4>& p, const std::array<DcBlocker, 4>& dc) noexcept
    {
        inputHighPass = SvfLanes::of (p, [] (const Preamp& q) -> const SvfSection& { return q.inputHighPass; });
        shelf = OnePoleLanes::of (p, [] (const Preamp& q) -> const OnePoleSection& { return q.shelf.section; });
        shelfDry = lanesOf (p, [] (const Preamp& q) { return q.shelf.dryWeight.value; });
        shelfLowpass = lanesOf (p, [] (const Preamp& q) { return q.shelf.lowpassWeight.value; });
        drive = lanesOf (p, [] (const Preamp& q) { return q.saturator.drive; });
        bias = lanesOf (p, [] (const Preamp& q) { return q.saturator.bias; });
        shapedBias = lanesOf (p, [] (const Preamp& q) { return q.saturator.shapedBias; });
        inverseDrive = lanesOf (p, [] (const Preamp& q) { return q.saturator.inverseDrive; });
        // The DC coefficient is taken per lane, so each bus keeps its own blocker setting.
        dcCoefficient = Float4::set (dc[0].coefficient, dc[1].coefficient, dc[2].coefficient, dc[3].coefficient);
        readMoving (p);
    }

    /** What the per-sample control step changes. */
    void readMoving (const std::array<Preamp, 4>& p) noexcept
    {
        bell = SvfLanes::of (p, [] (const Preamp& q) -> const SvfSection& { return q.bell.section; });
        bellLowpass = lanesOf (p, [] (const Preamp& q) { return q.bell.lowpass.value; });
        bellDry = lanesOf (p, [] (const Preamp& q) { return q.bell.dry.value; });
        bellBandpass = lanesOf (p, [] (const Preamp& q) { return q.bell.bandpass.value; });
        bellHighpass = lanesOf (p, [] (const Preamp& q) { return q.bell.highpass.value; });
        cutFilter = OnePoleLanes::of (p, [] (const Preamp& q) -> const OnePoleSection& { return q.cutFilter; });
        outputGain = lanesOf (p, [] (const Preamp& q) { return q.outputGain.value; });
    }
};

/** The clipped polynomial and its antiderivative (AdaaSaturator::shape and
    ::antiderivative) per lane. */
Float4 shape (Float4 x) noexcept
{
    // Odd in x: the polynomial multiplies x by terms in |x|. At or beyond clipPoint the result is
    // 1 carrying the sign of x.
    const Float4 a = kit::lanes::abs (x);
    const Float4 inside = (a * Float4::set (0.012180733f) - Float4::set (0.27502313f)) * x * a + x;
    return kit::lanes::select (a < Float4::set (AdaaSaturator::clipPoint), inside, kit::lanes::copySign (Float4::set (1.0f), x));
}

Float4 antiderivative (Float4 x) noexcept
{
    // Even in x. Past clipPoint shape is a constant of magnitude 1, so this continues as |x| minus
    // a constant.
    const Float4 a = kit::lanes::abs (x);
    const Float4 inside = x * x * (Float4::set (0.5f) - Float4::set (0.09167438f) * a + Float4::set (0.0030451831f) * x * x);
    return kit::lanes::select (a < Float4::set (AdaaSaturator::clipPoint), inside, a - Float4::set (0.6847736f));
}

// The per-lane memory of every stage of the path. It is filled by read, advanced by process, and
// returned by write.
struct States
{
    SvfStateLanes inputHighPass;
    OnePoleStateLanes shelf;
    SvfStateLanes bell;
    Float4 saturatorPrevious, saturatorPreviousAntiderivative;
    OnePoleStateLanes cutFilter;
    Float4 dcPreviousInput, dcPreviousOutput;

    void read (const std::array<Preamp, 4>& p, const std::array<DcBlocker, 4>& dc) noexcept
    {
        inputHighPass = SvfStateLanes::of (p, [] (const Preamp& q) -> const SvfState& { return q.inputHighPassState; });
        shelf = OnePoleStateLanes::of (p, [] (const Preamp& q) -> const OnePoleState& { return q.shelfState; });
        bell = SvfStateLanes::of (p, [] (const Preamp& q) -> const SvfState& { return q.bellState; });
        saturatorPrevious = lanesOf (p, [] (const Preamp& q) { return q.saturatorState.previous; });
        saturatorPreviousAntiderivative = lanesOf (p, [] (const Preamp& q) { return q.saturatorState.previousAntiderivative; });
        cutFilter = OnePoleStateLanes::of (p, [] (const Preamp& q) -> const OnePoleState& { return q.cutFilterState; });
        dcPreviousInput = Float4::set (dc[0].previousInput, dc[1].previousInput, dc[2].previousInput, dc[3].previousInput);
        dcPreviousOutput = Float4::set (dc[0].previousOutput, dc[1].previousOutput, dc[2].previousOutput, dc[3].previousOutput);
    }

    // Every field goes to its own preamp or blocker member, so the order of these stores does not
    // matter.
    void write (std::array<Preamp, 4>& p, std::array<DcBlocker, 4>& dc) const noexcept
    {
        inputHighPass.storeTo (p, [] (Preamp& q) -> SvfState& { return q.inputHighPassState; });
        shelf.storeTo (p, [] (Preamp& q) -> OnePoleState& { return q.shelfState; });
        bell.storeTo (p, [] (Preamp& q) -> SvfState& { return q.bellState; });
        cutFilter.storeTo (p, [] (Preamp& q) -> OnePoleState& { return q.cutFilterState; });
        alignas (16) float sp[4], sf[4], di[4], dout[4];
        saturatorPrevious.store (sp);
        saturatorPreviousAntiderivative.store (sf);
        dcPreviousInput.store (di);
        dcPreviousOutput.store (dout);
        for (std::size_t k = 0; k < 4; ++k)
        {
            p[k].saturatorState.previous = sp[k];
            p[k].saturatorState.previousAntiderivative = sf[k];
            dc[k].previousInput = di[k];
            dc[k].previousOutput = dout[k];
        }
    }

    // AdaaSaturator::saturate.
    Float4 saturate (const Coefficients& c, Float4 x) noexcept
    {
        const Float4 zero = Float4::set (0.0f);
        const Float4 limit = Float4::set (AdaaSaturator::inputLimit);
        // The clamp tests !(|in| <= limit) so that NaN lanes count as outside. A NaN is neither
        // above nor below zero, so it becomes 0; +inf becomes limit and -inf becomes -limit.
        Float4 in = x * c.drive + c.bias;
        const Mask4 outside = ! (kit::lanes::abs (in) <= limit);
        if (kit::lanes::any (outside)) [[unlikely]]
            in = kit::lanes::select (outside, kit::lanes::select (in > zero, limit, kit::lanes::select (in < zero, -limit, zero)), in);

        // The output is the mean of shape over [previous, in], computed as the difference of
        // antiderivatives divided by d. For example, with previous = 0.5 and in = 0.5005, d² =
        // 2.5e-7 < 1e-6, so shape at the midpoint is used in place of the ill-conditioned
        // quotient.
        const Float4 d = in - saturatorPrevious;
        const Float4 antiderivativeIn = antiderivative (in);
        const Float4 clip = Float4::set (AdaaSaturator::clipPoint);
        const Float4 midpoint = shape (kit::lanes::clamp (Float4::set (0.5f) * (in + saturatorPrevious), -clip, clip));
        const Float4 one = Float4::set (1.0f);
        // Both branches are computed in every lane, so a lane with d = 0 still divides. The select
        // below discards that value, and the clamp keeps the mean inside shape's range of ±1.
        const Float4 mean = kit::lanes::clamp ((antiderivativeIn - saturatorPreviousAntiderivative) * kit::lanes::fastReciprocal (d), -one, one);
        // The memory advances whichever branch is picked, so the next difference starts from this
        // input.
        saturatorPrevious = in;
        saturatorPreviousAntiderivative = antiderivativeIn;
        return kit::lanes::select (d * d < Float4::set (1.0e-6f), midpoint, mean);
    }

    // Preamp::processSample, then DcBlocker::processSample.
    Float4 process (const Coefficients& c, Float4 x) noexcept
    {
        // Non-finite input becomes 0 before the scaling, as in Preamp::processSample; u, the
        // high-passed input, is the clean signal reused below.
        inputHighPass.step (c.inputHighPass, Float4::set (Preamp::inputScale) * kit::lanes::finiteOrZero (x));
        const Float4 u = inputHighPass.hp;
        const Float4 lpS = shelf.process (c.shelf, u);
        // The shelf output is a weighted sum of its dry input and its one-pole low-pass.
        const Float4 v = c.shelfDry * kit::lanes::finiteOrZero (u) + c.shelfLowpass * lpS;
        bell.step (c.bell, v);
        const Float4 mix = bell.lp * c.bellLowpass + kit::lanes::finiteOrZero (v) * c.bellDry + bell.bp * c.bellBandpass
                           + bell.hp * c.bellHighpass;
        // Only what the shelf and bell added (mix - u) is saturated. shapedBias is removed and
        // inverseDrive applied before the clean u is added back.
        const Float4 w = (saturate (c, mix - u) - c.shapedBias) * c.inverseDrive + u;
        const Float4 driven = cutFilter.process (c.cutFilter, w) * c.outputGain;

        // DcBlocker::processSample inlined per lane: a non-finite input or result becomes 0 before
        // it is stored.
        const Float4 dcIn = kit::lanes::finiteOrZero (driven);
        const Float4 y = kit::lanes::finiteOrZero (dcIn - dcPreviousInput + c.dcCoefficient * dcPreviousOutput);
        dcPreviousInput = dcIn;
        dcPreviousOutput = y;
        return y;
    }
};
} // namespace

void processDrive (std::array<Preamp, 4>& preamps, std::array<DcBlocker, 4>& dcBlockers,
                   const float* const input[4], float* const output[4], int n) noexcept
{
    // With n <= 0 nothing is read or written, and the states stay as they were.
    if (n <= 0)
        return;

    // Preamps whose controls still glide take their control step per sample.
    std::array<bool, 4> gliding {};
    bool anyGliding = false;
    for (std::size_t k = 0; k < 4; ++k)
    {
        // The choice is made once per call. Targets cannot change inside the call, so a preamp at
        // rest stays at rest. A gliding preamp that reaches rest mid-call keeps stepping, which by
        // controlsAtRest's definition changes nothing bit for bit.
        gliding[k] = ! preamps[k].controlsAtRest();
        anyGliding = anyGliding || gliding[k];
    }
    // It runs before every sample, as processSample calls advanceControls first.
    auto controlStep = [&] (Coefficients& c)
    {
        for (std::size_t k = 0; k < 4; ++k)
            if (gliding[k])
                preamps[k].advanceControls();
        c.readMoving (preamps);
    };

    Coefficients c;
    c.read (preamps, dcBlockers);
    States s;
    s.read (preamps, dcBlockers);

    // Four samples at a time: the buses' rows turned into per-sample columns
    // and back.
    int i = 0;
    // Each x[k] first holds four consecutive samples of bus k. Every input block is loaded before
    // its outputs are stored, so output[k] may be input[k].
    for (; i + 4 <= n; i += 4)
    {
        Float4 x[4] { Float4::load (input[0] + i), Float4::load (input[1] + i), Float4::load (input[2] + i),
                      Float4::load (input[3] + i) };
        // After this, x[j] holds sample i + j of buses 0..3, the shape s.process needs; the second
        // transpose restores rows per bus.
        kit::lanes::transpose (x[0], x[1], x[2], x[3]);
        for (auto& sample : x)
        {
            // The control step stays per sample inside a block, so gliding lanes match the
            // one-sample reference.
            if (anyGliding)
                controlStep (c);
            sample = s.process (c, sample);
        }
        kit::lanes::transpose (x[0], x[1], x[2], x[3]);
        for (std::size_t k = 0; k < 4; ++k)
            x[k].store (output[k] + i);
    }
    // Handles the samples left after the blocks: with n = 10, blocks start at 0 and 4, and this
    // loop takes i = 8 and 9.
    for (; i < n; ++i)
    {
        if (anyGliding)
            controlStep (c);
        alignas (16) float y[4];
        // One sample of each bus is gathered into the lanes and scattered back after processing.
        s.process (c, Float4::set (input[0][i], input[1][i], input[2][i], input[3][i])).store (y);
        for (std::size_t k = 0; k < 4; ++k)
            output[k][i] = y[k];
    }

    // Only states are written back. The preamps' coefficients were advanced in place by
    // advanceControls.
    s.write (preamps, dcBlockers);
}
} // namespace orvana
