#pragma once

namespace orvana
{
/** One step of the chaotic logistic map both random sources use (the LFOs'
    sample-and-hold and the grain-hop jitter): L = (L - L^2) 3.9999999999, in
    double. The map keeps its state inside (0, 1); should rounding ever leave it
    there (a fixed point at 0 would pin the source), it starts over from the
    initial state 0.1. */
inline constexpr double logisticMapStart = 0.1;

inline double logisticMapStep (double l) noexcept
{
    const double next = (l - l * l) * 3.9999999999;
    return next > 0.0 && next < 1.0 ? next : logisticMapStart;
}
} // namespace orvana
