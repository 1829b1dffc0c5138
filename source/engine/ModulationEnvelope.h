#pragma once

namespace orvana
{
// The modulation envelope. Passes its bus through unchanged until the stage is built.
struct ModulationEnvelope
{
    void reset() noexcept {}
};
} // namespace orvana
