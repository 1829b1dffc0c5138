#pragma once

#include <array>

namespace orvana
{
// The range (min, max) of each of the 46 modulation targets; index = target - 1.
struct ModTargetRange
{
    float min = 0.0f;
    float max = 1.0f;
};

using ModTargetRanges = std::array<ModTargetRange, 46>;
} // namespace orvana
