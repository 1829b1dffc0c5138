// The preset bar with its browser on real preset folders: what opening shows,
// how a picked row loads on the next tick, previous and next, the category and
// tag lists, and files the library refuses.

#include <gtest/gtest.h>

#include "presets/interface/PresetWindow.h"
#include "support/Artefacts.h"
#include "support/Pixels.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace orvana::test;

namespace
{
const juce::String defaultName { "A Default Instrument" };

// Starts the window's note at a given trim, and the same in a twin instance
// that no bar will touch: what the window's instance would play with no bar.
std::unique_ptr<OrvanaAudioProcessor> playWithTwin (PresetWindow& w, float trim)
{
    auto twin = std::make_unique<OrvanaAudioProcessor>();
    for (auto* p : { w.processor.get(), twin.get() })
    {
        setParameter (*p, ParameterIds::trim, trim);
        p->prepareToPlay (PresetWindow::rate, PresetWindow::blockSize);
    }
    w.playNote();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    render (*twin, PresetWindow::rate, PresetWindow::blockSize, 0.05, midi);
    return twin;
}
} // namespace

TEST (PresetBar, OpeningShowsTheStatesNameAndLoadsNothing)
{
    struct Case
    {
        const char* what;
        bool withOverview;
        const char* stateName;     // nullptr: the fresh state's
        const char* category;      // the category shown
        juce::StringArray rows;    // its presets
        const char* markedRow;     // nullptr: none
    };
    const Case cases[] {
        { "default name, overview present", true, nullptr, "An Overview", { "A Default Instrument", "Bells" }, "A Default Instrument" },
        { "default name, no overview", false, nullptr, "All", { "A Default Instrument", "Mine 1", "Warm" }, "A Default Instrument" },
        { "another name", true, "Warm", "All", { "A Default Instrument", "Bells", "Mine 1", "Warm" }, "Warm" },
        { "a name no list holds", true, "Elsewhere", "All", { "A Default Instrument", "Bells", "Mine 1", "Warm" }, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetWindow w;
        w.addPreset (w.factory(), c.withOverview ? "An Overview" : "Pads", "A Default Instrument", 0.3f, "Intro");
        if (c.withOverview)
            w.addPreset (w.factory(), "An Overview", "Bells", 0.4f, "Keys");
        w.addPreset (w.factory(), "Pads", "Warm", 0.5f, "Pad");
        w.addPreset (w.user(), "Mine", "Mine 1", 0.6f, "Pad");
        if (c.stateName != nullptr)
            w.root().setProperty (StateIds::presetname, c.stateName, nullptr);

        const auto twin = playWithTwin (w, 1.7f);
        const auto stateBefore = stateText (*w.processor);
        SettingChangeCounter names (*w.processor, StateIds::presetname);

        auto& bar = w.open();
        const juce::String expectedName = c.stateName != nullptr ? c.stateName : defaultName.toRawUTF8();
        EXPECT_EQ (bar.getCurrentPresetName(), expectedName);
        EXPECT_EQ (w.categories()[w.categoryRow()], c.category);
        EXPECT_EQ (w.tagRow(), 0);
        EXPECT_EQ (w.presetRows(), c.rows);
        EXPECT_EQ (w.selectedPreset(), c.markedRow != nullptr ? c.markedRow : "");
        EXPECT_FALSE (bar.getDeleteButton().isVisible());
        EXPECT_FALSE (w.table.isVisible());
        EXPECT_TRUE (w.timerWasRunning);
        EXPECT_EQ (w.timerInterval, 142);
        EXPECT_EQ (bar.userPresetFolder, w.user().getFullPathName());
        EXPECT_EQ (bar.factoryPresetFolder, w.factory().getFullPathName());

        // The rows shown are the rows recorded, so the first ticks load nothing either.
        w.tick();
        w.tick();
        EXPECT_EQ (stateText (*w.processor), stateBefore);
        EXPECT_TRUE (names.values.empty());
        EXPECT_EQ (bar.getCurrentPresetName(), expectedName);

        // No voice was released: the note sounds on exactly as in an instance
        // that never opened the bar.
        EXPECT_EQ (w.play (0.3), render (*twin, PresetWindow::rate, PresetWindow::blockSize, 0.3, {}));
        EXPECT_TRUE (w.processor->isSounding());
    }
}

TEST (PresetBar, AStateTheHostRestoresShowsItsNameAndLoadsNothing)
{
    PresetWindow w;
    w.addPreset (w.factory(), "Pads", "Warm", 0.5f, "Pad");
    w.addPreset (w.user(), "Mine", "Mine 1", 0.6f, "Pad");
    auto& bar = w.open();
    ASSERT_EQ (w.categories()[w.categoryRow()], "All");

    struct Case
    {
        const char* name;
        const char* markedRow; // "": none
    };
    for (const auto& c : { Case { "Warm", "Warm" }, Case { "Elsewhere", "" }, Case { "Mine 1", "Mine 1" } })
    {
        SCOPED_TRACE (c.name);
        restoreWithPresetName (*w.processor, c.name, 1.2f);
        const auto restored = stateText (*w.processor);
        bar.showStateName();
        EXPECT_EQ (bar.getCurrentPresetName(), c.name);
        EXPECT_EQ (w.selectedPreset(), c.markedRow);
        // The marked row is recorded: the restored values stay, no file is loaded.
        w.tick();
        w.tick();
        EXPECT_EQ (stateText (*w.processor), restored);
        EXPECT_NEAR (w.trim(), 1.2f, 1e-6f);
    }

    // A second call for the same name changes nothing, a row picked since included.
    w.pickPreset ("Warm");
    w.tick();
    ASSERT_EQ (bar.getCurrentPresetName(), "Warm");
    const auto loaded = stateText (*w.processor);
    bar.showStateName();
    w.tick();
    EXPECT_EQ (w.selectedPreset(), "Warm");
    EXPECT_EQ (stateText (*w.processor), loaded);
}

TEST (PresetBar, APickedRowLoadsOnTheNextTick)
{
    PresetWindow w;
    w.addPreset (w.factory(), "An Overview", "A Default Instrument", 1.0f, "Intro");
    const auto bright = w.addPreset (w.factory(), "An Overview", "Bright", 1.5f, "Keys");
    w.addPreset (w.user(), "Mine", "Bright", 0.4f, "Keys");
    w.addPreset (w.user(), "Mine", "Calm", 0.6f, "Pad");
    w.root().setProperty (StateIds::vcotype, 3, nullptr);
    w.playNote();

    auto& bar = w.open();
    SettingChangeCounter names (*w.processor, StateIds::presetname);
    w.pickPreset ("Bright");
    EXPECT_TRUE (names.values.empty()) << "nothing before the tick";

    w.tick();
    // The file's values, and its name from the catalogue (the file says "In File").
    EXPECT_EQ (names.values, (std::vector<juce::String> { " ", "Bright" }));
    EXPECT_EQ (bar.getCurrentPresetName(), "Bright");
    EXPECT_NEAR (w.trim(), 1.5f, 1e-6f);
    EXPECT_EQ (w.root()[StateIds::vcotype].toString(), "0");
    EXPECT_EQ (w.table.lastPresetRow, w.presetRow());
    EXPECT_EQ (bright.getParentDirectory().getFileName(), "An Overview");

    // All parameters took effect at once: the next block starts at the file's
    // trim instead of ramping towards it.
    w.play (1.0 / PresetWindow::rate * PresetWindow::blockSize);
    EXPECT_FLOAT_EQ (OrvanaProcessorTestAccess::trimRamp (*w.processor), 1.5f);

    // The held note was released (quickly)...
    w.play (0.3);
    EXPECT_FALSE (w.processor->isSounding());
    // ...and only once: a note played after the load sounds on, tick after tick.
    w.playNote (64);
    for (int i = 0; i < 3; ++i)
    {
        w.tick();
        w.play (0.1);
    }
    EXPECT_TRUE (w.processor->isSounding());
    EXPECT_EQ (names.values.size(), 2u) << "the selected row loads once";

    // Under "All" a name two categories hold loads the later one: the user's.
    w.pickCategory ("All");
    w.tick();
    EXPECT_EQ (w.presetRow(), -1);
    EXPECT_EQ (names.values.size(), 2u) << "a new category loads nothing";
    w.pickPreset ("Bright");
    w.tick();
    EXPECT_NEAR (w.trim(), 0.4f, 1e-6f);
    EXPECT_EQ (names.values.back(), "Bright");
}

TEST (PresetBar, PreviousAndNextWrapAndTheNextTickLoads)
{
    enum Start { none, first, last };
    struct Case
    {
        int presets;
        Start start;
        bool next;
        int expectedRow; // -1: no row
    };
    const Case cases[] {
        { 0, none, true, -1 },  { 0, none, false, -1 },
        { 1, none, true, -1 },  { 1, none, false, -1 }, { 1, first, true, 0 }, { 1, first, false, 0 },
        { 2, none, true, 0 },   { 2, none, false, 1 },  { 2, first, true, 1 }, { 2, first, false, 1 },
        { 2, last, true, 0 },   { 2, last, false, 0 },
        { 3, none, true, 0 },   { 3, none, false, 2 },  { 3, first, true, 1 }, { 3, first, false, 2 },
        { 3, last, true, 0 },   { 3, last, false, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.presets) + " presets, start " + juce::String ((int) c.start)
                      + (c.next ? ", next" : ", previous"));
        PresetWindow w;
        for (int i = 1; i <= c.presets; ++i)
            w.addPreset (w.user(), "Steps", "P" + juce::String (i), 0.2f * (float) i);
        w.open();
        ASSERT_EQ (w.presetRows().size(), c.presets);
        ASSERT_EQ (w.presetRow(), -1);

        if (c.start != none)
        {
            w.pickPreset ("P" + juce::String (c.start == first ? 1 : c.presets));
            w.tick();
        }
        const int startRow = w.presetRow();
        SettingChangeCounter names (*w.processor, StateIds::presetname);

        // The browser stays hidden: the arrows work without it.
        auto& arrow = c.next ? w.bar->getNextButton() : w.bar->getPreviousButton();
        EXPECT_EQ (w.click (arrow), &arrow);
        EXPECT_EQ (w.presetRow(), c.expectedRow);
        EXPECT_TRUE (names.values.empty()) << "the arrow only selects";

        w.tick();
        if (c.expectedRow >= 0 && c.expectedRow != startRow)
        {
            const auto name = "P" + juce::String (c.expectedRow + 1);
            EXPECT_EQ (names.values, (std::vector<juce::String> { " ", name }));
            EXPECT_NEAR (w.trim(), 0.2f * (float) (c.expectedRow + 1), 1e-6f);
        }
        else
        {
            EXPECT_TRUE (names.values.empty());
        }
    }
}

TEST (PresetBar, CategoryAndTagRowsRefillTheListsAndLoadNothing)
{
    PresetWindow w;
    w.addPreset (w.factory(), "Pads", "Warm", 0.5f, "Pad");
    w.addPreset (w.factory(), "Pads", "Cold", 0.5f, "pad");
    w.addPreset (w.user(), "Pads", "Mine 10", 0.6f, "Pad");
    w.addPreset (w.user(), "Pads", "Mine 2", 0.6f, "Pad");
    w.addPreset (w.user(), "Pads", "Plain", 0.6f);
    auto& bar = w.open();
    SettingChangeCounter names (*w.processor, StateIds::presetname);

    // A factory and a user category of one name: two rows, the factory's first.
    EXPECT_EQ (w.categories(), (juce::StringArray { "All", "Pads", "Pads" }));
    EXPECT_EQ (w.tags(), (juce::StringArray { "All", "pad", "Pad" }));

    // The user's row shows the delete button and its own presets in natural order.
    w.table.getCategoryList().selectRow (2);
    w.tick();
    EXPECT_TRUE (bar.getDeleteButton().isVisible());
    EXPECT_EQ (w.tags(), (juce::StringArray { "All", "Pad" }));
    EXPECT_EQ (w.tagRow(), 0);
    EXPECT_EQ (w.presetRows(), (juce::StringArray { "Mine 2", "Mine 10", "Plain" }));
    EXPECT_EQ (w.presetRow(), -1);

    w.pickTag ("Pad");
    w.tick();
    EXPECT_EQ (w.presetRows(), (juce::StringArray { "Mine 2", "Mine 10" }));
    EXPECT_EQ (w.presetRow(), -1);

    // A factory row, or "All", hides it again.
    w.table.getCategoryList().selectRow (1);
    w.tick();
    EXPECT_FALSE (bar.getDeleteButton().isVisible());
    EXPECT_EQ (w.presetRows(), (juce::StringArray { "Cold", "Warm" }));
    w.pickCategory ("All");
    w.tick();
    EXPECT_FALSE (bar.getDeleteButton().isVisible());
    EXPECT_EQ (w.presetRows().size(), 5);
    EXPECT_TRUE (names.values.empty());
}

TEST (PresetBar, FilesTheLibraryRefusesChangeNothing)
{
    PresetWindow w;
    const auto good = presetFileText (*w.defaults, 0.3f, "Pad");
    const auto odd = w.factory().getChildFile ("Odd");
    writeFile (odd.getChildFile ("Corrupt.qmpreset"), good.replace ("<PARAM id=\"decay\"", "<PARAM id=\"decay\" <<"));
    writeFile (odd.getChildFile ("Foreign.qmpreset"), good.replace ("APVTSOrvanapluginin", "APVTSOtherPlugin"));
    writeFile (odd.getChildFile ("Empty.qmpreset"), "");
    writeFile (odd.getChildFile ("Truncated.qmpreset"), good.substring (0, good.length() / 2));
    writeFile (odd.getChildFile ("Doctype.qmpreset"),
               "<!DOCTYPE APVTSOrvanapluginin SYSTEM \"/etc/hostname\">" + good.fromFirstOccurrenceOf ("?>", false, false));
    writeFile (odd.getChildFile ("Vanished.qmpreset"), good);

    writeFile (odd.getChildFile ("Piped.qmpreset"), good);
    // A pipe in the folder from the start: the window opens all the same.
    ASSERT_TRUE (makePipe (odd.getChildFile ("Pipe.qmpreset")));
    PipeWatch watch ({ odd.getChildFile ("Pipe.qmpreset"), odd.getChildFile ("Piped.qmpreset") });

    const auto twin = playWithTwin (w, 1.2f);
    auto& bar = w.open();
    EXPECT_FALSE (w.presetRows().contains ("Pipe"));
    odd.getChildFile ("Vanished.qmpreset").deleteFile(); // listed, then gone
    odd.getChildFile ("Piped.qmpreset").deleteFile();    // listed, then a pipe
    ASSERT_TRUE (makePipe (odd.getChildFile ("Piped.qmpreset")));

    const auto stateBefore = stateText (*w.processor);
    SettingChangeCounter names (*w.processor, StateIds::presetname);
    w.pickCategory ("Odd");
    w.tick();
    for (const char* name : { "Corrupt", "Foreign", "Empty", "Truncated", "Doctype", "Vanished", "Piped" })
    {
        SCOPED_TRACE (name);
        w.pickPreset (name);
        w.tick();
        EXPECT_EQ (stateText (*w.processor), stateBefore);
        EXPECT_EQ (bar.getCurrentPresetName(), defaultName);
    }
    EXPECT_TRUE (names.values.empty());
    EXPECT_EQ (watch.readers(), 0) << "a pipe was opened";
    // The note was never released.
    EXPECT_EQ (w.play (0.3), render (*twin, PresetWindow::rate, PresetWindow::blockSize, 0.3, {}));
}

TEST (PresetBar, LongTextsFromFilesAndStatesAreBoundedBeforeTheyAreShown)
{
    // A preset whose type tag is 750,000 characters is listed without it; a
    // state that holds such a tag (the file's, once loaded, or a host's) has
    // none proposed.
    const auto hugeTag = juce::String::repeatedString ("Tag!", 187500);
    PresetWindow w;
    w.addPreset (w.user(), "Mine", "Huge", 0.5f, hugeTag);
    w.addPreset (w.user(), "Mine", "Plain", 0.5f, "Pad");
    auto& bar = w.open();
    EXPECT_EQ (w.tags(), (juce::StringArray { "All", "Pad" }));
    w.pickPreset ("Huge");
    w.tick();
    ASSERT_EQ (bar.getCurrentPresetName(), "Huge");
    w.root().setProperty (StateIds::typetag, hugeTag, nullptr);
    w.click (bar.getSaveButton());
    EXPECT_EQ (w.dialog.getTypeTagField().getText(), "");
    EXPECT_EQ (w.dialog.getNameField().getText(), "Huge");
    saveArtefact (snapshot (w.canvas), "preset-overlay-after-a-long-tag");
    w.click (w.dialog.getCancelButton());

    // A state's "presetname" of a million characters (a host's, or a file's
    // under another load) is shown cut to the bytes of a file name, whole
    // letters only: when the host restores it, and when the window opens on it.
    const auto hugeName = juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("N\xc3\xa4me ")), 200000);
    ASSERT_EQ (hugeName.length(), 1000000);
    // 42 times the 6 bytes of "Näme ", then "Nä": 255 bytes.
    const auto shown = hugeName.substring (0, 42 * 5 + 2);
    ASSERT_EQ (shown.getNumBytesAsUTF8(), 255u);
    w.root().setProperty (StateIds::presetname, hugeName, nullptr);
    bar.showStateName();
    EXPECT_EQ (bar.getCurrentPresetName(), shown);
    const auto barShot = snapshot (bar);
    saveArtefact (barShot, "preset-bar-long-name");
    EXPECT_GT (brightPixels (barShot, { 40, 0, 235, 30 }), 100) << "the name";

    // The overlay proposes as much of it as a file name takes.
    w.click (bar.getSaveButton());
    EXPECT_EQ (w.dialog.getNameField().getText(), hugeName.substring (0, 41 * 5));
    snapshot (w.canvas);
    w.click (w.dialog.getCancelButton());

    PresetWindow v;
    v.root().setProperty (StateIds::presetname, hugeName, nullptr);
    v.root().setProperty (StateIds::typetag, hugeTag, nullptr);
    auto& other = v.open();
    EXPECT_EQ (other.getCurrentPresetName(), shown);
    v.click (other.getSaveButton());
    EXPECT_EQ (v.dialog.getTypeTagField().getText(), "");
    snapshot (v.canvas);
}

TEST (PresetBar, WhatTheSaveOverlayProposesAndWhichFieldItRefuses)
{
    namespace bar = orvana::presets::bar;
    const auto longTag = juce::String::repeatedString ("t", 256);
    struct Proposal { const char* selected; juce::String state; const char* proposed; };
    for (const auto& c : { Proposal { "Pad", "Keys", "Pad" }, Proposal { "All", "Keys", "Keys" },
                           Proposal { "All", "Default", "Default" }, Proposal { "All", "", "" },
                           Proposal { "All", "All", "" }, Proposal { "All", longTag, "" },
                           Proposal { "All", longTag.dropLastCharacters (1), nullptr }, Proposal { "", "Keys", "" } })
        EXPECT_EQ (bar::proposedTypeTag (c.selected, c.state), c.proposed != nullptr ? juce::String (c.proposed) : c.state)
            << c.selected << " / " << c.state.substring (0, 10);

    using Field = bar::Field;
    struct Answer { juce::String name, category, tag; Field refused; };
    const Answer answers[] = {
        { "Pad", "Mine", "Keys", Field::none },     { "Pad", "Mine", "", Field::none },
        { "All", "Mine", "Keys", Field::none },     { "Pad", "all", "all", Field::none },
        { "", "Mine", "Keys", Field::name },        { "Pad?", "Mine", "Keys", Field::name },
        { "", "", "All", Field::name },             { "Pad", "", "Keys", Field::category },
        { "Pad", "All", "Keys", Field::category },  { "Pad", "Mine.", "All", Field::category },
        { "Pad", "Mine", "All", Field::typeTag },   { "Pad", "Mine", longTag, Field::typeTag },
    };
    for (const auto& a : answers)
        EXPECT_EQ (bar::refusedField (a.name, a.category, a.tag), a.refused) << a.name << " / " << a.category << " / " << a.tag;
}

TEST (PresetBar, APressOnTheNameOpensAndClosesTheBrowser)
{
    PresetWindow w;
    w.addPreset (w.factory(), "Pads", "Warm");
    auto& bar = w.open();
    auto& browse = bar.getBrowseButton();
    const int y = bar.getY() + 15;

    struct Step { int x; bool browserShown; };
    const Step steps[] {
        { 51, true }, { 269, false }, { 160, true },
        { 50, true }, { 270, true },      // the edges themselves do nothing
        { 160, false },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.x);
        EXPECT_EQ (clickAt (w.canvas, { bar.getX() + s.x, y }), &bar);
        EXPECT_EQ (w.table.isVisible(), s.browserShown);
        EXPECT_EQ (browse.getToggleState(), s.browserShown);
    }

    // The browse button itself toggles, and the browser covers the upper row's centre.
    w.click (browse);
    EXPECT_TRUE (w.table.isVisible());
    EXPECT_EQ (w.table.getBounds(), juce::Rectangle<int> (300, 52, 591, 285));
    auto* inPresetList = componentAt (w.canvas, { 800, 200 });
    EXPECT_TRUE (inPresetList == &w.table.getPresetList() || w.table.getPresetList().isParentOf (inPresetList));
    w.click (browse);
    EXPECT_FALSE (w.table.isVisible());
}

TEST (PresetBar, LoadsAndSavesWhileAudioRuns)
{
    PresetWindow w;
    for (int i = 0; i < 4; ++i)
        w.addPreset (w.user(), "Mine", "P" + juce::String (i), 0.5f + 0.3f * (float) i, "Pad");
    constexpr int block = 128;
    w.processor->prepareToPlay (PresetWindow::rate, block);
    auto& bar = w.open();
    w.pickCategory ("Mine");
    w.tick();

    std::atomic<bool> stop { false }, nonFinite { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        midi.ensureSize (64);
        for (int n = 0; ! stop.load(); ++n)
        {
            midi.clear();
            if (n % 8 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + n % 40, (juce::uint8) 100), 0);
            buffer.clear();
            w.processor->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        nonFinite = true;
            blocks.fetch_add (1);
        }
    });
    // Lets a few blocks run between two steps, however the threads are
    // scheduled (a guard far beyond that ends a stuck run).
    auto letAudioRun = [&blocks]
    {
        const int target = blocks.load() + 3;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes (1);
        while (blocks.load() < target && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
    };

    for (int round = 0; round < 40; ++round)
    {
        w.pickPreset ("P" + juce::String (round % 4));
        w.tick();
        letAudioRun();
        if (round % 10 == 5)
        {
            w.click (bar.getSaveButton());
            w.dialog.getNameField().setText ("Saved " + juce::String (round));
            w.click (w.dialog.getOkButton());
            letAudioRun();
        }
    }
    stop = true;
    audio.join();

    EXPECT_FALSE (nonFinite.load());
    EXPECT_GT (blocks.load(), 40);
    EXPECT_EQ (bar.getCurrentPresetName(), "P3");
    EXPECT_NEAR (w.trim(), 1.4f, 1e-6f);
    EXPECT_EQ (w.user().getChildFile ("Mine").findChildFiles (juce::File::findFiles, false).size(), 8);
}
