#pragma once

#include "editor/looks/Painting.h"
#include "presets/catalogue/PresetCatalogue.h"
#include "presets/interface/PresetLooks.h"
#include "presets/library/PresetFolders.h"

#include <juce_audio_processors/juce_audio_processors.h>

class OrvanaAudioProcessor;
class PresetsDialog;
class Vx_PresetsTable;

// What the preset bar draws and where a press toggles the browser.
namespace orvana::presets::bar
{
/** The current preset's name, centred between the arrows in grey 0.9. */
editor::TextMark nameText (const juce::String& presetName);

/** Whether a press at x (the bar's own space, any y) opens or closes the
    browser: strictly between 50 and 270. */
bool pressTogglesBrowser (float x) noexcept;

/** The category the save overlay proposes for the selected category row: the
    row's own name for a user category, "User Category" for a factory one, and
    nothing (the field keeps its text) for "All" or no row. */
std::optional<juce::String> proposedCategory (CategoryKind kind, const juce::String& selectedCategory);

/** The type tag the save overlay proposes: the selected tag row's text; under
    "All" the state's own "typetag" instead, or the empty text when that is no
    tag one could type ("All" itself, or longer than a tag may be). */
juce::String proposedTypeTag (const juce::String& selectedTag, const juce::String& stateTypeTag);

/** The name the bar shows for a state's "presetname" (a host's or a preset
    file's text): cut to the bytes of one file name, whole characters only. */
juce::String shownPresetName (const juce::String& stateName);

/** The overlay's field a save refuses, checked in this order: a name or
    category no preset folder can take, a category or tag that is "All" (the
    lists' row for every category and tag), a tag longer than a tag may be. */
enum class Field
{
    none,
    name,
    category,
    typeTag
};
Field refusedField (const juce::String& name, const juce::String& category, const juce::String& typeTag);
} // namespace orvana::presets::bar

//==============================================================================
/** The preset bar of the header: the current preset's name, previous and
    next, the browse toggle, delete and save.

    Behind it lies the whole preset machinery: the catalogue of both preset
    folders, and load, save and delete, each through the preset library's
    checks. It drives the browser and the save and delete overlay, which the
    view builds before it. It learns of the user's choices in the browser by
    polling: every 142 ms it compares each list's selected row with the row it
    last reacted to, and a newly selected preset row loads that preset.
    Opening the editor loads nothing. The engine is reached only through the
    processor's hand-offs (the library's load and save). Message thread only. */
class Vx_PresetsControl final : public juce::Component,
                                public juce::Timer,
                                public juce::Button::Listener
{
public:
    static constexpr int timerIntervalMs = 142;

    /** The view passes the product's folders (defaultPresetFolders). */
    Vx_PresetsControl (OrvanaAudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
                       Vx_PresetsTable& table, PresetsDialog& dialog, orvana::presets::PresetFolders folders);
    ~Vx_PresetsControl() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    /** One poll of the browser's three selections. */
    void timerCallback() override;
    /** The overlay's Ok button: save or delete, by the overlay's mode. */
    void buttonClicked (juce::Button* button) override;

    // Click handlers of the bar's buttons.
    void browseButtonClicked();
    void previousButtonClicked();
    void nextButtonClicked();
    void showDeleteDialog();
    void saveButtonClicked();
    void showSaveDialog();

    // The preset operations.
    /** Loads the selected preset row's file; nothing for no row, a name the
        catalogue does not list, or a file the library refuses. */
    void loadSelectedPreset();
    /** Saves under the overlay's name, category and type tag. A refused text
        (refusedField) or a file that could not be written changes nothing and
        keeps the overlay open on the field at fault. */
    void savePreset();
    /** Deletes the current preset's file from the selected user category, when
        the catalogue lists it there; otherwise no file. */
    void deleteCurrentPreset();

    // The catalogue and the browser's lists.
    void scanPresets();
    void refreshTagList();
    void refreshPresetList();
    void initialisePresetFolders();

    /** After the host restored a state: the bar shows the state's preset name
        and marks its row in the shown list, loading nothing. */
    void showStateName();

    /** The name the bar shows, the one delete acts on and save proposes. */
    const juce::String& getCurrentPresetName() const noexcept { return currentPresetName; }

    juce::TextButton& getPreviousButton() noexcept { return previousButton; }
    juce::TextButton& getNextButton() noexcept { return nextButton; }
    juce::TextButton& getBrowseButton() noexcept { return browseButton; }
    juce::TextButton& getDeleteButton() noexcept { return deleteButton; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }

    /** The two folders as texts, set once when the bar is built; the view
        hands the user folder to the information overlay. */
    juce::String userPresetFolder;
    juce::String factoryPresetFolder;

private:
    int selectedCategoryRow() const;
    juce::String selectedCategory() const;
    juce::String selectedTag() const;
    juce::String selectedPresetName() const;
    void showDeleteButtonFor (int categoryRow);
    void selectUserCategoryByName (const juce::String& name);

    OrvanaAudioProcessor& audioProcessor;
    juce::AudioProcessorValueTreeState& valueTreeState;
    Vx_PresetsTable& presetsTable;
    PresetsDialog& presetsDialog;

    orvana::presets::PresetCatalogue catalogue;

    Vx_ArrowButtonLF previousLook, nextLook;
    juce::TextButton previousButton, nextButton;
    Vx_TableButtonLF browseLook;
    juce::TextButton browseButton;
    Vx_DeleteButtonLF deleteLook;
    juce::TextButton deleteButton;
    Vx_SaveButtonLF saveLook;
    juce::TextButton saveButton;

    juce::String currentPresetName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_PresetsControl)
};
