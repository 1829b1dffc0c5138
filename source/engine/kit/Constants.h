#pragma once

// Constants the engine's parts share, each named once. Where the design fixes
// a value it is kept exactly, even where it is not the nearest float.

namespace orvana
{
/** The parallel lanes ("buses") that every stage runs side by side. */
inline constexpr int numBuses = 4;

/** pi in double: the plate model's mode frequencies and coefficients. */
inline constexpr double pi = 3.141592653589793;
inline constexpr double twoPi = 2.0 * pi;

/** pi as the oscillators, LFOs, AM stage and grain windows hold it: one float
    step below the nearest float to pi. Fixed by the design; the degree
    conversions and window shapes depend on it to the last bit. */
inline constexpr float phasePi = 3.1415925f;
/** The full turn of every phase wrap: the nearest float to 2 pi. Fixed too. */
inline constexpr float phaseTwoPi = 6.2831855f;

/** The nearest float to pi, 1 / (2 pi) and pi / 2: the kit's filter warping,
    smoother rates and fast sine. */
inline constexpr float piFloat = 3.1415927f;
inline constexpr float inverseTwoPiFloat = 0.15915494f;
inline constexpr float halfPiFloat = 1.5707964f;
} // namespace orvana
