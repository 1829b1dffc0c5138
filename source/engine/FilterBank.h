#pragma once

namespace orvana
{
// The filter bank serving the four buses. Passes its bus through unchanged until the stage is built.
struct FilterBank
{
    void reset() noexcept {}
};
} // namespace orvana
