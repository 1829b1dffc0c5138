#pragma once

// The one rule for text from outside (a host's saved state, a preset file, a
// pasted or typed name): it is read only as strict shortest-form UTF-8. The
// framework decodes any byte pattern into some character (an overlong form of
// '<' into '<', a stray continuation byte into the end of the text) and counts
// and copies text in two different ways, so bytes outside this rule mean one
// thing to a byte-wise check and another to the framework's parser.

#include <cstddef>

namespace orvana
{
/** What lies at the start of some bytes, by the rule above. */
struct Utf8Sequence
{
    /** 1 to 4 for one whole character; 0 where the bytes are no character:
        an overlong form, a surrogate (U+D800 to U+DFFF), a value above
        U+10FFFF, a stray continuation byte or a byte that never starts one. */
    int length = 0;

    /** True when the bytes end inside what would be a whole character. */
    bool cut = false;
};

/** The character at data[0], within `available` bytes (at least 1). */
Utf8Sequence strictUtf8Sequence (const char* data, std::size_t available) noexcept;

/** How many bytes at the start of the data are whole characters by the
    rule, and whether the data ends inside a character (which then starts
    at that count). */
struct Utf8Prefix
{
    std::size_t bytes = 0;
    bool cutAtEnd = false;
};

Utf8Prefix strictUtf8Prefix (const char* data, std::size_t size) noexcept;

/** True when all the bytes are whole characters by the rule. */
bool isStrictUtf8 (const char* data, std::size_t size) noexcept;
} // namespace orvana
