#pragma once

#include <atomic>
#include <cstdint>

namespace orvana
{
/** A sequence count around a state that one writer replaces now and then and a
    reader copies often (a seqlock without the lock): the count is odd while a
    replacement runs. The reader copies everything it needs inside `read`, and
    the copy counts only when no replacement began or ran meanwhile, so the
    reader sees all of a new state or none of it. Neither side ever waits. */
class SequenceCount
{
public:
    void beginWrite() noexcept { count.fetch_add (1, std::memory_order_acq_rel); }
    void endWrite() noexcept { count.fetch_add (1, std::memory_order_release); }

    /** Calls `copy` unless a replacement is running; true when the copy is
        whole, false when it must be thrown away (or was not made). */
    template <typename Copy>
    bool read (Copy&& copy) const noexcept
    {
        const auto before = count.load (std::memory_order_acquire);
        if ((before & 1u) != 0)
            return false;
        copy();
        std::atomic_thread_fence (std::memory_order_acquire);
        return count.load (std::memory_order_relaxed) == before;
    }

private:
    std::atomic<std::uint32_t> count { 0 };
};
} // namespace orvana
