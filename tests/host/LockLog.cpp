/*
 * Replaces the process's pthread_mutex_lock so that, while a ScopedLockLogging is alive on the
 * calling thread, each lock is counted into that thread's LockLog and its caller's return address
 * is recorded. Callers can be limited to one code range. A lock that trylock cannot take at once
 * counts as a wait before glibc's own lock is called. Sanitizer builds compile the override out.
 */
#include "LockLog.h"

#include <pthread.h>

// Sanitizer runtimes intercept the lock functions themselves; the log is left
// out there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define ORVANA_LOG_LOCKS 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define ORVANA_LOG_LOCKS 0
 #endif
#endif
#ifndef ORVANA_LOG_LOCKS
 #define ORVANA_LOG_LOCKS 1
#endif

namespace
{
thread_local orvana::test::LockLog* activeLog = nullptr;
thread_local const void* callersBegin = nullptr;
thread_local const void* callersEnd = nullptr;
} // namespace

namespace orvana::test
{
bool LockLog::isAvailable() noexcept { return ORVANA_LOG_LOCKS != 0; }

ScopedLockLogging::ScopedLockLogging (LockLog& log, const void* begin, const void* end) noexcept
{
    callersBegin = begin;
    callersEnd = end;
    activeLog = &log;
}
// Only the log pointer is cleared; the next scope's constructor sets the range again.
ScopedLockLogging::~ScopedLockLogging() noexcept { activeLog = nullptr; }
} // namespace orvana::test

#if ORVANA_LOG_LOCKS
// glibc's own lock, under the versioned name it exports beside the public one.
extern "C" int orvana_glibc_mutex_lock (pthread_mutex_t*);
__asm__ (".symver orvana_glibc_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    const void* caller = __builtin_return_address (0);
    // A null begin means no range, so every caller counts; otherwise the range is half-open.
    if (auto* log = activeLog; log != nullptr && (callersBegin == nullptr || (caller >= callersBegin && caller < callersEnd)))
    {
        ++log->acquisitions;
        bool known = false;
        for (int i = 0; i < log->distinctCallers && ! known; ++i)
            known = log->callers[i] == caller;
        if (! known)
        {
            // Past 64 distinct callers, new callers only set overflowed.
            if (log->distinctCallers < orvana::test::LockLog::callerCapacity)
                log->callers[log->distinctCallers++] = caller;
            else
                log->overflowed = true;
        }
        if (pthread_mutex_trylock (mutex) == 0)
            return 0;
        ++log->waits;
        bool listed = false;
        for (int i = 0; i < log->distinctWaitingCallers && ! listed; ++i)
            listed = log->waitingCallers[i] == caller;
        // Waiting callers past capacity are dropped without setting overflowed.
        if (! listed && log->distinctWaitingCallers < orvana::test::LockLog::callerCapacity)
            log->waitingCallers[log->distinctWaitingCallers++] = caller;
    }
    // Goes to glibc's lock directly, since calling pthread_mutex_lock here would call this
    // override again.
    return orvana_glibc_mutex_lock (mutex);
}
#endif
