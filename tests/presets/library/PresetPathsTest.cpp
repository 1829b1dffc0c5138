// Typed names and categories, and the files they may name.

#include <gtest/gtest.h>

#include "parameters/StrictUtf8.h"
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetPaths.h"

using namespace orvana::test;
namespace presets = orvana::presets;

TEST (PresetPaths, NamesThatReachOutsideTheirFolderOrThatASystemCannotStoreAreRefused)
{
    // The 246 letters plus the 9 bytes of ".qmpreset" make 255 bytes. Names that only start or end
    // like a device (CONSOLE, COM0, com10, COM4x) pass, and so do a leading blank and a leading
    // dot.
    const juce::String accepted[] = {
        "Pad 1", "a.b", "...x", "Warm (soft) & bright!", "x", juce::String::repeatedString ("n", 246),
        juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f" "e \xe6\x9c\xa8")), "CONSOLE", "COM0", "com10",
        " leading blank", ".hidden", "Pad.x", "it's [1] {2} #3 %4 +5 =6 ;7 ,8 ~9 `0 ^ $ @", "COM4x"
    };
    for (const auto& name : accepted)
    {
        EXPECT_TRUE (presets::isSafePresetName (name)) << name;
        EXPECT_TRUE (presets::isSafeCategoryName (name)) << name;
    }

    const juce::String refused[] = {
        // Paths, drives, streams, control characters, lengths.
        "", ".", "..", "...", " ", ". .", "../x", "..\\x", "a/b", "/abs", "C:\\x", "C:", "a:b", "line\nbreak",
        "tab\there", juce::String::charToString (0x7f), juce::String::charToString (0x85),
        juce::String::repeatedString ("n", 300),
        // Windows devices, with or without an extension.
        "CON", "nul", "Aux.txt", "COM1", "lpt9 ", juce::String (juce::CharPointer_UTF8 ("COM\xc2\xb9")),
        juce::String (juce::CharPointer_UTF8 ("lpt\xc2\xb3.x")),
        // What Windows cannot store, for a folder copied there.
        "a<b", "a>b", "say \"hi\"", "a|b", "why?", "*", "Pad*2", "Pad.", "Pad ", "Pad. ", "Pad 2.."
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
    // The limit counts bytes, not characters: 124 two-byte letters make 248 bytes, over the 246 a
    // preset name may take.
    EXPECT_FALSE (presets::isSafePresetName (juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), 124)));
    // A type tag may be empty and may take up to 255 bytes, the same limit as a category.
    EXPECT_TRUE (presets::isSafeTypeTag (""));
    EXPECT_TRUE (presets::isSafeTypeTag (juce::String::repeatedString ("t", 255)));
    EXPECT_FALSE (presets::isSafeTypeTag (juce::String::repeatedString ("t", 256)));
}

TEST (PresetPaths, TextIsCutToWholeCharactersWithinItsBytes)
{
    const auto utf8 = [] (const char* bytes) { return juce::String (juce::CharPointer_UTF8 (bytes)); };
    const auto e = utf8 ("\xc3\xa9");             // 2 bytes
    const auto wood = utf8 ("\xe6\x9c\xa8");        // 3 bytes
    const auto note = utf8 ("\xf0\x9d\x84\x9e");   // 4 bytes
    struct Case { juce::String text; int bytes; juce::String cut; };
    // A letter that would cross the limit is left out whole: "a" and a two-byte letter cut at 2
    // gives "a", a four-byte letter first cut at 3 gives "", and 500000 two-byte letters cut at
    // 255 give 127 letters, which is 254 bytes.
    const Case cases[] = {
        { "abc", 3, "abc" },    { "abc", 2, "ab" },     { "abc", 0, "" },      { "", 5, "" },
        { "a" + e, 2, "a" },    { "a" + e, 3, "a" + e }, { wood + wood, 5, wood }, { wood + wood, 6, wood + wood },
        { "ab" + note, 5, "ab" }, { "ab" + note, 6, "ab" + note }, { note + "x", 3, "" },
        { juce::String::repeatedString (e, 500000), 255, juce::String::repeatedString (e, 127) },
    };
    for (const auto& c : cases)
    {
        const auto cut = presets::cutToUtf8Bytes (c.text, c.bytes);
        EXPECT_EQ (cut, c.cut) << c.text.substring (0, 20).quoted() << " " << c.bytes;
        // Whatever the cut, the result must be valid UTF-8.
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (cut.toRawUTF8(), (int) cut.getNumBytesAsUTF8()));
    }
}

// A string holds the bytes it was made of (a paste, a file name): the
// framework counts an overlong form as the shorter one, so a cut by its count
// kept 300 bytes within 255. The cut and the name checks count the bytes
// held, by the rule for all text from outside, and end at the first byte
// that breaks it.
TEST (PresetPaths, TextThatIsNotStrictUtf8IsCutAtItsFirstBadByteAndRefusedAsAName)
{
    // The string is made with an explicit length, so the bytes are held as given, including ones
    // that are not valid.
    const auto raw = [] (const std::string& bytes) { return juce::String::fromUTF8 (bytes.data(), (int) bytes.size()); };
    std::string overlongLetters;
    for (int i = 0; i < 150; ++i)
        overlongLetters += "\xc1\xa1"; // 'a' in two bytes
    struct Case { const char* what; std::string bytes; int limit; juce::String cut; };
    const Case cases[] {
        { "overlong letters only", overlongLetters, 255, "" },
        { "overlong '<' inside", "abc\xc0\xbc" "def", 255, "abc" },
        { "overlong '/' in three bytes", "ab\xe0\x80\xaf" "c", 255, "ab" },
        { "a surrogate", "ab\xed\xa0\x80" "c", 255, "ab" },
        { "beyond U+10FFFF", "ab\xf4\x90\x80\x80", 255, "ab" },
        { "a stray continuation byte", "ab\x80" "cd", 255, "ab" },
        { "a letter cut short", "ab\xe2\x82", 255, "ab" },
        { "within the limit before the bad byte", "abcdef\xc0\xbc", 4, "abcd" },
    };
    for (const auto& c : cases)
    {
        const auto cut = presets::cutToUtf8Bytes (raw (c.bytes), c.limit);
        EXPECT_EQ (cut, c.cut) << c.what;
        const auto* bytes = cut.toRawUTF8();
        // The held bytes of the cut are counted with strlen, which must stay within the limit.
        EXPECT_LE (std::strlen (bytes), (size_t) c.limit) << c.what;
        EXPECT_TRUE (orvana::isStrictUtf8 (bytes, std::strlen (bytes))) << c.what;
    }

    // The name checks take the same raw bytes, so a single byte that is not strict UTF-8 refuses a
    // name, a category or a type tag.
    EXPECT_TRUE (presets::isSafePresetName (raw ("Pad")));
    EXPECT_FALSE (presets::isSafePresetName (raw ("P\xc1\xa1" "d")));
    EXPECT_FALSE (presets::isSafeCategoryName (raw ("Pads\xed\xa0\x80")));
    EXPECT_FALSE (presets::isSafeTypeTag (raw (overlongLetters)));
    EXPECT_FALSE (presets::isSafeTypeTag (raw ("\xf4\x90\x80\x80")));
}

TEST (PresetPaths, UserFileLiesExactlyInUserFolderSlashCategory)
{
    TemporaryPresetFolders temp;
    // The path is the user folder, then the category, then the name with ".qmpreset".
    const auto file = presets::userPresetFile (temp.folders, "Leads", "Saw");
    EXPECT_EQ (file, temp.folders.user.getChildFile ("Leads").getChildFile ("Saw.qmpreset"));
    // When the category or the name is refused, the result is the empty juce::File.
    EXPECT_EQ (presets::userPresetFile (temp.folders, "..", "Saw"), juce::File());
    EXPECT_EQ (presets::userPresetFile (temp.folders, "Leads", "../Saw"), juce::File());

    // Without a user folder there is nowhere to put a user file, so the result is the empty
    // juce::File.
    presets::PresetFolders noUserFolder { temp.folders.factory, {} };
    EXPECT_EQ (presets::userPresetFile (noUserFolder, "Leads", "Saw"), juce::File());

    // A leading '~' is part of the name: no home folder, no user's home, no
    // file of the working folder.
    const auto userPath = temp.folders.user.getFullPathName();
    struct Case { const char* category; const char* name; };
    for (const auto& c : { Case { "~", "Saw" }, Case { "~root", "Saw" }, Case { "~x", "~" }, Case { "Leads", "~x" },
                           Case { "~/..", "Saw" }, Case { "Leads", "~/Saw" } })
    {
        const auto typed = presets::userPresetFile (temp.folders, c.category, c.name);
        // The expected result follows from the name checks: an accepted pair must give exactly
        // that text path under the user folder, and a refused pair the empty path.
        const bool accepted = presets::isSafeCategoryName (c.category) && presets::isSafePresetName (c.name);
        EXPECT_EQ (typed.getFullPathName(),
                   accepted ? userPath + "/" + c.category + "/" + c.name + ".qmpreset" : juce::String())
            << c.category << " " << c.name;
        if (accepted)
        {
            // Two levels up must be the user folder itself, so the file is neither deeper nor
            // higher than category/name.
            EXPECT_EQ (typed.getParentDirectory().getParentDirectory(), temp.folders.user) << c.category << " " << c.name;
        }
    }
}

// The entries of a folder are named by their names as they are: a name that
// starts with '~' is no path of its own.
TEST (PresetPaths, AFolderListsItsOwnEntriesWhateverTheirNames)
{
    TemporaryFolder temp;
    const auto path = temp.get().getFullPathName();
    // Each entry is made from the full path with the name appended, so a leading "~" stays part of
    // the name.
    for (const char* folder : { "~", "~root", "~x", "..x", "Plain" })
        ASSERT_TRUE (juce::File (path + "/" + folder).createDirectory()) << folder;
    for (const char* file : { "~x.qmpreset", "~y", "...", "plain.qmpreset" })
        writeFile (juce::File (path + "/" + file), "x");

    const auto names = [&] (bool folders)
    {
        juce::StringArray found;
        // Passing true lists only the folders, and false lists everything else.
        for (const auto& entry : presets::listFolder (temp.get(), folders))
        {
            EXPECT_EQ (entry.getParentDirectory(), temp.get()) << entry.getFullPathName();
            // The entry's name is the text after the folder's path and its separator.
            found.add (entry.getFullPathName().substring (path.length() + 1));
        }
        // The sort is case-sensitive, so the names come in order of character code: '.' before
        // capital letters, capital letters before small ones, and small ones before '~'.
        found.sort (false);
        return found;
    };
    EXPECT_EQ (names (true), juce::StringArray ({ "..x", "Plain", "~", "~root", "~x" }));
    EXPECT_EQ (names (false), juce::StringArray ({ "...", "plain.qmpreset", "~x.qmpreset", "~y" }));
}

TEST (PresetPaths, NamesFromFileNames)
{
    struct Case { const char* fileName; const char* name; bool isPreset; };
    // The extension is matched without regard to case. ".qmpreset" is a preset with an empty name,
    // while "qmpreset" with no dot is not a preset.
    const Case cases[] = {
        { "Pad.qmpreset", "Pad", true },  { "Pad.QMPRESET", "Pad", true }, { "a.b.QmPreset", "a.b", true },
        { ".qmpreset", "", true },        { "x.qmpreset", "x", true },       { "qmpreset", "", false },
    };
    for (const auto& c : cases)
    {
        // The folder is never touched; only the file name is used.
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
    // A snapshot of the whole tree shows that none of the refused deletes changed anything.
    const auto before = snapshotTree (temp.root.get());

    // These are refused: a file in a folder below a category, a file directly in the user folder,
    // a wrong extension, a factory file, a file outside both folders, a folder, a missing file,
    // the user folder itself and the empty juce::File.
    for (const auto& file : { user.getChildFile ("Cat/Sub/Deep.qmpreset"), user.getChildFile ("Loose.qmpreset"),
                              user.getChildFile ("Cat/notes.txt"), temp.folders.factory.getChildFile ("Cat/Factory.qmpreset"),
                              temp.root.get().getChildFile ("Outside.qmpreset"), user.getChildFile ("Cat/Dir.qmpreset"),
                              user.getChildFile ("Cat/Missing.qmpreset"), user, juce::File() })
        EXPECT_FALSE (presets::deleteUserPresetFile (temp.folders, file)) << file.getFullPathName();
    EXPECT_EQ (snapshotTree (temp.root.get()), before);

    // Without a user folder there is no user category, so nothing can be deleted.
    EXPECT_FALSE (presets::deleteUserPresetFile ({ temp.folders.factory, {} }, user.getChildFile ("Cat/Keep.qmpreset")));
    EXPECT_TRUE (presets::deleteUserPresetFile (temp.folders, user.getChildFile ("Cat/Keep.qmpreset")));
    EXPECT_FALSE (user.getChildFile ("Cat/Keep.qmpreset").exists());
    // Deleting the last preset leaves its category folder in place.
    EXPECT_TRUE (user.getChildFile ("Cat").isDirectory());
}

TEST (PresetPaths, OnlyRegularFilesAndLinksToThemCountAndAreDeleted)
{
    TemporaryPresetFolders temp;
    const auto cat = temp.folders.user.getChildFile ("Cat");
    const auto target = temp.root.get().getChildFile ("target.txt");
    writeFile (target, "x");
    writeFile (cat.getChildFile ("Real.qmpreset"), "x");
    // The link points to a regular file outside both preset folders.
    ASSERT_TRUE (makeLink (cat.getChildFile ("Link.qmpreset"), target.getFullPathName()));
    ASSERT_TRUE (makePipe (cat.getChildFile ("Pipe.qmpreset")));
    ASSERT_TRUE (makeSocket (cat.getChildFile ("Socket.qmpreset")));
    ASSERT_TRUE (cat.getChildFile ("Folder.qmpreset").createDirectory());
    ASSERT_TRUE (makeLink (cat.getChildFile ("PipeLink.qmpreset"), cat.getChildFile ("Pipe.qmpreset").getFullPathName()));
    ASSERT_TRUE (makeLink (cat.getChildFile ("Device.qmpreset"), "/dev/zero"));
    ASSERT_TRUE (makeLink (cat.getChildFile ("Dangling.qmpreset"), cat.getChildFile ("Gone").getFullPathName()));
    // The watch counts readers of the pipe. Opening a pipe for reading waits for a writer, so its
    // count at the end shows that no check opened it.
    PipeWatch watch ({ cat.getChildFile ("Pipe.qmpreset") });

    EXPECT_TRUE (presets::isRegularFile (cat.getChildFile ("Real.qmpreset")));
    // A link counts as a regular file when its target is one, wherever that target is.
    EXPECT_TRUE (presets::isRegularFile (cat.getChildFile ("Link.qmpreset")));
    const char* others[] = { "Pipe", "Socket", "Folder", "PipeLink", "Device", "Dangling", "Missing" };
    for (const char* name : others)
        EXPECT_FALSE (presets::isRegularFile (cat.getChildFile (juce::String (name) + ".qmpreset"))) << name;
    EXPECT_FALSE (presets::isRegularFile (juce::File()));

    // Delete leaves all of them where they are...
    for (const char* name : others)
    {
        const auto file = cat.getChildFile (juce::String (name) + ".qmpreset");
        // exists() follows the link, so a dangling link is caught through isSymbolicLink.
        const bool existed = file.exists() || file.isSymbolicLink();
        EXPECT_FALSE (presets::deleteUserPresetFile (temp.folders, file)) << name;
        EXPECT_EQ (file.exists() || file.isSymbolicLink(), existed) << name;
    }
    // ...and takes a link to a regular file as a preset: the link goes, not its target.
    EXPECT_TRUE (presets::deleteUserPresetFile (temp.folders, cat.getChildFile ("Link.qmpreset")));
    EXPECT_FALSE (cat.getChildFile ("Link.qmpreset").isSymbolicLink());
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_TRUE (presets::deleteUserPresetFile (temp.folders, cat.getChildFile ("Real.qmpreset")));
    EXPECT_EQ (watch.readers(), 0);

    // A file made by other means under a name that only this system takes
    // (no typed name could be it) can still go.
    for (const char* name : { "Cat/Why?.qmpreset", "Cat/Pad..qmpreset", "Cat*/A<b>.qmpreset" })
    {
        const auto file = temp.folders.user.getChildFile (name);
        writeFile (file, "x");
        EXPECT_TRUE (presets::deleteUserPresetFile (temp.folders, file)) << name;
        EXPECT_FALSE (file.exists()) << name;
    }
}
