// Processors against the stand-in tuning library, loaded as the system's.

#include <gtest/gtest.h>

#include "engine/OrvanaAudioProcessor.h"
#include "platform/TuningLibrary.h"
#include "support/AllocationCounter.h"

namespace
{
template <typename Fn>
Fn fakeFunction (const char* name)
{
    return reinterpret_cast<Fn> (orvana::TuningLibrary::system().findSymbol (name));
}

int fakeCount (const char* name)
{
    auto fn = fakeFunction<int (*)()> (name);
    return fn != nullptr ? fn() : -1;
}
} // namespace

TEST (ProcessorTuning, EachInstanceRegistersExactlyOneClient)
{
    ASSERT_TRUE (orvana::TuningLibrary::system().isLoaded());
    const int registeredBefore = fakeCount ("FakeMTS_RegisterCount");
    const int deregisteredBefore = fakeCount ("FakeMTS_DeregisterCount");

    // The first instance may set up the framework's shared pools; after that
    // every instance must give back exactly what it took.
    std::make_unique<OrvanaAudioProcessor>().reset();
    const int registeredFirst = fakeCount ("FakeMTS_RegisterCount");
    ASSERT_EQ (registeredFirst - registeredBefore, 1);

    orvana::test::ScopedAllocationCheck check;
    for (int i = 1; i < 1000; ++i)
    {
        auto p = std::make_unique<OrvanaAudioProcessor>();
        ASSERT_EQ (fakeCount ("FakeMTS_ClientCount"), 1);
        ASSERT_EQ (fakeCount ("FakeMTS_RegisterCount") - registeredBefore, i + 1);
        ASSERT_TRUE (p->getReadouts().tuningMasterPresent.load());
        p.reset();
        ASSERT_EQ (fakeCount ("FakeMTS_ClientCount"), 0);
        ASSERT_EQ (fakeCount ("FakeMTS_DeregisterCount") - deregisteredBefore, i + 1);
    }
    EXPECT_GT (check.allocations(), 0u);
    EXPECT_EQ (check.allocations(), check.deallocations());
}

TEST (ProcessorTuning, MasterAbsentAtConstructionIsReportedAsAbsent)
{
    auto setMaster = fakeFunction<void (*) (bool)> ("FakeMTS_SetMasterPresent");
    ASSERT_NE (setMaster, nullptr);
    setMaster (false);
    OrvanaAudioProcessor p;
    EXPECT_FALSE (p.getReadouts().tuningMasterPresent.load());
    setMaster (true);
    // Asked once, at construction only.
    EXPECT_FALSE (p.getReadouts().tuningMasterPresent.load());
}
