// A stand-in for the external tuning library, loaded only by tests.
//
// It exports the five functions the tuning layer resolves, with a master that
// is present by default, a retuned table (every note a quarter tone sharp of
// equal temperament, note 60 at 256 Hz) and note 61 filtered on every
// channel. Extra FakeMTS_* exports let tests read how often clients
// registered and deregistered, see what the last filter query passed, and
// change the master, the table and the counters.

#include <atomic>
#include <cmath>

#if defined(_WIN32)
 #define FAKE_MTS_EXPORT extern "C" __declspec(dllexport)
#else
 #define FAKE_MTS_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

namespace
{
constexpr int filteredNote = 61;
constexpr double note60Frequency = 256.0;

std::atomic<int> registerCount { 0 };
std::atomic<int> deregisterCount { 0 };
std::atomic<bool> masterPresent { true };
std::atomic<bool> tableMissing { false };
std::atomic<int> lastFilterNote { -1000 };
std::atomic<int> lastFilterChannel { -1000 };

double table[128] {};

void fillTable()
{
    for (int note = 0; note < 128; ++note)
        table[note] = 440.0 * std::exp2 ((note - 69 + 0.5) / 12.0);
    table[60] = note60Frequency;
}

struct TableInitialiser
{
    TableInitialiser() { fillTable(); }
};

const TableInitialiser tableInitialiser;
} // namespace

//==============================================================================
// The tuning library's functions.

FAKE_MTS_EXPORT void MTS_RegisterClient()
{
    ++registerCount;
}

FAKE_MTS_EXPORT void MTS_DeregisterClient()
{
    ++deregisterCount;
}

FAKE_MTS_EXPORT bool MTS_HasMaster()
{
    return masterPresent.load();
}

FAKE_MTS_EXPORT bool MTS_ShouldFilterNote (char note, char channel)
{
    lastFilterNote = static_cast<int> (note);
    lastFilterChannel = static_cast<int> (channel);
    return note == filteredNote;
}

FAKE_MTS_EXPORT const double* MTS_GetTuningTable()
{
    return tableMissing.load() ? nullptr : table;
}

//==============================================================================
// Test controls.

FAKE_MTS_EXPORT int FakeMTS_RegisterCount()
{
    return registerCount.load();
}

FAKE_MTS_EXPORT int FakeMTS_DeregisterCount()
{
    return deregisterCount.load();
}

// Clients registered and not yet deregistered.
FAKE_MTS_EXPORT int FakeMTS_ClientCount()
{
    return registerCount.load() - deregisterCount.load();
}

// Note and channel of the last MTS_ShouldFilterNote call, as the library saw
// them (converted from char to int); -1000 before the first call.
FAKE_MTS_EXPORT int FakeMTS_LastFilterNote()
{
    return lastFilterNote.load();
}

FAKE_MTS_EXPORT int FakeMTS_LastFilterChannel()
{
    return lastFilterChannel.load();
}

FAKE_MTS_EXPORT void FakeMTS_SetMasterPresent (bool present)
{
    masterPresent = present;
}

// Makes MTS_GetTuningTable return null while set.
FAKE_MTS_EXPORT void FakeMTS_SetTableMissing (bool missing)
{
    tableMissing = missing;
}

// Overwrites one table entry (any value, also a broken one).
FAKE_MTS_EXPORT void FakeMTS_SetFrequency (int note, double frequency)
{
    if (note >= 0 && note < 128)
        table[note] = frequency;
}

// Back to the state after loading: counters zero, master present, the
// retuned table, no filter query seen.
FAKE_MTS_EXPORT void FakeMTS_Reset()
{
    registerCount = 0;
    deregisterCount = 0;
    masterPresent = true;
    tableMissing = false;
    lastFilterNote = -1000;
    lastFilterChannel = -1000;
    fillTable();
}
