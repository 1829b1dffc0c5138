// The preset bar, browser and overlay inside the editor's view: where they
// sit, how they stack, and that opening the window loads nothing. (The view
// gives them the product's folders; nothing here depends on what they hold.)

#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "editor/window/EditorTestSupport.h"
#include "presets/PresetTestSupport.h"

using namespace orvana::test;
namespace view = orvana::editor::layout::view;

TEST (PresetView, TheViewPlacesAndStacksTheBarBrowserAndOverlay)
{
    EditorInstance instance;
    SettingChangeCounter names (*instance.processor, StateIds::presetname);
    auto& v = instance.open().getView();
    auto& bar = v.getPresetsControl();
    auto& table = v.getPresetsTable();
    auto& dialog = v.getPresetsDialog();

    EXPECT_TRUE (names.values.empty()) << "opening loads nothing";
    EXPECT_EQ (bar.getCurrentPresetName(), instance.root()[StateIds::presetname].toString());

    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (375, 10, 440, 30));
    EXPECT_EQ (table.getBounds(), juce::Rectangle<int> (300, 52, 591, 285));
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 1190, 700));
    EXPECT_TRUE (bar.isVisible());
    EXPECT_FALSE (table.isVisible());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (bar.isOpaque());
    EXPECT_TRUE (table.isOpaque());
    EXPECT_FALSE (dialog.isOpaque());
    // Bar, browser, overlay, then the information overlay on top.
    EXPECT_LT (v.getIndexOfChildComponent (&v.getModMatrixWindow()), v.getIndexOfChildComponent (&bar));
    EXPECT_LT (v.getIndexOfChildComponent (&bar), v.getIndexOfChildComponent (&table));
    EXPECT_LT (v.getIndexOfChildComponent (&table), v.getIndexOfChildComponent (&dialog));
    EXPECT_LT (v.getIndexOfChildComponent (&dialog), v.getIndexOfChildComponent (&v.getInfoWindow()));

    // A press on the name opens the browser over the plates, and closes it.
    const juce::Point<int> onName { view::presetsControl.x + 160, view::presetsControl.y + 15 };
    EXPECT_EQ (clickAt (v, onName), &bar);
    EXPECT_TRUE (table.isVisible());
    EXPECT_TRUE (bar.getBrowseButton().getToggleState());
    EXPECT_TRUE (table.isParentOf (componentAt (v, centreOf (view::fourPlatesView))));
    clickAt (v, onName);
    EXPECT_FALSE (table.isVisible());

    // The save overlay covers everything but the information overlay.
    const auto saveCentre = v.getLocalArea (&bar.getSaveButton(), bar.getSaveButton().getLocalBounds()).getCentre();
    EXPECT_EQ (clickAt (v, saveCentre), &bar.getSaveButton());
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (componentAt (v, centreOf (view::modMatrixButton)), &dialog);
    EXPECT_EQ (componentAt (v, saveCentre), &dialog);
    clickAt (v, v.getLocalArea (&dialog.getCancelButton(), dialog.getCancelButton().getLocalBounds()).getCentre());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (names.values.empty());
}

TEST (PresetView, TheBarShowsTheNameOfAStateTheHostRestores)
{
    EditorInstance instance;
    auto& p = *instance.processor;
    auto& v = instance.open().getView();
    auto& bar = v.getPresetsControl();

    restoreWithPresetName (p, "Grain Cloud");
    EXPECT_NE (bar.getCurrentPresetName(), "Grain Cloud") << "nothing before the tick";

    v.timerCallback();
    EXPECT_EQ (bar.getCurrentPresetName(), "Grain Cloud");
    EXPECT_EQ (instance.root()[StateIds::presetname].toString(), "Grain Cloud");
}
