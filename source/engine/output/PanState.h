#pragma once

namespace orvana
{
// Constant-power pan of one bus into stereo.
struct PanState
{
    float angleScale = 0.7853982f;  // pi / 4
    float levelScale = 0.70710677f; // square root of one half
    float pan = 0.0f;               // current, smoothed pan
};
} // namespace orvana
