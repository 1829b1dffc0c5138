#include "parameters/StrictUtf8.h"

namespace orvana
{
Utf8Sequence strictUtf8Sequence (const char* data, std::size_t available) noexcept
{
    const auto lead = (unsigned char) data[0];
    if (lead < 0x80)
        return { 1, false };

    // The lead byte gives the length and the range of the second byte that
    // keeps the form shortest and the value a scalar within U+10FFFF.
    int length = 0;
    unsigned char low = 0x80, high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0;      // below: overlong
        else if (lead == 0xed)
            high = 0x9f;     // above: surrogates
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;      // below: overlong
        else if (lead == 0xf4)
            high = 0x8f;     // above: beyond U+10FFFF
    }
    else
        return {};           // continuation bytes, C0, C1 and F5 to FF

    for (int i = 1; i < length; ++i)
    {
        if ((std::size_t) i >= available)
            return { 0, true };
        const auto b = (unsigned char) data[i];
        if (i == 1 ? (b < low || b > high) : (b & 0xc0) != 0x80)
            return {};
    }
    return { length, false };
}

Utf8Prefix strictUtf8Prefix (const char* data, std::size_t size) noexcept
{
    std::size_t i = 0;
    while (i < size)
    {
        // Plain ASCII in runs: the common case.
        if ((unsigned char) data[i] < 0x80)
        {
            ++i;
            continue;
        }
        const auto sequence = strictUtf8Sequence (data + i, size - i);
        if (sequence.length == 0)
            return { i, sequence.cut };
        i += (std::size_t) sequence.length;
    }
    return { i, false };
}

bool isStrictUtf8 (const char* data, std::size_t size) noexcept
{
    return strictUtf8Prefix (data, size).bytes == size;
}
} // namespace orvana
