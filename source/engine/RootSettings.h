#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace orvana
{
// The root settings of the state tree that the engine reads every block, as
// plain numbers. The message thread builds a whole snapshot whenever the tree
// changes; the audio thread picks up the newest complete one at the start of
// a block, so a block never sees half of a change.
struct RootSettings
{
    std::int32_t oscViewType = 0;
    std::array<std::int32_t, 3> filterTypes { 1, 2, 3 };
    std::int32_t vcoType = 0;
    std::int32_t chordType = 1;
    std::int32_t inversion = 1;
    std::int32_t dropVoicing = 1;
    std::int32_t modalKey = 1;
    std::int32_t modalMode = 2;
    std::int32_t voicing = 1;
    std::array<std::int32_t, 4> microRanges { 1, 1, 1, 1 };
    std::int32_t microGlobalRange = 1;
    std::int32_t spreadMode = 1;
    std::array<std::int32_t, 10> modRows {};
};

// A single-writer, single-reader hand-over of the newest value (a triple
// buffer): neither side ever waits, the reader always gets a complete value.
template <typename T>
class LatestValue
{
public:
    LatestValue() noexcept = default;
    explicit LatestValue (const T& initial) noexcept
    {
        for (auto& s : slots)
            s = initial;
    }

    // Writer side.
    void publish (const T& value) noexcept
    {
        slots[static_cast<std::size_t> (back)] = value;
        const auto previous = middle.exchange (back | freshBit, std::memory_order_acq_rel);
        back = previous & indexMask;
    }

    // Reader side: the newest published value (or the last one read).
    const T& read() noexcept
    {
        if ((middle.load (std::memory_order_relaxed) & freshBit) != 0)
        {
            const auto previous = middle.exchange (front, std::memory_order_acq_rel);
            front = previous & indexMask;
        }
        return slots[static_cast<std::size_t> (front)];
    }

private:
    static constexpr int freshBit = 4;
    static constexpr int indexMask = 3;

    std::array<T, 3> slots {};
    int front = 0;                    // reader's slot
    int back = 1;                     // writer's slot
    std::atomic<int> middle { 2 };    // the slot in between, with the fresh bit
};
} // namespace orvana
