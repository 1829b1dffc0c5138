/*
 * Runs the preset bar and, through it, the browser and the save and delete overlay. The
 * constructor scans both preset folders into the catalogue, fills the three lists and marks the
 * state's preset name without loading anything. A timer then compares each list's selected row
 * with the row recorded in the table. A changed category rebuilds the tag and preset lists, a
 * changed tag rebuilds the preset list, and a changed preset row loads that file. Save and delete
 * start from the overlay's Ok button, rescan the catalogue and reselect rows by name;
 * currentPresetName is the text painted, proposed on save and acted on by delete.
 */
#include "presets/interface/Vx_PresetsControl.h"

#include "editor/Layout.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"
#include "presets/interface/PresetsDialog.h"
#include "presets/interface/Vx_PresetsTable.h"
#include "presets/library/PresetPaths.h"
#include "presets/library/PresetTransfer.h"

namespace orvana::presets::bar
{
namespace
{
    namespace layout = editor::layout::presetsControl;
    const editor::FontSpec nameFont { {}, 16.0f };
} // namespace

// Placed in the layout's presetName rectangle; a name too wide for it ends in an ellipsis instead
// of spilling over the arrows.
editor::TextMark nameText (const juce::String& presetName)
{
    return { presetName, nameFont, editor::grey (0.9f), editor::toRectangle (layout::presetName),
             juce::Justification::centred, editor::TextFit::ellipsis };
}

bool pressTogglesBrowser (float x) noexcept
{
    // The comparisons are strict, so a press exactly on either edge of browseArea does not toggle
    // the browser.
    return x > (float) layout::browseArea.x && x < (float) layout::browseArea.right();
}

// Every kind is handled in the switch; only none falls through to nullopt, and then the caller
// leaves the category field's text as it was.
std::optional<juce::String> proposedCategory (CategoryKind kind, const juce::String& selectedCategory)
{
    switch (kind)
    {
        case CategoryKind::user: return selectedCategory;
        // A save from a factory row proposes this fixed name, because factory folders are only
        // read.
        case CategoryKind::factory: return juce::String ("User Category");
        case CategoryKind::none: break;
    }
    return std::nullopt;
}

juce::String proposedTypeTag (const juce::String& selectedTag, const juce::String& stateTypeTag)
{
    // A concrete tag row wins: with "Bass" selected the result is "Bass", whatever the state's own
    // tag holds.
    if (selectedTag != allRows)
        return selectedTag;
    // Under allRows, the state's tag is proposed only when it is not allRows itself and passes
    // isSafeTypeTag; otherwise the field starts empty.
    return stateTypeTag == allRows || ! isSafeTypeTag (stateTypeTag) ? juce::String() : stateTypeTag;
}

juce::String shownPresetName (const juce::String& stateName)
{
    // The constructor and showStateName both use this cut, so an unchanged state name compares
    // equal to currentPresetName.
    return cutToUtf8Bytes (stateName, maximumFileNameBytes);
}

// The checks run name, then category, then type tag, and the first failure is reported, so the
// overlay marks one field at a time.
Field refusedField (const juce::String& name, const juce::String& category, const juce::String& typeTag)
{
    if (! isSafePresetName (name))
        return Field::name;
    if (! isSafeCategoryName (category) || category == allRows)
        return Field::category;
    if (! isSafeTypeTag (typeTag) || typeTag == allRows)
        return Field::typeTag;
    return Field::none;
}
} // namespace orvana::presets::bar

namespace
{
namespace barLayout = orvana::editor::layout::presetsControl;
using orvana::editor::toRectangle;
using orvana::presets::CategoryKind;
using orvana::presets::allRows;

constexpr float barGrey = 0.18f;
} // namespace

//==============================================================================
Vx_PresetsControl::Vx_PresetsControl (OrvanaAudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
                                      Vx_PresetsTable& table, PresetsDialog& dialog,
                                      orvana::presets::PresetFolders folders)
    : audioProcessor (processor),
      valueTreeState (state),
      presetsTable (table),
      presetsDialog (dialog),
      catalogue (std::move (folders))
{
    addAndMakeVisible (browseButton);
    // The toggle state is what browseButtonClicked uses to show or hide the browser.
    browseButton.setClickingTogglesState (true);
    browseButton.setLookAndFeel (&browseLook);
    browseButton.onClick = [this] { browseButtonClicked(); };

    // Both arrows use the same look type; this flag is the only thing that sets the previous arrow
    // apart from the next one.
    previousLook.pointsNext = false;
    addAndMakeVisible (previousButton);
    previousButton.setLookAndFeel (&previousLook);
    previousButton.onClick = [this] { previousButtonClicked(); };
    addAndMakeVisible (nextButton);
    nextButton.setLookAndFeel (&nextLook);
    nextButton.onClick = [this] { nextButtonClicked(); };

    // addChildComponent leaves the delete button hidden until showDeleteButtonFor finds a user
    // category selected.
    addChildComponent (deleteButton);
    deleteButton.setLookAndFeel (&deleteLook);
    deleteButton.onClick = [this] { showDeleteDialog(); };

    addAndMakeVisible (saveButton);
    saveButton.setLookAndFeel (&saveLook);
    saveButton.onClick = [this] { saveButtonClicked(); };

    presetsDialog.getOkButton().addListener (this); // a listener list holds each listener once

    // The folders are read before the scan. scanPresets selects category row 0 and tag row 0, and
    // the next three lines record those selections as already handled, so the first timer tick
    // does not react to them.
    initialisePresetFolders();
    scanPresets();
    presetsTable.lastCategoryRow = presetsTable.getCategoryList().getSelectedRow();
    presetsTable.lastTagRow = presetsTable.getTagList().getSelectedRow();
    presetsTable.lastPresetRow = presetsTable.getPresetList().getSelectedRow();

    // Nothing is loaded: the bar shows the state's name and marks its row.
    currentPresetName = orvana::presets::bar::shownPresetName (valueTreeState.state[StateIds::presetname].toString());
    // A fresh instance's browser opens on the category that introduces the
    // instrument, when there is one.
    if (currentPresetName == StateIds::defaultPresetName)
    {
        // selectCategoryByName records the row it lands on; refreshTagList then rebuilds the tags
        // for that category.
        presetsTable.selectCategoryByName (orvana::presets::overviewCategory);
        refreshTagList();
    }
    // The preset list is rebuilt for the final category and tag before the state's name is marked.
    // selectPresetByName records the row whether or not it matches.
    refreshPresetList();
    presetsTable.selectPresetByName (currentPresetName);
    showDeleteButtonFor (selectedCategoryRow());

    // Polling starts only once every list and recorded row is in place.
    startTimer (timerIntervalMs);
}

Vx_PresetsControl::~Vx_PresetsControl()
{
    // The timer stops first so no tick runs while the bar is being torn down.
    stopTimer();
    presetsDialog.getOkButton().removeListener (this);
    // Detaches each button from the look-and-feel objects it was given in the constructor.
    for (auto* button : { &previousButton, &nextButton, &browseButton, &deleteButton, &saveButton })
        button->setLookAndFeel (nullptr);
}

void Vx_PresetsControl::initialisePresetFolders()
{
    // The folders come from the library, which has made sure the user folder exists.
    const auto& folders = catalogue.getFolders();
    userPresetFolder = folders.user.getFullPathName();
    factoryPresetFolder = folders.factory.getFullPathName();
}

void Vx_PresetsControl::showStateName()
{
    // Applies the same cut as the constructor so that the comparison below is like for like.
    const auto name = orvana::presets::bar::shownPresetName (valueTreeState.state[StateIds::presetname].toString());
    if (name == currentPresetName)
        return; // a load or save of this bar, or a restore of the same preset

    currentPresetName = name;
    // The selection is recorded, matched or not, so the timer loads nothing.
    refreshPresetList();
    presetsTable.selectPresetByName (name);
    // The painted name has changed, so the bar needs a repaint.
    repaint();
}

//==============================================================================
int Vx_PresetsControl::selectedCategoryRow() const
{
    return presetsTable.getCategoryList().getSelectedRow();
}

juce::String Vx_PresetsControl::selectedCategory() const
{
    // With no row selected the index is -1, and getItem returns empty text for it.
    return presetsTable.getCategoryModel().getItem (selectedCategoryRow());
}

juce::String Vx_PresetsControl::selectedTag() const
{
    return presetsTable.getTagModel().getItem (presetsTable.getTagList().getSelectedRow());
}

juce::String Vx_PresetsControl::selectedPresetName() const
{
    return presetsTable.getPresetModel().getItem (presetsTable.getPresetList().getSelectedRow());
}

void Vx_PresetsControl::showDeleteButtonFor (int categoryRow)
{
    // Only a user category row shows the button; every other kind hides it.
    deleteButton.setVisible (catalogue.categoryKind (categoryRow) == CategoryKind::user);
}

void Vx_PresetsControl::selectUserCategoryByName (const juce::String& name)
{
    // A user category may carry the name of a factory one, which lists first;
    // the user's files, and so the delete button, belong to the user's row.
    presetsTable.selectCategoryByName (name);
    // The call above picked the first row with that name. This loop moves on to the first such row
    // whose kind is user. For example, with names [Bass (factory), Bass (user)] the call selects
    // row 0 and the loop selects and records row 1. With no user match the first match stays
    // selected.
    const auto& names = presetsTable.getCategoryModel().getItems();
    for (int row = 0; row < names.size(); ++row)
        if (names[row] == name && catalogue.categoryKind (row) == CategoryKind::user)
        {
            presetsTable.getCategoryList().selectRow (row);
            presetsTable.lastCategoryRow = presetsTable.getCategoryList().getSelectedRow();
            return;
        }
}

//==============================================================================
void Vx_PresetsControl::scanPresets()
{
    // Rescans both folders and replaces the category list. Row 0 is selected without updating
    // lastCategoryRow, so callers must record a selection themselves or leave it for the timer.
    catalogue.scan();
    auto& list = presetsTable.getCategoryList();
    presetsTable.getCategoryModel().setItems (catalogue.categoryList());
    list.updateContent();
    list.selectRow (0);
    list.repaint();
    refreshTagList();
}

void Vx_PresetsControl::refreshTagList()
{
    auto& list = presetsTable.getTagList();
    // Tags depend on the selected category, so the category must be chosen before this runs. Row 0
    // is selected but lastTagRow is not updated.
    presetsTable.getTagModel().setItems (catalogue.tagList (selectedCategoryRow()));
    list.updateContent();
    list.selectRow (0);
    list.repaint();
}

void Vx_PresetsControl::refreshPresetList()
{
    auto& list = presetsTable.getPresetList();
    presetsTable.getPresetModel().setItems (catalogue.presetList (selectedCategoryRow(), selectedTag()));
    list.updateContent();
    // The rebuilt list starts with no selection, so rebuilding never picks a preset. If
    // lastPresetRow held a row, the next tick records -1 and loadSelectedPreset returns on the
    // empty name.
    list.deselectAllRows();
    list.repaint();
}

//==============================================================================
void Vx_PresetsControl::timerCallback()
{
    auto& table = presetsTable;

    // The order matters: a category change rebuilds the tags and presets before the tag and preset
    // checks in the same tick read them.
    if (const int row = table.getCategoryList().getSelectedRow(); row != table.lastCategoryRow)
    {
        table.lastCategoryRow = row;
        showDeleteButtonFor (row);
        refreshTagList();
        refreshPresetList();
    }

    if (const int row = table.getTagList().getSelectedRow(); row != table.lastTagRow)
    {
        table.lastTagRow = row;
        refreshPresetList();
    }

    // Any change of preset row loads it, including one made by previous, next or delete.
    if (const int row = table.getPresetList().getSelectedRow(); row != table.lastPresetRow)
    {
        table.lastPresetRow = row;
        loadSelectedPreset();
    }
}

void Vx_PresetsControl::loadSelectedPreset()
{
    const auto name = selectedPresetName();
    // The name is empty when no row is selected (-1).
    if (name.isEmpty())
        return;

    // Only a file the catalogue lists for this row, and only once the library
    // has read and checked it, reaches the instance; a refused file leaves the
    // state, the name and the sound as they were.
    const auto file = catalogue.presetFile (selectedCategoryRow(), name);
    // An empty File means the catalogue does not list that name under the selected row.
    if (file == juce::File() || ! orvana::presets::loadPreset (audioProcessor, file, name))
        return;

    // The name is set only after a successful load, so a refused file keeps the old name on the
    // bar.
    currentPresetName = name;
    repaint();
}

void Vx_PresetsControl::savePreset()
{
    auto& nameField = presetsDialog.getNameField();
    const auto name = nameField.getText();
    const auto category = presetsDialog.getCategoryField().getText();
    const auto typeTag = presetsDialog.getTypeTagField().getText();
    // Read before the rescan resets the tag list, so the code below can tell whether the user was
    // browsing a specific tag or allRows.
    const auto tagBefore = selectedTag();

    // A refused text changes nothing; the overlay stays open on it.
    using orvana::presets::bar::Field;
    switch (orvana::presets::bar::refusedField (name, category, typeTag))
    {
        case Field::name: presetsDialog.refuseAnswer (nameField); return;
        case Field::category: presetsDialog.refuseAnswer (presetsDialog.getCategoryField()); return;
        case Field::typeTag: presetsDialog.refuseAnswer (presetsDialog.getTypeTagField()); return;
        case Field::none: break;
    }

    // Refused by the library after all, or not written: the state, the bar and
    // the lists stay as they were, and so does the overlay, on the name.
    if (orvana::presets::savePreset (audioProcessor, catalogue.getFolders(), category, name, typeTag)
        != orvana::presets::SaveResult::saved)
    {
        presetsDialog.refuseAnswer (nameField);
        return;
    }

    // Rescans, then selects the saved category's user row and rebuilds its tags.
    // selectPresetByName records the new preset row, so the timer does not reload the file just
    // written.
    scanPresets();
    selectUserCategoryByName (category);
    refreshTagList();
    // If allRows was selected before the save, the tag list stays on the row that refreshTagList
    // left selected.
    if (tagBefore != allRows)
        presetsTable.selectTagByName (typeTag);
    refreshPresetList();
    presetsTable.selectPresetByName (name);

    showDeleteButtonFor (selectedCategoryRow());
    currentPresetName = name;
    repaint();
}

void Vx_PresetsControl::deleteCurrentPreset()
{
    // The row, category, tag and kind are all read before scanPresets moves the category selection
    // back to row 0.
    const int row = selectedCategoryRow();
    const auto category = selectedCategory();
    const auto tag = selectedTag();
    const bool fromUserCategory = catalogue.categoryKind (row) == CategoryKind::user;

    // The catalogue deletes only a file it lists under that name in that row's
    // user category: a name from anywhere else (a restored state, a factory
    // preset) reaches no file.
    catalogue.deleteUserPreset (row, currentPresetName);

    scanPresets();
    // A user row is chosen again with the same name check as after a save, so the bar does not
    // land on a factory row with the same name.
    if (fromUserCategory)
        selectUserCategoryByName (category);
    else
        presetsTable.selectCategoryByName (category);
    refreshTagList();
    presetsTable.selectTagByName (tag);
    refreshPresetList();

    // Not recorded: the next tick loads the first row unless it was the row
    // loaded last.
    auto& list = presetsTable.getPresetList();
    // The list still has this row selected when the timer fires. If lastPresetRow differs, the
    // timer loads the first remaining preset.
    list.selectRow (0);
    list.repaint();

    // The deleted category may be gone, and with it the selection of a user category.
    showDeleteButtonFor (selectedCategoryRow());
}

//==============================================================================
void Vx_PresetsControl::buttonClicked (juce::Button* button)
{
    // The Ok button is the only button registered with this listener; the bar's own buttons use
    // onClick.
    if (button != &presetsDialog.getOkButton())
        return;
    if (presetsDialog.isSaveMode())
        savePreset();
    else
        deleteCurrentPreset();
}

void Vx_PresetsControl::browseButtonClicked()
{
    // mouseDown changes the toggle with a notification, and that change also reaches this handler.
    presetsTable.setVisible (browseButton.getToggleState());
}

void Vx_PresetsControl::previousButtonClicked()
{
    // The new selection is not recorded here; the timer sees the changed row and loads it.
    presetsTable.selectAdjacentPreset (false);
}

void Vx_PresetsControl::nextButtonClicked()
{
    presetsTable.selectAdjacentPreset (true);
}

void Vx_PresetsControl::showDeleteDialog()
{
    // false opens the overlay in delete mode, which buttonClicked later reads back through
    // isSaveMode.
    presetsDialog.showDialog (false, orvana::presets::dialog::deleteTitle (currentPresetName));
}

void Vx_PresetsControl::saveButtonClicked()
{
    showSaveDialog();
}

void Vx_PresetsControl::showSaveDialog()
{
    const int row = selectedCategoryRow();
    // When no category is proposed, the category field keeps its previous text.
    if (const auto category = orvana::presets::bar::proposedCategory (catalogue.categoryKind (row), selectedCategory()))
        presetsDialog.setCategoryText (*category);

    presetsDialog.setTypeTagText (orvana::presets::bar::proposedTypeTag (
        selectedTag(), valueTreeState.state[StateIds::typetag].toString()));
    // The name currently on the bar is offered as the name for the save.
    presetsDialog.setNameText (currentPresetName);
    presetsDialog.showDialog (true, orvana::presets::dialog::saveTitle);
}

//==============================================================================
void Vx_PresetsControl::mouseDown (const juce::MouseEvent& event)
{
    // Only x decides. The new toggle state is the opposite of the browser's visibility, not of the
    // button's own state.
    if (orvana::presets::bar::pressTogglesBrowser (event.position.x))
        browseButton.setToggleState (! presetsTable.isVisible(), juce::sendNotification);
}

void Vx_PresetsControl::paint (juce::Graphics& g)
{
    g.fillAll (orvana::editor::grey (barGrey));
    orvana::editor::paint (g, orvana::presets::bar::nameText (currentPresetName));
}

void Vx_PresetsControl::resized()
{
    // Every rectangle is a fixed layout constant and does not depend on the bar's current size.
    previousButton.setBounds (toRectangle (barLayout::previousButton));
    nextButton.setBounds (toRectangle (barLayout::nextButton));
    deleteButton.setBounds (toRectangle (barLayout::deleteButton));
    saveButton.setBounds (toRectangle (barLayout::saveButton));
    browseButton.setBounds (toRectangle (barLayout::browseButton));
}
