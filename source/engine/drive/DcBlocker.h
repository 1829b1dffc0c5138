/*
 * A first-order high-pass that removes DC, keeping the last input and output as its only state;
 * processBlock runs processSample over a buffer and reset clears that state.
 */
#pragma once

#include "engine/kit/DspKit.h"

namespace orvana
{
// First-order DC blocker after the drive stage: y = x - x1 + c y1.
struct DcBlocker
{
    float coefficient = 0.995f;
    float previousInput = 0.0f;
    float previousOutput = 0.0f;

    void reset() noexcept
    {
        previousInput = 0.0f;
        previousOutput = 0.0f;
    }

    float processSample (float x) noexcept
    {
        if (! bits::isFinite (x))
            x = 0.0f;
        float y = x - previousInput + coefficient * previousOutput;
        // A non-finite result is zeroed so that it cannot stay in the feedback term.
        if (! bits::isFinite (y)) [[unlikely]]
            y = 0.0f;
        previousInput = x;
        previousOutput = y;
        return y;
    }

    void processBlock (const float* input, float* output, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = processSample (input[i]);
    }
};
} // namespace orvana
