// Saving and deleting from the window: the overlay's two modes, what the
// files and lists look like afterwards, names the preset files cannot take,
// and which file a delete may reach.

#include <gtest/gtest.h>

#include "editor/window/EditorTestSupport.h"
#include "presets/interface/PresetWindow.h"
#include "support/Artefacts.h"
#include "support/Pixels.h"

using namespace orvana::test;

namespace
{
bool wholeTextSelected (const juce::TextEditor& field)
{
    return field.getHighlightedRegion() == juce::Range<int> (0, field.getTotalNumChars());
}

// Counts the clicks that reach the overlay's Ok button.
struct OkClicks final : juce::Button::Listener
{
    explicit OkClicks (juce::Button& b) : button (b) { button.addListener (this); }
    ~OkClicks() override { button.removeListener (this); }
    void buttonClicked (juce::Button*) override { ++count; }
    juce::Button& button;
    int count = 0;
};

juce::String typeTagOf (const juce::File& file)
{
    return orvana::presets::readPresetTypeTag (file);
}

float trimIn (const juce::File& file)
{
    const auto xml = orvana::presets::readPresetFile (file);
    return xml == nullptr ? -1.0f : (float) xml->getChildByAttribute ("id", ParameterIds::trim)->getDoubleAttribute ("value");
}
} // namespace

TEST (PresetSave, WritesTheFileSelectsItAndShowsDelete)
{
    PresetWindow w;
    w.addPreset (w.factory(), "An Overview", "A Default Instrument", 1.0f, "Intro");
    w.addPreset (w.user(), "Mine", "Old", 0.5f, "Pad");
    w.showOnDesktop();
    auto& bar = w.open();
    auto& dialog = w.dialog;

    w.pickCategory ("Mine");
    w.tick();
    ASSERT_TRUE (bar.getDeleteButton().isVisible());

    // The overlay proposes the selected user category, the current name and,
    // under the tag "All", the state's own tag (a fresh state's here).
    EXPECT_EQ (w.click (bar.getSaveButton()), &bar.getSaveButton());
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_TRUE (dialog.isSaveMode());
    EXPECT_EQ (dialog.getTitle(), "Save Preset As");
    EXPECT_EQ (dialog.getCategoryField().getText(), "Mine");
    EXPECT_EQ (dialog.getTypeTagField().getText(), "Default");
    EXPECT_EQ (dialog.getNameField().getText(), "A Default Instrument");
    EXPECT_TRUE (dialog.getNameField().hasKeyboardFocus (false));
    // Its veil takes every click over the window.
    EXPECT_EQ (componentAt (w.canvas, w.bar->getBounds().getCentre()), &dialog);

    setParameter (*w.processor, ParameterIds::trim, 1.3f);
    dialog.getNameField().setText ("New Pad");
    dialog.getTypeTagField().setText ("Lead");
    SettingChangeCounter names (*w.processor, StateIds::presetname);
    EXPECT_EQ (w.click (dialog.getOkButton()), &dialog.getOkButton());

    const auto file = w.user().getChildFile ("Mine/New Pad.qmpreset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_NEAR (trimIn (file), 1.3f, 1e-6f);
    EXPECT_EQ (typeTagOf (file), "Lead");
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (names.values, std::vector<juce::String> { "New Pad" });
    EXPECT_EQ (w.root()[StateIds::typetag].toString(), "Lead");
    EXPECT_EQ (bar.getCurrentPresetName(), "New Pad");
    EXPECT_TRUE (bar.getDeleteButton().isVisible());
    // Selected and recorded, under the tag "All" the browser showed: the next
    // tick loads nothing.
    EXPECT_EQ (w.categories()[w.categoryRow()], "Mine");
    EXPECT_EQ (w.tags()[w.tagRow()], "All");
    EXPECT_EQ (w.presetRows(), (juce::StringArray { "New Pad", "Old" }));
    EXPECT_EQ (w.selectedPreset(), "New Pad");
    w.tick();
    EXPECT_EQ (names.values.size(), 1u);

    // With another tag shown, the saved preset's tag is selected; a new
    // category appears and is selected.
    w.pickTag ("Pad");
    w.tick();
    w.click (bar.getSaveButton());
    EXPECT_EQ (dialog.getTypeTagField().getText(), "Pad");
    dialog.getCategoryField().setText ("Fresh");
    dialog.getNameField().setText ("Second");
    dialog.getTypeTagField().setText ("Bass");
    w.click (dialog.getOkButton());
    EXPECT_TRUE (w.user().getChildFile ("Fresh/Second.qmpreset").existsAsFile());
    EXPECT_EQ (w.categories()[w.categoryRow()], "Fresh");
    EXPECT_EQ (w.tags()[w.tagRow()], "Bass");
    EXPECT_EQ (w.selectedPreset(), "Second");

    // Saving under an existing name overwrites silently (Return in the name field).
    setParameter (*w.processor, ParameterIds::trim, 0.6f);
    w.click (bar.getSaveButton());
    EXPECT_EQ (dialog.getNameField().getText(), "Second");
    EXPECT_EQ (dialog.getCategoryField().getText(), "Fresh");
    PresetWindow::pressReturn (dialog.getNameField());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_NEAR (trimIn (w.user().getChildFile ("Fresh/Second.qmpreset")), 0.6f, 1e-6f);
    EXPECT_EQ (w.user().getChildFile ("Fresh").findChildFiles (juce::File::findFiles, false).size(), 1);
    EXPECT_EQ (w.selectedPreset(), "Second");

    // From a factory category the overlay proposes "User Category".
    w.table.getCategoryList().selectRow (1);
    w.tick();
    ASSERT_EQ (w.categories()[w.categoryRow()], "An Overview");
    w.click (bar.getSaveButton());
    EXPECT_EQ (dialog.getCategoryField().getText(), "User Category");
    w.click (dialog.getCancelButton());
    EXPECT_FALSE (dialog.isVisible());
}

TEST (PresetSave, NamesAndCategoriesThePresetFilesCannotTakeAreRefusedInTheOverlay)
{
    PresetWindow w;
    w.addPreset (w.user(), "Cat", "Existing", 0.5f, "Pad");
    w.addPreset (w.factory(), "Cat", "Factory", 0.5f, "Pad");
    w.showOnDesktop();
    auto& bar = w.open();
    auto& dialog = w.dialog;
    setParameter (*w.processor, ParameterIds::trim, 1.4f);

    const auto treeBefore = snapshotTree (w.temp.root.get());
    const auto stateBefore = stateText (*w.processor);
    SettingChangeCounter names (*w.processor, StateIds::presetname);
    SettingChangeCounter tags (*w.processor, StateIds::typetag);
    OkClicks clicks (dialog.getOkButton());

    const juce::String hostile[] = { "../x", "..\\x", "a/b", "/abs", "C:\\x", "", ".", "..", "a\tb",
                                     juce::String::repeatedString ("n", 300), "../../Outside", "NUL",
                                     "What?", "a*", "<b>", "a|b", "\"q\"", "Pad.", "Pad " };
    for (const bool inCategory : { false, true })
        for (const auto& text : hostile)
        {
            SCOPED_TRACE ((inCategory ? "category " : "name ") + text.quoted());
            auto& field = inCategory ? dialog.getCategoryField() : dialog.getNameField();
            w.click (bar.getSaveButton());
            dialog.getCategoryField().setText ("Cat");
            dialog.getNameField().setText ("Name");
            field.setText (text);
            ASSERT_EQ (field.getText(), text);

            const int before = clicks.count;
            PresetWindow::pressReturn (dialog.getNameField());
            EXPECT_EQ (clicks.count, before + 1);
            // Still open, on the text at fault, all of it selected.
            EXPECT_TRUE (dialog.isVisible());
            EXPECT_TRUE (field.hasKeyboardFocus (false));
            EXPECT_TRUE (wholeTextSelected (field));
            EXPECT_EQ (dialog.getTitle(), "Save Preset As");

            // Return acts again once the text is refused, and the mouse too.
            PresetWindow::pressReturn (dialog.getNameField());
            EXPECT_EQ (clicks.count, before + 2);
            w.click (dialog.getOkButton());
            EXPECT_EQ (clicks.count, before + 3);
            EXPECT_TRUE (dialog.isVisible());

            w.click (dialog.getCancelButton());
            EXPECT_FALSE (dialog.isVisible());
        }

    EXPECT_EQ (snapshotTree (w.temp.root.get()), treeBefore);
    EXPECT_EQ (stateText (*w.processor), stateBefore);
    EXPECT_TRUE (names.values.empty());
    EXPECT_TRUE (tags.values.empty());
    EXPECT_EQ (bar.getCurrentPresetName(), "A Default Instrument");
    EXPECT_FALSE (bar.getDeleteButton().isVisible());

    // Good texts afterwards save as usual.
    w.click (bar.getSaveButton());
    dialog.getCategoryField().setText ("Cat");
    dialog.getNameField().setText ("Fine");
    PresetWindow::pressReturn (dialog.getNameField());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (w.user().getChildFile ("Cat/Fine.qmpreset").existsAsFile());
}

TEST (PresetOverlay, ReturnActsOncePerShowingAndOnlyInTheNameField)
{
    PresetWindow w;
    w.showOnDesktop();
    auto& bar = w.open();
    auto& dialog = w.dialog;
    OkClicks clicks (dialog.getOkButton());
    dialog.setCategoryText ("Cat");

    w.click (bar.getSaveButton());
    for (auto* field : { &dialog.getNameField(), &dialog.getCategoryField(), &dialog.getTypeTagField() })
    {
        EXPECT_TRUE (field->isVisible());
        EXPECT_EQ (field->getFont().getHeight(), 18.0f);
    }
    PresetWindow::pressReturn (dialog.getCategoryField());
    PresetWindow::pressReturn (dialog.getTypeTagField());
    EXPECT_EQ (clicks.count, 0);
    EXPECT_TRUE (dialog.isVisible());

    // Cancel closes with no other effect; the fields keep their texts.
    dialog.getTypeTagField().setText ("Kept");
    w.click (dialog.getCancelButton());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (clicks.count, 0);
    EXPECT_EQ (dialog.getTypeTagField().getText(), "Kept");
    EXPECT_FALSE (w.user().getChildFile ("Cat").exists());

    // Shown again, Return saves once; a second Return in the same showing does nothing.
    w.click (bar.getSaveButton());
    dialog.getNameField().setText ("Once");
    PresetWindow::pressReturn (dialog.getNameField());
    EXPECT_EQ (clicks.count, 1);
    EXPECT_FALSE (dialog.isVisible());
    PresetWindow::pressReturn (dialog.getNameField());
    EXPECT_EQ (clicks.count, 1);
    w.click (bar.getSaveButton());
    PresetWindow::pressReturn (dialog.getNameField());
    EXPECT_EQ (clicks.count, 2);

    // Delete mode: only the question, Ok and Cancel.
    w.click (bar.getDeleteButton());
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_FALSE (dialog.isSaveMode());
    EXPECT_EQ (dialog.getTitle(), "Delete: Once ?");
    for (auto* field : { &dialog.getNameField(), &dialog.getCategoryField(), &dialog.getTypeTagField() })
        EXPECT_FALSE (field->isVisible());
    EXPECT_TRUE (dialog.getOkButton().isVisible());
    EXPECT_TRUE (dialog.getCancelButton().isVisible());
    w.click (dialog.getCancelButton());
    EXPECT_TRUE (w.user().getChildFile ("Cat/Once.qmpreset").existsAsFile());
}

TEST (PresetDelete, RemovesOnlyTheListedUserFileAndTheNextTickLoadsTheFirstRow)
{
    PresetWindow w;
    w.addPreset (w.factory(), "Shared", "B", 0.1f);
    w.addPreset (w.user(), "Mine", "A", 0.2f);
    const auto b = w.addPreset (w.user(), "Mine", "B", 0.3f);
    w.addPreset (w.user(), "Mine", "C", 0.4f);
    w.addPreset (w.user(), "Other", "B", 0.5f);
    auto& bar = w.open();
    auto& dialog = w.dialog;

    w.pickCategory ("Mine");
    w.tick();
    w.pickPreset ("B");
    w.tick();
    ASSERT_EQ (bar.getCurrentPresetName(), "B");
    ASSERT_NEAR (w.trim(), 0.3f, 1e-6f);

    auto treeBefore = snapshotTree (w.temp.root.get());
    w.click (bar.getDeleteButton());
    EXPECT_EQ (dialog.getTitle(), "Delete: B ?");
    SettingChangeCounter names (*w.processor, StateIds::presetname);
    w.click (dialog.getOkButton());
    EXPECT_FALSE (dialog.isVisible());

    treeBefore.erase (b.getRelativePathFrom (w.temp.root.get()));
    EXPECT_EQ (snapshotTree (w.temp.root.get()), treeBefore) << "only Mine/B went";
    EXPECT_EQ (w.categories()[w.categoryRow()], "Mine");
    EXPECT_EQ (w.presetRows(), (juce::StringArray { "A", "C" }));
    EXPECT_EQ (w.presetRow(), 0);
    EXPECT_EQ (bar.getCurrentPresetName(), "B") << "the bar goes on showing the deleted name";
    EXPECT_TRUE (names.values.empty());

    // The recorded row was B's (1), so the tick loads the first row.
    w.tick();
    EXPECT_EQ (names.values, (std::vector<juce::String> { " ", "A" }));
    EXPECT_NEAR (w.trim(), 0.2f, 1e-6f);

    // With the first row recorded, nothing is loaded after the delete.
    names.values.clear();
    w.click (bar.getDeleteButton());
    w.click (dialog.getOkButton());
    EXPECT_FALSE (w.user().getChildFile ("Mine/A.qmpreset").exists());
    EXPECT_EQ (w.presetRows(), (juce::StringArray { "C" }));
    EXPECT_EQ (w.presetRow(), 0);
    w.tick();
    EXPECT_TRUE (names.values.empty());
    EXPECT_EQ (bar.getCurrentPresetName(), "A");

    // Deleting the last preset of a category removes the category; "All" is
    // shown and the delete button goes with the user category.
    w.pickCategory ("Other");
    w.tick();
    w.pickPreset ("B");
    w.tick();
    w.click (bar.getDeleteButton());
    w.click (dialog.getOkButton());
    EXPECT_FALSE (w.user().getChildFile ("Other/B.qmpreset").exists());
    EXPECT_TRUE (w.user().getChildFile ("Other").isDirectory()) << "the folder stays";
    EXPECT_EQ (w.categories(), (juce::StringArray { "All", "Shared", "Mine" }));
    EXPECT_EQ (w.categories()[w.categoryRow()], "All");
    EXPECT_FALSE (bar.getDeleteButton().isVisible());
    EXPECT_TRUE (w.factory().getChildFile ("Shared/B.qmpreset").existsAsFile());
}

TEST (PresetDelete, ANameFromARestoredStateReachesNoFileElsewhere)
{
    auto fill = [] (PresetWindow& w)
    {
        w.addPreset (w.factory(), "Shared", "Keep", 0.1f);
        w.addPreset (w.user(), "Mine", "A", 0.2f);
        w.addPreset (w.user(), "Other", "Keep", 0.3f);
    };
    // The editor opened on a restored state whose name points elsewhere.
    auto namesPointingElsewhere = [] (const PresetWindow& w)
    {
        return juce::StringArray { "Keep", "../Other/Keep", "..\\Other\\Keep", "../../user/Other/Keep",
                                   w.user().getChildFile ("Other/Keep").getFullPathName(), "Keep.qmpreset",
                                   "../../factory/Shared/Keep" };
    };
    constexpr int numNames = 7;
    for (int i = 0; i < numNames; ++i)
    {
        PresetWindow w;
        fill (w);
        const auto name = namesPointingElsewhere (w)[i];
        SCOPED_TRACE (name.quoted());
        restoreWithPresetName (*w.processor, name);
        auto& bar = w.open();
        ASSERT_EQ (bar.getCurrentPresetName(), name);
        const auto treeBefore = snapshotTree (w.temp.root.get());
        w.pickCategory ("Mine");
        w.tick();
        ASSERT_TRUE (bar.getDeleteButton().isVisible());
        w.click (bar.getDeleteButton());
        w.click (w.dialog.getOkButton());
        EXPECT_EQ (snapshotTree (w.temp.root.get()), treeBefore);
    }

    // A restore while the bar is open leaves the bar's own name, which is the
    // one delete uses.
    PresetWindow w;
    fill (w);
    auto& bar = w.open();
    w.pickCategory ("Mine");
    w.tick();
    w.pickPreset ("A");
    w.tick();
    restoreWithPresetName (*w.processor, "../Other/Keep");
    EXPECT_EQ (bar.getCurrentPresetName(), "A");
    const auto treeBefore = snapshotTree (w.temp.root.get());
    w.pickCategory ("Other");
    w.tick();
    w.click (bar.getDeleteButton());
    EXPECT_EQ (w.dialog.getTitle(), "Delete: A ?");
    w.click (w.dialog.getOkButton());
    EXPECT_EQ (snapshotTree (w.temp.root.get()), treeBefore);
}

TEST (PresetSave, AFileThatCannotBeWrittenChangesNothingAndKeepsTheOverlayOpen)
{
    PresetWindow w;
    w.addPreset (w.user(), "Mine", "Kept", 0.5f, "Pad");
    // A file where the category folder would be; a folder where the preset file would be.
    writeFile (w.user().getChildFile ("Blocked"), "a file where the category folder would be");
    writeFile (w.user().getChildFile ("Mine/Taken.qmpreset/inside"), "a folder where the file would be");
    auto& bar = w.open();
    auto& dialog = w.dialog;
    w.pickCategory ("Mine");
    w.tick();
    w.pickPreset ("Kept");
    w.tick();
    ASSERT_EQ (bar.getCurrentPresetName(), "Kept");
    ASSERT_TRUE (bar.getDeleteButton().isVisible());

    const auto treeBefore = snapshotTree (w.temp.root.get());
    const auto stateBefore = stateText (*w.processor);
    SettingChangeCounter names (*w.processor, StateIds::presetname);
    SettingChangeCounter tags (*w.processor, StateIds::typetag);

    for (const char* category : { "Blocked", "Mine" })
    {
        SCOPED_TRACE (category);
        w.click (bar.getSaveButton());
        dialog.getCategoryField().setText (category);
        dialog.getNameField().setText (juce::String (category) == "Mine" ? "Taken" : "Lost");
        dialog.getTypeTagField().setText ("Lead");
        w.click (dialog.getOkButton());

        // Not saved: the overlay stays on the name, and nothing else changed.
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_TRUE (wholeTextSelected (dialog.getNameField()));
        EXPECT_EQ (snapshotTree (w.temp.root.get()), treeBefore);
        EXPECT_EQ (stateText (*w.processor), stateBefore);
        EXPECT_TRUE (names.values.empty());
        EXPECT_TRUE (tags.values.empty());
        EXPECT_EQ (bar.getCurrentPresetName(), "Kept");
        EXPECT_EQ (w.categories()[w.categoryRow()], "Mine");
        EXPECT_EQ (w.selectedPreset(), "Kept");
        EXPECT_TRUE (bar.getDeleteButton().isVisible());

        // After Cancel the bar names the preset that exists, and a tick loads nothing.
        w.click (dialog.getCancelButton());
        EXPECT_FALSE (dialog.isVisible());
        w.tick();
        EXPECT_EQ (bar.getCurrentPresetName(), "Kept");
        EXPECT_EQ (stateText (*w.processor), stateBefore);
    }

    // Another category saves.
    w.click (bar.getSaveButton());
    dialog.getCategoryField().setText ("Open");
    dialog.getNameField().setText ("Lost");
    w.click (dialog.getOkButton());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (w.user().getChildFile ("Open/Lost.qmpreset").existsAsFile());
    EXPECT_EQ (bar.getCurrentPresetName(), "Lost");
    EXPECT_EQ (w.root()[StateIds::presetname].toString(), "Lost");
}

TEST (PresetSave, UnderTheTagAllTheOverlayProposesTheStatesOwnTagAndAllIsNoTypedTagOrCategory)
{
    PresetWindow w;
    w.addPreset (w.user(), "Mine", "Keys One", 0.5f, "Keys");
    w.addPreset (w.user(), "Odd", "Everything", 0.5f, "All");
    w.showOnDesktop();
    auto& bar = w.open();
    auto& dialog = w.dialog;
    ASSERT_EQ (w.tags()[w.tagRow()], "All");
    auto proposedTag = [&]
    {
        w.click (bar.getSaveButton());
        const auto tag = dialog.getTypeTagField().getText();
        w.click (dialog.getCancelButton());
        return tag;
    };

    // A fresh instance, whose name no list holds: the fresh state's own tag.
    EXPECT_EQ (proposedTag(), w.root()[StateIds::typetag].toString());
    EXPECT_EQ (proposedTag(), "Default");
    // After a load, the loaded file's tag; a file tagged "All" proposes none.
    w.pickPreset ("Keys One");
    w.tick();
    EXPECT_EQ (proposedTag(), "Keys");
    w.pickPreset ("Everything");
    w.tick();
    EXPECT_EQ (proposedTag(), "");
    w.pickPreset ("Keys One");
    w.tick();

    // "All" typed as a tag or a category is refused as an empty category is:
    // the overlay stays open on it, and nothing changes.
    const auto treeBefore = snapshotTree (w.temp.root.get());
    const auto stateBefore = stateText (*w.processor);
    for (auto* field : { &dialog.getTypeTagField(), &dialog.getCategoryField() })
    {
        w.click (bar.getSaveButton());
        dialog.getCategoryField().setText ("Mine");
        dialog.getNameField().setText ("New");
        field->setText ("All");
        PresetWindow::pressReturn (dialog.getNameField());
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_TRUE (field->hasKeyboardFocus (false));
        EXPECT_TRUE (wholeTextSelected (*field));
        w.click (dialog.getCancelButton());
    }
    EXPECT_EQ (snapshotTree (w.temp.root.get()), treeBefore);
    EXPECT_EQ (stateText (*w.processor), stateBefore);
    EXPECT_EQ (bar.getCurrentPresetName(), "Keys One");

    // Saved as proposed, the category's tag list holds "All" once.
    w.click (bar.getSaveButton());
    dialog.getCategoryField().setText ("Mine");
    dialog.getNameField().setText ("Keys Two");
    PresetWindow::pressReturn (dialog.getNameField());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (typeTagOf (w.user().getChildFile ("Mine/Keys Two.qmpreset")), "Keys");
    EXPECT_EQ (w.tags(), (juce::StringArray { "All", "Keys" }));
}

TEST (PresetOverlay, FieldsHoldWhatAFileNameTakesAndAMillionCharacterPasteIsCut)
{
    PresetWindow w;
    w.showOnDesktop();
    auto& bar = w.open();
    auto& dialog = w.dialog;
    w.click (bar.getSaveButton());
    ASSERT_TRUE (dialog.isVisible());

    const auto utf8 = [] (const char* bytes) { return juce::String (juce::CharPointer_UTF8 (bytes)); };
    const auto million = juce::String::repeatedString ("Paste", 200000);
    const auto notes = juce::String::repeatedString (utf8 ("\xf0\x9d\x84\x9e"), 250000); // 4 bytes each
    const auto letters = juce::String::repeatedString (utf8 ("\xc3\xa9"), 500000);        // 2 bytes each
    auto paste = [] (juce::TextEditor& field, const juce::String& text)
    {
        juce::SystemClipboard::copyTextToClipboard (text);
        field.paste();
    };
    auto bytes = [] (const juce::TextEditor& field) { return (int) field.getText().getNumBytesAsUTF8(); };

    struct Case { juce::TextEditor* field; int bytes; };
    for (const auto& c : { Case { &dialog.getNameField(), 246 }, Case { &dialog.getCategoryField(), 255 },
                           Case { &dialog.getTypeTagField(), 255 } })
    {
        auto& field = *c.field;
        SCOPED_TRACE (c.bytes);
        field.setText ("");
        field.grabKeyboardFocus();
        ASSERT_TRUE (field.hasKeyboardFocus (false));

        paste (field, million);
        ASSERT_EQ (juce::SystemClipboard::getTextFromClipboard().length(), 1000000) << "the clipboard holds it all";
        EXPECT_EQ (field.getText(), million.substring (0, c.bytes));
        // Full: a typed letter and another paste add nothing.
        field.keyPressed (juce::KeyPress ('x', juce::ModifierKeys(), 'x'));
        paste (field, million);
        EXPECT_EQ (bytes (field), c.bytes);

        // Letters of several bytes stay whole at the end.
        field.setText ("ab");
        field.moveCaretToEnd();
        paste (field, notes);
        EXPECT_TRUE (field.getText().startsWith ("ab"));
        EXPECT_LE (bytes (field), c.bytes);
        EXPECT_GT (bytes (field), c.bytes - 4);
        EXPECT_EQ (field.getText(), "ab" + notes.substring (0, (c.bytes - 2) / 4));

        // A paste over the whole text replaces it within the bound.
        field.selectAll();
        paste (field, letters);
        EXPECT_EQ (field.getText(), letters.substring (0, c.bytes / 2));

        // Typing stops at the bound too.
        field.setText (juce::String::repeatedString ("k", c.bytes - 1));
        field.moveCaretToEnd();
        field.keyPressed (juce::KeyPress ('y', juce::ModifierKeys(), 'y'));
        field.keyPressed (juce::KeyPress ('z', juce::ModifierKeys(), 'z'));
        EXPECT_EQ (field.getText(), juce::String::repeatedString ("k", c.bytes - 1) + "y");
    }

    // Texts the bar sets are cut the same way.
    dialog.setNameText (million);
    dialog.setCategoryText (letters);
    dialog.setTypeTagText (notes);
    EXPECT_EQ (bytes (dialog.getNameField()), 246);
    EXPECT_EQ (bytes (dialog.getCategoryField()), 254);
    EXPECT_EQ (bytes (dialog.getTypeTagField()), 252);

    // The overlay draws them.
    const auto shot = snapshot (w.canvas);
    saveArtefact (shot, "preset-overlay-long-texts");
    EXPECT_GT (brightPixels (shot, orvana::editor::toRectangle (orvana::editor::layout::presetsDialog::nameField)), 30);
    w.click (dialog.getCancelButton());
}

TEST (PresetSave, AUserCategoryNamedLikeAFactoryOneKeepsTheSavedFileDeletable)
{
    // The factory row lists first; the saved file is in the user's row, which
    // is selected after the save and again after a delete that leaves it files.
    PresetWindow w;
    const auto factoryFile = w.addPreset (w.factory(), "An Overview", "A Default Instrument", 1.0f, "Intro");
    w.addPreset (w.user(), "An Overview", "Kept", 0.5f, "Pad");
    auto& bar = w.open();
    auto& dialog = w.dialog;
    const auto userRow = [&w]
    {
        const auto rows = w.categories();
        return rows.indexOf ("An Overview", false, rows.indexOf ("An Overview") + 1);
    }();
    ASSERT_GT (userRow, 1);

    w.click (bar.getSaveButton());
    dialog.getCategoryField().setText ("An Overview");
    dialog.getNameField().setText ("Mine");
    dialog.getTypeTagField().setText ("Pad");
    w.click (dialog.getOkButton());
    const auto saved = w.user().getChildFile ("An Overview/Mine.qmpreset");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (w.categoryRow(), userRow);
    EXPECT_EQ (w.selectedPreset(), "Mine");
    EXPECT_TRUE (bar.getDeleteButton().isVisible());

    w.click (bar.getDeleteButton());
    EXPECT_EQ (dialog.getTitle(), "Delete: Mine ?");
    w.click (dialog.getOkButton());
    EXPECT_FALSE (saved.exists());
    EXPECT_TRUE (factoryFile.existsAsFile());
    EXPECT_EQ (w.categoryRow(), userRow);
    EXPECT_EQ (w.presetRows(), (juce::StringArray { "Kept" }));
    EXPECT_TRUE (bar.getDeleteButton().isVisible());
}
