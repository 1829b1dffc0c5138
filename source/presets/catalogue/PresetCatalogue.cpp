/*
 * Builds an index of preset files as a ValueTree plus a table of Files, and answers the browser's
 * list and look-up questions from it. scan clears both, then addCategories walks the factory
 * folder and then the user folder. Each subfolder that lists at least one preset becomes one
 * category node, and its files go into presetFiles at the same index. The list and look-up methods
 * map a browser row r >= 1 to category r - 1, read names and tags from the tree, and take the File
 * from presetFiles at the same category and preset indexes. The tree and the table must therefore
 * only ever change together, as scan does.
 */
#include "presets/catalogue/PresetCatalogue.h"

#include "parameters/ParameterIds.h"
#include "presets/library/PresetFormat.h"
#include "presets/library/PresetPaths.h"

#include <algorithm>

namespace orvana::presets
{
namespace
{
// Folder order: names compared character by character, case ignored; equal
// names keep the order the system gave them.
void sortLikeFolders (juce::Array<juce::File>& files)
{
    // stable_sort keeps names that differ only in case in the order the listing gave them. The
    // comparison goes character by character, not by number: "Pad 10" sorts before "Pad 2" because
    // '1' comes before '2'.
    std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
                      { return a.getFileName().compareIgnoreCase (b.getFileName()) < 0; });
}

// A tag longer than a typed one may be is no tag the lists can show: the
// preset is listed with the empty tag, as one whose tag cannot be read.
juce::String listedTypeTag (const juce::File& file)
{
    auto tag = readPresetTypeTag (file);
    // A tag failing isSafeTypeTag becomes empty. tagList skips empty tags, so such a preset shows
    // only under the "All" tag.
    return isSafeTypeTag (tag) ? tag : juce::String();
}
} // namespace

PresetCatalogue::PresetCatalogue (PresetFolders f)
    : folders (std::move (f)), presetTree (StateIds::presettreeID)
{
}

void PresetCatalogue::scan()
{
    // The tree and the file table are both emptied before rescanning, so no index from an earlier
    // scan survives. Factory categories are added first, so they take the lower rows.
    presetTree = juce::ValueTree (StateIds::presettreeID);
    presetFiles.clear();
    addCategories (folders.factory, StateIds::factorycategory);
    addCategories (folders.user, StateIds::usercategory);
}

void PresetCatalogue::addCategories (const juce::File& folder, const juce::Identifier& type)
{
    // A default File (no folder set) or a path that is not a directory adds no category.
    if (folder == juce::File() || ! folder.isDirectory())
        return;

    auto subfolders = listFolder (folder, true);
    sortLikeFolders (subfolders);
    for (const auto& subfolder : subfolders)
    {
        auto files = listFolder (subfolder, false);
        // Only regular files (or links to them) are opened: a pipe named like a
        // preset would hold the scan until something wrote to it.
        files.removeIf ([] (const juce::File& f) { return ! hasPresetExtension (f) || ! isRegularFile (f); });
        sortLikeFolders (files);

        juce::ValueTree category (type);
        category.setProperty (StateIds::catname, subfolder.getFileName(), nullptr);
        std::vector<juce::File> listed;
        for (const auto& file : files)
        {
            // The size is checked before listedTypeTag opens the file, so an oversized file is
            // never read. It is also left out of the listing.
            if (file.getSize() > maximumPresetFileBytes)
                continue;
            juce::ValueTree preset (StateIds::preset);
            preset.setProperty (StateIds::presetname, presetNameOf (file), nullptr);
            preset.setProperty (StateIds::typetag, listedTypeTag (file), nullptr);
            category.appendChild (preset, nullptr);
            listed.push_back (file);
        }
        // A category whose files were all filtered out is dropped. The node and its file list are
        // appended together, so tree child c and presetFiles[c] describe the same folder with
        // presets in the same order.
        if (listed.empty())
            continue;
        presetTree.appendChild (category, nullptr);
        presetFiles.push_back (std::move (listed));
    }
}

//==============================================================================
juce::StringArray PresetCatalogue::categoryList() const
{
    // Because row 0 is "All", category row r is tree child r - 1: the third category's name sits
    // at row 3.
    juce::StringArray list { allRows };
    for (const auto& category : presetTree)
        list.add (category[StateIds::catname].toString());
    return list;
}

std::vector<int> PresetCatalogue::sourceCategories (int categoryRow) const
{
    std::vector<int> source;
    // isAllRow compares the row's text, so row 0 stands for every category, and so does a category
    // whose folder is named "All". A row out of range gives an empty vector, and the list methods
    // then return only "All" or nothing.
    if (isAllRow (categoryRow))
        for (int c = 0; c < presetTree.getNumChildren(); ++c)
            source.push_back (c);
    else if (categoryRow >= 1 && categoryRow <= presetTree.getNumChildren())
        source.push_back (categoryRow - 1);
    return source;
}

juce::StringArray PresetCatalogue::tagList (int categoryRow) const
{
    juce::StringArray tags;
    for (const int c : sourceCategories (categoryRow))
        for (const auto& preset : presetTree.getChild (c))
        {
            const auto tag = preset[StateIds::typetag].toString();
            if (tag.isNotEmpty())
                tags.addIfNotAlreadyThere (tag);
        }
    tags.sortNatural();
    // "All" is inserted after sorting so it stays first whatever the tag texts are.
    tags.insert (0, allRows);
    return tags;
}

juce::StringArray PresetCatalogue::presetList (int categoryRow, const juce::String& tag) const
{
    juce::StringArray names;
    for (const int c : sourceCategories (categoryRow))
        for (const auto& preset : presetTree.getChild (c))
        {
            const auto name = preset[StateIds::presetname].toString();
            // Under the "All" tag every named preset passes, including those with an empty tag.
            // Any other tag must match exactly, case included.
            if (name.isNotEmpty() && (tag == allRows || preset[StateIds::typetag].toString() == tag))
                names.add (name);
        }
    names.sortNatural();
    return names;
}

//==============================================================================
juce::String PresetCatalogue::categoryName (int categoryRow) const
{
    if (categoryRow == 0)
        return allRows;
    if (categoryRow >= 1 && categoryRow <= presetTree.getNumChildren())
        return presetTree.getChild (categoryRow - 1)[StateIds::catname].toString();
    return {};
}

CategoryKind PresetCatalogue::categoryKind (int categoryRow) const
{
    if (categoryRow < 1 || categoryRow > presetTree.getNumChildren())
        return CategoryKind::none;
    // The node's type, set by scan from the folder it came from, decides the kind.
    return presetTree.getChild (categoryRow - 1).hasType (StateIds::usercategory) ? CategoryKind::user
                                                                                  : CategoryKind::factory;
}

int PresetCatalogue::findInCategory (int category, const juce::String& presetName) const
{
    const auto node = presetTree.getChild (category);
    // Walking from the last child means that when two presets in one category share a name, the
    // later one in folder order is returned.
    for (int i = node.getNumChildren(); --i >= 0;)
        if (node.getChild (i)[StateIds::presetname].toString() == presetName)
            return i;
    return -1;
}

std::optional<PresetCatalogue::Found> PresetCatalogue::findUnderAll (const juce::String& presetName) const
{
    // Categories are searched from the last one. User categories are added after all factory ones,
    // so a user category holding the name wins over a factory one.
    for (int c = presetTree.getNumChildren(); --c >= 0;)
        if (const int i = findInCategory (c, presetName); i >= 0)
        {
            Found found;
            found.categoryRow = c + 1;
            found.category = categoryName (c + 1);
            found.kind = categoryKind (c + 1);
            found.typeTag = presetTree.getChild (c).getChild (i)[StateIds::typetag].toString();
            // The same c and i address presetFiles, which scan keeps parallel to the tree.
            found.file = presetFiles[(size_t) c][(size_t) i];
            return found;
        }
    return std::nullopt;
}

juce::File PresetCatalogue::presetFile (int categoryRow, const juce::String& presetName) const
{
    if (presetName.isEmpty())
        return {};
    if (isAllRow (categoryRow))
    {
        const auto found = findUnderAll (presetName);
        return found ? found->file : juce::File();
    }
    if (categoryRow < 1 || categoryRow > presetTree.getNumChildren())
        return {};
    const int i = findInCategory (categoryRow - 1, presetName);
    return i >= 0 ? presetFiles[(size_t) (categoryRow - 1)][(size_t) i] : juce::File();
}

juce::File PresetCatalogue::userPresetFile (int categoryRow, const juce::String& presetName) const
{
    // categoryKind rejects row 0 and rows out of range, so categoryRow - 1 is a valid category
    // index below.
    if (categoryKind (categoryRow) != CategoryKind::user || presetName.isEmpty())
        return {};
    const int i = findInCategory (categoryRow - 1, presetName);
    return i >= 0 ? presetFiles[(size_t) (categoryRow - 1)][(size_t) i] : juce::File();
}

bool PresetCatalogue::deleteUserPreset (int categoryRow, const juce::String& presetName) const
{
    const auto file = userPresetFile (categoryRow, presetName);
    // Only a file the catalogue itself listed can reach deleteUserPresetFile. An unlisted name
    // yields an empty File and false.
    return file != juce::File() && deleteUserPresetFile (folders, file);
}
} // namespace orvana::presets
