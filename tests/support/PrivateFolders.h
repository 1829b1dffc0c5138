#pragma once

// The folders a test process reads in place of the machine's: a home of its
// own (the plug-in's user folder lies below it) and a factory preset folder of
// its own at the product's fixed place, which the machine's installed presets
// (scripts/build.sh puts them there) never reach. The plug-in, also when loaded
// from the built bundle, reads them as it would on a user's machine.

#include <string>

namespace orvana::test
{
/** The factory preset folder as the plug-in names it on this system. */
inline constexpr const char* factoryPresetFolder = "/usr/share/Quellmark/Orvana/Presets";

/** Gives this process its own folders: HOME (and XDG_CONFIG_HOME) point to a
    new temporary folder, and, in a private mount namespace (a user namespace
    first when not run as root), an empty file system in memory lies over
    /usr/share/Quellmark, so the factory folder is absent until a test lays one
    out. Must run first in main, before any thread starts; what is made is
    removed when the process ends. Returns an empty string, or why the folders
    could not be made private (the process then reads the machine's). */
std::string usePrivateFolders();

/** Whether the factory folder is this process's own, so a test may write it. */
bool factoryFolderIsPrivate();
} // namespace orvana::test
