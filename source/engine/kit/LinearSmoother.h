#pragma once

#include <cstdint>

namespace orvana
{
// A linear ramp: once every `period` samples the value moves one `step`
// towards the target, never past it; within one step it lands on the target,
// so that a mix ramped to 0 is exactly dry.
struct LinearSmoother
{
    float step = 0.001f;
    float value = 0.0f;
    std::int32_t period = 8;
    std::int32_t counter = 0;

    void configure (float newStep, float newValue, std::int32_t newPeriod) noexcept
    {
        step = newStep;
        value = newValue;
        period = newPeriod;
        counter = 0;
    }

    // Advances one sample towards `target` and returns the value after the step.
    float next (float target) noexcept
    {
        if (++counter >= period)
        {
            if (step < target - value)
                value += step;
            else if (step < value - target)
                value -= step;
            else
                value = target;
            counter = 0;
        }
        return value;
    }

    void setValue (float v) noexcept
    {
        value = v;
        counter = 0;
    }
};
} // namespace orvana
