#pragma once

// Names no text of this process has brought to the framework yet, for the
// benchmarks of first reads: the framework keeps every name it reads in one
// sorted list for the whole process, so a benchmark that reads the same text
// again measures only look-ups of names already there.

#include "parameters/StateText.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvana::bench
{
/** A name of `bytes` bytes (2 at least; by default the longest allowed), new
    to this process, that sorts before every name of its length made before it
    (each new one moves every name already in the framework's list): 'n's,
    then a number counting down in base 62 in the last bytes (up to 10), so
    that names of one length share all but their last few bytes (and
    comparing two takes the whole name). */
inline std::string freshName (std::size_t bytes = (std::size_t) orvana::maximumStateNameBytes)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"; // in ASCII order
    static std::map<std::size_t, std::uint64_t> next;
    const auto width = std::min<std::size_t> (bytes - 1, 10);
    auto [counter, made] = next.try_emplace (width, 1);
    if (made)
    {
        for (std::size_t i = 0; i < width; ++i)
            counter->second *= 62;
        --counter->second;
    }
    auto number = counter->second--;
    std::string name (bytes, 'n');
    for (std::size_t i = 0; i < width; ++i, number /= 62)
        name[bytes - 1 - i] = digits[number % 62];
    return name;
}

/** `count` fresh names. */
inline std::vector<std::string> freshNames (int count, std::size_t bytes = (std::size_t) orvana::maximumStateNameBytes)
{
    std::vector<std::string> names;
    names.reserve ((std::size_t) count);
    for (int i = 0; i < count; ++i)
        names.push_back (freshName (bytes));
    return names;
}

/** The start of a preset file up to its root's name. */
inline const std::string presetHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<APVTSOrvanapluginin";

/** A preset file of `attributes` unknown attributes in its root tag, named in
    turn by the given names, each with an empty value, before a type tag: a
    preset pack's crafted file (13,500 names of 64 bytes fit under the size
    limit of 1 MB). */
inline std::string presetWithNames (const std::vector<std::string>& names, int attributes, const std::string& typeTag)
{
    std::string text = presetHead;
    text.reserve ((std::size_t) attributes * (names.front().size() + 4) + 200);
    for (int i = 0; i < attributes; ++i)
        text += " " + names[(std::size_t) i % names.size()] + "=\"\"";
    return text + " typetag=\"" + typeTag + "\">\r\n</APVTSOrvanapluginin>\r\n";
}

/** A host state's text of `elements` elements (the root and its children) and
    `attributes` attributes (two on each child until they run out, the rest
    on the root), tags and attribute names taken in turn from the given names. */
inline std::string stateWithNames (const std::vector<std::string>& names, int elements, int attributes)
{
    std::size_t n = 0;
    auto name = [&]() -> const std::string& { return names[n++ % names.size()]; };
    std::string children;
    int left = attributes;
    for (int e = 1; e < elements; ++e)
    {
        children += "<" + name();
        for (int a = 0; a < 2 && left > 0; ++a, --left)
            children += " " + name() + "=\"1\"";
        children += "/>";
    }
    std::string root = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <APVTSOrvanapluginin";
    for (; left > 0; --left)
        root += " " + name() + "=\"1\"";
    return root + ">" + children + "</APVTSOrvanapluginin>";
}
} // namespace orvana::bench
