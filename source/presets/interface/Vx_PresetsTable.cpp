/*
 * Draws the preset browser and holds its three list boxes, each backed by its own
 * PresetsListBoxModel. The preset bar fills the models with setItems and reads the lists'
 * selections. selectByName selects a row by its text and writes that row into the matching
 * last*Row field. selectAdjacentPreset moves the preset selection without recording it, so the
 * bar's timer notices the change and loads it. Colours, text areas and list bounds come from small
 * free functions of row index and size.
 */
#include "presets/interface/Vx_PresetsTable.h"

#include "editor/Layout.h"

namespace orvana::presets::browser
{
namespace
{
    namespace table = editor::layout::presetsTable;
    using editor::grey;

    const juce::Colour selectedRow { 0xff626970 };
    const juce::Colour panelColour { 0xffc2d0de };
    constexpr float panelCorner = 3.0f;
    const editor::FontSpec rowFont { {}, 14.0f };
    const editor::FontSpec headerFont { {}, 16.0f, juce::Font::bold };
} // namespace

// A selected row always takes the selection colour. Otherwise odd rows are lighter: row 3 gives
// grey 0.2 and row 4 gives grey 0.13.
juce::Colour rowFill (int row, bool selected) noexcept
{
    if (selected)
        return selectedRow;
    return (row % 2 != 0) ? grey (0.2f) : grey (0.13f);
}

editor::TextMark rowText (const juce::String& text, int width, int height)
{
    return { text, rowFont, grey (0.9f), editor::toRectangle (table::rowText (width, height)),
             juce::Justification::centredLeft, editor::TextFit::ellipsis };
}

std::array<editor::TextMark, 3> headers()
{
    auto header = [] (const char* text, editor::Rect area) {
        return editor::TextMark { text, headerFont, Vx_CaptionColour, editor::toRectangle (area),
                                  juce::Justification::left, editor::TextFit::ellipsis };
    };
    return { header ("Category", table::categoryHeader), header ("Type tag", table::tagHeader),
             header ("Preset", table::presetHeader) };
}

std::array<juce::Rectangle<int>, 3> listBounds (int height) noexcept
{
    // The lists keep the gap below them that they leave in the browser's design size.
    const int gapBelow = table::bounds.height - (table::categoryList.y + table::categoryList.height);
    // Only the bottom edge moves. All three lists use the category list's gap, and keep their
    // designed x, y and width.
    auto list = [&] (editor::Rect r) { return editor::toRectangle (r).withBottom (height - gapBelow); };
    return { list (table::categoryList), list (table::tagList), list (table::presetList) };
}

// For example, count 5 and current 4 going next gives 0. With current -1, next gives 0 and
// previous gives 4, because -1 is not above 0.
std::optional<int> adjacentRow (int count, int current, bool next) noexcept
{
    if (count < 2)
        return std::nullopt;
    if (next)
        return current < count - 1 ? current + 1 : 0;
    return current > 0 ? current - 1 : count - 1;
}
} // namespace orvana::presets::browser

namespace browser = orvana::presets::browser;

//==============================================================================
PresetsListBoxModel::~PresetsListBoxModel() = default;

int PresetsListBoxModel::getNumRows()
{
    return rowCount;
}

void PresetsListBoxModel::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    g.fillAll (browser::rowFill (rowNumber, rowIsSelected));
    // items[rowNumber] returns empty text for an index outside the array.
    orvana::editor::paint (g, browser::rowText (items[rowNumber], width, height));
}

void PresetsListBoxModel::setItems (const juce::StringArray& newItems)
{
    items = newItems;
    // rowCount is kept in step with the items so that getNumRows matches the texts painted.
    rowCount = items.size();
}

//==============================================================================
Vx_PresetsTable::Vx_PresetsTable()
{
    for (auto* list : { &categoryList, &tagList, &presetList })
    {
        // The model for each list is chosen by comparing the list's address.
        auto& model = list == &categoryList ? categoryModel : (list == &tagList ? tagModel : presetModel);
        addAndMakeVisible (*list);
        list->setModel (&model);
        list->setLookAndFeel (&listLook);
        list->setRowHeight (orvana::editor::layout::presetsTable::rowHeight);
    }
}

Vx_PresetsTable::~Vx_PresetsTable()
{
    for (auto* list : { &categoryList, &tagList, &presetList })
    {
        // Models and the look-and-feel are detached before the members they refer to are
        // destroyed.
        list->setModel (nullptr);
        list->setLookAndFeel (nullptr);
    }
}

void Vx_PresetsTable::paint (juce::Graphics& g)
{
    g.fillAll (Vx_BackgroundColour);
    g.setColour (browser::panelColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), browser::panelCorner);
    for (const auto& header : browser::headers())
        orvana::editor::paint (g, header);
}

void Vx_PresetsTable::resized()
{
    const auto bounds = browser::listBounds (getHeight());
    categoryList.setBounds (bounds[0]);
    tagList.setBounds (bounds[1]);
    presetList.setBounds (bounds[2]);
}

//==============================================================================
void Vx_PresetsTable::selectByName (juce::ListBox& list, const PresetsListBoxModel& model, const juce::String& text,
                                    std::int32_t& recordedRow)
{
    const auto& items = model.getItems();
    for (int i = 0; i < items.size(); ++i)
        if (items[i] == text)
        {
            list.selectRow (i);
            break;
        }
    // The row is recorded even when no text matches. The list's current selection, whatever it is,
    // then counts as already handled and the bar's timer does not react to it.
    recordedRow = list.getSelectedRow();
}

void Vx_PresetsTable::selectCategoryByName (const juce::String& text) { selectByName (categoryList, categoryModel, text, lastCategoryRow); }
void Vx_PresetsTable::selectTagByName (const juce::String& text) { selectByName (tagList, tagModel, text, lastTagRow); }
void Vx_PresetsTable::selectPresetByName (const juce::String& text) { selectByName (presetList, presetModel, text, lastPresetRow); }

void Vx_PresetsTable::selectAdjacentPreset (bool next)
{
    // presetList keeps its selection when adjacentRow returns nothing, with fewer than two rows.
    if (const auto row = browser::adjacentRow (presetModel.getNumRows(), presetList.getSelectedRow(), next))
    {
        presetList.selectRow (*row);
        presetList.repaint();
    }
}
