#pragma once

namespace orvana
{
// The drive stage of one bus. Passes its bus through unchanged until the stage is built.
struct Preamp
{
    void reset() noexcept {}
};
} // namespace orvana
