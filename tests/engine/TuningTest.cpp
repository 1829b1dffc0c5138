// The tuning layer against a missing library and against the stand-in
// library, each through its own library handle, so that this process's
// system-wide lookup stays untouched for the other engine tests.

#include "platform/TuningClient.h"
#include "platform/TuningLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#ifndef ORVANA_FAKE_MTS_PATH
 #error "ORVANA_FAKE_MTS_PATH must name the stand-in tuning library"
#endif

namespace
{
using orvana::TuningClient;
using orvana::TuningLibrary;

// A path that cannot exist, so loading through it always fails; several tests reuse it as the
// missing-library case.
constexpr const char* missingLibraryPath = "/nonexistent/orvana-tests/libMTS.so";

// The stand-in's table: a quarter tone sharp of equal temperament, note 60 at 256 Hz.
double fakeFrequency (int note)
{
    // Note 60 is pinned at 256 Hz and every other note sits half a semitone above equal
    // temperament: note 69 gives 440 * 2^(0.5 / 12), about 452.89 Hz.
    return note == 60 ? 256.0 : 440.0 * std::exp2 ((note - 69 + 0.5) / 12.0);
}

// The stand-in library's test controls, resolved through a handle on it.
struct FakeControls
{
    // Looks up every control by name in the given library; if any is absent, complete turns false,
    // and the fixture checks that before calling a single control.
    explicit FakeControls (const TuningLibrary& library)
    {
        resolve (library, "FakeMTS_RegisterCount", registerCount);
        resolve (library, "FakeMTS_DeregisterCount", deregisterCount);
        resolve (library, "FakeMTS_ClientCount", clientCount);
        resolve (library, "FakeMTS_LastFilterNote", lastFilterNote);
        resolve (library, "FakeMTS_LastFilterChannel", lastFilterChannel);
        resolve (library, "FakeMTS_SetMasterPresent", setMasterPresent);
        resolve (library, "FakeMTS_SetTableMissing", setTableMissing);
        resolve (library, "FakeMTS_SetFrequency", setFrequency);
        resolve (library, "FakeMTS_Reset", reset);
    }

    // Stores whatever findSymbol returns, cast to the pointer type; a null result clears complete
    // but the remaining names are still resolved.
    template <typename Function>
    void resolve (const TuningLibrary& library, const char* name, Function& function)
    {
        function = reinterpret_cast<Function> (library.findSymbol (name));
        if (function == nullptr)
            complete = false;
    }

    // Starts true and only resolve can clear it.
    bool complete = true;
    int (*registerCount)() = nullptr;
    int (*deregisterCount)() = nullptr;
    int (*clientCount)() = nullptr;
    int (*lastFilterNote)() = nullptr;
    int (*lastFilterChannel)() = nullptr;
    void (*setMasterPresent) (bool) = nullptr;
    void (*setTableMissing) (bool) = nullptr;
    void (*setFrequency) (int, double) = nullptr;
    void (*reset)() = nullptr;
};

//==============================================================================
TEST (TuningEqualTemperament, FollowsTwelveToneFrom440)
{
    // The note is a double so that fractional notes such as 69.5 are covered.
    struct Case { double note; double hz; };
    // Each value is 440 * 2^((note - 69) / 12): note 60 gives 440 * 2^(-9/12), about 261.63, and
    // note -12 gives about 4.088, so negative notes are not clamped here.
    const Case cases[] = {
        { 69.0, 440.0 },
        { 60.0, 261.6255653006 },
        { 0.0, 8.1757989156 },
        { 127.0, 12543.8539514160 },
        { 81.0, 880.0 },
        { 57.0, 220.0 },
        { 69.5, 452.8929841231 },
        { -12.0, 4.0878994578 },
    };

    // The tolerance is relative, one part in a billion, so high notes get a proportionally wider
    // absolute margin.
    for (const auto& c : cases)
        EXPECT_NEAR (orvana::equalTemperedFrequency (c.note), c.hz, c.hz * 1.0e-9) << "note " << c.note;
}

//==============================================================================
// Libraries that cannot serve as the tuning library: nothing registers and
// every answer is equal temperament with nothing filtered.
TEST (TuningWithoutLibrary, AnswersInEqualTemperament)
{
    // A path that does not exist, an empty path and, on Linux, a real library lacking the tuning
    // functions; each must leave isLoaded false.
    const char* const paths[] = {
        missingLibraryPath,
        "",
#ifdef __linux__
        "libm.so.6", // loads, but lacks the tuning functions
#endif
    };

    for (const char* path : paths)
    {
        SCOPED_TRACE (path);
        // Each path gets its own handle, apart from the process-wide library.
        const TuningLibrary library (path);
        EXPECT_FALSE (library.isLoaded());

        // A client on an unloaded library neither registers nor reports a master.
        const TuningClient client (library);
        EXPECT_FALSE (client.isRegistered());
        EXPECT_FALSE (client.hasMaster());

        // The whole MIDI range 0 to 127, asked without a channel and on channel 0.
        for (int note = 0; note < 128; ++note)
        {
            EXPECT_DOUBLE_EQ (client.noteToFrequency (note), orvana::equalTemperedFrequency (note)) << "note " << note;
            EXPECT_FALSE (client.shouldFilterNote (note)) << "note " << note;
            EXPECT_FALSE (client.shouldFilterNote (note, 0)) << "note " << note;
        }

        // Literal spot checks, so a wrong equalTemperedFrequency cannot pass by agreeing with
        // itself.
        EXPECT_NEAR (client.noteToFrequency (69), 440.0, 1.0e-9);
        EXPECT_NEAR (client.noteToFrequency (60), 261.6255653, 1.0e-6);
        EXPECT_NEAR (client.noteToFrequency (0), 8.1757989, 1.0e-6);
        EXPECT_NEAR (client.noteToFrequency (127), 12543.8539514, 1.0e-6);
    }
}

// Notes below 0 answer as note 0 and notes above 127 as note 127, and even the largest int lands
// on 127.
TEST (TuningWithoutLibrary, ClampsNotesOutsideTheMidiRange)
{
    const TuningLibrary library (missingLibraryPath);
    const TuningClient client (library);

    EXPECT_DOUBLE_EQ (client.noteToFrequency (-5), client.noteToFrequency (0));
    EXPECT_DOUBLE_EQ (client.noteToFrequency (128), client.noteToFrequency (127));
    EXPECT_DOUBLE_EQ (client.noteToFrequency (std::numeric_limits<int>::max()), client.noteToFrequency (127));
}

//==============================================================================
class TuningWithFakeLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (library.isLoaded()) << "cannot load " << ORVANA_FAKE_MTS_PATH;
        ASSERT_TRUE (fake.complete) << "the stand-in library lacks its test controls";
        fake.reset();
    }

    // reset may be null when SetUp's assertion failed, so it is called only when every control
    // resolved.
    void TearDown() override
    {
        if (fake.complete)
            fake.reset();
    }

    // Declared before fake, so it is built first and fake can resolve its symbols from it.
    TuningLibrary library { ORVANA_FAKE_MTS_PATH };
    FakeControls fake { library };
};

TEST_F (TuningWithFakeLibrary, FollowsTheMastersTable)
{
    const TuningClient client (library);
    EXPECT_TRUE (client.isRegistered());
    EXPECT_TRUE (client.hasMaster());

    // Note 60 is the table's pinned entry; note 69 shows the quarter-tone offset of the rest.
    EXPECT_DOUBLE_EQ (client.noteToFrequency (60), 256.0);
    EXPECT_DOUBLE_EQ (client.noteToFrequency (69), 440.0 * std::exp2 (0.5 / 12.0));

    for (int note = 0; note < 128; ++note)
        EXPECT_DOUBLE_EQ (client.noteToFrequency (note), fakeFrequency (note)) << "note " << note;

    // The table is shared by all channels.
    EXPECT_DOUBLE_EQ (client.noteToFrequency (60, 9), 256.0);

    // Out-of-range notes take the table's end values.
    EXPECT_DOUBLE_EQ (client.noteToFrequency (-1), fakeFrequency (0));
    EXPECT_DOUBLE_EQ (client.noteToFrequency (140), fakeFrequency (127));
}

TEST_F (TuningWithFakeLibrary, FiltersTheNotesTheMasterAsksFor)
{
    const TuningClient client (library);

    for (int note = 0; note < 128; ++note)
    {
        EXPECT_EQ (client.shouldFilterNote (note), note == 61) << "note " << note;
        EXPECT_EQ (client.shouldFilterNote (note, 15), note == 61) << "note " << note;
    }
}

TEST_F (TuningWithFakeLibrary, PassesClampedNoteAndChannelToTheLibrary)
{
    const TuningClient client (library);

    struct Case { int note; int channel; int libraryNote; int libraryChannel; };
    // Notes are clamped to 0..127 and channels to 0..15, while noChannel and any negative channel
    // arrive as -1: 128 on channel 16 reaches the library as 127 on 15, and 60 on -7 as 60 on -1.
    const Case cases[] = {
        { 61, TuningClient::noChannel, 61, -1 },
        { 61, 0, 61, 0 },
        { 61, 15, 61, 15 },
        { 200, 3, 127, 3 },   // would wrap to a negative char unclamped
        { 128, 16, 127, 15 },
        { -4, 20, 0, 15 },
        { 60, -7, 60, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "note " << c.note << ", channel " << c.channel);
        client.shouldFilterNote (c.note, c.channel);
        EXPECT_EQ (fake.lastFilterNote(), c.libraryNote);
        EXPECT_EQ (fake.lastFilterChannel(), c.libraryChannel);
    }
}

TEST_F (TuningWithFakeLibrary, WithoutMasterAnswersInEqualTemperament)
{
    // Switched off before the client exists: it still registers, but answers in equal temperament
    // and filters nothing.
    fake.setMasterPresent (false);
    const TuningClient client (library);

    EXPECT_TRUE (client.isRegistered());
    EXPECT_FALSE (client.hasMaster());
    for (int note = 0; note < 128; ++note)
    {
        EXPECT_DOUBLE_EQ (client.noteToFrequency (note), orvana::equalTemperedFrequency (note)) << "note " << note;
        EXPECT_FALSE (client.shouldFilterNote (note)) << "note " << note;
    }

    // A master that connects later is followed from then on.
    fake.setMasterPresent (true);
    // The same client picks up the newly present master without being rebuilt.
    EXPECT_TRUE (client.hasMaster());
    EXPECT_DOUBLE_EQ (client.noteToFrequency (60), 256.0);
    EXPECT_TRUE (client.shouldFilterNote (61));
}

TEST_F (TuningWithFakeLibrary, MissingTableFallsBackToEqualTemperament)
{
    // A master is present but offers no table, so every note falls back to equal temperament.
    fake.setTableMissing (true);
    const TuningClient client (library);

    // ASSERT, so the fallback checks run only while a master is still reported.
    ASSERT_TRUE (client.hasMaster());
    for (int note = 0; note < 128; ++note)
        EXPECT_DOUBLE_EQ (client.noteToFrequency (note), orvana::equalTemperedFrequency (note)) << "note " << note;
}

TEST_F (TuningWithFakeLibrary, BrokenTableEntriesFallBackToEqualTemperament)
{
    // Table values the client must not pass on: NaN, both infinities, zero and a negative
    // frequency.
    const double broken[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        0.0,
        -261.6,
    };

    const TuningClient client (library);
    for (const double value : broken)
    {
        SCOPED_TRACE (value);
        fake.setFrequency (62, value);
        EXPECT_DOUBLE_EQ (client.noteToFrequency (62), orvana::equalTemperedFrequency (62));
        // Only the broken note falls back.
        EXPECT_DOUBLE_EQ (client.noteToFrequency (63), fakeFrequency (63));
    }
}

TEST_F (TuningWithFakeLibrary, EachClientRegistersAndDeregistersOnce)
{
    // Each construction must register exactly once and each destruction deregister exactly once.
    constexpr int clientCount = 5;
    {
        std::vector<std::unique_ptr<TuningClient>> clients;
        for (int i = 0; i < clientCount; ++i)
        {
            clients.push_back (std::make_unique<TuningClient> (library));
            EXPECT_EQ (fake.registerCount(), i + 1);
        }

        EXPECT_EQ (fake.clientCount(), clientCount);
        EXPECT_EQ (fake.deregisterCount(), 0);

        // Asking a client anything registers nothing more.
        clients.front()->hasMaster();
        clients.front()->noteToFrequency (60);
        clients.front()->shouldFilterNote (61);
        EXPECT_EQ (fake.registerCount(), clientCount);

        // Destroying one client deregisters that client alone.
        clients.pop_back();
        EXPECT_EQ (fake.deregisterCount(), 1);
        EXPECT_EQ (fake.clientCount(), clientCount - 1);
    }

    // Leaving the scope destroys the remaining four, so deregistrations reach five and no client
    // stays registered.
    EXPECT_EQ (fake.registerCount(), clientCount);
    EXPECT_EQ (fake.deregisterCount(), clientCount);
    EXPECT_EQ (fake.clientCount(), 0);
}

} // namespace
