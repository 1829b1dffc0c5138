#pragma once

// Counts heap allocations made by the current thread while armed. The global
// allocation functions of the test executable are replaced (AllocationCounter.cpp),
// so every operator new/delete and every malloc through them is seen.

#include <cstddef>

namespace orvana::test
{
struct AllocationCounter
{
    static void arm() noexcept;
    /** Arms the counter for the current thread, counting only the allocations
        made by code in [begin, end) (one loaded library, say). Calls from other
        code (a host around a plug-in) are not counted. */
    static void armForCallersIn (const void* begin, const void* end) noexcept;
    static void disarm() noexcept;
    static std::size_t allocations() noexcept;
    static std::size_t deallocations() noexcept;
    // False in sanitizer builds, which keep their own allocators.
    static bool isAvailable() noexcept;
};

// Arms the counter for the current thread for the life of the scope.
struct ScopedAllocationCheck
{
    ScopedAllocationCheck() noexcept { AllocationCounter::arm(); }
    ~ScopedAllocationCheck() noexcept { AllocationCounter::disarm(); }
    std::size_t allocations() const noexcept { return AllocationCounter::allocations(); }
    std::size_t deallocations() const noexcept { return AllocationCounter::deallocations(); }
};
} // namespace orvana::test
