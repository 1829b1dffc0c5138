#pragma once

// The plate's rate-conversion low-passes run a pass of samples at a time: the
// same 16th-order Butterworth designs and direct-form-I recursion as
// QuarterbandIir and HalfbandIir (IirLowpass.h), with the same results up to
// the rounding of double-precision sums. The input half of each step (a
// 17-tap filter of the inputs) is computed for the whole pass with SIMD; the
// recursive half runs sample by sample with fused multiply-adds. Compiled for
// each instruction set Highway supports here and chosen at run time.

namespace orvana::plates
{
/** The last 16 inputs and outputs of a filter, oldest first. */
struct LowpassHistory
{
    double input[16] {};
    double output[16] {};

    void clear() noexcept
    {
        for (int k = 0; k < 16; ++k)
            input[k] = output[k] = 0.0;
    }
};

enum class LowpassDesign
{
    quarterBand, // cut-off at an eighth of the rate (QuarterbandIir)
    halfBand     // cut-off at a quarter of the rate (HalfbandIir)
};

/** Filters n samples (1 to maxLowpassPass). Outputs of magnitude 1e-6 or less
    read as exactly 0 while the history keeps the exact value; a non-finite
    input is taken as 0. `input` and `output` may be the same array. */
void runLowpass (LowpassDesign design, LowpassHistory& history, const float* input, float* output, int n) noexcept;

inline constexpr int maxLowpassPass = 256;

/** Four filters of one design over the same n samples (1 to maxLowpassPass),
    the four as the lanes of one vector: filter k exactly as runLowpass with
    histories[k], input[k] and output[k], bit for bit. A null history leaves
    its lane unused (its input and output are not touched). input[k] and
    output[k] may be the same array. */
void runLowpass4 (LowpassDesign design, LowpassHistory* const histories[4], const float* const input[4],
                  float* const output[4], int n) noexcept;
} // namespace orvana::plates
