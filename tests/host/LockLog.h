#pragma once

// Records where a thread locks mutexes while armed: the host tests replace the
// process's pthread_mutex_lock (LockLog.cpp), so every lock taken through it,
// in the test executable and in the plug-in bundle it loads, is seen. A lock
// that could not be taken at once counts as a wait. Nothing here allocates.

#include <cstddef>

namespace orvana::test
{
struct LockLog
{
    static constexpr int callerCapacity = 64;
    const void* callers[callerCapacity] {}; // where the locks were taken (return addresses)
    int distinctCallers = 0;
    const void* waitingCallers[callerCapacity] {}; // where a lock was waited for
    int distinctWaitingCallers = 0;
    bool overflowed = false;   // more distinct callers than the log holds
    long acquisitions = 0;
    long waits = 0;

    /** False in sanitizer builds, whose runtimes keep the lock functions. */
    static bool isAvailable() noexcept;
};

/** Logs the current thread's locks into `log` for the life of the scope:
    those taken by code in [begin, end) (one loaded library), or all when no
    range is given. */
struct ScopedLockLogging
{
    explicit ScopedLockLogging (LockLog& log, const void* begin = nullptr, const void* end = nullptr) noexcept;
    ~ScopedLockLogging() noexcept;
    ScopedLockLogging (const ScopedLockLogging&) = delete;
    ScopedLockLogging& operator= (const ScopedLockLogging&) = delete;
};
} // namespace orvana::test
