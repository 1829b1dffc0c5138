#pragma once

namespace orvana
{
// The modal plate resonator of one bus. Passes its bus through unchanged until the stage is built.
struct PlateModel
{
    void reset() noexcept {}
};
} // namespace orvana
