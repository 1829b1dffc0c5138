#pragma once

// Whether a name is in the framework's list of names (juce::StringPool's
// global pool, where every tag and attribute name its XML parser reads and
// every identifier lives), names that no other test has used, and texts
// made of them (the benchmarks of first reads share these).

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

/** Whether a name the framework's XML parser reads shows in the list, as
    isPooled asks it: the ground every test of the list stands on. */
inline bool parsedNamesShowInTheList()
{
    const auto control = unusedNames (1, 64).front();
    const auto parsed = juce::parseXML ("<r " + control + "=\"\"/>");
    return parsed != nullptr && isPooled (control);
}

/** A state's text of `elements` elements (the root and its children) and
    `attributes` attributes (two on each child while they last, the rest on
    the root), tags and attribute names taken in turn from `names`. */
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
} // namespace orvana::test
