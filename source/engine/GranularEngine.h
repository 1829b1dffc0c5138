#pragma once

namespace orvana
{
// The granular processor of one bus. Passes its bus through unchanged until the stage is built.
struct GranularEngine
{
    void reset() noexcept {}
};
} // namespace orvana
