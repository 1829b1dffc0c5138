#pragma once

#include "engine/kit/Constants.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace orvana
{
// The one-way channel from the audio thread to the editor. Every element is an
// independent atomic; writers publish element by element with an exchange and
// readers load element by element, so nobody ever waits.
struct EngineReadouts
{
    static constexpr int numVoiceReadouts = 4;
    static constexpr int numModSources = 11;
    static constexpr int numBuses = orvana::numBuses;
    static constexpr int numModTargets = 46;
    static constexpr int numMidiSources = 8;

    std::array<std::atomic<std::int32_t>, numVoiceReadouts> voiceNotes {};
    std::array<std::atomic<float>, numVoiceReadouts> voiceFrequencies {};
    std::atomic<float> outputGain { 1.0f };
    std::array<std::atomic<float>, numModSources> modSourceValues {};
    std::array<std::atomic<float>, numBuses> busPeaks {};
    std::array<std::atomic<float>, numModTargets> modAmounts {};
    std::array<std::atomic<float>, numMidiSources> midiSourceValues {};
    std::atomic<bool> stateLoaded { false };
    std::atomic<bool> audioInputActive { false };
    std::atomic<bool> highRate { false };
    std::atomic<bool> tuningMasterPresent { false };

    template <typename T, typename V>
    static void publish (std::atomic<T>& a, V v) noexcept
    {
        a.exchange (static_cast<T> (v), std::memory_order_acq_rel);
    }

    // Sets every element to its construction value.
    void clear() noexcept
    {
        for (auto& v : voiceNotes) publish (v, 0);
        for (auto& v : voiceFrequencies) publish (v, 0.0f);
        publish (outputGain, 1.0f);
        for (auto& v : modSourceValues) publish (v, 0.0f);
        for (auto& v : busPeaks) publish (v, 0.0f);
        for (auto& v : modAmounts) publish (v, 0.0f);
        for (auto& v : midiSourceValues) publish (v, 0.0f);
        publish (stateLoaded, false);
        publish (audioInputActive, false);
        publish (highRate, false);
        publish (tuningMasterPresent, false);
    }
};
} // namespace orvana
