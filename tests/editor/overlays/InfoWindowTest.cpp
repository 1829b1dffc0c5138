// The information overlay: what it shows, where, and how it opens and closes.

#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "editor/overlays/Vx_InfoWindow.h"
#include "editor/window/EditorTestSupport.h"
#include "presets/library/PresetFolders.h"

using orvana::test::centreOf;
using orvana::test::clickAt;
using orvana::test::EditorInstance;
namespace view = orvana::editor::layout::view;

TEST (InfoWindow, InfoShowsItAndAClickOnTheVeilHidesIt)
{
    EditorInstance instance;
    auto& v = instance.open().getView();
    auto& info = v.getInfoWindow();
    ASSERT_FALSE (info.isVisible());

    clickAt (v, centreOf (view::infoButton));
    ASSERT_TRUE (info.isVisible());
    EXPECT_FALSE (v.getInfoButton().getToggleState());

    // It lies over everything: the header buttons and tabs under it take no clicks.
    EXPECT_EQ (orvana::test::componentAt (v, centreOf (view::modMatrixButton)), &info);
    EXPECT_EQ (orvana::test::componentAt (v, centreOf (view::amQuadTab)), &info);
    // The links take their own clicks (not followed here).
    EXPECT_EQ (orvana::test::componentAt (v, { 100, 293 }), &info.getGuideLink());
    EXPECT_EQ (orvana::test::componentAt (v, { 100, 353 }), &info.getUpdateLink());
    EXPECT_EQ (orvana::test::componentAt (v, { 100, 413 }), &info.getMailingListLink());

    // A click on the veil, even over a button, only hides the overlay.
    const auto before = instance.root().getProperty (StateIds::amquad);
    EXPECT_EQ (clickAt (v, centreOf (view::amQuadTab)), &info);
    EXPECT_FALSE (info.isVisible());
    EXPECT_EQ (instance.root().getProperty (StateIds::amquad), before);
}

TEST (InfoWindow, ShowsTheUserPresetFolderAndTheMakersPages)
{
    EditorInstance instance;
    auto& info = instance.open().getView().getInfoWindow();
    EXPECT_EQ (info.getPresetsFolderText(), orvana::presets::defaultPresetFolders().user.getFullPathName());
    EXPECT_EQ (info.getPresetsFolderText(), instance.view().getPresetsControl().userPresetFolder);

    struct Link { juce::HyperlinkButton& button; const char* text; juce::Rectangle<int> bounds; };
    const Link links[] { { info.getGuideLink(), "Quick Start Guide", { 80, 280, 170, 26 } },
                         { info.getUpdateLink(), "Check for Update", { 80, 340, 170, 26 } },
                         { info.getMailingListLink(), "Signup to Mailing List", { 80, 400, 200, 26 } } };
    for (const auto& l : links)
    {
        SCOPED_TRACE (l.text);
        EXPECT_EQ (l.button.getButtonText(), l.text);
        EXPECT_EQ (l.button.getBounds(), l.bounds);
        // Our own addresses, under the domain reserved for examples.
        EXPECT_EQ (l.button.getURL().getDomain(), "quellmark.example");
        EXPECT_TRUE (l.button.getURL().toString (false).startsWith ("https://"));
        EXPECT_EQ (l.button.findColour (juce::HyperlinkButton::textColourId), juce::Colour (0xfff0f0f0));
    }
    EXPECT_EQ (orvana::editor::info::titleText(), "Quellmark - Orvana v1.1.5");
}

TEST (InfoWindow, PanelAndTextsSitWhereTheyBelong)
{
    const auto panel = orvana::editor::info::panelBounds (1190, 700);
    EXPECT_EQ (panel, juce::Rectangle<float> (45.0f, 115.0f, 1100.0f, 470.0f));

    Vx_InfoWindow info;
    info.setBounds (0, 0, 1190, 700);
    info.setPresetsFolderText ("/home/someone/Presets");
    const auto image = info.createComponentSnapshot (info.getLocalBounds());

    auto brightIn = [&image] (juce::Rectangle<int> r)
    {
        int n = 0;
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                n += image.getPixelAt (x, y).getBrightness() > 0.7f;
        return n;
    };
    // The title on the panel's top (0, 135, 1190, 30), the folder line from (60, 555).
    EXPECT_GT (brightIn ({ 400, 135, 390, 30 }), 100);
    EXPECT_GT (brightIn ({ 60, 555, 100, 20 }), 30);   // "Presets folder -"
    EXPECT_GT (brightIn ({ 165, 555, 200, 20 }), 30);  // the folder
    EXPECT_EQ (brightIn ({ 0, 0, 1190, 100 }), 0);     // the veil above the panel
    // The veil darkens what lies under it; the panel is grey 0.1.
    EXPECT_EQ (image.getPixelAt (600, 300), juce::Colour::fromFloatRGBA (0.1f, 0.1f, 0.1f, 1.0f));
}
