/*
 * Replaces the program's global operator new and delete and, through the C names, malloc, calloc,
 * realloc, memalign, aligned_alloc, posix_memalign and free, sending each to glibc's __libc_
 * functions. While armed, each call on the current thread adds to per-thread counters. The
 * AllocationCounter functions reset and arm these counters, optionally with an address range, and
 * counts() compares each call's return address with that range. Counts are read after arm and stay
 * readable after disarm. Sanitizer builds replace nothing, and isAvailable reports false there.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Sanitizers bring their own allocators; the counter is left out there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define ORVANA_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  // When no sanitizer is detected, this stays undefined and the fallback below turns counting on.
  #define ORVANA_COUNT_ALLOCATIONS 0
 #endif
#endif
#ifndef ORVANA_COUNT_ALLOCATIONS
 #define ORVANA_COUNT_ALLOCATIONS 1
#endif

// Declared here so that allocate and release can reach glibc directly, past the replaced malloc
// and free below, which would otherwise count the same block a second time.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);

namespace
{
// Each of these is per thread, so allocations made on other threads never count, even while this
// thread is armed.
thread_local bool armed = false;
thread_local std::size_t allocationCount = 0;
thread_local std::size_t deallocationCount = 0;
// The code whose calls count; none (null) means all.
thread_local const void* callersBegin = nullptr;
thread_local const void* callersEnd = nullptr;

// With no range set, every call counts while armed. With a range, the caller must satisfy begin <=
// caller < end: for [0x1000, 0x2000), 0x1fff counts and 0x2000 does not.
inline bool counts (const void* caller) noexcept
{
    return armed && (callersBegin == nullptr || (caller >= callersBegin && caller < callersEnd));
}

#if ORVANA_COUNT_ALLOCATIONS
// The count is taken before the request is tried, so a request that then fails still counts. A
// size of 0 is raised to 1 so that new still returns a distinct block. An alignment of 0 (plain
// new) or any alignment up to max_align_t goes to malloc, and a larger one goes to memalign.
void* allocate (std::size_t size, std::size_t alignment, const void* caller)
{
    if (counts (caller))
        ++allocationCount;
    if (size == 0)
        size = 1;
    void* p = nullptr;
    if (alignment <= alignof (std::max_align_t))
        p = __libc_malloc (size);
    else
        p = __libc_memalign (alignment, size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

// Deleting null does nothing and is not counted, which matches the null check in free below.
void release (void* p, const void* caller) noexcept
{
    if (p == nullptr)
        return;
    if (counts (caller))
        ++deallocationCount;
    __libc_free (p);
}
#endif
} // namespace

namespace orvana::test
{
// Clears the range as well as the counts, which is why armForCallersIn sets its range after
// calling this.
void AllocationCounter::arm() noexcept
{
    allocationCount = 0;
    deallocationCount = 0;
    callersBegin = callersEnd = nullptr;
    armed = true;
}
void AllocationCounter::armForCallersIn (const void* begin, const void* end) noexcept
{
    arm();
    callersBegin = begin;
    callersEnd = end;
}
// Only stops counting; the totals stay as they were until the next arm.
void AllocationCounter::disarm() noexcept { armed = false; }
std::size_t AllocationCounter::allocations() noexcept { return allocationCount; }
std::size_t AllocationCounter::deallocations() noexcept { return deallocationCount; }
bool AllocationCounter::isAvailable() noexcept { return ORVANA_COUNT_ALLOCATIONS != 0; }
} // namespace orvana::test

#if ORVANA_COUNT_ALLOCATIONS
// The C allocator too (glibc), for code that calls malloc directly.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t size)
{
    // The return address is a place inside the code that called malloc, and that is what the
    // caller range is checked against.
    if (counts (__builtin_return_address (0))) ++allocationCount;
    return __libc_malloc (size);
}
void* calloc (std::size_t n, std::size_t size)
{
    if (counts (__builtin_return_address (0))) ++allocationCount;
    return __libc_calloc (n, size);
}
void* realloc (void* p, std::size_t size)
{
    // A move counts as one of each, so that the counts stay balanced.
    if (counts (__builtin_return_address (0)))
    {
        // A null block counts only as an allocation. A size of 0 with a block counts only as a
        // release.
        if (p == nullptr || size > 0) ++allocationCount;
        if (p != nullptr) ++deallocationCount;
    }
    return __libc_realloc (p, size);
}
void* memalign (std::size_t alignment, std::size_t size)
{
    if (counts (__builtin_return_address (0))) ++allocationCount;
    return __libc_memalign (alignment, size);
}
void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    if (counts (__builtin_return_address (0))) ++allocationCount;
    return __libc_memalign (alignment, size);
}
int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    // The result goes out through out, and the function returns non-zero when memalign gave null.
    if (counts (__builtin_return_address (0))) ++allocationCount;
    *out = __libc_memalign (alignment, size);
    return *out != nullptr ? 0 : 12;
}
void free (void* p)
{
    // Null is not counted, so free(nullptr) leaves the counts balanced.
    if (p != nullptr && counts (__builtin_return_address (0))) ++deallocationCount;
    __libc_free (p);
}
}
#endif

#if ORVANA_COUNT_ALLOCATIONS
// Each form passes its own caller's address into allocate, so range filtering sees the code that
// wrote new, not this function.
void* operator new (std::size_t size) { return allocate (size, 0, __builtin_return_address (0)); }
void* operator new[] (std::size_t size) { return allocate (size, 0, __builtin_return_address (0)); }
void* operator new (std::size_t size, std::align_val_t a) { return allocate (size, (std::size_t) a, __builtin_return_address (0)); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocate (size, (std::size_t) a, __builtin_return_address (0)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // allocate throws bad_alloc on failure; the nothrow forms turn that into a null result.
    try { return allocate (size, 0, __builtin_return_address (0)); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size, 0, __builtin_return_address (0)); } catch (...) { return nullptr; }
}
// The sized and aligned forms ignore their extra arguments, because glibc free takes any block
// from malloc or memalign.
void operator delete (void* p) noexcept { release (p, __builtin_return_address (0)); }
void operator delete[] (void* p) noexcept { release (p, __builtin_return_address (0)); }
void operator delete (void* p, std::size_t) noexcept { release (p, __builtin_return_address (0)); }
void operator delete[] (void* p, std::size_t) noexcept { release (p, __builtin_return_address (0)); }
void operator delete (void* p, std::align_val_t) noexcept { release (p, __builtin_return_address (0)); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p, __builtin_return_address (0)); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p, __builtin_return_address (0)); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p, __builtin_return_address (0)); }
#endif
