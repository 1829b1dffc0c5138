#pragma once

// What the matrix and modulation-display tests share beyond the pages' test
// support (the message loop run until idle, automation from another thread):
// the engine's readouts written as the audio thread would.

#include "editor/pages/PageTestSupport.h"
#include "editor/window/EditorTestSupport.h"

namespace orvana::test
{
/** "Something sounds" without a voice: the audio input counts as sound. */
inline void setSounding (OrvanaAudioProcessor& p, bool sounding)
{
    writableReadouts (p).audioInputActive.store (sounding);
}

/** Every modulation amount 0, then target `target` (1..46) at `amount`. */
inline void publishOnlyAmount (OrvanaAudioProcessor& p, int target, float amount)
{
    auto& r = writableReadouts (p);
    for (auto& a : r.modAmounts)
        a.store (0.0f);
    if (target >= 1 && target <= (int) r.modAmounts.size())
        r.modAmounts[(size_t) (target - 1)].store (amount);
}
} // namespace orvana::test
