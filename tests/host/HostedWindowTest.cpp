// The window through the built VST3 bundle, as a user drives it: every page,
// both overlays, the preset browser and the save and delete overlay shown by
// clicks sent through the X server at the layout table's points; each state
// kept as a screenshot (gate-*.png) and proven by the pixels only it shows; the
// same at the smallest and largest scale; and a window closed and opened again
// showing what it showed.

#include <gtest/gtest.h>

#include "WindowProbe.h"

using namespace orvana::test;
namespace layout = orvana::editor::layout;
namespace view = orvana::editor::layout::view;
namespace quad = orvana::editor::layout::oscQuad;

namespace
{
// The tabs of each module with two pages: the page picture lights the
// caption of the page shown.
struct TabPair
{
    const char* module;
    Rect macro, quad;
};
const TabPair tabPairs[] { { "osc", view::oscMainTab, view::oscQuadTab },
                           { "am", view::amMacroTab, view::amQuadTab },
                           { "gran", view::granMacroTab, view::granQuadTab },
                           { "plates", view::platesMacroTab, view::platesQuadTab } };

void expectTabLit (const Shot& s, const TabPair& tabs, bool quadShown)
{
    SCOPED_TRACE (tabs.module);
    const auto& lit = quadShown ? tabs.quad : tabs.macro;
    const auto& unlit = quadShown ? tabs.macro : tabs.quad;
    EXPECT_GT (s.share (lit, isOrange), 0.3f);
    EXPECT_LT (s.share (unlit, isOrange), 0.05f);
}

// The lit mode button writes its name in orange; the others have none.
void expectModeLit (const Shot& s, int type)
{
    for (int k = 0; k < 5; ++k)
    {
        if (k == type)
            EXPECT_GT (s.count (view::modeButtons[k], isOrange), 10.0f) << k;
        else
            EXPECT_LT (s.count (view::modeButtons[k], isOrange), 1.0f) << k;
    }
}

Rect onOscPage (Rect r) { return Window::inView (r, view::oscPages); }

// The oscillator quad page's control set for each VCO type: the combo boxes
// (dark faces) that only this type shows, and places that stay pale in it.
struct QuadSignature
{
    int type;
    const char* name;
    std::vector<Rect> dark, pale;
};

std::vector<QuadSignature> quadSignatures()
{
    return {
        { 0, "basic", {}, { quad::keyCombo, quad::chordTypeCombo, quad::centsRangeCombos[0], quad::inversionCombo } },
        { 1, "chord", { quad::chordTypeCombo, quad::inversionCombo, quad::dropVoicingCombo },
          { quad::keyCombo, quad::centsRangeCombos[0] } },
        { 2, "modal", { quad::keyCombo, quad::modeCombo, quad::voicingCombo, quad::inversionCombo },
          { quad::centsRangeCombos[0] } },
        { 3, "free", { quad::centsRangeCombos[0], quad::centsRangeCombos[3], quad::globalCentsRangeCombo },
          { quad::keyCombo, quad::inversionCombo } },
        { 4, "flex", { quad::spreadModeCombo, quad::spreadDiagram },
          { quad::keyCombo, quad::centsRangeCombos[0], quad::inversionCombo } },
    };
}

void expectQuadControls (const Shot& s, const QuadSignature& q)
{
    SCOPED_TRACE (q.name);
    for (const auto& r : q.dark)
        EXPECT_GT (s.share (onOscPage (r), isDark), 0.6f) << r.x << "," << r.y;
    for (const auto& r : q.pale)
        EXPECT_LT (s.share (onOscPage (r), isDark), 0.3f) << r.x << "," << r.y;
}

void expectLowerRowCovered (const Shot& s, bool covered)
{
    for (const auto& r : lowerRowTitleBands)
    {
        if (covered)
            EXPECT_LT (s.share (r, isPale), 0.2f) << r.x;
        else
            EXPECT_GT (s.share (r, isPale), 0.4f) << r.x;
    }
}

// The browser covers the plates picture with its pale panel and its lists;
// one row of the category list is selected: the first ("All") while the
// factory folder is absent. Where it is the machine's (no private mount
// namespace), the browser opens on a category of what is installed there.
const Rect platesArea { 350, 150, 480, 150 };

juce::Colour categoryRowColour (const Shot& s, int row)
{
    const float y = (float) (view::presetsTable.y + layout::presetsTable::categoryList.y)
                    + (float) layout::presetsTable::rowHeight * ((float) row + 0.5f);
    return s.at (400.0f, y);
}

bool categoryRowSelected (const Shot& s, int row) { return isNear (categoryRowColour (s, row), 0xff626970, 12); }

void expectBrowser (const Shot& s, bool shown)
{
    if (shown)
    {
        EXPECT_TRUE (browserShown (s));
        if (whyTheFactoryFolderIsNotAbsent().empty())
            EXPECT_TRUE (categoryRowSelected (s, 0)) << categoryRowColour (s, 0).toDisplayString (true);
        else
        {
            int selected = 0;
            for (int row = 0; row < layout::presetsTable::categoryList.height / layout::presetsTable::rowHeight; ++row)
                selected += categoryRowSelected (s, row) ? 1 : 0;
            EXPECT_EQ (selected, 1);
        }
    }
    else
        EXPECT_FALSE (categoryRowSelected (s, 0));
}

// The save and delete overlay: a veil over the whole window, a dark panel;
// the fields only in save mode, the question lower down only in delete mode.
const Rect dialogPanelProbe { 310, 110, 100, 20 };
const Rect nameFieldInside { 470, 258, 40, 14 };
const Rect deleteQuestionBand { 430, 222, 330, 8 };

void expectDialog (const Shot& s, bool saveMode)
{
    EXPECT_GT (s.share (dialogPanelProbe, [] (juce::Colour c) { return isNear (c, 0xff1a1a1a, 6); }), 0.8f);
    // The header's panel under the veil.
    EXPECT_LT (s.at (893.0f, 26.0f).getBrightness(), 0.2f);
    const auto fieldShare = s.share (nameFieldInside, [] (juce::Colour c) { return isNear (c, 0xff0d0d0e, 6); });
    const auto questionPixels = s.count (deleteQuestionBand, [] (juce::Colour c) { return c.getBrightness() > 0.7f; });
    if (saveMode)
    {
        EXPECT_GT (fieldShare, 0.5f);
        EXPECT_LT (questionPixels, 1.0f);
    }
    else
    {
        EXPECT_LT (fieldShare, 0.1f);
        EXPECT_GT (questionPixels, 20.0f);
    }
}

// The information overlay: the veil darkens the header; its panel is dark
// grey; the title is white.
void expectInfo (const Shot& s, bool shown)
{
    const Rect title { 400, 137, 390, 26 };
    const Rect emptyPanel { 100, 450, 600, 60 };
    const auto panel = s.share (emptyPanel, [] (juce::Colour c) { return isNear (c, 0xff1a1a1a, 6); });
    if (shown)
    {
        EXPECT_LT (s.at (893.0f, 26.0f).getBrightness(), 0.1f);
        EXPECT_GT (panel, 0.9f);
        EXPECT_GT (s.count (title, [] (juce::Colour c) { return c.getBrightness() > 0.9f; }), 100.0f);
    }
    else
    {
        EXPECT_GT (s.at (893.0f, 26.0f).getBrightness(), 0.12f);
        EXPECT_LT (panel, 0.2f);
    }
}

// The audio-input page replaces the mode strip and the pitch readouts with a
// plain panel, and "SIDECHAIN AUDIO" is outlined in the accent colour.
void expectAudioInput (const Shot& s, bool shown)
{
    const Rect modeStrip { 8, 117, 285, 20 };
    const auto accent = s.count (view::sidechainButton, [] (juce::Colour c) { return isNear (c, 0xffd5dff6, 30); });
    if (shown)
    {
        EXPECT_LT (s.share (modeStrip, isDark), 0.1f);
        EXPECT_GT (accent, 60.0f);
        EXPECT_GT (s.share (view::pitchReadouts[0], isPale), 0.8f);
    }
    else
    {
        EXPECT_GT (s.share (modeStrip, isDark), 0.5f);
        EXPECT_LT (accent, 20.0f);
        EXPECT_GT (s.share (view::pitchReadouts[0], isDark), 0.8f);
    }
}


// The macro or quad pages of the lower row by their tabs; the oscillator page
// shows the same.
void showLowerRowPages (const Window& w, const juce::String& name, bool quadPages)
{
    for (int i = 1; i < 4; ++i)
        w.click (quadPages ? tabPairs[i].quad : tabPairs[i].macro);
    w.keepWhere (name, [&] (const Shot& s)
    {
        for (const auto& tabs : tabPairs)
            expectTabLit (s, tabs, quadPages);
    });
}

// Every page, overlay and preset view, reached by clicks from the default
// window; `prefix` names the screenshots. The full walk goes through every VCO
// type and the save and delete overlay; the short one (for the other scales)
// through the tabs and overlays. Each click is read by the window before the
// next is sent; each check waits until the screen shows what it expects.
void walkTheWindow (const Window& w, const juce::String& prefix, bool full, const TemporaryHome& home)
{
    w.keepWhere (prefix + "default", [] (const Shot& s)
    {
        for (const auto& tabs : tabPairs)
            expectTabLit (s, tabs, false);
        expectModeLit (s, 0);
        expectLowerRowCovered (s, false);
        expectAudioInput (s, false);
        expectBrowser (s, false);
        expectInfo (s, false);
    });

    // The oscillator quad page in every VCO type (macro pages stay elsewhere).
    ASSERT_TRUE (w.click (view::oscQuadTab));
    for (const auto& q : quadSignatures())
    {
        if (! full && q.type != 1 && q.type != 4)
            continue;
        w.click (view::modeButtons[q.type]);
        w.keepWhere (prefix + "osc-quad-" + q.name, [&] (const Shot& s)
        {
            expectTabLit (s, tabPairs[0], true);
            expectModeLit (s, q.type);
            expectQuadControls (s, q);
        });
    }
    w.click (view::modeButtons[0]);

    // The quad pages of the lower row.
    showLowerRowPages (w, prefix + "quad-pages", true);

    // Audio input, and back: the oscillator page returns to the macro page.
    // The click on the quad tab between has no effect; the window has read it
    // before the sidechain button's (the next check would see its effect).
    w.click (view::sidechainButton);
    w.keepWhere (prefix + "audio-input", [] (const Shot& s) { expectAudioInput (s, true); });
    w.click (view::oscQuadTab); // no effect while the audio input is on
    expectAudioInput (w.shot(), true);
    w.click (view::sidechainButton);
    w.shotWhere ([] (const Shot& s)
    {
        expectAudioInput (s, false);
        expectTabLit (s, tabPairs[0], false);
    });
    showLowerRowPages (w, prefix + "macro-pages", false);

    // The modulation matrix over the lower row, and closed again.
    w.click (view::modMatrixButton);
    w.keepWhere (prefix + "matrix", [] (const Shot& s) { expectLowerRowCovered (s, true); });
    w.click (view::modMatrixButton);
    w.shotWhere ([] (const Shot& s) { expectLowerRowCovered (s, false); });

    // The information overlay; a click on its veil hides it.
    w.click (view::infoButton);
    w.keepWhere (prefix + "info", [] (const Shot& s) { expectInfo (s, true); });
    w.clickAt (600.0f, 650.0f);
    w.shotWhere ([] (const Shot& s) { expectInfo (s, false); });

    // The preset browser by its button, closed by a press on the bar's name.
    w.click (presetBarPart (layout::presetsControl::browseButton));
    w.keepWhere (prefix + "browser", [] (const Shot& s) { expectBrowser (s, true); });
    w.clickAt ((float) view::presetsControl.x + 150.0f, (float) view::presetsControl.y + 15.0f);
    w.shotWhere ([] (const Shot& s) { expectBrowser (s, false); });

    if (! full)
        return;

    // The save overlay; a preset saved into a new user category by typing.
    namespace dialog = orvana::editor::layout::presetsDialog;
    w.click (presetBarPart (layout::presetsControl::saveButton));
    w.keepWhere (prefix + "save", [] (const Shot& s) { expectDialog (s, true); });
    ASSERT_TRUE (w.typeInto (dialogPart (dialog::categoryField), "Gate"));
    ASSERT_TRUE (w.typeInto (dialogPart (dialog::nameField), "First Light"));
    // On the screen: a category, and the short name in place of the long
    // one proposed ("A Default Instrument" reaches the field's right half).
    w.keepWhere (prefix + "save-typed", [] (const Shot& s)
    {
        const auto text = [] (juce::Colour c) { return c.getBrightness() > 0.7f; };
        const auto category = dialogPart (dialog::categoryField), name = dialogPart (dialog::nameField);
        EXPECT_GT (s.count ({ category.x + 4, category.y + 6, 60, 18 }, text), 15.0f);
        EXPECT_GT (s.count ({ name.x + 4, name.y + 6, 70, 18 }, text), 15.0f);
        EXPECT_LT (s.count ({ name.x + 110, name.y + 6, 90, 18 }, text), 1.0f);
    });
    w.click (dialogPart (dialog::okButton));
    const auto saved = home.userPresets().getChildFile ("Gate/First Light.qmpreset");
    pumpUntil ([&] { return saved.existsAsFile(); });
    EXPECT_TRUE (saved.existsAsFile()) << saved.getFullPathName();
    // The overlay goes once the file is written.
    w.shotWhere ([] (const Shot& s)
    {
        EXPECT_LT (s.share (dialogPanelProbe, [] (juce::Colour c) { return isNear (c, 0xff1a1a1a, 6); }), 0.2f);
    });

    // The delete overlay (its button shows after a save), answered with Ok.
    w.click (presetBarPart (layout::presetsControl::deleteButton));
    w.keepWhere (prefix + "delete", [] (const Shot& s) { expectDialog (s, false); });
    w.click (dialogPart (dialog::okButton));
    pumpUntil ([&] { return ! saved.existsAsFile(); });
    EXPECT_FALSE (saved.existsAsFile());
}
} // namespace

TEST (HostedWindow, EveryPageAndOverlayShowsOnAClick)
{
    TemporaryHome home;
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    Window w (*plugin);
    ASSERT_NE (w.editor, nullptr);
    ASSERT_TRUE (xscreen::available());
    ASSERT_TRUE (w.waitUntilShown());
    ASSERT_EQ (w.editor->getWidth(), 1190);
    walkTheWindow (w, "gate-", true, home);
}

TEST (HostedWindow, TheSmallestAndLargestWindowKeepTheLayout)
{
    TemporaryHome home;
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    struct Size { int width, height; const char* name; };
    for (const auto size : { Size { 892, 525, "0.75" }, Size { 1785, 1050, "1.5" } })
    {
        SCOPED_TRACE (size.name);
        Window w (*plugin);
        ASSERT_NE (w.editor, nullptr);
        w.editor->setSize (size.width, size.height);
        ASSERT_TRUE (w.waitUntilShown());
        ASSERT_NEAR (w.editor->getWidth(), size.width, 1);
        walkTheWindow (w, juce::String ("gate-scale-") + size.name + "-", false, home);
    }
}

// With the factory set installed (as scripts/build.sh installs it), a fresh
// instance's browser opens on the category that introduces the instrument,
// the row below "All"; without it (the other tests) on "All".
TEST (HostedWindow, AFreshInstanceBrowsesTheInstalledOverview)
{
    ORVANA_SKIP_UNLESS_OWN_FACTORY_FOLDER();
    TemporaryHome home;
    const InstalledFactoryPresets factory;
    ASSERT_GT (factory.count, 0);
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    Window w (*plugin);
    ASSERT_NE (w.editor, nullptr);
    ASSERT_TRUE (w.waitUntilShown());
    w.click (presetBarPart (layout::presetsControl::browseButton));
    const auto selected = [] (juce::Colour c) { return isNear (c, 0xff626970, 12); };
    const float rowCentre = (float) (view::presetsTable.y + layout::presetsTable::categoryList.y)
                            + (float) layout::presetsTable::rowHeight * 0.5f;
    w.keepWhere ("gate-browser-factory", [&] (const Shot& s)
    {
        EXPECT_TRUE (browserShown (s));
        EXPECT_FALSE (selected (s.at (400.0f, rowCentre)));
        EXPECT_TRUE (selected (s.at (400.0f, rowCentre + (float) layout::presetsTable::rowHeight)))
            << s.at (400.0f, rowCentre + (float) layout::presetsTable::rowHeight).toDisplayString (true);
    });
}

TEST (HostedWindow, ReopensAtItsSizeShowingThePagesItShowed)
{
    TemporaryHome home;
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    {
        Window w (*plugin);
        ASSERT_NE (w.editor, nullptr);
        w.editor->setSize (1785, 1050);
        ASSERT_TRUE (w.waitUntilShown());
        w.click (view::oscQuadTab);
        w.click (view::modeButtons[2]);
        w.click (view::amQuadTab);
        w.click (view::platesQuadTab);
        w.click (view::modMatrixButton); // an overlay is not part of what is kept
        // All of it done (the clicks' effects are the window's own, at once).
        w.shotWhere ([] (const Shot& s) { expectLowerRowCovered (s, true); });
    }
    ASSERT_EQ (plugin->getActiveEditor(), nullptr);

    Window w (*plugin);
    ASSERT_NE (w.editor, nullptr);
    ASSERT_TRUE (w.waitUntilShown());
    EXPECT_EQ (w.editor->getWidth(), 1785);
    EXPECT_EQ (w.editor->getHeight(), 1050);
    w.keepWhere ("gate-reopened", [] (const Shot& s)
    {
        expectTabLit (s, tabPairs[0], true);
        expectTabLit (s, tabPairs[1], true);
        expectTabLit (s, tabPairs[2], false);
        expectTabLit (s, tabPairs[3], true);
        expectModeLit (s, 2);
        expectQuadControls (s, quadSignatures()[2]);
        expectLowerRowCovered (s, false);
    });
}
