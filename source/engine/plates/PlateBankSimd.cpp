// The plate's mode loops: the fast kernel, compiled for every instruction set
// Highway supports here and chosen at run time, and the plain scalar loop it
// is checked and measured against.

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/plates/PlateBankSimd.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/plates/PlateBank.h"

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
template <class V>
struct ModeLanes
{
    V a2, e, w, z, v;
};

template <class D, class V = hn::VFromD<D>>
HWY_INLINE ModeLanes<V> loadModes (D d, const BankView& bank, size_t at)
{
    return { hn::LoadU (d, bank.a2 + at), hn::LoadU (d, bank.e + at), hn::LoadU (d, bank.weight + at),
             hn::LoadU (d, bank.z + at), hn::LoadU (d, bank.v + at) };
}

template <class D, class V = hn::VFromD<D>>
HWY_INLINE void storeModes (D d, const BankView& bank, size_t at, const ModeLanes<V>& m)
{
    hn::StoreU (m.z, d, bank.z + at);
    hn::StoreU (m.v, d, bank.v + at);
}

/** One step of a vector of modes; adds its weighted output to sum. */
template <class V>
HWY_INLINE V stepModes (ModeLanes<V>& m, V in, V sum)
{
    m.v = hn::NegMulAdd (m.e, m.z, hn::MulAdd (m.a2, m.v, in));
    m.z = hn::Add (m.z, m.v);
    return hn::MulAdd (m.w, m.v, sum);
}

// Groups of vectors of modes, each run over every step with its coefficients
// and states in registers (named variables: arrays of vectors end up in
// memory). Per vector and step: three fused multiply-adds and an add. The
// recursion's critical path is two multiply-adds per step (v feeds v through
// a2 v + u and e z1), so six vectors or more keep two FMA pipes busy; with 16
// vector registers some coefficients come from memory operands instead.
template <class D>
HWY_INLINE void runGroup8 (D d, const BankView& bank, size_t first, const float* HWY_RESTRICT u,
                           float* HWY_RESTRICT acc, int steps)
{
    using V = hn::VFromD<D>;
    const size_t count = hn::Lanes (d);
    auto m0 = loadModes (d, bank, first);
    auto m1 = loadModes (d, bank, first + count);
    auto m2 = loadModes (d, bank, first + 2 * count);
    auto m3 = loadModes (d, bank, first + 3 * count);
    auto m4 = loadModes (d, bank, first + 4 * count);
    auto m5 = loadModes (d, bank, first + 5 * count);
    auto m6 = loadModes (d, bank, first + 6 * count);
    auto m7 = loadModes (d, bank, first + 7 * count);
    for (int j = 0; j < steps; ++j)
    {
        const V in = hn::Set (d, u[j]);
        const V s0 = stepModes (m3, in, stepModes (m2, in, stepModes (m1, in, stepModes (m0, in, hn::Zero (d)))));
        const V s1 = stepModes (m7, in, stepModes (m6, in, stepModes (m5, in, stepModes (m4, in, hn::Zero (d)))));
        float* slot = acc + static_cast<size_t> (j) * count;
        hn::Store (hn::Add (hn::Load (d, slot), hn::Add (s0, s1)), d, slot);
    }
    storeModes (d, bank, first, m0);
    storeModes (d, bank, first + count, m1);
    storeModes (d, bank, first + 2 * count, m2);
    storeModes (d, bank, first + 3 * count, m3);
    storeModes (d, bank, first + 4 * count, m4);
    storeModes (d, bank, first + 5 * count, m5);
    storeModes (d, bank, first + 6 * count, m6);
    storeModes (d, bank, first + 7 * count, m7);
}

template <class D>
HWY_INLINE void runGroup6 (D d, const BankView& bank, size_t first, const float* HWY_RESTRICT u,
                           float* HWY_RESTRICT acc, int steps)
{
    using V = hn::VFromD<D>;
    const size_t count = hn::Lanes (d);
    auto m0 = loadModes (d, bank, first);
    auto m1 = loadModes (d, bank, first + count);
    auto m2 = loadModes (d, bank, first + 2 * count);
    auto m3 = loadModes (d, bank, first + 3 * count);
    auto m4 = loadModes (d, bank, first + 4 * count);
    auto m5 = loadModes (d, bank, first + 5 * count);
    for (int j = 0; j < steps; ++j)
    {
        const V in = hn::Set (d, u[j]);
        const V s0 = stepModes (m2, in, stepModes (m1, in, stepModes (m0, in, hn::Zero (d))));
        const V s1 = stepModes (m5, in, stepModes (m4, in, stepModes (m3, in, hn::Zero (d))));
        float* slot = acc + static_cast<size_t> (j) * count;
        hn::Store (hn::Add (hn::Load (d, slot), hn::Add (s0, s1)), d, slot);
    }
    storeModes (d, bank, first, m0);
    storeModes (d, bank, first + count, m1);
    storeModes (d, bank, first + 2 * count, m2);
    storeModes (d, bank, first + 3 * count, m3);
    storeModes (d, bank, first + 4 * count, m4);
    storeModes (d, bank, first + 5 * count, m5);
}

template <class D>
HWY_INLINE void runGroup2 (D d, const BankView& bank, size_t first, const float* HWY_RESTRICT u,
                           float* HWY_RESTRICT acc, int steps)
{
    using V = hn::VFromD<D>;
    const size_t count = hn::Lanes (d);
    auto m0 = loadModes (d, bank, first);
    auto m1 = loadModes (d, bank, first + count);
    for (int j = 0; j < steps; ++j)
    {
        const V in = hn::Set (d, u[j]);
        float* slot = acc + static_cast<size_t> (j) * count;
        hn::Store (stepModes (m1, in, stepModes (m0, in, hn::Load (d, slot))), d, slot);
    }
    storeModes (d, bank, first, m0);
    storeModes (d, bank, first + count, m1);
}

template <class D>
HWY_INLINE void runGroup1 (D d, const BankView& bank, size_t first, const float* HWY_RESTRICT u,
                           float* HWY_RESTRICT acc, int steps)
{
    const size_t count = hn::Lanes (d);
    auto m = loadModes (d, bank, first);
    for (int j = 0; j < steps; ++j)
    {
        float* slot = acc + static_cast<size_t> (j) * count;
        hn::Store (stepModes (m, hn::Set (d, u[j]), hn::Load (d, slot)), d, slot);
    }
    storeModes (d, bank, first, m);
}

void RunBank (const BankView& bank, const float* HWY_RESTRICT u, float* HWY_RESTRICT out, int steps)
{
    constexpr size_t widestVector = 16; // floats
    const hn::CappedTag<float, widestVector> d;
    const size_t count = hn::Lanes (d);

    // One accumulator vector per step: lane l sums the modes of lane l.
    HWY_ALIGN float acc[maxKernelSteps * widestVector];
    const auto zero = hn::Zero (d);
    for (int j = 0; j < steps; ++j)
        hn::Store (zero, d, acc + static_cast<size_t> (j) * count);

    // The layout's padding makes the number of vectors even, so the groups
    // cover it without single vectors (which would wait on their own latency).
    const size_t vectors = static_cast<size_t> (bank.modes) / count;
    size_t v = 0;
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
    for (; v + 8 <= vectors; v += 8) // 32 vector registers
        runGroup8 (d, bank, v * count, u, acc, steps);
#endif
    for (; v + 6 <= vectors; v += 6)
        runGroup6 (d, bank, v * count, u, acc, steps);
    for (; v + 2 <= vectors; v += 2)
        runGroup2 (d, bank, v * count, u, acc, steps);
    for (; v < vectors; ++v)
        runGroup1 (d, bank, v * count, u, acc, steps);

    for (int j = 0; j < steps; ++j)
        out[j] = hn::GetLane (hn::SumOfLanes (d, hn::Load (d, acc + static_cast<size_t> (j) * count)));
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
