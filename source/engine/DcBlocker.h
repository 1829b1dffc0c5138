#pragma once

namespace orvana
{
// The DC blocker of one bus. Passes its bus through unchanged until the stage is built.
struct DcBlocker
{
    void reset() noexcept {}
};
} // namespace orvana
