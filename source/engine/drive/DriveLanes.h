#pragma once

// The drive stage of the four buses in one loop: the four preamps and DC
// blockers as the four lanes of one vector. Every lane computes what
// Preamp::processSample and DcBlocker::processSample compute for its bus, with
// the same operations in the same order, so the result is the same bit for
// bit; those two stay the reference of this loop.
//
// The preamps keep their controls and states: the loop reads them at the
// start of a call and writes the states back at its end. A preamp whose
// controls are at rest (Preamp::controlsAtRest) is read once per call; one
// that still glides takes its control step each sample, as processSample
// does, and its lane's coefficients are read again after it.

#include "engine/drive/DcBlocker.h"
#include "engine/drive/Preamp.h"

#include <array>

namespace orvana
{
/** n samples of each bus through its preamp and then its DC blocker.
    output[k] may be input[k]. */
void processDrive (std::array<Preamp, 4>& preamps, std::array<DcBlocker, 4>& dcBlockers,
                   const float* const input[4], float* const output[4], int n) noexcept;
} // namespace orvana
