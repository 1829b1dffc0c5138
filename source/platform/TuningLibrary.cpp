/*
 * Loads the optional tuning library through the platform's dynamic loader, resolves its five
 * functions into pointers and answers every query through them. A handle keeps either all five
 * pointers or none. system() builds one process-wide handle lazily, under a mutex it shares with
 * useLibraryForTesting: a test path given before the first lookup replaces the default path, and
 * one given later is refused. The UTF-8 and UTF-16 conversions serve the Windows loader and the
 * known-folder lookup.
 */
#include "platform/TuningLibrary.h"

#include <cstddef>
#include <mutex>
#include <string>

#ifdef _WIN32
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
 #include <knownfolders.h>
 #include <objbase.h>
 #include <shlobj.h>
 #ifdef _MSC_VER
  #pragma comment(lib, "shell32.lib")
  #pragma comment(lib, "ole32.lib")
 #endif
#else
 #include <dlfcn.h>
#endif

namespace orvana
{
namespace
{
//==============================================================================
// Loading and unloading, per platform.

#ifdef _WIN32
std::wstring toWide (const char* utf8)
{
    // The first call passes a null buffer to learn the length in wide characters; -1 marks the
    // input as null-terminated, so that length includes the terminator. Zero means the conversion
    // failed.
    const int length = MultiByteToWideChar (CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide (static_cast<std::size_t> (length), L'\0');
    MultiByteToWideChar (CP_UTF8, 0, utf8, -1, wide.data(), length);
    // Drops the terminator the second call wrote, so the size counts only characters: an input of
    // "ab" gives length 3 and a string of size 2.
    wide.resize (static_cast<std::size_t> (length - 1));
    return wide;
}

std::string toUtf8 (const wchar_t* wide)
{
    const int length = WideCharToMultiByte (CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string utf8 (static_cast<std::size_t> (length), '\0');
    WideCharToMultiByte (CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    utf8.resize (static_cast<std::size_t> (length - 1));
    return utf8;
}

void* openLibrary (const char* path)
{
    const auto widePath = toWide (path);
    // A failed conversion gives an empty path, which counts as a load failure rather than being
    // handed to LoadLibraryW.
    if (widePath.empty())
        return nullptr;
    return reinterpret_cast<void*> (LoadLibraryW (widePath.c_str()));
}

void closeLibrary (void* handle)
{
    FreeLibrary (reinterpret_cast<HMODULE> (handle));
}

void* lookUpSymbol (void* handle, const char* name)
{
    return reinterpret_cast<void*> (GetProcAddress (reinterpret_cast<HMODULE> (handle), name));
}
#else
void* openLibrary (const char* path)
{
    // RTLD_NOW resolves the library's own symbols at load time, so a missing dependency fails here
    // rather than on a later call. RTLD_LOCAL keeps its symbols out of the process's global
    // lookup.
    return dlopen (path, RTLD_NOW | RTLD_LOCAL);
}

void closeLibrary (void* handle)
{
    dlclose (handle);
}

void* lookUpSymbol (void* handle, const char* name)
{
    return dlsym (handle, name);
}
#endif

template <typename Function>
Function symbolAs (void* handle, const char* name)
{
    // Casts the untyped address to the requested function pointer type; a symbol that is not found
    // stays null.
    return reinterpret_cast<Function> (lookUpSymbol (handle, name));
}

//==============================================================================
// What system() loads: the test path when one was given before the lookup.
struct SystemLookup
{
    // Guards the three fields below, since useLibraryForTesting and the first system() call may
    // run on different threads.
    std::mutex mutex;
    std::string testPath;
    bool hasTestPath = false;
    // Set by the first lookup. From then on, test paths are refused.
    bool done = false;
};

SystemLookup& systemLookup()
{
    // A function-local static is constructed on first use, so it is ready whichever of system() or
    // useLibraryForTesting reaches it first.
    static SystemLookup lookup;
    return lookup;
}
} // namespace

//==============================================================================
TuningLibrary::TuningLibrary (const char* path)
{
    // A null or empty path leaves the handle unloaded. An example is defaultLibraryPath on a
    // platform with no known place.
    if (path == nullptr || *path == '\0')
        return;

    void* const library = openLibrary (path);
    if (library == nullptr)
        return;

    registerClientFunction = symbolAs<RegisterClientFunction> (library, "MTS_RegisterClient");
    deregisterClientFunction = symbolAs<DeregisterClientFunction> (library, "MTS_DeregisterClient");
    hasMasterFunction = symbolAs<HasMasterFunction> (library, "MTS_HasMaster");
    shouldFilterNoteFunction = symbolAs<ShouldFilterNoteFunction> (library, "MTS_ShouldFilterNote");
    getTuningTableFunction = symbolAs<GetTuningTableFunction> (library, "MTS_GetTuningTable");

    // A library that resolves only some of the five names is treated as incompatible.
    const bool complete = registerClientFunction != nullptr && deregisterClientFunction != nullptr
                          && hasMasterFunction != nullptr && shouldFilterNoteFunction != nullptr
                          && getTuningTableFunction != nullptr;

    if (! complete)
    {
        // Some other library, or an incompatible one: behave as without it.
        registerClientFunction = nullptr;
        deregisterClientFunction = nullptr;
        hasMasterFunction = nullptr;
        shouldFilterNoteFunction = nullptr;
        getTuningTableFunction = nullptr;
        // handle is still null here, so isLoaded stays false and the destructor does not close the
        // library a second time.
        closeLibrary (library);
        return;
    }

    // Assigned only after every pointer has resolved, so a loaded handle implies that all five
    // function pointers are non-null.
    handle = library;
}

TuningLibrary::~TuningLibrary()
{
    if (handle != nullptr)
        closeLibrary (handle);
}

//==============================================================================
const TuningLibrary& TuningLibrary::system()
{
    // Deliberately never deleted: a client destroyed during static
    // destruction, or the host unloading modules in an odd order, must still
    // find the library's functions in place.
    static const TuningLibrary* const instance = []
    {
        auto& lookup = systemLookup();
        const std::lock_guard<std::mutex> lock (lookup.mutex);
        // Set while the lock is held, so any useLibraryForTesting call that comes after this
        // lookup sees done and returns false.
        lookup.done = true;
        const std::string path = lookup.hasTestPath ? lookup.testPath : defaultLibraryPath();
        // The static's initializer runs once, even when threads race, and the handle it allocates
        // is never deleted.
        return new TuningLibrary (path.c_str());
    }();

    return *instance;
}

std::string TuningLibrary::defaultLibraryPath()
{
#ifdef _WIN32
    PWSTR folder = nullptr;
    std::string path;
    // The folder string is freed with CoTaskMemFree whether or not the call succeeded; freeing
    // null does nothing.
    if (SUCCEEDED (SHGetKnownFolderPath (FOLDERID_ProgramFilesCommon, 0, nullptr, &folder)) && folder != nullptr)
        path = toUtf8 (folder) + "\\MTS-ESP\\LIBMTS.dll";
    CoTaskMemFree (folder);
    return path;
#elif defined (__linux__)
    return "/usr/local/lib/libMTS.so";
#else
    return {};
#endif
}

bool TuningLibrary::useLibraryForTesting (const char* path)
{
    auto& lookup = systemLookup();
    const std::lock_guard<std::mutex> lock (lookup.mutex);
    if (lookup.done)
        return false;
    // A null path is stored as empty, and an empty path gives system() an unloaded handle.
    lookup.testPath = path != nullptr ? path : "";
    lookup.hasTestPath = true;
    return true;
}

//==============================================================================
void* TuningLibrary::findSymbol (const char* name) const noexcept
{
    // Null when no library is loaded or no name is given.
    return handle != nullptr && name != nullptr ? lookUpSymbol (handle, name) : nullptr;
}

void TuningLibrary::registerClient() const noexcept
{
    if (registerClientFunction != nullptr)
        registerClientFunction();
}

void TuningLibrary::deregisterClient() const noexcept
{
    if (deregisterClientFunction != nullptr)
        deregisterClientFunction();
}

bool TuningLibrary::hasMaster() const noexcept
{
    // Short-circuits, so an unloaded handle calls nothing and answers false.
    return hasMasterFunction != nullptr && hasMasterFunction();
}

bool TuningLibrary::shouldFilterNote (char note, char channel) const noexcept
{
    return shouldFilterNoteFunction != nullptr && shouldFilterNoteFunction (note, channel);
}

const double* TuningLibrary::tuningTable() const noexcept
{
    return getTuningTableFunction != nullptr ? getTuningTableFunction() : nullptr;
}

} // namespace orvana
