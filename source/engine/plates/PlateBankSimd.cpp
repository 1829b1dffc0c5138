// The plate's mode loops: the fast kernel, compiled for every instruction set
// Highway supports here and chosen at run time, and the plain scalar loop it
// is checked and measured against.

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/plates/PlateBankSimd.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/plates/PlateBank.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

HWY_BEFORE_NAMESPACE();
namespace orvana::plates::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// The modes in delta form: with e = 1 + a1 + a2 (small for slow, long modes)
// and v = z - z1, one step is
//
//     v = a2 v - e z1 + u,    z = z1 + v,    out += (gain b) v
//
// The same recursion as z = u - a1 z1 - a2 z2, but the rounding of the large
// state z no longer excites the mode at 1/sin of its angular step, which keeps
// the slow modes (tens of Hz at a quarter rate) about 30 times more precise
// at the same cost. v is the mode's own first difference, so the bank's
// output, the first difference of its weighted sum, is summed from it
// directly.
struct DeltaForm
{
    template <class V>
    struct Lanes
    {
        V a2, e, w, z, v;
    };

    template <class D, class V = hn::VFromD<D>>
    static HWY_INLINE Lanes<V> load (D d, const BankView& bank, size_t at)
    {
        return { hn::LoadU (d, bank.a2 + at), hn::LoadU (d, bank.e + at), hn::LoadU (d, bank.weight + at),
                 hn::LoadU (d, bank.state1 + at), hn::LoadU (d, bank.state2 + at) };
    }

    template <class D, class V>
    static HWY_INLINE void store (D d, const BankView& bank, size_t at, const Lanes<V>& m, bool)
    {
        hn::StoreU (m.z, d, bank.state1 + at);
        hn::StoreU (m.v, d, bank.state2 + at);
    }

    /** One step of a vector of modes; adds its weighted output to sum. */
    template <int Phase, class V>
    static HWY_INLINE V step (Lanes<V>& m, V in, V sum)
    {
        m.v = hn::NegMulAdd (m.e, m.z, hn::MulAdd (m.a2, m.v, in));
        m.z = hn::Add (m.z, m.v);
        return hn::MulAdd (m.w, m.v, sum);
    }
};

// The modes in plain form: z = u - a1 z1 - a2 z2 and the weighted sum of z;
// two multiply-adds per step on the recursion and one for the sum. The two
// states trade places every step (Phase 0 writes the newer into z2, Phase 1
// back into z1), so the loop runs two steps at a time with no moves.
struct PlainForm
{
    template <class V>
    struct Lanes
    {
        V a1, a2, w, z1, z2;
    };

    template <class D, class V = hn::VFromD<D>>
    static HWY_INLINE Lanes<V> load (D d, const BankView& bank, size_t at)
    {
        return { hn::LoadU (d, bank.a1 + at), hn::LoadU (d, bank.a2 + at), hn::LoadU (d, bank.weight + at),
                 hn::LoadU (d, bank.state1 + at), hn::LoadU (d, bank.state2 + at) };
    }

    /** After an odd number of steps the newest state is in z2. */
    template <class D, class V>
    static HWY_INLINE void store (D d, const BankView& bank, size_t at, const Lanes<V>& m, bool oddSteps)
    {
        hn::StoreU (oddSteps ? m.z2 : m.z1, d, bank.state1 + at);
        hn::StoreU (oddSteps ? m.z1 : m.z2, d, bank.state2 + at);
    }

    template <int Phase, class V>
    static HWY_INLINE V step (Lanes<V>& m, V in, V sum)
    {
        if constexpr (Phase == 0)
        {
            m.z2 = hn::NegMulAdd (m.a1, m.z1, hn::NegMulAdd (m.a2, m.z2, in));
            return hn::MulAdd (m.w, m.z2, sum);
        }
        else
        {
            m.z1 = hn::NegMulAdd (m.a1, m.z2, hn::NegMulAdd (m.a2, m.z1, in));
            return hn::MulAdd (m.w, m.z1, sum);
        }
    }
};

// Groups of vectors of modes, each run over every step with its coefficients
// and states in registers (named variables: arrays of vectors end up in
// memory). The vectors of a group come from anywhere in the bank (`at`, in
// floats), so sleeping ones are left out. Per vector and step: three fused
// multiply-adds and an add in delta form, three multiply-adds in plain form.
// The delta recursion's critical path is two multiply-adds per step (v feeds
// v through a2 v + u and e z1), the plain one's one (z1 through a1 z1), so six
// vectors or more keep two FMA pipes busy; with 16 vector registers some
// coefficients come from memory operands instead.
template <class F, int P, class L, class V>
HWY_INLINE V step4 (L& m0, L& m1, L& m2, L& m3, V in, V sum)
{
    return F::template step<P> (m3, in, F::template step<P> (m2, in, F::template step<P> (m1, in, F::template step<P> (m0, in, sum))));
}

template <class F, int P, class L, class V>
HWY_INLINE V step3 (L& m0, L& m1, L& m2, V in, V sum)
{
    return F::template step<P> (m2, in, F::template step<P> (m1, in, F::template step<P> (m0, in, sum)));
}

// Runs `steps` steps of `body (phase, j)`, two at a time (phases 0 and 1),
// and defines `odd`: whether the count was odd (the last step ran in phase 0).
#define ORVANA_PLATE_STEPS(body)                                                 \
    int j = 0;                                                                   \
    for (; j + 2 <= steps; j += 2)                                               \
    {                                                                            \
        body (0, j);                                                             \
        body (1, j + 1);                                                         \
    }                                                                            \
    const bool odd = j < steps;                                                  \
    if (odd)                                                                     \
        body (0, j);

template <class F, bool First, class D>
HWY_INLINE void runGroup8 (D d, const BankView& bank, const std::uint32_t* at, const float* HWY_RESTRICT u,
                           float* HWY_RESTRICT acc, int steps)
{
    using V = hn::VFromD<D>;
    const size_t count = hn::Lanes (d);
    auto m0 = F::load (d, bank, at[0]);
    auto m1 = F::load (d, bank, at[1]);
    auto m2 = F::load (d, bank, at[2]);
    auto m3 = F::load (d, bank, at[3]);
    auto m4 = F::load (d, bank, at[4]);
    auto m5 = F::load (d, bank, at[5]);
    auto m6 = F::load (d, bank, at[6]);
    auto m7 = F::load (d, bank, at[7]);
#define ORVANA_PLATE_STEP8(P, J)                                                                  \
    {                                                                                                    \
        const V in = hn::Set (d, u[J]);                                                               \
        const V s0 = step4<F, P> (m0, m1, m2, m3, in, hn::Zero (d));                                 \
        const V s1 = step4<F, P> (m4, m5, m6, m7, in, hn::Zero (d));                                 \
        float* slot = acc + static_cast<size_t> (J) * count;                                          \
        hn::Store (hn::Add (First ? hn::Zero (d) : hn::Load (d, slot), hn::Add (s0, s1)), d, slot);         \
    }
    ORVANA_PLATE_STEPS (ORVANA_PLATE_STEP8)
#undef ORVANA_PLATE_STEP8
    F::store (d, bank, at[0], m0, odd);
    F::store (d, bank, at[1], m1, odd);
    F::store (d, bank, at[2], m2, odd);
    F::store (d, bank, at[3], m3, odd);
    F::store (d, bank, at[4], m4, odd);
    F::store (d, bank, at[5], m5, odd);
    F::store (d, bank, at[6], m6, odd);
    F::store (d, bank, at[7], m7, odd);
}

template <class F, bool First, class D>
HWY_INLINE void runGroup6 (D d, const BankView& bank, const std::uint32_t* at, const float* HWY_RESTRICT u,
                           float* HWY_RESTRICT acc, int steps)
{
    using V = hn::VFromD<D>;
    const size_t count = hn::Lanes (d);
    auto m0 = F::load (d, bank, at[0]);
    auto m1 = F::load (d, bank, at[1]);
    auto m2 = F::load (d, bank, at[2]);
    auto m3 = F::load (d, bank, at[3]);
    auto m4 = F::load (d, bank, at[4]);
    auto m5 = F::load (d, bank, at[5]);
#define ORVANA_PLATE_STEP6(P, J)                                                                  \
    {                                                                                                    \
        const V in = hn::Set (d, u[J]);                                                               \
        const V s0 = step3<F, P> (m0, m1, m2, in, hn::Zero (d));                                     \
        const V s1 = step3<F, P> (m3, m4, m5, in, hn::Zero (d));                                     \
        float* slot = acc + static_cast<size_t> (J) * count;                                          \
        hn::Store (hn::Add (First ? hn::Zero (d) : hn::Load (d, slot), hn::Add (s0, s1)), d, slot);         \
    }
    ORVANA_PLATE_STEPS (ORVANA_PLATE_STEP6)
#undef ORVANA_PLATE_STEP6
    F::store (d, bank, at[0], m0, odd);
    F::store (d, bank, at[1], m1, odd);
    F::store (d, bank, at[2], m2, odd);
    F::store (d, bank, at[3], m3, odd);
    F::store (d, bank, at[4], m4, odd);
    F::store (d, bank, at[5], m5, odd);
}

template <class F, bool First, class D>
HWY_INLINE void runGroup2 (D d, const BankView& bank, const std::uint32_t* at, const float* HWY_RESTRICT u,
                           float* HWY_RESTRICT acc, int steps)
{
    const size_t count = hn::Lanes (d);
    auto m0 = F::load (d, bank, at[0]);
    auto m1 = F::load (d, bank, at[1]);
#define ORVANA_PLATE_STEP2(P, J)                                                                  \
    {                                                                                                    \
        const auto in = hn::Set (d, u[J]);                                                            \
        float* slot = acc + static_cast<size_t> (J) * count;                                          \
        const auto before = First ? hn::Zero (d) : hn::Load (d, slot);                                   \
        hn::Store (F::template step<P> (m1, in, F::template step<P> (m0, in, before)), d, slot);      \
    }
    ORVANA_PLATE_STEPS (ORVANA_PLATE_STEP2)
#undef ORVANA_PLATE_STEP2
    F::store (d, bank, at[0], m0, odd);
    F::store (d, bank, at[1], m1, odd);
}

template <class F, bool First, class D>
HWY_INLINE void runGroup1 (D d, const BankView& bank, const std::uint32_t* at, const float* HWY_RESTRICT u,
                           float* HWY_RESTRICT acc, int steps)
{
    const size_t count = hn::Lanes (d);
    auto m = F::load (d, bank, at[0]);
#define ORVANA_PLATE_STEP1(P, J)                                                                  \
    {                                                                                                    \
        float* slot = acc + static_cast<size_t> (J) * count;                                          \
        const auto before = First ? hn::Zero (d) : hn::Load (d, slot);                                   \
        hn::Store (F::template step<P> (m, hn::Set (d, u[J]), before), d, slot);                      \
    }
    ORVANA_PLATE_STEPS (ORVANA_PLATE_STEP1)
#undef ORVANA_PLATE_STEP1
    F::store (d, bank, at[0], m, odd);
}
#undef ORVANA_PLATE_STEPS

template <class F, class D>
HWY_INLINE void runVectors (D d, const BankView& bank, const std::uint32_t* at, size_t vectors,
                            const float* HWY_RESTRICT u, float* HWY_RESTRICT acc, int steps)
{
    // The first group sets the steps' accumulators (to 0 plus its sum, as
    // adding to cleared ones would), the others add to them.
    if (vectors == 0)
    {
        const size_t count = hn::Lanes (d);
        for (int j = 0; j < steps; ++j)
            hn::Store (hn::Zero (d), d, acc + static_cast<size_t> (j) * count);
        return;
    }
    // The layout's padding makes the number of vectors of a whole bank even,
    // so the groups cover it without single vectors (which would wait on their
    // own latency); with groups asleep one may be left over.
    size_t v = 0;
    auto group = [&] (auto run, size_t size) HWY_ATTR
    {
        if (v == 0)
            run (std::true_type {});
        else
            run (std::false_type {});
        v += size;
    };
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
    while (v + 8 <= vectors) // 32 vector registers
        group ([&] (auto first) HWY_ATTR { runGroup8<F, decltype (first)::value> (d, bank, at + v, u, acc, steps); }, 8);
#endif
    while (v + 6 <= vectors)
        group ([&] (auto first) HWY_ATTR { runGroup6<F, decltype (first)::value> (d, bank, at + v, u, acc, steps); }, 6);
    while (v + 2 <= vectors)
        group ([&] (auto first) HWY_ATTR { runGroup2<F, decltype (first)::value> (d, bank, at + v, u, acc, steps); }, 2);
    while (v < vectors)
        group ([&] (auto first) HWY_ATTR { runGroup1<F, decltype (first)::value> (d, bank, at + v, u, acc, steps); }, 1);
}

/** Puts to sleep, and clears, each group of the vectors listed whose weighted
    states are all below the bank's state floor, and wakes the others (a
    group asleep beside an awake one in the same vector has run too). */
template <class D>
HWY_INLINE void sleepQuietGroups (D d, const BankView& bank, const std::uint32_t* at, size_t vectors)
{
    const hn::CappedTag<float, sleepGroupModes> d8;
    const size_t lanes8 = hn::Lanes (d8);
    const size_t count = hn::Lanes (d);
    const auto floor = hn::Set (d8, bank.stateFloor);
    const auto zero = hn::Zero (d8);
    for (size_t k = 0; k < vectors; ++k)
    {
        for (size_t first = at[k] / sleepGroupModes * sleepGroupModes; first < at[k] + count; first += sleepGroupModes)
        {
            bool quiet = true;
            for (size_t i = first; i < first + sleepGroupModes && quiet; i += lanes8)
            {
                const auto level = hn::Mul (hn::Abs (hn::LoadU (d8, bank.weight + i)),
                                            hn::Max (hn::Abs (hn::LoadU (d8, bank.state1 + i)), hn::Abs (hn::LoadU (d8, bank.state2 + i))));
                // A NaN state compares false and so never sleeps (the plate resets on it).
                quiet = hn::AllTrue (d8, hn::Lt (level, floor));
            }
            bank.asleep[first / sleepGroupModes] = quiet ? 1 : 0;
            if (quiet)
                for (size_t i = first; i < first + sleepGroupModes; i += lanes8)
                {
                    hn::StoreU (zero, d8, bank.state1 + i);
                    hn::StoreU (zero, d8, bank.state2 + i);
                }
        }
    }
}

/** The vectors (their first modes) with a group awake. */
HWY_INLINE size_t awakeVectors (const BankView& bank, size_t count, std::uint32_t* at)
{
    size_t running = 0;
    const size_t vectors = static_cast<size_t> (bank.modes) / count;
    for (size_t v = 0; v < vectors; ++v)
    {
        const size_t first = v * count / sleepGroupModes;
        const size_t last = (v * count + count - 1) / sleepGroupModes;
        bool awake = bank.asleep == nullptr;
        for (size_t g = first; g <= last && ! awake; ++g)
            awake = bank.asleep[g] == 0;
        if (awake)
            at[running++] = static_cast<std::uint32_t> (v * count);
    }
    return running;
}

template <class F, class D>
HWY_INLINE void runSteps (D d, const BankView& bank, const float* HWY_RESTRICT u, float* HWY_RESTRICT acc, int steps)
{
    const size_t count = hn::Lanes (d);
    std::uint32_t all[maxBankModes]; // as many vectors as modes on the narrowest instruction set
    std::uint32_t awake[maxBankModes];
    const size_t vectors = static_cast<size_t> (bank.modes) / count;
    for (size_t v = 0; v < vectors; ++v)
        all[v] = static_cast<std::uint32_t> (v * count);
    if (bank.asleep == nullptr)
    {
        runVectors<F> (d, bank, all, vectors, u, acc, steps);
        return;
    }

    // Sleep is decided at fixed steps of the bank's own clock (every
    // sleepTestSteps) and waking at the first step whose input reaches the
    // floor, so that where the calls begin and end never changes a sample.
    // Steps with every group awake are gathered into one run of all vectors:
    // a held note runs as if nothing could sleep.
    BankSleep& sleep = *bank.sleep;
    const float wake = bank.inputFloor;
    size_t awakeCount = sleep.anyAsleep ? awakeVectors (bank, count, awake) : vectors;
    int pending = -1; // first step of a run of all vectors not yet made
    auto flush = [&] (int to) HWY_ATTR
    {
        if (pending >= 0 && to > pending)
            runVectors<F> (d, bank, all, vectors, u + pending, acc + static_cast<size_t> (pending) * count, to - pending);
        pending = -1;
    };
    for (int j = 0; j < steps;)
    {
        const int end = std::min (steps, j + sleepTestSteps - sleep.clock);
        int loud = j;
        while (loud < end && u[loud] < wake && u[loud] > -wake) // a NaN is loud
            ++loud;
        if (loud > j)
        {
            if (sleep.anyAsleep)
                runVectors<F> (d, bank, awake, awakeCount, u + j, acc + static_cast<size_t> (j) * count, loud - j);
            else if (pending < 0)
                pending = j;
        }
        if (loud < end)
        {
            if (sleep.anyAsleep)
            {
                std::memset (bank.asleep, 0, static_cast<size_t> (bank.modes) / sleepGroupModes);
                sleep.anyAsleep = false;
                awakeCount = vectors;
            }
            if (pending < 0)
                pending = loud;
            sleep.quiet = false;
        }
        sleep.clock += end - j;
        if (sleep.clock == sleepTestSteps)
        {
            if (sleep.quiet)
            {
                flush (end);
                const std::uint32_t* tested = sleep.anyAsleep ? awake : all;
                sleepQuietGroups (d, bank, tested, awakeCount);
                const auto groups = static_cast<size_t> (bank.modes) / sleepGroupModes;
                sleep.anyAsleep = std::find (bank.asleep, bank.asleep + groups, std::uint8_t { 1 }) != bank.asleep + groups;
                awakeCount = sleep.anyAsleep ? awakeVectors (bank, count, awake) : vectors;
            }
            sleep.clock = 0;
            sleep.quiet = true;
        }
        j = end;
    }
    flush (steps);
}

/** sums[j] = the sum of the lanes of acc's step j, for j = 0 .. steps - 1,
    each exactly as SumOfLanes adds them. */
template <class D>
HWY_INLINE void stepSums (D d, const float* HWY_RESTRICT acc, float* HWY_RESTRICT sums, int steps)
{
    const size_t count = hn::Lanes (d);
    int j = 0;
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
    if (count == 16)
    {
        // The 16-lane sum adds the upper half to the lower, then the upper
        // quarter of that to its lower, then lanes 2 and 3 to lanes 0 and 1,
        // and lane 1 to lane 0. Sixteen steps go through the same additions
        // together, each level's operands gathered from two vectors by one
        // shuffle each.
        const auto add = [] (__m512 a, __m512 b) HWY_ATTR { return _mm512_add_ps (a, b); };
        // Lane 4 q + i of the result holds step 4 i + q: back into step order.
        alignas (64) static constexpr std::int32_t order[16] { 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15 };
        const __m512i toSteps = _mm512_load_si512 (order);
        for (; j + 16 <= steps; j += 16)
        {
            const float* row = acc + static_cast<size_t> (j) * count;
            __m512 w[8], x[4], y[2];
            // Halves: steps 2p and 2p + 1 side by side, 8 lanes each.
            for (int p = 0; p < 8; ++p)
            {
                const __m512 a = _mm512_loadu_ps (row + 32 * p), b = _mm512_loadu_ps (row + 32 * p + 16);
                w[p] = add (_mm512_shuffle_f32x4 (a, b, 0xEE), _mm512_shuffle_f32x4 (a, b, 0x44));
            }
            // Quarters: steps 4r .. 4r + 3, 4 lanes each.
            for (int r = 0; r < 4; ++r)
                x[r] = add (_mm512_shuffle_f32x4 (w[2 * r], w[2 * r + 1], 0xDD), _mm512_shuffle_f32x4 (w[2 * r], w[2 * r + 1], 0x88));
            // Lanes 2 and 3 onto 0 and 1: block q holds steps 8t + q and 8t + 4 + q.
            for (int t = 0; t < 2; ++t)
                y[t] = add (_mm512_shuffle_ps (x[2 * t], x[2 * t + 1], 0xEE), _mm512_shuffle_ps (x[2 * t], x[2 * t + 1], 0x44));
            // Lane 1 onto lane 0.
            const __m512 z = add (_mm512_shuffle_ps (y[0], y[1], 0x88), _mm512_shuffle_ps (y[0], y[1], 0xDD));
            _mm512_storeu_ps (sums + j, _mm512_permutexvar_ps (toSteps, z));
        }
    }
#endif
    for (; j < steps; ++j)
        sums[j] = hn::GetLane (hn::SumOfLanes (d, hn::Load (d, acc + static_cast<size_t> (j) * count)));
}

void RunBank (const BankView& bank, const float* HWY_RESTRICT u, float* HWY_RESTRICT out, int steps)
{
    constexpr size_t widestVector = 16; // floats
    const hn::CappedTag<float, widestVector> d;

    // One accumulator vector per step: lane l sums the modes of lane l. Every
    // step is run once, by the first group of its run setting it.
    HWY_ALIGN float acc[maxKernelSteps * widestVector];

    if (bank.form == BankForm::delta)
    {
        runSteps<DeltaForm> (d, bank, u, acc, steps);
        stepSums (d, acc, out, steps);
    }
    else
    {
        runSteps<PlainForm> (d, bank, u, acc, steps);
        HWY_ALIGN float sums[maxKernelSteps];
        stepSums (d, acc, sums, steps);
        float previous = *bank.previousSum;
        for (int j = 0; j < steps; ++j)
        {
            out[j] = sums[j] - previous;
            previous = sums[j];
        }
        *bank.previousSum = previous;
    }
}

const char* TargetName() { return hwy::TargetName (HWY_TARGET); }
} // namespace orvana::plates::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvana::plates
{
HWY_EXPORT (RunBank);
HWY_EXPORT (TargetName);

void runBank (const BankView& bank, const float* u, float* out, int steps) noexcept
{
    if (steps <= 0)
        return;
    HWY_DYNAMIC_DISPATCH (RunBank) (bank, u, out, steps);
}

const char* bankKernelTarget() noexcept { return HWY_DYNAMIC_DISPATCH (TargetName)(); }

void runBankReference (const ReferenceBankView& bank, const float* u, float* out, int steps) noexcept
{
    for (int j = 0; j < steps; ++j)
    {
        const double in = u[j];
        double sum = 0.0;
        for (int m = 0; m < bank.modes; ++m)
        {
            const double y = bank.b[m] * in - bank.a1[m] * bank.y1[m] - bank.a2[m] * bank.y2[m];
            bank.y2[m] = bank.y1[m];
            bank.y1[m] = y;
            sum += y * bank.gain[m];
        }
        out[j] = static_cast<float> (sum - *bank.previousSum);
        *bank.previousSum = sum;
    }
}
} // namespace orvana::plates
#endif
