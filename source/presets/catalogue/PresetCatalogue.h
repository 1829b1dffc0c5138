#pragma once

#include "presets/library/PresetFolders.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

namespace orvana::presets
{
/** The text of the first row of the category and tag lists: every category,
    every tag. */
inline const juce::String allRows { "All" };

/** Where a category row's folder lies. */
enum class CategoryKind
{
    none,     // row 0 ("All") or no row
    factory,
    user
};

/** The index of every preset in the factory and the user folder.

    The tree (getTree) has the root "presettreeID"; its children are the
    categories, "factorycategory" nodes first, then "usercategory" nodes, each
    with "catname" and one "preset" child per preset file ("presetname",
    "typetag"). Categories and presets are in folder order: file names
    compared character by character without regard to case, so "Pad 10"
    comes before "Pad 2". A category appears only when its folder holds a
    preset. Only "*.qmpreset" files (in any case) directly in a category
    folder count, and only regular files or links to them (no pipe, socket,
    device or folder of that name); files larger than maximumPresetFileBytes
    are left out; a file whose root start tag cannot be read, or whose tag is
    longer than maximumTypeTagBytes, is listed with the empty tag.

    Rows: the category list is "All" followed by the category names, so
    category row r >= 1 is the tree's child r - 1. A row whose text is "All"
    stands for every category; a row below 0 means no selection. Everything
    here runs on the message thread. */
class PresetCatalogue
{
public:
    explicit PresetCatalogue (PresetFolders folders = {});

    /** Rebuilds the catalogue from both folders (factory first); a missing
        or empty folder adds nothing. */
    void scan();

    const juce::ValueTree& getTree() const noexcept { return presetTree; }
    const PresetFolders& getFolders() const noexcept { return folders; }

    //==========================================================================
    // The browser's three lists.

    /** "All", then every category's name in tree order (a factory and a user
        category of one name give two rows). */
    juce::StringArray categoryList() const;

    /** "All", then the distinct non-empty type tags (compared with case) of
        the category row's presets in natural order. */
    juce::StringArray tagList (int categoryRow) const;

    /** The names of the category row's presets whose tag equals the given tag
        exactly ("All" lets every tag through), in natural order, with
        repeats; empty names are left out. */
    juce::StringArray presetList (int categoryRow, const juce::String& tag) const;

    //==========================================================================
    // Look-ups.

    /** The text of a category row: "All" for row 0, the category's name for
        rows 1 and up, empty for no row. */
    juce::String categoryName (int categoryRow) const;

    /** Factory or user for a category row of 1 and up; none otherwise. */
    CategoryKind categoryKind (int categoryRow) const;

    /** A preset found by name under "All": walking every category in tree
        order, the last one holding the name wins (so a user category over a
        factory one). */
    struct Found
    {
        int categoryRow = -1;
        juce::String category;
        CategoryKind kind = CategoryKind::none;
        juce::String typeTag;
        juce::File file;
    };
    std::optional<Found> findUnderAll (const juce::String& presetName) const;

    /** The file to load for a preset name picked in a category row: in that
        row's category, or, for a row whose text is "All", in the category that
        findUnderAll gives. An empty File when no listed preset has the name. */
    juce::File presetFile (int categoryRow, const juce::String& presetName) const;

    /** The listed file of that name in the row's category when the row is a
        user category; an empty File otherwise. */
    juce::File userPresetFile (int categoryRow, const juce::String& presetName) const;

    /** Deletes the preset of that name listed in the row's user category, and
        nothing else: a name that the row's user category does not list (a
        stale or crafted "presetname") deletes no file. The catalogue is not
        rescanned. Returns whether a file was deleted. */
    bool deleteUserPreset (int categoryRow, const juce::String& presetName) const;

private:
    void addCategories (const juce::File& folder, const juce::Identifier& type);
    bool isAllRow (int categoryRow) const { return categoryName (categoryRow) == allRows; }
    // The category indexes a row stands for: all of them, its own, or none.
    std::vector<int> sourceCategories (int categoryRow) const;
    // The last listed preset of that name in a category, as its index there.
    int findInCategory (int category, const juce::String& presetName) const;

    PresetFolders folders;
    juce::ValueTree presetTree;
    std::vector<std::vector<juce::File>> presetFiles; // [category][preset], beside the tree
};
} // namespace orvana::presets
