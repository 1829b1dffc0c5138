#include <gtest/gtest.h>

#include "engine/kit/SequenceCount.h"

#include <atomic>
#include <chrono>
#include <thread>

using orvana::SequenceCount;

// The reader's copy counts only when no replacement began, ran or ended while
// it copied: whatever it read, it read all of it from one state.
TEST (SequenceCount, ACopyCountsOnlyWhenNoReplacementTouchedIt)
{
    struct Case
    {
        const char* name;
        bool writingBefore;  // a replacement runs when the read starts
        int writesDuringCopy; // halves of a replacement that happen while copying
        bool whole;
        bool copied;
    };
    const Case cases[] {
        { "quiet", false, 0, true, true },
        { "replacement running", true, 0, false, false },
        { "replacement begins during the copy", false, 1, false, true },
        { "a whole replacement during the copy", false, 2, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SequenceCount count;
        if (c.writingBefore)
            count.beginWrite();
        bool copied = false;
        const bool whole = count.read ([&]
        {
            copied = true;
            if (c.writesDuringCopy >= 1) count.beginWrite();
            if (c.writesDuringCopy >= 2) count.endWrite();
        });
        EXPECT_EQ (whole, c.whole);
        EXPECT_EQ (copied, c.copied);
    }

    // After a replacement has ended, copies count again.
    SequenceCount count;
    count.beginWrite();
    count.endWrite();
    EXPECT_TRUE (count.read ([] {}));
}

// A writer replaces a pair of values that belong together; every copy the
// reader keeps holds a matching pair. The writer goes on until the reader has
// kept enough copies of what it wrote, however the two threads are scheduled
// (on one core the reader may get no turn before a fixed number of writes is
// done).
TEST (SequenceCount, KeptCopiesAreNeverTorn)
{
    constexpr long leastWrites = 20000;
    constexpr int copiesWanted = 1000;
    // Only a broken count keeps the writer going this long.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes (2);

    SequenceCount count;
    std::atomic<int> a { 0 }, b { 0 };
    std::atomic<int> keptOfWrites { 0 };
    std::atomic<bool> done { false };
    std::thread writer ([&]
    {
        for (long writes = 0; writes < leastWrites || keptOfWrites.load (std::memory_order_relaxed) < copiesWanted; ++writes)
        {
            const int value = (int) (writes % 1000000) + 1;
            count.beginWrite();
            a.store (value, std::memory_order_relaxed);
            b.store (-value, std::memory_order_relaxed);
            count.endWrite();
            if (writes % 4096 == 0 && std::chrono::steady_clock::now() > giveUp)
                break;
        }
        done = true;
    });
    int kept = 0, torn = 0;
    while (! done)
    {
        int x = 0, y = 0;
        if (count.read ([&] { x = a.load (std::memory_order_relaxed); y = b.load (std::memory_order_relaxed); }))
        {
            ++kept;
            torn += x != -y ? 1 : 0;
            if (x != 0)
                keptOfWrites.fetch_add (1, std::memory_order_relaxed);
        }
    }
    writer.join();
    EXPECT_EQ (torn, 0);
    EXPECT_GE (keptOfWrites.load(), copiesWanted) << kept << " copies kept";
}
