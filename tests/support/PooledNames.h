#pragma once

// Whether a name is in the framework's list of names (juce::StringPool's
// global pool, where every tag and attribute name its XML parser reads and
// every identifier lives), and names that no other test has used.

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace orvana::test
{
/** Whether the framework's list of names holds the name. The list has no
    getter: asked for a name it lacks, it keeps the very string it was given
    and hands it back, while for a name it holds it hands back its own. Asking
    puts the name into the list, so ask once for each name. The list drops
    names no one uses only every 30 seconds (garbageCollect() starts those
    30 seconds anew); a name held by something alive is never dropped. */
inline bool isPooled (const std::string& name)
{
    const auto asked = juce::String::fromUTF8 (name.data(), (int) name.size()); // a string of its own
    const auto answer = juce::StringPool::getGlobalPool().getPooledString (asked);
    return answer.getCharPointer().getAddress() != asked.getCharPointer().getAddress();
}

/** `count` names of `bytes` bytes (25 at least) that no test of this process
    has used, unique to this process; each sorts before every one made before
    it, as a crafted pack's names do when they cost most. */
inline std::vector<std::string> unusedNames (int count, int bytes)
{
    static const auto run = juce::Uuid().toString().substring (0, 12).toStdString();
    static unsigned long long next = 999'999'999'999ull;
    std::vector<std::string> names;
    names.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        auto number = std::to_string (next--);
        number.insert (0, 12 - number.size(), '0');
        names.push_back ("n" + run + std::string ((size_t) bytes - 25, 'n') + number);
    }
    return names;
}
} // namespace orvana::test
