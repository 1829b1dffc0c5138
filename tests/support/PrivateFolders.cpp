#include "support/PrivateFolders.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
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

std::string failure (const std::string& what)
{
    return what + ": " + std::strerror (errno);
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
    std::vector<std::string> mounts;
    bool factoryPrivate = false;
    pid_t owner = ::getpid();

    ~Made()
    {
        if (::getpid() != owner)
            return; // a child that left without starting another program
        for (auto m = mounts.rbegin(); m != mounts.rend(); ++m)
            ::umount2 (m->c_str(), MNT_DETACH);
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
            return failure (std::string ("overlay over ") + sharedDataFolder);
        made().mounts.push_back (sharedDataFolder);
    }
    if (::mount ("tmpfs", vendorFolder, "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
        return failure (std::string ("empty folder over ") + vendorFolder);
    made().mounts.push_back (vendorFolder);
    return {};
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

    auto problem = enterPrivateMountNamespace();
    if (problem.empty())
        problem = hideVendorFolder (m.root);
    m.factoryPrivate = problem.empty();
    if (problem.empty() || ! fs::exists (factoryPresetFolder, error))
        return {}; // without a namespace the machine's missing factory folder is what the tests need
    return problem + " (the factory presets installed in " + factoryPresetFolder + " cannot be hidden)";
}

bool factoryFolderIsPrivate()
{
    return made().factoryPrivate;
}
} // namespace orvana::test
