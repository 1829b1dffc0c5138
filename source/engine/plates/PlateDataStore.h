#pragma once

// Storage behind plateModeData(): the generated data files under
// resources/plates/ define one PlateModeData per plate type with this header;
// nothing else includes it.
//
// The generated files keep frequencies as whole units of 0.1 mHz and weights
// as whole units of 1e-4; both are turned into the engine's form here, at
// compile time: frequency in rad/s (Hz x 2 pi, double) and weight as the float
// nearest to the decimal value.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/kit/Constants.h"
#include "engine/plates/PlateData.h"

namespace orvana::plates::detail
{

struct ModeTables
{
    std::array<float, numModes> modeGain;
    std::array<double, numModes> modeFrequency;
};

consteval ModeTables makeModeTables (const std::int32_t (&frequencyUnits)[numModes],
                                     const std::int32_t (&gainUnits)[numModes])
{
    ModeTables tables {};
    for (std::size_t i = 0; i < numModes; ++i)
    {
        tables.modeFrequency[i] = static_cast<double> (frequencyUnits[i]) / 10000.0 * twoPi;
        // Both operands are exact and the quotient is rounded once: the same
        // float as the decimal literal.
        tables.modeGain[i] = static_cast<float> (gainUnits[i]) / 10000.0f;
    }
    return tables;
}

extern const PlateModeData plateType1;
extern const PlateModeData plateType2;
extern const PlateModeData plateType3;
extern const PlateModeData plateType4;
} // namespace orvana::plates::detail
