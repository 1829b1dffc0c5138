#pragma once

// Sets what a granular engine keeps to itself, for tests that compare an
// engine with another standing at the same point of its random sequence.
// Only tests use it.

#include "engine/granular/GranularEngine.h"

namespace orvana
{

struct GranularEngineTestAccess
{
    /** The hop jitter's logistic-map state. */
    static void setJitterState (GranularEngine& engine, double state) noexcept { engine.jitterState = state; }
};

} // namespace orvana
