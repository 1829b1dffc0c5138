#include "support/PrivateFolders.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace orvana::test
{
namespace
{
namespace fs = std::filesystem;

// Where the factory folder's vendor folder lies, and the folder it lies in.
constexpr const char* vendorFolder = "/usr/share/Quellmark";
constexpr const char* sharedDataFolder = "/usr/share";

// What failed, with the system's reason (texts are appended, not added up:
// GCC 12 warns falsely about sums of strings).
std::string failure (std::string_view what, std::string_view folder = {})
{
    const int code = errno;
    std::string text;
    text.append (what).append (folder).append (": ").append (std::strerror (code));
    return text;
}

bool writeSmallFile (const char* path, const std::string& text)
{
    const int fd = ::open (path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write (fd, text.data(), text.size()) == (ssize_t) text.size();
    ::close (fd);
    return written;
}

// What this process made, removed at its end (the mounts go with the
// process's namespace anyway; they are let go first so the folder below them
// can be deleted).
struct Made
{
    fs::path root;
    std::vector<const char*> mounts; // of the folders named above, in the order mounted over
    bool factoryPrivate = false;
    std::string whyNotPrivate;
    pid_t owner = ::getpid();

    ~Made()
    {
        if (::getpid() != owner)
            return; // a child that left without starting another program
        for (auto m = mounts.rbegin(); m != mounts.rend(); ++m)
            ::umount2 (*m, MNT_DETACH);
        if (! root.empty())
        {
            std::error_code ignored;
            fs::remove_all (root, ignored);
        }
    }
};

Made& made()
{
    static Made instance;
    return instance;
}

// A mount namespace of this process's own whose mounts reach no other
// process. Without root, a user namespace in which this process keeps its
// user and group ids gives the right to mount.
std::string enterPrivateMountNamespace()
{
    const auto uid = ::geteuid();
    const auto gid = ::getegid();
    if (uid != 0)
    {
        if (::unshare (CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return failure ("unshare (user and mount namespace)");
        if (! writeSmallFile ("/proc/self/setgroups", "deny")
            || ! writeSmallFile ("/proc/self/uid_map", std::to_string (uid) + " " + std::to_string (uid) + " 1")
            || ! writeSmallFile ("/proc/self/gid_map", std::to_string (gid) + " " + std::to_string (gid) + " 1"))
            return failure ("mapping the user into the user namespace");
    }
    else if (::unshare (CLONE_NEWNS) != 0)
        return failure ("unshare (mount namespace)");
    if (::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failure ("making the mounts private");
    return {};
}

// An empty file system in memory over the vendor folder. Where the machine has
// no vendor folder, a read-only overlay of the shared data folder adds an
// empty one to lay it over (everything else there stays as it is).
std::string hideVendorFolder (const fs::path& root)
{
    std::error_code error;
    if (! fs::is_directory (vendorFolder, error))
    {
        const auto layer = root / "layer";
        fs::create_directories (layer / fs::path (vendorFolder).filename(), error);
        if (error)
            return "making " + layer.string() + ": " + error.message();
        const auto options = "lowerdir=" + layer.string() + ":" + sharedDataFolder;
        if (::mount ("overlay", sharedDataFolder, "overlay", MS_RDONLY, options.c_str()) != 0)
            return failure ("overlay over ", sharedDataFolder);
        made().mounts.push_back (sharedDataFolder);
    }
    if (::mount ("tmpfs", vendorFolder, "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
        return failure ("empty folder over ", vendorFolder);
    made().mounts.push_back (vendorFolder);
    return {};
}

// Whether the namespace and the empty folder can be made, tried first in a
// child process: a system may let a process into a user namespace and then
// refuse to map its user or to let it mount there, and a namespace once
// entered cannot be left. Returns why not, or an empty string.
std::string tryInAChild (const fs::path& root)
{
    int channel[2];
    if (::pipe2 (channel, O_CLOEXEC) != 0)
        return failure ("a pipe to a trial process");
    const pid_t child = ::fork();
    if (child < 0)
    {
        const auto problem = failure ("starting a trial process");
        ::close (channel[0]);
        ::close (channel[1]);
        return problem;
    }
    if (child == 0)
    {
        ::close (channel[0]);
        auto problem = enterPrivateMountNamespace();
        if (problem.empty())
            problem = hideVendorFolder (root);
        const bool written = ::write (channel[1], problem.data(), problem.size()) == (ssize_t) problem.size();
        ::_exit (problem.empty() && written ? 0 : 1);
    }
    ::close (channel[1]);
    std::string problem;
    char buffer[256];
    for (;;)
    {
        const auto n = ::read (channel[0], buffer, sizeof buffer);
        if (n > 0)
            problem.append (buffer, (size_t) n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close (channel[0]);
    int status = 0;
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (problem.empty() && ! (WIFEXITED (status) && WEXITSTATUS (status) == 0))
        problem = "the trial process ended without an answer";
    return problem;
}
} // namespace

std::string usePrivateFolders()
{
    // The home first: it needs nothing of the system.
    const char* temp = std::getenv ("TMPDIR");
    std::string pattern = std::string (temp != nullptr && *temp != 0 ? temp : "/tmp") + "/orvana-test-XXXXXX";
    if (::mkdtemp (pattern.data()) == nullptr)
        return failure ("making a temporary folder");
    auto& m = made();
    m.root = pattern;
    const auto home = m.root / "home";
    std::error_code error;
    fs::create_directories (home / ".config", error);
    if (error)
        return "making " + home.string() + ": " + error.message();
    ::setenv ("HOME", home.c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);

    // Then the factory folder, where the system lets this process have a
    // mount namespace of its own; where it does not, the factory folder stays
    // the machine's and the tests that would depend on it skip.
    auto problem = tryInAChild (m.root);
    if (problem.empty())
        problem = enterPrivateMountNamespace();
    if (problem.empty())
        problem = hideVendorFolder (m.root);
    m.factoryPrivate = problem.empty();
    m.whyNotPrivate = problem;
    return {};
}

bool factoryFolderIsPrivate()
{
    return made().factoryPrivate;
}

std::string whyTheFactoryFolderIsNotPrivate()
{
    const auto& m = made();
    if (m.factoryPrivate)
        return {};
    std::string why;
    why.append ("the factory folder ").append (factoryPresetFolder);
    why.append (" is this machine's: no private mount namespace (");
    why.append (m.whyNotPrivate.empty() ? "not asked for" : m.whyNotPrivate).append (")");
    return why;
}

std::string whyTheFactoryFolderIsNotAbsent()
{
    if (made().factoryPrivate)
        return {};
    std::error_code error;
    if (! fs::exists (factoryPresetFolder, error) && ! error)
        return {};
    auto why = whyTheFactoryFolderIsNotPrivate();
    if (error)
        why.append (", and cannot be looked at: ").append (error.message());
    else
        why.append (", where factory presets are installed");
    return why;
}
} // namespace orvana::test
