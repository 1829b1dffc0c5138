// Typed names and categories, and the files they may name.

#include <gtest/gtest.h>

#include "presets/PresetTestSupport.h"
#include "presets/library/PresetPaths.h"

using namespace orvana::test;
namespace presets = orvana::presets;

TEST (PresetPaths, NamesThatCouldReachOutsideTheirFolderAreRefused)
{
    const juce::String accepted[] = {
        "Pad 1", "a.b", "...x", "Warm (soft) & bright!", "x", juce::String::repeatedString ("n", 246),
        juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f" "e \xe6\x9c\xa8")), "CONSOLE", "COM0", "com10"
    };
    for (const auto& name : accepted)
    {
        EXPECT_TRUE (presets::isSafePresetName (name)) << name;
        EXPECT_TRUE (presets::isSafeCategoryName (name)) << name;
    }

    const juce::String refused[] = {
        "", ".", "..", "...", " ", ". .", "../x", "..\\x", "a/b", "/abs", "C:\\x", "C:", "a:b", "line\nbreak",
        "tab\there", juce::String::charToString (0x7f), juce::String::charToString (0x85),
        juce::String::repeatedString ("n", 300), "CON", "nul", "Aux.txt", "COM1", "lpt9 "
    };
    for (const auto& name : refused)
    {
        EXPECT_FALSE (presets::isSafePresetName (name)) << name.quoted();
        EXPECT_FALSE (presets::isSafeCategoryName (name)) << name.quoted();
    }

    // Byte limits: a file or folder name of at most 255 bytes.
    EXPECT_FALSE (presets::isSafePresetName (juce::String::repeatedString ("n", 247)));
    EXPECT_TRUE (presets::isSafeCategoryName (juce::String::repeatedString ("n", 255)));
    EXPECT_FALSE (presets::isSafeCategoryName (juce::String::repeatedString ("n", 256)));
    EXPECT_FALSE (presets::isSafePresetName (juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), 124)));
}

TEST (PresetPaths, UserFileLiesExactlyInUserFolderSlashCategory)
{
    TemporaryPresetFolders temp;
    const auto file = presets::userPresetFile (temp.folders, "Leads", "Saw");
    EXPECT_EQ (file, temp.folders.user.getChildFile ("Leads").getChildFile ("Saw.qmpreset"));
    EXPECT_EQ (presets::userPresetFile (temp.folders, "..", "Saw"), juce::File());
    EXPECT_EQ (presets::userPresetFile (temp.folders, "Leads", "../Saw"), juce::File());

    presets::PresetFolders noUserFolder { temp.folders.factory, {} };
    EXPECT_EQ (presets::userPresetFile (noUserFolder, "Leads", "Saw"), juce::File());
}

TEST (PresetPaths, NamesFromFileNames)
{
    struct Case { const char* fileName; const char* name; bool isPreset; };
    const Case cases[] = {
        { "Pad.qmpreset", "Pad", true },  { "Pad.QMPRESET", "Pad", true }, { "a.b.QmPreset", "a.b", true },
        { ".qmpreset", "", true },        { "x.qmpreset", "x", true },       { "qmpreset", "", false },
    };
    for (const auto& c : cases)
    {
        const auto file = juce::File ("/tmp/cat").getChildFile (c.fileName);
        EXPECT_EQ (presets::presetNameOf (file), c.name) << c.fileName;
        EXPECT_EQ (presets::hasPresetExtension (file), c.isPreset) << c.fileName;
    }
}

TEST (PresetPaths, DeleteTakesOnlyAPresetFileOfAUserCategory)
{
    TemporaryPresetFolders temp;
    const auto& user = temp.folders.user;
    writeFile (user.getChildFile ("Cat/Keep.qmpreset"), "x");
    writeFile (user.getChildFile ("Cat/Sub/Deep.qmpreset"), "x");
    writeFile (user.getChildFile ("Loose.qmpreset"), "x");
    writeFile (user.getChildFile ("Cat/notes.txt"), "x");
    writeFile (temp.folders.factory.getChildFile ("Cat/Factory.qmpreset"), "x");
    writeFile (temp.root.get().getChildFile ("Outside.qmpreset"), "x");
    user.getChildFile ("Cat/Dir.qmpreset").createDirectory();
    const auto before = snapshotTree (temp.root.get());

    for (const auto& file : { user.getChildFile ("Cat/Sub/Deep.qmpreset"), user.getChildFile ("Loose.qmpreset"),
                              user.getChildFile ("Cat/notes.txt"), temp.folders.factory.getChildFile ("Cat/Factory.qmpreset"),
                              temp.root.get().getChildFile ("Outside.qmpreset"), user.getChildFile ("Cat/Dir.qmpreset"),
                              user.getChildFile ("Cat/Missing.qmpreset"), user, juce::File() })
        EXPECT_FALSE (presets::deleteUserPresetFile (temp.folders, file)) << file.getFullPathName();
    EXPECT_EQ (snapshotTree (temp.root.get()), before);

    EXPECT_FALSE (presets::deleteUserPresetFile ({ temp.folders.factory, {} }, user.getChildFile ("Cat/Keep.qmpreset")));
    EXPECT_TRUE (presets::deleteUserPresetFile (temp.folders, user.getChildFile ("Cat/Keep.qmpreset")));
    EXPECT_FALSE (user.getChildFile ("Cat/Keep.qmpreset").exists());
    EXPECT_TRUE (user.getChildFile ("Cat").isDirectory());
}
