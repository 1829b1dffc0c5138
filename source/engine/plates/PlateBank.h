#pragma once

// The mode loops of the plate resonator.
//
// A bank is a set of damped two-pole resonators driven by one common input.
// With b the input scale of a mode, its recursion
//
//     y = b u - a1 y1 - a2 y2,        sum += gain y
//
// runs on the scaled state z = y / b (weight = gain b), in one of two forms:
//
// - The delta form, for the slow modes of the lowest bank: with
//   e = 1 + a1 + a2 (small for slow modes, and kept as its own single-precision
//   coefficient, so a1 = e - 1 - a2) and v = z - z1,
//
//       v = a2 v - e z1 + u,    z = z1 + v,    out += weight v
//
//   the same recursion, but one in which rounding the large, slowly moving
//   state z hardly excites the mode, so slow modes stay precise in single
//   precision. The bank's output, the first difference of its weighted sum, is
//   summed from the modes' own differences v.
//
// - The plain form, for the higher banks, whose modes turn by a large angle
//   per step so that rounding hardly excites them anyway:
//
//       z = u - a1 z1 - a2 z2,      S = sum of weight z,    out = S - S1
//
//   one vector operation less per mode and step.
//
// Per-mode arrays are structures of arrays, padded to a multiple of
// `layoutLanes` with modes whose coefficients and weights are all 0.
//
// The fast kernel (runBank) runs several steps at once: since the input of a
// step never depends on the bank's own output, a group of modes is held in
// registers and run over every step before the next group is loaded, so the
// cost is the arithmetic alone. It is compiled for each instruction set
// Highway supports here and chosen at run time.
//
// Sleeping groups: every sleepTestSteps steps of a bank whose input has
// stayed below its input floor since the last test, each group of
// `sleepGroupModes` modes whose every weighted state has fallen below the
// state floor is cleared and skipped from then on. The first step whose input
// reaches the floor wakes every group. A held note therefore never pays for
// the test, and where calls begin and end changes no sample.

#include <cstdint>

namespace orvana::plates
{
/** Every per-mode array is padded to a multiple of this: two of the widest
    vectors, so that the kernel's groups of vectors always come out even. */
inline constexpr int layoutLanes = 32;

/** Largest number of modes of a bank. */
inline constexpr int maxBankModes = 2272;

/** Largest number of steps one runBank call takes. */
inline constexpr int maxKernelSteps = 256;

/** Modes that fall asleep and wake together. */
inline constexpr int sleepGroupModes = 8;

/** Steps of a bank between two tests for sleep. */
inline constexpr int sleepTestSteps = 128;

/** Where a bank's sleep stands between calls. */
struct BankSleep
{
    std::int32_t clock = 0; // steps since the last test
    bool quiet = true;      // no input at the floor since the last test
    bool anyAsleep = false;
};

enum class BankForm : std::uint8_t
{
    delta, // v = a2 v - e z1 + u, z = z1 + v
    plain  // z = u - a1 z1 - a2 z2
};

/** A bank of scaled modes. `modes` is a multiple of layoutLanes, at most
    maxBankModes; the arrays hold that many entries. */
struct BankView
{
    BankForm form = BankForm::delta;
    const float* a1 = nullptr;     // plain form
    const float* a2 = nullptr;
    const float* e = nullptr;      // delta form: 1 + a1 + a2
    const float* weight = nullptr; // gain x b
    float* state1 = nullptr;       // the last scaled output z
    float* state2 = nullptr;       // delta form: its last difference v; plain form: the output before, z2
    float* previousSum = nullptr;  // plain form: the weighted sum of the last step
    /** One flag per group of sleepGroupModes modes (modes / sleepGroupModes
        of them), or null: the groups never sleep. */
    std::uint8_t* asleep = nullptr;
    BankSleep* sleep = nullptr; // with asleep
    float inputFloor = 0.0f; // groups may fall asleep while every |u| of a call stays below this
    float stateFloor = 0.0f; // ... once every |weight z| of theirs is below this
    int modes = 0;
};

/** The plain form's a1 of a delta-form mode given by a2 and e (exact in double precision). */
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
    double precision, never asleep; writes the first differences of the
    weighted sums. The reference both forms of the fast kernel are checked and
    measured against: it stays far closer to the exact result than any
    single-precision loop. */
void runBankReference (const ReferenceBankView& bank, const float* u, float* out, int steps) noexcept;

/** Name of the instruction set runBank uses on this machine. */
const char* bankKernelTarget() noexcept;
} // namespace orvana::plates
