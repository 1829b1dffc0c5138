// Saving an instance into a preset file and loading one back: what changes,
// and that a refused name or a bad file changes nothing at all.

#include <gtest/gtest.h>

#include "presets/PresetTestSupport.h"
#include "presets/library/PresetFormat.h"
#include "presets/library/PresetTransfer.h"
#include "support/ProcessorHarness.h"

using namespace orvana::test;
namespace presets = orvana::presets;

namespace
{
// The sample rate and block size given to prepareToPlay and render in the tests that play notes.
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// One note-on on channel 1 at velocity 100, placed at sample 0, so the note starts in the first
// block rendered.
juce::MidiBuffer noteOn (int note)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    return midi;
}

// A preset file of a state that differs from the default in a few places.
juce::String presetText (const std::function<void (OrvanaAudioProcessor&)>& edit)
{
    // A separate processor is edited, and its whole state is turned into the same text a save
    // writes, so tests can corrupt or edit genuine preset text.
    OrvanaAudioProcessor source;
    edit (source);
    return presets::presetFileText (*source.getValueTreeState().copyState().createXml());
}
} // namespace

// A save writes user/<category>/<name>.qmpreset, making the category folder, and also sets
// presetname and typetag on the instance itself.
TEST (PresetTransfer, SaveWritesTheStateAndTakesTheNameAndTag)
{
    TemporaryPresetFolders temp;
    OrvanaAudioProcessor p;
    setParameter (p, "decay", 2.5f);
    setSetting (p, StateIds::vcotype, 3);
    // Records each new value of presetname from here on, so the test sees how many announcements a
    // save makes and not only the final value.
    SettingChangeCounter names (p, StateIds::presetname);

    ASSERT_EQ (presets::savePreset (p, temp.folders, "New Category", "My Pad", "Pad"), presets::SaveResult::saved);
    EXPECT_EQ (setting (p, StateIds::presetname), "My Pad");
    EXPECT_EQ (setting (p, StateIds::typetag), "Pad");
    EXPECT_EQ (names.values, std::vector<juce::String> { "My Pad" });

    const auto file = temp.folders.user.getChildFile ("New Category/My Pad.qmpreset");
    const auto xml = presets::readPresetFile (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "My Pad");
    EXPECT_EQ (xml->getStringAttribute ("typetag"), "Pad");
    EXPECT_EQ (xml->getIntAttribute ("vcotype"), 3);
    EXPECT_NEAR (xml->getChildByAttribute ("id", "decay")->getDoubleAttribute ("value"), 2.5, 1e-6);
    // The file must equal, byte for byte, the text of the state after the save, so the name and
    // tag are already in the state when it is written.
    EXPECT_EQ (file.loadFileAsString(), presets::presetFileText (*p.getValueTreeState().copyState().createXml()));

    // Saving again under the same name replaces the file silently.
    setParameter (p, "decay", 0.5f);
    // The same category and name with a new tag: the decay read back is the new 0.5, and the
    // file's tag follows the new argument.
    ASSERT_EQ (presets::savePreset (p, temp.folders, "New Category", "My Pad", "Keys"), presets::SaveResult::saved);
    EXPECT_NEAR (presets::readPresetFile (file)->getChildByAttribute ("id", "decay")->getDoubleAttribute ("value"), 0.5, 1e-6);
    EXPECT_EQ (presets::readPresetTypeTag (file), "Keys");
}

// Each string is tried both as a name and as a category. Every attempt must be refused before
// anything touches the disk or the state.
TEST (PresetTransfer, HostileNamesAndCategoriesChangeNothingAnywhere)
{
    TemporaryPresetFolders temp;
    writeFile (temp.folders.user.getChildFile ("Cat/Existing.qmpreset"), "keep");
    writeFile (temp.folders.factory.getChildFile ("Cat/Factory.qmpreset"), "keep");
    OrvanaAudioProcessor p;
    setParameter (p, "attack", 123.0f);
    // Taken before any attempt and compared after all of them, so a single stray file, folder or
    // state change from any attempt fails the test.
    const auto treeBefore = snapshotTree (temp.root.get());
    const auto stateBefore = stateText (p);
    SettingChangeCounter names (p, StateIds::presetname);
    SettingChangeCounter tags (p, StateIds::typetag);

    // Covers both kinds of path separator, absolute paths, dot names, a control character, a
    // 300-character name, a device name, characters some file systems reject, and a trailing dot
    // or space.
    const juce::String hostile[] = { "../x", "..\\x", "a/b", "/abs", "C:\\x", "", ".", "..", "a\nb",
                                     juce::String::repeatedString ("n", 300), "../../Outside", "NUL",
                                     "a?", "a*b", "<a>", "a|b", "\"a\"", "Pad.", "Pad " };
    for (const auto& text : hostile)
    {
        // quoted() names the failing entry, including the empty one.
        EXPECT_EQ (presets::savePreset (p, temp.folders, "Cat", text, "Tag"), presets::SaveResult::refused) << text.quoted();
        EXPECT_EQ (presets::savePreset (p, temp.folders, text, "Name", "Tag"), presets::SaveResult::refused) << text.quoted();
    }
    // A tag longer than a file or folder name.
    EXPECT_EQ (presets::savePreset (p, temp.folders, "Cat", "Name", juce::String::repeatedString ("t", 256)),
               presets::SaveResult::refused);
    // No user folder at all: nothing is made at the root or anywhere else.
    EXPECT_EQ (presets::savePreset (p, { temp.folders.factory, {} }, "Cat", "Name", "Tag"), presets::SaveResult::refused);

    EXPECT_EQ (snapshotTree (temp.root.get()), treeBefore);
    EXPECT_EQ (stateText (p), stateBefore);
    EXPECT_TRUE (names.values.empty());
    EXPECT_TRUE (tags.values.empty());
}

// writeFailed is for names that are acceptable where the disk still blocks the write; the
// instance's state must survive that too.
TEST (PresetTransfer, ASaveThatWritesNothingLeavesNameAndTagAsTheyWere)
{
    TemporaryPresetFolders temp;
    // A file where the category folder would be; a folder where the preset
    // file would be.
    writeFile (temp.folders.user.getChildFile ("Blocked"), "x");
    // Makes Taken.qmpreset a folder, so no file of that name can be created.
    writeFile (temp.folders.user.getChildFile ("Cat/Taken.qmpreset/inside"), "x");
    OrvanaAudioProcessor p;
    // A first save that succeeds sets the name and tag that the failing saves must leave alone.
    ASSERT_EQ (presets::savePreset (p, temp.folders, "Cat", "Before", "Old tag"), presets::SaveResult::saved);
    const auto treeBefore = snapshotTree (temp.root.get());
    const auto stateBefore = stateText (p);
    SettingChangeCounter names (p, StateIds::presetname);
    SettingChangeCounter tags (p, StateIds::typetag);

    EXPECT_EQ (presets::savePreset (p, temp.folders, "Blocked", "Lost", "Pad"), presets::SaveResult::writeFailed);
    EXPECT_EQ (presets::savePreset (p, temp.folders, "Cat", "Taken", "Pad"), presets::SaveResult::writeFailed);

    EXPECT_EQ (snapshotTree (temp.root.get()), treeBefore);
    EXPECT_EQ (stateText (p), stateBefore);
    EXPECT_EQ (setting (p, StateIds::presetname), "Before");
    EXPECT_EQ (setting (p, StateIds::typetag), "Old tag");
    EXPECT_TRUE (names.values.empty());
    EXPECT_TRUE (tags.values.empty());
}

TEST (PresetTransfer, LoadReplacesTheStateReleasesTheVoicesAndAnnouncesTheName)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Bright.qmpreset");
    writeFile (file, presetText ([] (OrvanaAudioProcessor& s)
                                 {
                                     setParameter (s, "release", 0.05f);
                                     setParameter (s, "filterfreq2", 4321.0f);
                                     setSetting (s, StateIds::chordtype, 4);
                                     // The name stored in the file differs from the catalogue name
                                     // given to loadPreset, so the test can tell which one the
                                     // instance ends up with.
                                     s.getValueTreeState().state.setProperty (StateIds::presetname, "Name In File", nullptr);
                                 }));

    OrvanaAudioProcessor p;
    p.prepareToPlay (rate, blockSize);
    // 0.2 seconds with note 60 held, so a voice is sounding when the preset arrives.
    render (p, rate, blockSize, 0.2, noteOn (60));
    ASSERT_TRUE (p.isSounding());
    SettingChangeCounter names (p, StateIds::presetname);

    // The load succeeds, applies parameters and settings, and replaces the name the file carries.
    ASSERT_TRUE (presets::loadPreset (p, file, "Bright"));
    EXPECT_NEAR (getParameter (p, "filterfreq2"), 4321.0f, 0.01f);
    EXPECT_NEAR (getParameter (p, "release"), 0.05f, 1e-6f);
    EXPECT_EQ (setting (p, StateIds::chordtype), "4");
    // A blank, then the name the catalogue gave, whatever the file says.
    EXPECT_EQ (names.values, (std::vector<juce::String> { " ", "Bright" }));
    EXPECT_EQ (setting (p, StateIds::presetname), "Bright");

    // The held note was released: with the preset's short release it dies out.
    const auto after = render (p, rate, blockSize, 1.0, {});
    // No new notes are sent, so a silent instance after one second shows that the load released
    // the held note.
    EXPECT_TRUE (allFinite (after));
    EXPECT_FALSE (p.isSounding());
}

TEST (PresetTransfer, BadFilesLeaveStateNameAndSoundAsTheyWere)
{
    TemporaryFolder folder;
    const auto good = presetText ([] (OrvanaAudioProcessor& s) { setParameter (s, "attack", 500.0f); });
    auto file = [&] (const juce::String& name) { return folder.get().getChildFile (name + ".qmpreset"); };

    // The decay element gets broken attribute syntax.
    writeFile (file ("corrupt"), good.replace ("<PARAM id=\"decay\"", "<PARAM id=\"decay\" <<"));
    // Cutting the last 300 characters loses the closing tags.
    writeFile (file ("truncated"), good.substring (0, good.length() - 300));
    writeFile (file ("empty"), "");
    // The root tag is renamed, so the file belongs to another plug-in.
    writeFile (file ("foreign"), good.replace ("APVTSOrvanapluginin", "APVTSOtherPlugin"));
    // 50000 extra PARAM elements make an oversized but well-formed file.
    writeFile (file ("huge"), good.replace ("</APVTSOrvanapluginin>",
                                            juce::String::repeatedString ("<PARAM id=\"x\" value=\"0\"/>\r\n", 50000)
                                                + "</APVTSOrvanapluginin>"));
    // 100000 nested tags that are never closed.
    writeFile (file ("deep"), "<APVTSOrvanapluginin>" + juce::String::repeatedString ("<a>", 100000));
    // A DOCTYPE that names an external system file sits ahead of the real content.
    writeFile (file ("doctype"), "<!DOCTYPE APVTSOrvanapluginin SYSTEM \"/etc/hostname\">" + good.fromFirstOccurrenceOf ("?>", false, false));
    // A folder with a preset's name; "missing" is never created at all.
    file ("directory").createDirectory();

    // Two instances play the same note; only one is offered the bad files.
    OrvanaAudioProcessor p, twin;
    for (auto* q : { &p, &twin })
    {
        q->prepareToPlay (rate, blockSize);
        setParameter (*q, "decay", 3.0f);
    }
    const auto firstP = render (p, rate, blockSize, 0.3, noteOn (57));
    const auto firstTwin = render (twin, rate, blockSize, 0.3, noteOn (57));
    // The two outputs match before any load, so any later difference can only come from the failed
    // loads.
    ASSERT_EQ (firstP, firstTwin);
    ASSERT_GT (peak (firstP), 0.01f);

    const auto stateBefore = stateText (p);
    const auto nameBefore = setting (p, StateIds::presetname);
    SettingChangeCounter names (p, StateIds::presetname);
    for (const char* name : { "corrupt", "truncated", "empty", "foreign", "huge", "deep", "doctype", "directory", "missing" })
    {
        // Each bad file must be rejected and leave the state text exactly as it was, checked file
        // by file so a failure names the file.
        EXPECT_FALSE (presets::loadPreset (p, file (name), name)) << name;
        EXPECT_EQ (stateText (p), stateBefore) << name;
    }
    EXPECT_TRUE (names.values.empty());
    EXPECT_EQ (setting (p, StateIds::presetname), nameBefore);

    // The note goes on exactly as in the instance that saw no file.
    EXPECT_EQ (render (p, rate, blockSize, 0.5, {}), render (twin, rate, blockSize, 0.5, {}));
}

TEST (PresetTransfer, NonFiniteAndMissingValuesTakeDefaultsAsInAHostRestore)
{
    TemporaryFolder folder;
    auto text = presetText ([] (OrvanaAudioProcessor& s)
                            {
                                setParameter (s, "attack", 400.0f);
                                setParameter (s, "trim", 1.5f);
                                setParameter (s, "q2", 7.0f);
                                setParameter (s, "pan3", 0.9f);
                            });
    // Overwrites the quoted value of one PARAM. It finds the id and value prefix, then keeps the
    // text from the next double quote onward, so "400.0" for attack becomes "nan".
    auto setValue = [&text] (const char* id, const char* value)
    {
        const auto tag = "<PARAM id=\"" + juce::String (id) + "\" value=\"";
        const auto start = text.indexOf (tag) + tag.length();
        text = text.substring (0, start) + value + text.substring (text.indexOfChar (start, '"'));
    };
    setValue ("attack", "nan");
    setValue ("trim", "inf");
    setValue ("pan3", "-1e999");
    // Drops the q2 element completely, and the ASSERT below confirms that the exact text matched.
    text = text.replace ("<PARAM id=\"q2\" value=\"7.0\"/>", "");
    // Settings attributes get a non-finite value and a far out-of-range value too.
    text = text.replace ("filter1type=\"1\"", "filter1type=\"nan\"");
    text = text.replace ("vcotype=\"0\"", "vcotype=\"99999999999\"");
    const auto file = folder.get().getChildFile ("Odd.qmpreset");
    writeFile (file, text);
    ASSERT_FALSE (text.contains ("id=\"q2\""));

    OrvanaAudioProcessor p;
    p.prepareToPlay (rate, blockSize);
    // These instance values differ from both the file and the defaults, so a value the load left
    // untouched would be caught.
    setParameter (p, "attack", 50.0f);
    setParameter (p, "q2", 3.0f);
    ASSERT_TRUE (presets::loadPreset (p, file, "Odd"));

    // Attack 10, trim 0.8, pan3 0.3 and q2 5 are the values the test treats as defaults; none of
    // them equals the file's value or the value held before the load.
    EXPECT_NEAR (getParameter (p, "attack"), 10.0f, 1e-5f);  // defaults
    EXPECT_NEAR (getParameter (p, "trim"), 0.8f, 1e-6f);
    EXPECT_NEAR (getParameter (p, "pan3"), 0.3f, 1e-6f);
    EXPECT_NEAR (getParameter (p, "q2"), 5.0f, 1e-6f);

    // After such a load the instance must still play a note that is finite, audible and peaks no
    // higher than 1.
    const auto out = render (p, rate, blockSize, 1.0, noteOn (60));
    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (peak (out), 0.01f);
    EXPECT_LE (peak (out), 1.0f);
}
