// The catalogue built from real folders: order, what counts as a preset, the
// three lists and the look-ups the preset bar asks.

#include <gtest/gtest.h>

#include "parameters/StateText.h"
#include "presets/PresetTestSupport.h"
#include "presets/catalogue/PresetCatalogue.h"
#include "presets/library/PresetFormat.h"
#include "presets/library/PresetTransfer.h"
#include "support/PooledNames.h"
#include "support/ProcessorHarness.h"

using namespace orvana::test;
namespace presets = orvana::presets;
using presets::CategoryKind;

namespace
{
juce::String presetWithTag (const juce::String& tag)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<APVTSOrvanapluginin presetname=\"x\" typetag=\""
           + tag + "\">\r\n</APVTSOrvanapluginin>\r\n";
}

juce::StringArray list (std::initializer_list<const char*> items)
{
    juce::StringArray a;
    for (auto* s : items)
        a.add (s);
    return a;
}

// The folders of a small collection, with everything the scan must ignore.
struct Collection : TemporaryPresetFolders
{
    Collection()
    {
        auto preset = [] (const juce::File& folder, const char* path, const char* tag)
        { writeFile (folder.getChildFile (path), presetWithTag (tag)); };
        const auto& f = folders.factory;
        const auto& u = folders.user;

        preset (f, "Pad 2/Two.qmpreset", "Pad");
        preset (f, "Pad 10/Ten.qmpreset", "Pad");
        preset (f, "An Overview/Plates.qmpreset", "Texture");
        preset (f, "An Overview/Chords.qmpreset", "Keys");
        preset (f, "Shared/Same.qmpreset", "Factory tag");
        preset (f, "Loose.qmpreset", "Pad");                 // not in a category
        preset (f, "Nested/Sub/Deep.qmpreset", "Pad");       // too deep
        writeFile (f.getChildFile ("Empty/readme.txt"), "no presets here");
        preset (f, ".hidden/Secret.qmpreset", "Hidden");     // hidden folders count

        preset (u, "Shared/Same.qmpreset", "User tag");
        preset (u, "mine/Preset 10.qmpreset", "pad");
        preset (u, "mine/Preset 2.qmpreset", "Pad");
        preset (u, "mine/preset 3.QMPRESET", "Keys 10");
        preset (u, "mine/Other.qmpreset", "Keys 2");
        preset (u, "mine/Everything.qmpreset", "All");
        writeFile (u.getChildFile ("mine/NoTag.qmpreset"), "<APVTSOrvanapluginin presetname=\"n\"/>");
        writeFile (u.getChildFile ("mine/Corrupt.qmpreset"), "\x01\x02 not xml <<<");
        writeFile (u.getChildFile ("mine/notes.txt"), "x");
        writeFile (u.getChildFile ("mine/Huge.qmpreset"),
                   presetWithTag ("Huge") + juce::String::repeatedString (" ", (int) presets::maximumPresetFileBytes));
        writeFile (u.getChildFile ("mine/.qmpreset"), presetWithTag ("Nameless"));
    }
};

int rowOf (const presets::PresetCatalogue& c, const juce::String& name, CategoryKind kind)
{
    const auto names = c.categoryList();
    for (int r = 1; r < names.size(); ++r)
        if (names[r] == name && c.categoryKind (r) == kind)
            return r;
    return -1;
}

presets::PresetCatalogue scanned (const presets::PresetFolders& folders)
{
    presets::PresetCatalogue catalogue (folders);
    catalogue.scan();
    return catalogue;
}

// The collection, scanned, with the rows the tests pick.
class ScannedCollection : public ::testing::Test
{
protected:
    Collection collection;
    const presets::PresetCatalogue catalogue = scanned (collection.folders);
    const int factoryShared = rowOf (catalogue, "Shared", CategoryKind::factory);
    const int userShared = rowOf (catalogue, "Shared", CategoryKind::user);
    const int mine = rowOf (catalogue, "mine", CategoryKind::user);
};
} // namespace

TEST_F (ScannedCollection, CategoriesAndPresetsInFolderOrderFactoryFirst)
{

    EXPECT_EQ (catalogue.categoryList(), list ({ "All", ".hidden", "An Overview", "Pad 10", "Pad 2", "Shared", "mine", "Shared" }));
    const auto& tree = catalogue.getTree();
    EXPECT_TRUE (tree.hasType (StateIds::presettreeID));
    for (int c = 0; c < 5; ++c)
        EXPECT_TRUE (tree.getChild (c).hasType (StateIds::factorycategory)) << c;
    EXPECT_TRUE (tree.getChild (5).hasType (StateIds::usercategory));
    EXPECT_TRUE (tree.getChild (6).hasType (StateIds::usercategory));

    // Files in folder order (case ignored); the capital extension is listed;
    // the corrupt file and the one without a tag have the empty tag; the huge
    // file and other extensions are not there.
    const auto mine = tree.getChild (5);
    juce::StringArray names, tags;
    for (const auto& preset : mine)
    {
        EXPECT_EQ (preset.getPropertyName (0), StateIds::presetname);
        EXPECT_EQ (preset.getPropertyName (1), StateIds::typetag);
        names.add (preset[StateIds::presetname]);
        tags.add (preset[StateIds::typetag]);
    }
    EXPECT_EQ (names, list ({ "", "Corrupt", "Everything", "NoTag", "Other", "Preset 10", "Preset 2", "preset 3" }));
    EXPECT_EQ (tags, list ({ "Nameless", "", "All", "", "Keys 2", "pad", "Pad", "Keys 10" }));
}

TEST_F (ScannedCollection, TheThreeLists)
{
    ASSERT_EQ (mine, 6);

    // Tags: distinct with case, natural order, "All" first; a tag that is
    // itself "All" is a row of its own.
    const auto tags = catalogue.tagList (mine);
    ASSERT_EQ (tags.size(), 7);
    EXPECT_EQ (tags[0], "All");
    EXPECT_EQ (tags[1], "All");
    EXPECT_EQ (tags[2], "Keys 2");
    EXPECT_EQ (tags[3], "Keys 10");
    EXPECT_TRUE (tags.contains ("Nameless") && tags.contains ("pad") && tags.contains ("Pad"));

    // Presets: natural order, numbers as numbers; the nameless one is left out.
    EXPECT_EQ (catalogue.presetList (mine, "All"),
               list ({ "Corrupt", "Everything", "NoTag", "Other", "Preset 2", "preset 3", "Preset 10" }));
    EXPECT_EQ (catalogue.presetList (mine, "Pad"), list ({ "Preset 2" }));
    EXPECT_EQ (catalogue.presetList (mine, "pad"), list ({ "Preset 10" }));
    EXPECT_TRUE (catalogue.presetList (mine, "Nameless").isEmpty());

    // "All" gathers every category, repeats included; no row gives nothing.
    const auto all = catalogue.presetList (0, "All");
    EXPECT_EQ (all.size(), 14);
    int sames = 0;
    for (const auto& n : all)
        sames += n == "Same" ? 1 : 0;
    EXPECT_EQ (sames, 2);
    EXPECT_TRUE (catalogue.tagList (0).contains ("Factory tag") && catalogue.tagList (0).contains ("User tag"));
    EXPECT_EQ (catalogue.tagList (-1), list ({ "All" }));
    EXPECT_TRUE (catalogue.presetList (-1, "All").isEmpty());
    EXPECT_EQ (catalogue.tagList (99), list ({ "All" }));
}

TEST_F (ScannedCollection, LookUpsForLoadingSavingAndDeleting)
{

    EXPECT_EQ (catalogue.categoryName (0), "All");
    EXPECT_EQ (catalogue.categoryName (-1), "");
    EXPECT_EQ (catalogue.categoryKind (0), CategoryKind::none);
    EXPECT_EQ (catalogue.categoryKind (factoryShared), CategoryKind::factory);
    EXPECT_EQ (catalogue.categoryKind (userShared), CategoryKind::user);

    // Under "All" the last category holding the name wins: the user one.
    const auto same = catalogue.findUnderAll ("Same");
    ASSERT_TRUE (same.has_value());
    EXPECT_EQ (same->categoryRow, userShared);
    EXPECT_EQ (same->kind, CategoryKind::user);
    EXPECT_EQ (same->typeTag, "User tag");
    EXPECT_EQ (same->file, collection.folders.user.getChildFile ("Shared/Same.qmpreset"));
    EXPECT_FALSE (catalogue.findUnderAll ("Nobody").has_value());

    EXPECT_EQ (catalogue.presetFile (0, "Same"), collection.folders.user.getChildFile ("Shared/Same.qmpreset"));
    EXPECT_EQ (catalogue.presetFile (factoryShared, "Same"), collection.folders.factory.getChildFile ("Shared/Same.qmpreset"));
    EXPECT_EQ (catalogue.presetFile (mine, "preset 3"), collection.folders.user.getChildFile ("mine/preset 3.QMPRESET"));
    EXPECT_EQ (catalogue.presetFile (mine, "Same"), juce::File());
    EXPECT_EQ (catalogue.presetFile (-1, "Same"), juce::File());
    EXPECT_EQ (catalogue.presetFile (mine, ""), juce::File());

    // The file the scan listed with the empty tag is refused by the load.
    OrvanaAudioProcessor p;
    EXPECT_FALSE (presets::loadPreset (p, catalogue.presetFile (mine, "Corrupt"), "Corrupt"));
    EXPECT_TRUE (presets::loadPreset (p, catalogue.presetFile (mine, "Preset 2"), "Preset 2"));
}

TEST_F (ScannedCollection, DeleteReachesOnlyAListedPresetOfTheSelectedUserCategory)
{
    const auto before = snapshotTree (collection.root.get());

    // Factory rows, "All", no row, names not listed in the row (stale or
    // crafted "presetname"s), files the scan skipped.
    struct Attempt { int row; const char* name; };
    const Attempt refused[] = {
        { factoryShared, "Same" }, { 0, "Same" }, { -1, "Same" }, { 99, "Same" }, { mine, "Same" },
        { mine, "../Shared/Same" }, { mine, "../../factory/Shared/Same" }, { mine, "Huge" }, { mine, "notes.txt" },
        { mine, "" }, { userShared, "Preset 2" }
    };
    for (const auto& a : refused)
        EXPECT_FALSE (catalogue.deleteUserPreset (a.row, a.name)) << a.row << " " << a.name;
    EXPECT_EQ (snapshotTree (collection.root.get()), before);

    EXPECT_TRUE (catalogue.deleteUserPreset (userShared, "Same"));
    EXPECT_FALSE (collection.folders.user.getChildFile ("Shared/Same.qmpreset").exists());
    EXPECT_TRUE (collection.folders.factory.getChildFile ("Shared/Same.qmpreset").exists());
    EXPECT_TRUE (collection.folders.user.getChildFile ("Shared").isDirectory());

    EXPECT_EQ (scanned (collection.folders).categoryList(),
               list ({ "All", ".hidden", "An Overview", "Pad 10", "Pad 2", "Shared", "mine" }));
}

TEST (PresetCatalogue, EmptyOrMissingFoldersGiveOnlyAll)
{
    TemporaryPresetFolders temp;
    for (const auto& folders : { temp.folders,
                                 presets::PresetFolders { temp.root.get().getChildFile ("missing"), {} } })
    {
        presets::PresetCatalogue catalogue (folders);
        catalogue.scan();
        EXPECT_EQ (catalogue.categoryList(), list ({ "All" }));
        EXPECT_EQ (catalogue.tagList (0), list ({ "All" }));
        EXPECT_TRUE (catalogue.presetList (0, "All").isEmpty());
    }

    // A saved preset is found by the next scan.
    OrvanaAudioProcessor p;
    ASSERT_EQ (presets::savePreset (p, temp.folders, "Mine", "First", "Lead"), presets::SaveResult::saved);
    presets::PresetCatalogue catalogue (temp.folders);
    catalogue.scan();
    EXPECT_EQ (catalogue.categoryList(), list ({ "All", "Mine" }));
    EXPECT_EQ (catalogue.tagList (1), list ({ "All", "Lead" }));
    EXPECT_EQ (catalogue.presetList (1, "Lead"), list ({ "First" }));
}

TEST (PresetCatalogue, PipesSocketsDevicesAndFoldersNamedLikePresetsAreSkipped)
{
    TemporaryPresetFolders temp;
    const auto cat = temp.folders.user.getChildFile ("Cat");
    const auto pipe = cat.getChildFile ("Pipe.qmpreset");
    const auto outside = temp.root.get().getChildFile ("outside.qmpreset");
    writeFile (cat.getChildFile ("Real.qmpreset"), presetWithTag ("Pad"));
    writeFile (outside, presetWithTag ("Linked"));
    ASSERT_TRUE (makePipe (pipe));
    ASSERT_TRUE (makeSocket (cat.getChildFile ("Socket.qmpreset")));
    ASSERT_TRUE (cat.getChildFile ("Folder.qmpreset").createDirectory());
    ASSERT_TRUE (makeLink (cat.getChildFile ("Link.qmpreset"), outside.getFullPathName()));
    ASSERT_TRUE (makeLink (cat.getChildFile ("PipeLink.qmpreset"), pipe.getFullPathName()));
    ASSERT_TRUE (makeLink (cat.getChildFile ("Zeros.qmpreset"), "/dev/zero"));
    ASSERT_TRUE (makeLink (cat.getChildFile ("Dangling.qmpreset"), cat.getChildFile ("Gone").getFullPathName()));
    // A category of nothing but such things gives no row.
    ASSERT_TRUE (makePipe (temp.folders.user.getChildFile ("Pipes only/Only.qmpreset")));
    PipeWatch watch ({ pipe, temp.folders.user.getChildFile ("Pipes only/Only.qmpreset") });

    const auto catalogue = scanned (temp.folders);
    EXPECT_EQ (catalogue.categoryList(), list ({ "All", "Cat" }));
    EXPECT_EQ (catalogue.presetList (1, "All"), list ({ "Link", "Real" }));
    EXPECT_EQ (catalogue.tagList (1), list ({ "All", "Linked", "Pad" }));

    // The link to a regular file loads like any preset; the rest, offered to
    // the load directly, is refused without being opened.
    OrvanaAudioProcessor p;
    writeFile (outside, presets::presetFileText (*p.getValueTreeState().copyState().createXml()));
    EXPECT_TRUE (presets::loadPreset (p, catalogue.presetFile (1, "Link"), "Link"));
    const auto stateBefore = stateText (p);
    for (const char* name : { "Pipe", "Socket", "Folder", "PipeLink", "Zeros", "Dangling" })
        EXPECT_FALSE (presets::loadPreset (p, cat.getChildFile (juce::String (name) + ".qmpreset"), name)) << name;
    EXPECT_EQ (stateText (p), stateBefore);
    EXPECT_EQ (watch.readers(), 0) << "a pipe was opened";
}

TEST (PresetCatalogue, ATagLongerThanATypedOneListsThePresetWithTheEmptyTag)
{
    const auto e = juce::String (juce::CharPointer_UTF8 ("\xc3\xa9"));
    struct Case { const char* what; juce::String tag; bool kept; };
    const Case cases[] = {
        { "255 bytes", juce::String::repeatedString ("t", 255), true },
        { "256 bytes", juce::String::repeatedString ("t", 256), false },
        { "255 bytes of two-byte letters and one", juce::String::repeatedString (e, 127) + "x", true },
        { "256 bytes of two-byte letters", juce::String::repeatedString (e, 128), false },
        { "750,000 characters", juce::String::repeatedString ("Long", 187500), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryPresetFolders temp;
        writeFile (temp.folders.user.getChildFile ("Cat/Odd.qmpreset"), presetWithTag (c.tag));
        writeFile (temp.folders.user.getChildFile ("Cat/Plain.qmpreset"), presetWithTag ("Pad"));
        const auto catalogue = scanned (temp.folders);
        EXPECT_EQ (catalogue.presetList (1, "All"), list ({ "Odd", "Plain" }));
        EXPECT_EQ (catalogue.getTree().getChild (0).getChild (0)[StateIds::typetag].toString(), c.kept ? c.tag : "");
        EXPECT_EQ (catalogue.tagList (0).size(), c.kept ? 3 : 2);
        ASSERT_TRUE (catalogue.findUnderAll ("Odd").has_value());
        EXPECT_EQ (catalogue.findUnderAll ("Odd")->typeTag, c.kept ? c.tag : "");
    }
}

// A downloaded pack's files in a user category: markup spelled in overlong
// forms (the framework's parser decodes them: 50,000 levels overflowed its
// stack when the preset was picked) and a preset name of 150,000 character
// references (900 KB, as many as fit into a preset file; each made the parser
// copy the name read so far). The scan lists them by their file names, and
// the load refuses each whole, changing nothing.
TEST (PresetCatalogue, CraftedFilesOfAPackAreListedAndRefusedByTheLoad)
{
    TemporaryPresetFolders temp;
    OrvanaAudioProcessor source;
    const auto real = presets::presetFileText (*source.getValueTreeState().copyState().createXml()).toStdString();
    const auto folder = temp.folders.user.getChildFile ("Downloaded");
    auto put = [&] (const char* name, const std::string& bytes)
    { writeBytes (folder.getChildFile (juce::String (name) + ".qmpreset"), bytes.data(), bytes.size()); };

    auto overlong = [] (unsigned char c, int bytes)
    {
        std::string s ((size_t) bytes, '\x80');
        s[0] = (char) (bytes == 2 ? 0xc0 : bytes == 3 ? 0xe0 : 0xf0);
        s[(size_t) bytes - 2] = (char) ((unsigned char) s[(size_t) bytes - 2] | (c >> 6));
        s[(size_t) bytes - 1] = (char) (0x80 | (c & 0x3f));
        return s;
    };
    const char* deepNames[] { "", "", "Deep 2", "Deep 3", "Deep 4" };
    for (int bytes = 2; bytes <= 4; ++bytes)
    {
        std::string inner;
        for (int i = 0; i < 50000; ++i)
            inner += overlong ('<', bytes) + "a" + overlong ('>', bytes);
        for (int i = 0; i < 50000; ++i)
            inner += overlong ('<', bytes) + "/a" + overlong ('>', bytes);
        auto text = real;
        text.insert (text.rfind ("</APVTSOrvanapluginin>"), inner);
        ASSERT_LT ((juce::int64) text.size(), presets::maximumPresetFileBytes);
        put (deepNames[bytes], text);
    }
    {
        auto text = real;
        const auto at = text.find ("presetname=\"") + 12;
        std::string references;
        for (int i = 0; i < 150000; ++i)
            references += "&#233;";
        text.insert (at, references);
        ASSERT_LT ((juce::int64) text.size(), presets::maximumPresetFileBytes);
        put ("References", text);
    }
    {
        auto text = real;
        text.replace (text.find ("typetag="), 0, overlong (' ', 2));
        put ("Overlong Tag", text);
    }
    put ("Good", real);

    const auto catalogue = scanned (temp.folders);
    const auto row = rowOf (catalogue, "Downloaded", CategoryKind::user);
    ASSERT_GT (row, 0);
    EXPECT_EQ (catalogue.presetList (row, "All"), list ({ "Deep 2", "Deep 3", "Deep 4", "Good", "Overlong Tag", "References" }));
    // The scan reads only the root start tag: the deep files keep their tag,
    // the start tags the check refuses give none.
    EXPECT_EQ (catalogue.findUnderAll ("Deep 2")->typeTag, catalogue.findUnderAll ("Good")->typeTag);
    EXPECT_EQ (catalogue.findUnderAll ("References")->typeTag, "");
    EXPECT_EQ (catalogue.findUnderAll ("Overlong Tag")->typeTag, "");

    OrvanaAudioProcessor p;
    setParameter (p, "attack", 500.0f);
    const auto before = p.getValueTreeState().copyState().toXmlString();
    for (const char* name : { "Deep 2", "Deep 3", "Deep 4", "References", "Overlong Tag" })
    {
        EXPECT_FALSE (presets::loadPreset (p, catalogue.presetFile (row, name), name)) << name;
        EXPECT_EQ (p.getValueTreeState().copyState().toXmlString(), before) << name;
    }
    EXPECT_TRUE (presets::loadPreset (p, catalogue.presetFile (row, "Good"), "Good"));
}

// A downloaded pack's category of crafted files, each with thousands of names
// in its root tag that no file brought before. The framework keeps every name
// its parser reads in one sorted list for the whole process, where each new
// name moves all that sort after it, and drops unused ones only every 30
// seconds: the scan read every file's root tag, and 60 such files held the
// window's opening for 94 s. The scan brings no name of a file to that list.
// A file of more names than a state may bring is listed with no tag (its
// start tag is refused, as the load refuses the file), one of as many as
// allowed with its tag, and the load takes it.
TEST (PresetCatalogue, ACraftedPackBringsNoNameToTheFramework)
{
    juce::StringPool::getGlobalPool().garbageCollect(); // nothing is dropped for 30 s
    {
        // What the parser reads shows in the list.
        const auto control = unusedNames (1, orvana::maximumStateNameBytes).front();
        const auto parsed = juce::parseXML ("<r " + control + "=\"\"/>");
        ASSERT_NE (parsed, nullptr);
        ASSERT_TRUE (isPooled (control));
    }

    // Attributes of names taken in turn, an empty value each, then the type
    // tag.
    auto crafted = [] (const std::vector<std::string>& names, int attributes)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<APVTSOrvanapluginin";
        for (int i = 0; i < attributes; ++i)
            text += " " + names[(size_t) i % names.size()] + "=\"\"";
        return text + " typetag=\"Pack &amp; more\">\r\n</APVTSOrvanapluginin>\r\n";
    };
    TemporaryPresetFolders temp;
    const auto folder = temp.folders.user.getChildFile ("Downloaded");
    std::vector<std::pair<juce::String, std::vector<std::string>>> files;
    auto put = [&] (const juce::String& name, std::vector<std::string> names, int attributes)
    {
        const auto text = crafted (names, attributes);
        ASSERT_LT ((juce::int64) text.size(), presets::maximumPresetFileBytes);
        writeBytes (folder.getChildFile (name + ".qmpreset"), text.data(), text.size());
        files.push_back ({ name, std::move (names) });
    };
    for (int i = 0; i < 2; ++i)
    {
        // As found: 13,500 distinct names of 64 bytes (under 1 MB). Then
        // 13,500 of 25 bytes, and as many names as a state may bring beside
        // its root's tag and "typetag", of 64 bytes.
        put ("Found " + juce::String (i), unusedNames (13500, 64), 13500);
        put ("Distinct " + juce::String (i), unusedNames (13500, 25), 13500);
        put ("Limit " + juce::String (i), unusedNames (orvana::maximumStateNames - 2, orvana::maximumStateNameBytes),
             orvana::maximumStateNames - 2);
    }

    const auto catalogue = scanned (temp.folders);
    const auto row = rowOf (catalogue, "Downloaded", CategoryKind::user);
    ASSERT_GT (row, 0);
    EXPECT_EQ (catalogue.presetList (row, "All"),
               list ({ "Distinct 0", "Distinct 1", "Found 0", "Found 1", "Limit 0", "Limit 1" }));
    EXPECT_EQ (catalogue.tagList (row), list ({ "All", "Pack & more" }));
    for (const auto& [name, names] : files)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (catalogue.findUnderAll (name)->typeTag, name.startsWith ("Limit") ? "Pack & more" : "");
        for (const auto& n : { names.front(), names[names.size() / 2], names.back() })
            EXPECT_FALSE (isPooled (n));
    }

    OrvanaAudioProcessor p;
    const auto before = stateText (p);
    for (int f = 0; f < 2; ++f)
    {
        EXPECT_FALSE (presets::loadPreset (p, catalogue.presetFile (row, files[(size_t) f].first), files[(size_t) f].first));
        EXPECT_EQ (stateText (p), before);
        EXPECT_FALSE (isPooled (files[(size_t) f].second[1]));
    }
    EXPECT_TRUE (presets::loadPreset (p, catalogue.presetFile (row, "Limit 0"), "Limit 0"));
    EXPECT_EQ (p.getValueTreeState().state[StateIds::typetag].toString(), "Pack & more");
    EXPECT_TRUE (isPooled (files[2].second[1]));
    EXPECT_TRUE (p.getValueTreeState().state.hasProperty (juce::Identifier (files[2].second.front())));
}

// A pack may hold names of any bytes. The framework's folder listing sized a
// name's string by the name decoded and copied its bytes: a file named in
// overlong forms overran the string on the heap as the browser opened. The
// scan skips every entry whose name is not strict UTF-8 and lists the rest.
TEST (PresetCatalogue, EntriesNamedInBytesThatAreNotStrictUtf8AreSkipped)
{
    TemporaryPresetFolders temp;
    const auto good = presetWithTag ("Pad");
    writeFile (temp.folders.user.getChildFile ("Pack/Good.qmpreset"), good);
    writeFile (temp.folders.user.getChildFile ("Fine/Also Good.qmpreset"), good);

    std::string overlongLetters;
    for (int i = 0; i < 100; ++i)
        overlongLetters += "\xc1\xa1"; // 'a' in two bytes
    const auto user = temp.folders.user.getFullPathName().toStdString();
    const std::string files[] { user + "/Pack/" + overlongLetters + ".qmpreset", user + "/Pack/Pad \xed\xa0\x80.qmpreset",
                                user + "/Pack/Pad \xc0\xaf.qmpreset", user + "/" + overlongLetters + "/Inside.qmpreset" };
    const std::string folder = user + "/" + overlongLetters;

    // Made and removed by the system's own calls: the framework's would
    // list the names itself.
    struct RawEntries
    {
        const std::string (&files)[4];
        const std::string& folder;
        ~RawEntries()
        {
            for (const auto& f : files)
                ::unlink (f.c_str());
            ::rmdir (folder.c_str());
        }
    } removeAtEnd { files, folder };
    ASSERT_EQ (::mkdir (folder.c_str(), 0755), 0);
    for (const auto& f : files)
    {
        const int fd = ::open (f.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE (fd, 0) << f;
        ASSERT_EQ (::write (fd, good.toRawUTF8(), good.getNumBytesAsUTF8()), (ssize_t) good.getNumBytesAsUTF8());
        ::close (fd);
    }

    const auto catalogue = scanned (temp.folders);
    EXPECT_EQ (catalogue.categoryList(), list ({ "All", "Fine", "Pack" }));
    EXPECT_EQ (catalogue.presetList (0, "All"), list ({ "Also Good", "Good" }));
}

// Names starting with '~' in a user folder: the framework's getChildFile took
// "~" for the home folder, "~root" for that user's home (looked up in the user
// database as the browser opened) and "~x.qmpreset" for a file of the working
// folder, so the browser listed, loaded and deleted what lay there. They are
// entries of the folder like any other.
TEST (PresetCatalogue, NamesStartingWithATildeAreEntriesOfTheirFolder)
{
    TemporaryPresetFolders temp;
    const auto& user = temp.folders.user;
    const auto userPath = user.getFullPathName();
    OrvanaAudioProcessor source;
    const auto text = presets::presetFileText (*source.getValueTreeState().copyState().createXml());
    const juce::File inside[] { juce::File (userPath + "/~/Home.qmpreset"), juce::File (userPath + "/~root/Root.qmpreset"),
                                juce::File (userPath + "/Cat/~x.qmpreset"), juce::File (userPath + "/Cat/~.qmpreset") };
    for (const auto& file : inside)
        writeFile (file, text);

    // A preset in this process's home, which a category "~" listed.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto decoy = home.getChildFile ("Decoy.qmpreset");
    ASSERT_FALSE (decoy.exists());
    writeFile (decoy, text);
    struct Remove { juce::File file; ~Remove() { file.deleteFile(); } } removeDecoy { decoy };

    const auto catalogue = scanned (temp.folders);
    EXPECT_EQ (catalogue.categoryList(), list ({ "All", "Cat", "~", "~root" }));
    struct Case { const char* category; const char* name; int file; };
    const Case cases[] { { "~", "Home", 0 }, { "~root", "Root", 1 }, { "Cat", "~x", 2 }, { "Cat", "~", 3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.category) + "/" + c.name);
        const auto row = rowOf (catalogue, c.category, CategoryKind::user);
        ASSERT_GT (row, 0);
        EXPECT_TRUE (catalogue.presetList (row, "All").contains (c.name));
        const auto file = catalogue.presetFile (row, c.name);
        EXPECT_EQ (file.getFullPathName(), inside[c.file].getFullPathName());
        EXPECT_TRUE (file.isAChildOf (user));
        OrvanaAudioProcessor p;
        EXPECT_TRUE (presets::loadPreset (p, file, c.name));
    }
    for (int row = 1; row < catalogue.categoryList().size(); ++row)
        EXPECT_FALSE (catalogue.presetList (row, "All").contains ("Decoy")) << row;

    // Deleting each takes its own file and nothing outside the user folder.
    for (const auto& c : cases)
    {
        EXPECT_TRUE (catalogue.deleteUserPreset (rowOf (catalogue, c.category, CategoryKind::user), c.name)) << c.name;
        EXPECT_FALSE (inside[c.file].exists()) << c.name;
    }
    EXPECT_TRUE (decoy.existsAsFile());
    EXPECT_TRUE (home.isDirectory());
    EXPECT_EQ (scanned (temp.folders).categoryList(), list ({ "All" }));
}
