// Where the product keeps its presets.

#include <gtest/gtest.h>

#include "presets/PresetTestSupport.h"

#include <cstdlib>
#include <optional>
#include <string>

using namespace orvana::test;
namespace presets = orvana::presets;

#if JUCE_LINUX
namespace
{
// Points HOME elsewhere for the life of the scope.
class ScopedHome
{
public:
    explicit ScopedHome (const char* value)
    {
        // Records HOME only when it is set, so the destructor can tell unset from empty and
        // restore exactly what was there.
        if (const char* old = std::getenv ("HOME"))
            previous = old;
        ::setenv ("HOME", value, 1);
    }
    ~ScopedHome()
    {
        // An unset HOME is removed again rather than set empty, since an empty HOME is itself a
        // tested case.
        if (previous)
            ::setenv ("HOME", previous->c_str(), 1);
        else
            ::unsetenv ("HOME");
    }

private:
    std::optional<std::string> previous;
};
} // namespace

TEST (PresetFolders, UserFolderIsMadeUnderTheHomeConfigFolder)
{
    TemporaryFolder home;
    // A temporary home lets the test check, then discard, the user folder that
    // defaultPresetFolders creates.
    ScopedHome scoped (home.get().getFullPathName().toRawUTF8());

    const auto folders = presets::defaultPresetFolders();
    const auto expected = home.get().getChildFile (".config/Quellmark/Orvana/Presets");
    EXPECT_EQ (folders.user, expected);
    EXPECT_TRUE (expected.isDirectory());
    EXPECT_EQ (folders.factory, juce::File ("/usr/share/Quellmark/Orvana/Presets"));
}

TEST (PresetFolders, NoHomeMeansNoUserFolderAndNothingMadeAtTheRoot)
{
    // Checked again afterwards: an empty or root HOME must not create /.config.
    const bool rootConfigExisted = juce::File ("/.config").exists();
    // Both values count as no home, so each must give an empty user folder.
    for (const char* home : { "", "/" })
    {
        ScopedHome scoped (home);
        EXPECT_EQ (presets::defaultPresetFolders().user, juce::File()) << home;
    }
    EXPECT_EQ (juce::File ("/.config").exists(), rootConfigExisted);
}
#endif

TEST (PresetFolders, UserFolderBelowAnApplicationDataFolder)
{
    EXPECT_EQ (presets::userPresetFolderIn (juce::File ("/home/u/.config")),
               juce::File ("/home/u/.config/Quellmark/Orvana/Presets"));
    EXPECT_EQ (presets::userPresetFolderIn (juce::File()), juce::File());
    // Root and a root-level .config yield no user folder, mirroring the empty and "/" HOME cases.
    EXPECT_EQ (presets::userPresetFolderIn (juce::File ("/")), juce::File());
    EXPECT_EQ (presets::userPresetFolderIn (juce::File ("/.config")), juce::File());
}
