#pragma once

// The mode loops of the plate resonator.
//
// A bank is a set of damped two-pole resonators driven by one common input.
// With b the input scale of a mode, its recursion
//
//     y = b u - a1 y1 - a2 y2,        sum += gain y
//
// is run on the scaled state z = y / b, in delta form: with e = 1 + a1 + a2
// (small for slow modes, and kept as its own single-precision coefficient,
// so a1 = e - 1 - a2) and v = z - z1,
//
//     v = a2 v - e z1 + u,    z = z1 + v
//
// the same recursion, but one in which rounding the large, slowly moving state
// z hardly excites the mode, so slow modes stay precise in single precision.
// A bank gives per step the first difference of its weighted sum (its
// contribution to the plate's output): the sum of (gain b) v.
//
// Per-mode arrays are structures of arrays, padded to a multiple of
// `layoutLanes` with modes whose coefficients and weights are all 0.
//
// The fast kernel (runBank) runs several steps at once: since the input of a
// step never depends on the bank's own output, a group of modes is held in
// registers and run over every step before the next group is loaded, so the
// cost is the arithmetic alone. It is compiled for each instruction set
// Highway supports here and chosen at run time.

#include <cstdint>

namespace orvana::plates
{
/** Every per-mode array is padded to a multiple of this: two of the widest
    vectors, so that the kernel's groups of vectors always come out even. */
inline constexpr int layoutLanes = 32;

/** Largest number of steps one runBank call takes. */
inline constexpr int maxKernelSteps = 256;

/** A bank in the scaled delta form. `modes` is a multiple of layoutLanes; the
    arrays hold that many entries. */
struct BankView
{
    const float* a2 = nullptr;
    const float* e = nullptr;      // 1 + a1 + a2
    const float* weight = nullptr; // gain x b
    float* z = nullptr;            // last scaled output
    float* v = nullptr;            // its last difference
    int modes = 0;
};

/** The plain form's a1 of a mode given by a2 and e (exact in double precision). */
inline double plainA1 (float a2, float e) noexcept
{
    return static_cast<double> (e) - 1.0 - static_cast<double> (a2);
}

/** Steps every mode of the bank `steps` times (1 to maxKernelSteps) with the
    inputs u[0..steps) and writes each step's output, the first difference of
    the weighted mode sum, to out[0..steps). The states advance by `steps`. */
void runBank (const BankView& bank, const float* u, float* out, int steps) noexcept;

/** A bank in the plain form y = b u - a1 y1 - a2 y2, sum of gain y, in double
    precision. */
struct ReferenceBankView
{
    const double* a1 = nullptr;
    const double* a2 = nullptr;
    const double* b = nullptr;
    const double* gain = nullptr;
    double* y1 = nullptr;
    double* y2 = nullptr;
    double* previousSum = nullptr; // the weighted sum of the last step
    int modes = 0;
};

/** The plain scalar loop: one mode after the other, one step at a time, in
    double precision; writes the first differences of the weighted sums. The
    reference the fast kernel is checked and measured against: it stays far
    closer to the exact result than any single-precision loop. */
void runBankReference (const ReferenceBankView& bank, const float* u, float* out, int steps) noexcept;

/** Name of the instruction set runBank uses on this machine. */
const char* bankKernelTarget() noexcept;
} // namespace orvana::plates
