// The oscillators of all voices, computed together: one SIMD lane per
// oscillator, compiled for every instruction set Highway supports here and
// chosen at run time (dynamic dispatch).
//
// The math is that of Vco::nextSample, step for step; only sin and cos come
// from a shared polynomial (one range reduction for both) instead of the C
// library, and the waveform's division is a reciprocal estimate refined by
// one Newton step, so results agree with the plain form up to float
// rounding.

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/voices/VoiceRenderSimd.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/voices/VoiceEngine.h"
#include "engine/kit/Constants.h"

HWY_BEFORE_NAMESPACE();
namespace orvana::detail::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// sin(x) and cos(x) for |x| up to a few thousand radians: x = j pi/2 + r with
// |r| <= pi/4 (pi/2 split in three parts so j pi/2 is subtracted exactly),
// then minimax polynomials for sin r and cos r and a quadrant swap.
template <class D, class V = hn::VFromD<D>>
HWY_INLINE void sinCos (D d, V x, V& s, V& c)
{
    const hn::RebindToSigned<D> di;

    const V j = hn::Round (hn::Mul (x, hn::Set (d, 0.63661977236758134f)));
    V r = hn::NegMulAdd (j, hn::Set (d, 1.5703125f), x);
    r = hn::NegMulAdd (j, hn::Set (d, 4.837512969970703125e-4f), r);
    r = hn::NegMulAdd (j, hn::Set (d, 7.54978995489188216e-8f), r);
    const V z = hn::Mul (r, r);

    V ps = hn::Set (d, -1.9515295891e-4f);
    ps = hn::MulAdd (ps, z, hn::Set (d, 8.3321608736e-3f));
    ps = hn::MulAdd (ps, z, hn::Set (d, -1.6666654611e-1f));
    const V sinR = hn::MulAdd (hn::Mul (ps, z), r, r);

    V pc = hn::Set (d, 2.443315711809948e-5f);
    pc = hn::MulAdd (pc, z, hn::Set (d, -1.388731625493765e-3f));
    pc = hn::MulAdd (pc, z, hn::Set (d, 4.166664568298827e-2f));
    const V cosR = hn::MulAdd (hn::Mul (pc, z), z, hn::NegMulAdd (hn::Set (d, 0.5f), z, hn::Set (d, 1.0f)));

    const auto q = hn::ConvertTo (di, j);
    const auto one = hn::Set (di, 1);
    const auto two = hn::Set (di, 2);
    const auto swap = hn::RebindMask (d, hn::Eq (hn::And (q, one), one));
    const V sinSign = hn::BitCast (d, hn::ShiftLeft<30> (hn::And (q, two)));
    const V cosSign = hn::BitCast (d, hn::ShiftLeft<30> (hn::And (hn::Add (q, one), two)));

    s = hn::Xor (hn::IfThenElse (swap, cosR, sinR), sinSign);
    c = hn::Xor (hn::IfThenElse (swap, sinR, cosR), cosSign);
}

// One group of Lanes(d) lanes starting at `first`, over n samples: adds
// waveform x weight into acc[i * Lanes(d) + l].
//   withFm:  some lane has FM depth above 0.
//   glide:   some lane's shape is more than a step away from its target
//            (else every shape stands still and its terms are computed once).
//   masked:  some lane stops inside the pass (else every lane runs all n
//            samples; idle voices' lanes run too, with weight 0, and are
//            not kept).
template <bool withFm, bool glide, bool masked, class D>
HWY_INLINE void renderGroup (D d, OscillatorLanes& lanes, size_t first, int n, float* HWY_RESTRICT acc)
{
    using V = hn::VFromD<D>;
    const hn::RebindToSigned<D> di;
    const size_t count = hn::Lanes (d);

    V phase = hn::LoadU (d, lanes.phase + first);
    V fmPhase = hn::LoadU (d, lanes.fmPhase + first);
    V shape = hn::LoadU (d, lanes.shape + first);
    const V increment = hn::LoadU (d, lanes.phaseIncrement + first);
    const V fmIncrement = hn::LoadU (d, lanes.fmIncrement + first);
    const V fmDepth = hn::LoadU (d, lanes.fmDepth + first);
    const V target = hn::LoadU (d, lanes.shapeTarget + first);
    const V runs = hn::LoadU (d, lanes.activeSamples + first);

    const V zero = hn::Zero (d);
    const V one = hn::Set (d, 1.0f);
    const V two = hn::Set (d, 2.0f);
    const V step = hn::Set (d, 0.001f);
    const V twoPi = hn::Set (d, phaseTwoPi);
    const V minusPoint8 = hn::Set (d, -0.8f);
    const V point7 = hn::Set (d, 0.7f);
    const V point2 = hn::Set (d, 0.2f);
    const auto fmOn = hn::Gt (fmDepth, zero);

    // The voice weights: lane l of the group belongs to voice (first + l) / 4.
    const float* weightRow = lanes.voiceWeights + first / 4;
    const auto voiceOfLane = hn::IndicesFromVec (d, count >= 4 ? hn::ShiftRight<2> (hn::Iota (di, 0)) : hn::Zero (di));

    // Shape terms, constant while no lane glides.
    V a = hn::Mul (minusPoint8, shape);
    V onePlusA2 = hn::Add (one, hn::Mul (a, a));
    V twoA = hn::Mul (two, a);
    V gain = hn::Sub (point7, hn::Mul (point2, shape));

    for (int i = 0; i < n; ++i)
    {
        [[maybe_unused]] const auto live = hn::Lt (hn::Set (d, static_cast<float> (i)), runs);

        if constexpr (glide)
        {
            const auto up = hn::Gt (hn::Sub (target, shape), step);
            const auto down = hn::Gt (hn::Sub (shape, target), step);
            const V next = hn::IfThenElse (up, hn::Add (shape, step), hn::IfThenElse (down, hn::Sub (shape, step), shape));
            if constexpr (masked)
                shape = hn::IfThenElse (live, next, shape);
            else
                shape = next;

            a = hn::Mul (minusPoint8, shape);
            onePlusA2 = hn::Add (one, hn::Mul (a, a));
            twoA = hn::Mul (two, a);
            gain = hn::Sub (point7, hn::Mul (point2, shape));
        }

        // Waveform at the present phase.
        V s, c;
        sinCos (d, phase, s, c);
        // 1 / den from the hardware estimate and one Newton step (den lies in
        // 0.04..4): a division costs several times more.
        const V den = hn::Sub (onePlusA2, hn::Mul (twoA, c));
        const V r0 = hn::ApproximateReciprocal (den);
        const V r = hn::Mul (r0, hn::NegMulAdd (den, r0, two));
        const V y = hn::Mul (hn::Mul (s, r), gain);

        // Phase advance, with FM.
        V next = hn::Add (phase, increment);
        if constexpr (withFm)
        {
            V fs, fc;
            sinCos (d, fmPhase, fs, fc);
            next = hn::Add (next, hn::IfThenElseZero (fmOn, hn::Mul (fmDepth, fs)));
            next = hn::IfThenElse (hn::Lt (next, zero), hn::Add (next, twoPi), next);

            V nextFm = hn::Add (fmPhase, fmIncrement);
            nextFm = hn::IfThenElse (hn::Gt (nextFm, twoPi), hn::Sub (nextFm, twoPi), nextFm);
            if constexpr (masked)
                fmPhase = hn::IfThenElse (hn::And (live, fmOn), nextFm, fmPhase);
            else
                fmPhase = hn::IfThenElse (fmOn, nextFm, fmPhase);
        }
        next = hn::IfThenElse (hn::Gt (next, twoPi), hn::Sub (next, twoPi), next);
        if constexpr (masked)
            phase = hn::IfThenElse (live, next, phase);
        else
            phase = next;

        const V w = hn::TableLookupLanes (hn::LoadU (d, weightRow + static_cast<size_t> (i) * weightStride), voiceOfLane);
        float* slot = acc + static_cast<size_t> (i) * count;
        hn::StoreU (hn::MulAdd (y, w, hn::LoadU (d, slot)), d, slot);
    }

    hn::StoreU (phase, d, lanes.phase + first);
    hn::StoreU (fmPhase, d, lanes.fmPhase + first);
    hn::StoreU (shape, d, lanes.shape + first);
}

template <bool withFm, class D>
HWY_INLINE void renderGroupFor (D d, OscillatorLanes& lanes, size_t first, int n, float* HWY_RESTRICT acc, bool glide, bool masked)
{
    if (glide)
    {
        if (masked)
            renderGroup<withFm, true, true> (d, lanes, first, n, acc);
        else
            renderGroup<withFm, true, false> (d, lanes, first, n, acc);
    }
    else
    {
        if (masked)
            renderGroup<withFm, false, true> (d, lanes, first, n, acc);
        else
            renderGroup<withFm, false, false> (d, lanes, first, n, acc);
    }
}

void RenderLanes (OscillatorLanes& lanes, int n, float* const* out)
{
    const hn::CappedTag<float, 16> d;
    const size_t count = hn::Lanes (d);
    HWY_ALIGN float acc[maxRenderSamples * 16];

    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < n; ++i)
            out[k][i] = 0.0f;

    auto clearAcc = [&]
    {
        for (size_t i = 0; i < static_cast<size_t> (n) * count; ++i)
            acc[i] = 0.0f;
    };

    // Adds acc into the four sums; lane l of the group at `first` is
    // oscillator (first + l) mod 4.
    auto flushAcc = [&] (size_t first)
    {
        for (int i = 0; i < n; ++i)
            for (size_t l = 0; l < count; ++l)
                out[(first + l) & 3][i] += acc[static_cast<size_t> (i) * count + l];
    };

    // With a multiple of four lanes every group maps lane l to oscillator
    // l mod 4, so all groups share one accumulator.
    const bool shared = count % 4 == 0;
    clearAcc();

    // The voices whose lanes fall into a group.
    const size_t voicesPerGroup = count >= 4 ? count / 4 : 1;
    const std::uint32_t groupVoices = (1u << voicesPerGroup) - 1u;

    for (size_t first = 0; first < static_cast<size_t> (numRenderLanes); first += count)
    {
        const std::uint32_t group = groupVoices << (first / 4);
        if ((lanes.liveVoices & group) == 0)
            continue;

        const bool anyFm = (lanes.fmVoices & group) != 0;
        const bool glide = (lanes.glidingVoices & group) != 0;
        const bool masked = (lanes.stoppingVoices & group) != 0;

        if (anyFm)
            renderGroupFor<true> (d, lanes, first, n, acc, glide, masked);
        else
            renderGroupFor<false> (d, lanes, first, n, acc, glide, masked);

        if (! shared)
        {
            flushAcc (first);
            clearAcc();
        }
    }

    if (shared)
        flushAcc (0);
}
} // namespace orvana::detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvana::detail
{
HWY_EXPORT (RenderLanes);

void renderOscillatorLanes (OscillatorLanes& lanes, int numSamples, float* const out[4]) noexcept
{
    HWY_DYNAMIC_DISPATCH (RenderLanes) (lanes, numSamples, out);
}
} // namespace orvana::detail
#endif
