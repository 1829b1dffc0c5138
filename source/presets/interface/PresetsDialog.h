#pragma once

#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"
#include "presets/interface/PresetLooks.h"
#include "presets/library/PresetPaths.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the save and delete overlay draws, as small functions of its mode.
namespace orvana::presets::dialog
{
inline const juce::String saveTitle { "Save Preset As" };

/** The question of the delete mode: "Delete: " + name + " ?". */
juce::String deleteTitle (const juce::String& presetName);

/** The title, centred across the overlay's width: at y 120 in save mode and
    y 210 in delete mode. */
editor::TextMark titleText (const juce::String& title, bool saveMode, int width);

/** The captions over the category and type-tag fields (save mode only). */
std::array<editor::TextMark, 2> fieldCaptions();

/** Keeps a field within a number of bytes of UTF-8, which is what a file or
    folder name can take: typed or pasted text (a whole clipboard too) is cut,
    whole characters only, to what still fits beside the text that stays. */
class Utf8ByteLimit final : public juce::TextEditor::InputFilter
{
public:
    explicit Utf8ByteLimit (int maximumBytes) noexcept : maximumBytes (maximumBytes) {}
    juce::String filterNewText (juce::TextEditor& field, const juce::String& newInput) override;

    const int maximumBytes;
};
} // namespace orvana::presets::dialog

//==============================================================================
/** The save and delete overlay: a veil over the whole window with a panel that
    asks for a preset's name, category and type tag (save mode) or confirms a
    delete. It neither saves nor deletes: the preset bar listens to its Ok
    button and does the work; the overlay then hides itself, unless the bar
    refused the answer. While shown, the veil takes every click over the window. */
class PresetsDialog final : public juce::Component
{
public:
    PresetsDialog();
    ~PresetsDialog() override;

    /** Shows the overlay in save mode (the three fields, the name field taking
        the keyboard focus) or in delete mode (only the question). The fields
        keep the texts they had. Return in the name field acts once per showing. */
    void showDialog (bool saveMode, const juce::String& title);

    /** Set a field's text, with a change notification, cut to what the field
        holds (nameBytes, categoryBytes, typeTagBytes). */
    void setCategoryText (const juce::String& text);
    void setNameText (const juce::String& text);
    void setTypeTagText (const juce::String& text);

    /** What each field holds at most, in bytes of UTF-8: the name becomes a
        file name with the preset extension, the category a folder name. */
    static constexpr int nameBytes = orvana::presets::maximumNameBytes;
    static constexpr int categoryBytes = orvana::presets::maximumCategoryBytes;
    static constexpr int typeTagBytes = orvana::presets::maximumTypeTagBytes;

    /** Click handler of both buttons: hides the overlay, unless the answer was
        just refused (see refuseAnswer). */
    void hideDialog();

    /** Return in the name field: a click on Ok, once per showing. */
    void nameReturnPressed();

    /** Called by the Ok button's listener when it cannot act on the answer
        (a name or category the preset files cannot take, or a file that could
        not be written): the overlay stays open with the field at fault
        focused and its text selected, and Return acts again. */
    void refuseAnswer (juce::TextEditor& fieldAtFault);

    bool isSaveMode() const noexcept { return saveMode; }
    const juce::String& getTitle() const noexcept { return title; }

    juce::TextButton& getOkButton() noexcept { return okButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    juce::TextEditor& getNameField() noexcept { return nameField; }
    juce::TextEditor& getCategoryField() noexcept { return categoryField; }
    juce::TextEditor& getTypeTagField() noexcept { return typeTagField; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String title;
    orvana::presets::looks::OverlayLook look;
    juce::TextButton okButton { "Ok" }, cancelButton { "Cancel" };
    juce::TextEditor nameField, categoryField, typeTagField;
    bool saveMode = true;
    bool answerRefused = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsDialog)
};
