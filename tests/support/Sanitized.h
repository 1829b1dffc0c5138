#pragma once

// Whether this build runs under a sanitizer. There the code runs several
// times slower, and what a sanitizer catches (a bad access, a race, undefined
// behaviour) shows on the first pass through a path: the longest tests take
// the same paths with the same checks on less audio or fewer rounds, and the
// plain build keeps their full length for the faults that only time shows.

namespace orvana::test
{
#if defined(ORVANA_SANITIZED)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif

/** The plain build's amount, or the sanitizer build's. */
template <typename T>
constexpr T fullOrSanitized (T full, T underSanitizer)
{
    return sanitized ? underSanitizer : full;
}
} // namespace orvana::test
