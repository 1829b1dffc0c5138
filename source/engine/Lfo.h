#pragma once

namespace orvana
{
// The low-frequency oscillator. Passes its bus through unchanged until the stage is built.
struct Lfo
{
    void reset() noexcept {}
};
} // namespace orvana
