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
    removed when the process ends. Returns an empty string, or why the process
    has no home of its own (it must then run no test).

    Where the system refuses the namespace (a container's default seccomp
    profile, user namespaces turned off), the home is still the process's own
    but the factory folder is the machine's: the tests that lay one out, or
    that need it absent while the machine has presets installed there, skip
    (the two functions below say why). */
std::string usePrivateFolders();

/** Whether the factory folder is this process's own, so a test may write it. */
bool factoryFolderIsPrivate();

/** Empty when the factory folder is this process's own; otherwise why not,
    the reason a test that lays one out skips. */
std::string whyTheFactoryFolderIsNotPrivate();

/** Empty when the factory folder the plug-in reads is absent, as on a machine
    the factory presets were never installed on: this process's own empty
    folder, or, without one, the machine has none. Otherwise why not, the
    reason a test that depends on its absence skips. */
std::string whyTheFactoryFolderIsNotAbsent();
} // namespace orvana::test

/** In a test's body: skips the test unless the factory folder is this
    process's own, to lay out. */
#define ORVANA_SKIP_UNLESS_OWN_FACTORY_FOLDER()                                            \
    if (const auto orvanaWhyNot = ::orvana::test::whyTheFactoryFolderIsNotPrivate();       \
        ! orvanaWhyNot.empty())                                                            \
    GTEST_SKIP() << "This test lays out the factory folder, but " << orvanaWhyNot

/** In a test's body: skips the test unless the factory folder the plug-in
    reads is absent. */
#define ORVANA_SKIP_UNLESS_NO_FACTORY_FOLDER()                                             \
    if (const auto orvanaWhyNot = ::orvana::test::whyTheFactoryFolderIsNotAbsent();        \
        ! orvanaWhyNot.empty())                                                            \
    GTEST_SKIP() << "This test needs the factory folder absent, but " << orvanaWhyNot
