#pragma once

#include <string>

namespace orvana
{

// A handle on the external MIDI tuning library (MTS-ESP), loaded at run time.
//
// The library is optional. When it is missing, or lacks one of the five
// functions below, the handle stays unloaded and every query answers as if no
// tuning master were present.
//
// Functions resolved from the library (C linkage, our own declarations):
//   void          MTS_RegisterClient (void)
//   void          MTS_DeregisterClient (void)
//   bool          MTS_HasMaster (void)
//   bool          MTS_ShouldFilterNote (char note, char channel)   channel -1: none given
//   const double* MTS_GetTuningTable (void)                        128 frequencies in Hz
//
// The plug-in uses the process-wide handle from system(), which looks the
// library up once per module load. Tests may open independent handles on a
// stand-in library with the path constructor.
//
// The query functions neither allocate nor lock and may be called from the
// audio thread; opening and closing a handle may not.
class TuningLibrary
{
public:
    using RegisterClientFunction = void (*)();
    using DeregisterClientFunction = void (*)();
    using HasMasterFunction = bool (*)();
    using ShouldFilterNoteFunction = bool (*) (char note, char channel);
    using GetTuningTableFunction = const double* (*)();

    // Opens the library at path (UTF-8). A missing file, a file that cannot be
    // loaded or one without all five functions leaves the handle unloaded.
    explicit TuningLibrary (const char* path);

    // Unloads the library, if loaded. Every client made on this handle must
    // be destroyed before it.
    ~TuningLibrary();

    TuningLibrary (const TuningLibrary&) = delete;
    TuningLibrary& operator= (const TuningLibrary&) = delete;
    TuningLibrary (TuningLibrary&&) = delete;
    TuningLibrary& operator= (TuningLibrary&&) = delete;

    //==========================================================================
    // The process-wide handle. The first call looks the library up (at the
    // test path when one was given, else at defaultLibraryPath()); later calls
    // return the same handle. Thread-safe. This handle is never unloaded, so
    // clients that outlive static destruction stay safe.
    static const TuningLibrary& system();

    // Where the library is installed on this platform:
    //   Linux:   /usr/local/lib/libMTS.so
    //   Windows: <common program files>\MTS-ESP\LIBMTS.dll
    // Empty when the platform has no known place or the folder is unknown.
    static std::string defaultLibraryPath();

    // For tests only: makes system() load the library at path instead of the
    // installed one. Must be called before the first call of system() in the
    // process (for example first thing in a test's main); returns false and
    // changes nothing when the lookup has already happened. Production code
    // never calls it. A path to a missing file gives a process without the
    // library.
    static bool useLibraryForTesting (const char* path);

    //==========================================================================
    bool isLoaded() const noexcept { return handle != nullptr; }

    // Any further symbol the loaded library exports, or null (used by tests to
    // reach the stand-in library's counters).
    void* findSymbol (const char* name) const noexcept;

    // Thin calls into the library. Without the library they do nothing and
    // answer false or null. Note and channel are passed as given; range
    // checks are the client's.
    void registerClient() const noexcept;
    void deregisterClient() const noexcept;
    bool hasMaster() const noexcept;
    bool shouldFilterNote (char note, char channel) const noexcept;
    const double* tuningTable() const noexcept;

private:
    void* handle = nullptr;
    RegisterClientFunction registerClientFunction = nullptr;
    DeregisterClientFunction deregisterClientFunction = nullptr;
    HasMasterFunction hasMasterFunction = nullptr;
    ShouldFilterNoteFunction shouldFilterNoteFunction = nullptr;
    GetTuningTableFunction getTuningTableFunction = nullptr;
};

} // namespace orvana
