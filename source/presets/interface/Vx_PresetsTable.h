#pragma once

#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

// What the preset browser draws and how its preset list steps, as small
// functions of rows and sizes.
namespace orvana::presets::browser
{
/** A row's fill: the selection colour, else grey 0.13 for even rows and grey
    0.2 for odd ones. */
juce::Colour rowFill (int row, bool selected) noexcept;

/** A row's text: 7 pixels in, the row's full width, left and vertically
    centred, shortened with an ellipsis. */
editor::TextMark rowText (const juce::String& text, int width, int height);

/** The three column headers, "Category", "Type tag" and "Preset". */
std::array<editor::TextMark, 3> headers();

/** The rows of the category, tag and preset lists for a browser height. */
std::array<juce::Rectangle<int>, 3> listBounds (int height) noexcept;

/** The preset row previous or next selects from `current` (-1 for none) among
    `count` rows: one down or up, wrapping; nothing with fewer than two rows. */
std::optional<int> adjacentRow (int count, int current, bool next) noexcept;
} // namespace orvana::presets::browser

//==============================================================================
/** The model of one browser list: its row texts, painted in alternating greys. */
class PresetsListBoxModel final : public juce::ListBoxModel
{
public:
    ~PresetsListBoxModel() override;

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;

    /** Replaces the row texts. The list shows them after its updateContent. */
    void setItems (const juce::StringArray& newItems);
    /** The text of a row; empty for a row outside the list. */
    juce::String getItem (int row) const { return items[row]; }
    const juce::StringArray& getItems() const noexcept { return items; }

private:
    juce::StringArray items;
    std::int32_t rowCount = 1;
};

//==============================================================================
/** The preset browser: categories, type tags and presets in three lists over
    the centre of the upper row, opened from the preset bar. A passive view:
    the preset bar fills the lists and polls their selections, and keeps here,
    per list, the row it last reacted to. */
class Vx_PresetsTable final : public juce::Component
{
public:
    Vx_PresetsTable();
    ~Vx_PresetsTable() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Select the first row of that list whose text equals the given text
        (with case), then record the list's selected row, matched or not. */
    void selectCategoryByName (const juce::String& text);
    void selectTagByName (const juce::String& text);
    void selectPresetByName (const juce::String& text);

    /** Moves the preset selection one row down (next) or up, wrapping, without
        recording it: the preset bar's next tick loads the row. */
    void selectAdjacentPreset (bool next);

    juce::ListBox& getCategoryList() noexcept { return categoryList; }
    juce::ListBox& getTagList() noexcept { return tagList; }
    juce::ListBox& getPresetList() noexcept { return presetList; }
    PresetsListBoxModel& getCategoryModel() noexcept { return categoryModel; }
    PresetsListBoxModel& getTagModel() noexcept { return tagModel; }
    PresetsListBoxModel& getPresetModel() noexcept { return presetModel; }

    /** The rows the preset bar last reacted to; -1 for none. */
    std::int32_t lastCategoryRow = 0;
    std::int32_t lastTagRow = -1;
    std::int32_t lastPresetRow = 0;

private:
    static void selectByName (juce::ListBox& list, const PresetsListBoxModel& model, const juce::String& text,
                              std::int32_t& recordedRow);

    PresetsListBoxModel categoryModel, tagModel, presetModel;
    Vx_LAFColours listLook;
    juce::ListBox categoryList { "Category source" };
    juce::ListBox tagList { "Tag source" };
    juce::ListBox presetList { "Preset source" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_PresetsTable)
};
