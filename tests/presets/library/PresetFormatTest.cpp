// The preset file as written (byte for byte) and as read (its shape is
// checked by the state's own checks, tests/plugin/StateTextTest.cpp).

#include <gtest/gtest.h>

#include <algorithm>

#include "presets/PresetTestSupport.h"
#include "presets/library/PresetFormat.h"
#include "presets/library/PresetTransfer.h"
#include "support/ParameterFixture.h"
#include "support/ProcessorHarness.h"

using namespace orvana::test;
namespace presets = orvana::presets;

namespace
{
// The root start tag as the format lays it out: before each attribute, when
// the attributes already on the line take more than 60 characters, a CR LF
// and an indent to the column after the tag name.
juce::String wrappedStartTag (const juce::String& tag, const std::vector<std::pair<juce::String, juce::String>>& attributes)
{
    // The text starts with "<" and the tag name, but lineLength counts only the attribute text
    // that follows, so the tag name never adds to the 60.
    juce::String text = "<" + tag;
    int lineLength = 0;
    for (const auto& [key, value] : attributes)
    {
        // The check comes before the attribute is added, so the attribute that crosses 60 stays on
        // its line and only the next one wraps. For example, with attributes of 12 characters
        // each, five make 60, which is not over; the sixth makes 72, so the seventh starts a new
        // line.
        if (lineLength > 60)
        {
            // The indent is tag.length() + 1 spaces, the width of "<" and the tag name. For
            // "APVTSOrvanapluginin" (19 characters) that is 20, which the check on the fourth line
            // of the written file expects.
            text << "\r\n" << juce::String::repeatedString (" ", tag.length() + 1);
            lineLength = 0;
        }
        const auto attribute = " " + key + "=\"" + value + "\"";
        text << attribute;
        // The length is counted in characters, not bytes, so an attribute value with multi-byte
        // letters wraps by its character count.
        lineLength += attribute.length();
    }
    return text;
}

// Reads the file as bytes rather than as text, so the CR LF line ends are compared exactly as they
// were written.
juce::String fileText (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes.toString();
}
} // namespace

TEST (PresetFormat, FreshStateIsWrittenByteForByte)
{
    // The root's attributes in the order the format writes them, with a fresh processor's values.
    // The presetname and typetag values are the ones passed to savePreset below.
    const std::vector<std::pair<juce::String, juce::String>> root {
        { "editorscale", "1.0" }, { "oscviewtype", "0" }, { "amquad", "0" }, { "granquad", "0" },
        { "platesquad", "0" }, { "filter1type", "1" }, { "filter2type", "2" }, { "filter3type", "3" },
        { "vcotype", "0" }, { "chordtype", "1" }, { "inversion", "1" }, { "dropvoicing", "1" },
        { "modalkey", "1" }, { "modalmode", "2" }, { "voicing", "1" }, { "microM1", "1" },
        { "microM2", "1" }, { "microM3", "1" }, { "microM4", "1" }, { "microG", "1" },
        { "spreadmode", "1" }, { "presetname", "A Default Instrument" }, { "typetag", "Default" },
        { "modrow1", "0" }, { "modrow2", "0" }, { "modrow3", "0" }, { "modrow4", "0" }, { "modrow5", "0" },
        { "modrow6", "0" }, { "modrow7", "0" }, { "modrow8", "0" }, { "modrow9", "0" }, { "modrow10", "0" }
    };
    // The declaration is followed by two CR LF, which makes the empty second line.
    juce::String expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";
    expected << wrappedStartTag ("APVTSOrvanapluginin", root) << ">";
    // The framework makes the "PARAM" children in the order of their
    // identifiers' bytes.
    auto rows = loadParameterFixture (ORVANA_TEST_DATA_DIR "/parameters.csv");
    // The fixture must list exactly 344 parameters, so a parameter added or removed fails here
    // before the text comparison.
    ASSERT_EQ (rows.size(), 344u);
    std::sort (rows.begin(), rows.end(), [] (const auto& a, const auto& b) { return a.id < b.id; });
    // Each value is the parameter's default as the framework holds it (on
    // the parameter's grid), written as a float's text.
    TemporaryPresetFolders temp;
    OrvanaAudioProcessor p;
    for (const auto& row : rows)
    {
        auto* parameter = p.getValueTreeState().getParameter (row.id);
        ASSERT_NE (parameter, nullptr) << row.id;
        // The default is checked against the CSV within 1e-4, but the expected text is built from
        // the parameter's own value, because the file holds that value as the framework snapped it
        // to its grid.
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.defaultValue, 1e-4) << row.id;
        // juce::var turns the float into text the same way the framework writes the value
        // attribute, so the digits match byte for byte.
        expected << "\r\n  <PARAM id=\"" << row.id << "\" value=\""
                 << juce::var (parameter->convertFrom0to1 (parameter->getDefaultValue())).toString() << "\"/>";
    }
    expected << "\r\n</APVTSOrvanapluginin>\r\n";

    // The category "Cat" and the name become the folder and the file name under the user folder,
    // with the ".qmpreset" extension.
    ASSERT_EQ (presets::savePreset (p, temp.folders, "Cat", "A Default Instrument", "Default"),
               presets::SaveResult::saved);
    const auto written = fileText (temp.folders.user.getChildFile ("Cat/A Default Instrument.qmpreset"));
    EXPECT_EQ (written, expected);

    // The look of it, as the format promises: the declaration, an empty line,
    // the wrapped root tag indented to the column after its name.
    const auto lines = juce::StringArray::fromTokens (written, "\n", "");
    EXPECT_EQ (lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r");
    EXPECT_EQ (lines[1], "\r");
    EXPECT_TRUE (lines[2].startsWith ("<APVTSOrvanapluginin editorscale=\"1.0\""));
    // The indent is 20 spaces, "<" plus the 19-character tag, followed by the attribute's own
    // leading space.
    EXPECT_TRUE (lines[3].startsWith (juce::String::repeatedString (" ", 20) + " "));
    // Once every CR LF is removed, no LF may remain, so no line ends with a bare LF.
    EXPECT_FALSE (written.replace ("\r\n", "").containsChar ('\n'));
}

TEST (PresetFormat, AValueSetJustBeforeTheSaveIsInTheFile)
{
    TemporaryPresetFolders temp;
    OrvanaAudioProcessor p;
    // The values are plain parameter units, not 0 to 1, since the file's value attribute is
    // compared to 432 and -0.5 directly.
    setParameter (p, "attack", 432.0f);
    setParameter (p, "plate3decay", -0.5f);
    // The framework has not copied the new values into the tree yet.
    ASSERT_NE ((float) p.getValueTreeState().state.getChildWithProperty ("id", "attack")["value"], 432.0f);

    ASSERT_EQ (presets::savePreset (p, temp.folders, "Cat", "Fresh", "Tag"), presets::SaveResult::saved);
    const auto xml = juce::parseXML (temp.folders.user.getChildFile ("Cat/Fresh.qmpreset"));
    ASSERT_NE (xml, nullptr);
    EXPECT_NEAR (xml->getChildByAttribute ("id", "attack")->getDoubleAttribute ("value"), 432.0, 1e-4);
    EXPECT_NEAR (xml->getChildByAttribute ("id", "plate3decay")->getDoubleAttribute ("value"), -0.5, 1e-6);
}

TEST (PresetFormat, TypeTagAndNameWithMarkupAndLettersRoundTrip)
{
    TemporaryPresetFolders temp;
    OrvanaAudioProcessor p;
    // The tag holds &, both kinds of quote, <, > and letters outside ASCII, and all of them must
    // survive being written and read back.
    const juce::String tag (juce::CharPointer_UTF8 ("Bass & \"Lead\" <Gr\xc3\xb6\xc3\x9f" "e> 'x' \xe6\x9c\xa8"));
    const juce::String name (juce::CharPointer_UTF8 ("M\xc3\xb6tley & Crew"));
    ASSERT_EQ (presets::savePreset (p, temp.folders, "Cat", name, tag), presets::SaveResult::saved);

    // The file name is the typed name as it is, with its & and its letters outside ASCII.
    const auto file = temp.folders.user.getChildFile ("Cat").getChildFile (name + ".qmpreset");
    ASSERT_TRUE (file.existsAsFile());
    const auto text = fileText (file);
    // On failure the message shows the first 300 characters of the file. The apostrophe's escaping
    // is not checked, only &, double quotes and <.
    EXPECT_TRUE (text.contains ("&amp;")) << text.substring (0, 300);
    EXPECT_TRUE (text.contains ("&quot;Lead&quot;"));
    EXPECT_TRUE (text.contains ("&lt;Gr"));

    // The tag read gives back the exact string, so the escaping is undone.
    EXPECT_EQ (presets::readPresetTypeTag (file), tag);
    OrvanaAudioProcessor q;
    // The preset is loaded into a second processor, so the settings checked next can only have
    // come from the file.
    ASSERT_TRUE (presets::loadPreset (q, file, name));
    EXPECT_EQ (setting (q, StateIds::typetag), tag);
    EXPECT_EQ (setting (q, StateIds::presetname), name);
}

TEST (PresetFormat, ReadRefusesWhatIsNotAPresetOfThisInstrument)
{
    TemporaryFolder folder;
    OrvanaAudioProcessor p;
    // The good text is the one the format writes for a fresh state, and every other file below is
    // made from it.
    const auto good = presets::presetFileText (*p.getValueTreeState().copyState().createXml());
    auto file = [&] (const char* name) { return folder.get().getChildFile (name); };

    writeFile (file ("good.qmpreset"), good);
    // Only the case of the root tag changes, and it is still read (see below), so the root name is
    // compared without regard to case.
    writeFile (file ("case.qmpreset"), good.replace ("APVTSOrvanapluginin", "apvtsorvanaPLUGININ"));
    writeFile (file ("foreign.qmpreset"), good.replace ("APVTSOrvanapluginin", "SomethingElse"));
    // Half the text cuts the document off partway through its PARAM children.
    writeFile (file ("truncated.qmpreset"), good.substring (0, good.length() / 2));
    writeFile (file ("empty.qmpreset"), "");
    writeFile (file ("bom.qmpreset"), juce::String::fromUTF8 ("\xef\xbb\xbf") + good);
    // sizeof minus one leaves out the literal's terminating zero, so the file holds exactly the
    // bytes shown.
    const char invalidUtf8[] = "<APVTSOrvanapluginin presetname=\"\xc3\x28\"/>";
    writeBytes (file ("invalid.qmpreset"), invalidUtf8, sizeof (invalidUtf8) - 1);
    // The file's size is given explicitly, so the bytes after the embedded zero are written too
    // and the reader meets the zero in the middle of the file.
    const char zeroByte[] = "<APVTSOrvanapluginin/>\0<x>";
    writeBytes (file ("zero.qmpreset"), zeroByte, sizeof (zeroByte) - 1);
    // A type tag as long as maximumPresetFileBytes on its own pushes the file past that limit.
    juce::String huge = good.replace ("typetag=\"Default\"",
                                      "typetag=\"" + juce::String::repeatedString ("x", (int) presets::maximumPresetFileBytes) + "\"");
    writeFile (file ("huge.qmpreset"), huge);
    // A folder with a preset's extension, so the reader meets something that is not a file.
    file ("folder.qmpreset").createDirectory();

    EXPECT_NE (presets::readPresetFile (file ("good.qmpreset")), nullptr);
    EXPECT_NE (presets::readPresetFile (file ("case.qmpreset")), nullptr);
    EXPECT_NE (presets::readPresetFile (file ("bom.qmpreset")), nullptr);
    // missing.qmpreset is never written, so it stands for a file that does not exist.
    for (const char* name : { "foreign.qmpreset", "truncated.qmpreset", "empty.qmpreset", "invalid.qmpreset",
                              "zero.qmpreset", "huge.qmpreset", "folder.qmpreset", "missing.qmpreset" })
        EXPECT_EQ (presets::readPresetFile (file (name)), nullptr) << name;

    // The scan's tag read: the root's attribute, or the empty text.
    EXPECT_EQ (presets::readPresetTypeTag (file ("good.qmpreset")), "Default");
    // The tag read looks only at the root start tag's attribute. It does not check the root's name
    // or the rest of the document, so the foreign and the truncated files still give "Default".
    EXPECT_EQ (presets::readPresetTypeTag (file ("foreign.qmpreset")), "Default");
    EXPECT_EQ (presets::readPresetTypeTag (file ("truncated.qmpreset")), "Default");
    // A file that gives no start tag, or no file at all, gives the empty text.
    for (const char* name : { "empty.qmpreset", "invalid.qmpreset", "folder.qmpreset", "missing.qmpreset" })
        EXPECT_EQ (presets::readPresetTypeTag (file (name)), "") << name;
}

TEST (PresetFormat, TypeTagIsFoundPastTheFirstBytesOfTheFile)
{
    TemporaryFolder folder;
    // A root start tag of about 20 KB, with a two-byte letter across the
    // point where the first read (2 KB) stops.
    const juce::String start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<APVTSOrvanapluginin presetname=\"x";
    // The filler makes the prefix exactly 2047 bytes, so the two-byte letter takes bytes 2047 and
    // 2048 and sits across the 2048-byte boundary of the first read.
    const auto filler = juce::String::repeatedString ("a", 2047 - start.getNumBytesAsUTF8())
                        + juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")) + juce::String::repeatedString ("a", 18000);
    // The type tag comes after about 20 KB of name, so a reader that stopped at its first read
    // would not find it.
    const auto text = start + filler + "\" typetag=\"Far\"></APVTSOrvanapluginin>\r\n";
    const auto file = folder.get().getChildFile ("long.qmpreset");
    writeFile (file, text);
    EXPECT_EQ (presets::readPresetTypeTag (file), "Far");
    // The long start tag is still within the size limit, so the whole file reads as a preset.
    EXPECT_NE (presets::readPresetFile (file), nullptr);
}

TEST (PresetFormat, WriteReplacesWholeAndLeavesNoTemporaryFile)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Cat/P.qmpreset");
    // Cat does not exist yet, so the write must create the parent folder.
    ASSERT_TRUE (presets::writePresetFile (file, "first version, longer than the second"));
    ASSERT_TRUE (presets::writePresetFile (file, "second"));
    // The second content is shorter, so this shows the file is replaced whole, with no tail left
    // over from the first write.
    EXPECT_EQ (file.loadFileAsString(), "second");
    // Only P.qmpreset is in Cat, so no temporary file from either write is left.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // A folder in the way: nothing is written, nothing is left behind.
    const auto blocked = folder.get().getChildFile ("Cat/Dir.qmpreset");
    // Writing the inner file makes Dir.qmpreset a folder with content, so it stands in the way of
    // the file to be written.
    writeFile (blocked.getChildFile ("inside"), "x");
    EXPECT_FALSE (presets::writePresetFile (blocked, "x"));
    // Cat still holds exactly two entries, P.qmpreset and the Dir.qmpreset folder, so the failed
    // write left nothing behind.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
}
