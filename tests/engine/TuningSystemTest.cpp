// The process-wide tuning library as the plug-in uses it, pointed at the
// stand-in library before the first lookup. Built as its own executable
// (orvana_tuning_system_tests): the lookup happens once per process, so it
// cannot share a process with tests that expect no library.

#include "platform/TuningClient.h"
#include "platform/TuningLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#ifndef ORVANA_FAKE_MTS_PATH
 #error "ORVANA_FAKE_MTS_PATH must name the stand-in tuning library"
#endif

namespace
{
using orvana::TuningClient;
using orvana::TuningLibrary;

bool testPathAccepted = false;

template <typename Function>
Function fakeFunction (const char* name)
{
    return reinterpret_cast<Function> (TuningLibrary::system().findSymbol (name));
}

TEST (TuningSystemLibrary, LoadsTheTestLibraryOnceAndKeepsIt)
{
    ASSERT_TRUE (testPathAccepted);

    const TuningLibrary& library = TuningLibrary::system();
    ASSERT_TRUE (library.isLoaded());
    EXPECT_EQ (&TuningLibrary::system(), &library);

    // Too late once the lookup happened: nothing changes.
    EXPECT_FALSE (TuningLibrary::useLibraryForTesting ("/nonexistent/orvana-tests/libMTS.so"));
    EXPECT_EQ (&TuningLibrary::system(), &library);
    EXPECT_TRUE (TuningLibrary::system().isLoaded());
}

TEST (TuningSystemLibrary, DefaultClientsUseTheProcessWideLibrary)
{
    const auto registerCount = fakeFunction<int (*)()> ("FakeMTS_RegisterCount");
    const auto deregisterCount = fakeFunction<int (*)()> ("FakeMTS_DeregisterCount");
    const auto clientCount = fakeFunction<int (*)()> ("FakeMTS_ClientCount");
    ASSERT_NE (registerCount, nullptr);
    ASSERT_NE (deregisterCount, nullptr);
    ASSERT_NE (clientCount, nullptr);

    const int registeredBefore = registerCount();
    const int deregisteredBefore = deregisterCount();
    const int clientsBefore = clientCount();

    constexpr int clients = 3;
    {
        std::vector<std::unique_ptr<TuningClient>> made;
        for (int i = 0; i < clients; ++i)
            made.push_back (std::make_unique<TuningClient>());

        EXPECT_EQ (registerCount() - registeredBefore, clients);
        EXPECT_EQ (clientCount() - clientsBefore, clients);

        const TuningClient& client = *made.front();
        EXPECT_TRUE (client.hasMaster());
        EXPECT_DOUBLE_EQ (client.noteToFrequency (60), 256.0);
        EXPECT_TRUE (client.shouldFilterNote (61));
        EXPECT_FALSE (client.shouldFilterNote (60));
    }

    EXPECT_EQ (deregisterCount() - deregisteredBefore, clients);
    EXPECT_EQ (clientCount(), clientsBefore);
}

} // namespace

int main (int argc, char** argv)
{
    // Before anything can look the library up.
    testPathAccepted = TuningLibrary::useLibraryForTesting (ORVANA_FAKE_MTS_PATH);

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
