#pragma once

namespace orvana
{
// The AM oscillator of one bus. Passes its bus through unchanged until the stage is built.
struct AmOscillator
{
    void reset() noexcept {}
};
} // namespace orvana
