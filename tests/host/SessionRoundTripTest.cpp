// A session as a user keeps one, through the built VST3 bundle: a factory
// preset picked in the window's browser, values changed in the window (a knob
// dragged, switches and pages clicked), the host's state saved, and a new
// instance restored from it while its window is open. Every parameter, the
// preset name and the pages shown come back, and the new window, opened again,
// looks exactly like the old one.

#include <gtest/gtest.h>

#include "WindowProbe.h"

#include <cmath>

using namespace orvana::test;
namespace layout = orvana::editor::layout;
namespace view = orvana::editor::layout::view;

namespace
{
std::vector<float> ourParameterValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (int i = 0; i < 344; ++i)
        values.push_back (plugin.getParameters()[i]->getValue());
    return values;
}

// A pixel's channels may differ by a shade of rounding.
constexpr int roundingShade = 2;

// The design rectangle of a view child's control.
Rect on (Rect page, Rect control) { return Window::inView (control, page); }
} // namespace

TEST (SessionRoundTrip, AFactoryPresetEditedInTheWindowComesBackWhole)
{
    // The preset is picked by its row: a factory folder of the machine's
    // would list its own presets first.
    ORVANA_SKIP_UNLESS_NO_FACTORY_FOLDER();
    TemporaryHome home;
    ASSERT_GT (home.copyFactoryPresets(), 0);

    auto source = loadBundle (48000.0, 512);
    ASSERT_NE (source, nullptr);
    source->prepareToPlay (48000.0, 512);

    juce::MemoryBlock session;
    std::vector<float> values;
    juce::Image sourceWindow;
    {
        Window w (*source);
        ASSERT_NE (w.editor, nullptr);
        ASSERT_TRUE (w.waitUntilShown());

        // The window opens on "An Overview" (the default preset's category);
        // its fifth preset, in natural order, is "Grain Cloud", loaded on the
        // bar's next tick.
        w.click (presetBarPart (layout::presetsControl::browseButton));
        ASSERT_TRUE (waitForBrowser (w, true));
        w.click (presetRow (4));
        pumpUntil ([&] { return presetNameOf (*source) == "Grain Cloud"; });
        ASSERT_EQ (presetNameOf (*source), "Grain Cloud");
        const auto loaded = ourParameterValues (*source);
        w.click (presetBarPart (layout::presetsControl::browseButton));

        // Values changed in the window: the plate decay knob dragged down,
        // filter 1 switched, the third plate switched, pages and a VCO type.
        const auto decay = on (view::platesPages, layout::platesMacro::decayKnob);
        const juce::Point<float> knob ((float) decay.x + 45.0f, (float) decay.y + 40.0f);
        ASSERT_TRUE (w.drag (knob, knob.translated (0.0f, 50.0f)));
        w.click (on (view::filterViews[0], layout::filterStrip::switchButton));
        w.click (view::platesQuadTab);
        w.click (on (view::platesPages, layout::platesQuad::onOffButtons[2]));
        w.click (view::amQuadTab);
        w.click (view::oscQuadTab);
        w.click (view::modeButtons[4]);

        // The clicks have been read, and what they change changes at once:
        // the pages and the three parameters (plate decay, filter 1, plate 3).
        values = ourParameterValues (*source);
        int changed = 0;
        for (size_t i = 0; i < values.size(); ++i)
            changed += std::abs (values[i] - loaded[i]) > 1.0e-6f ? 1 : 0;
        EXPECT_EQ (changed, 3);

        source->getStateInformation (session);
        // What the window shows of it, once painted (the last click lights
        // FLEX; everything before it is painted with it or before).
        sourceWindow = w.keepWhere ("gate-session-saved", [] (const Shot& s)
        {
            EXPECT_GT (s.count (view::modeButtons[4], isOrange), 10.0f);
            EXPECT_FALSE (browserShown (s));
        }).image;
    }

    // A new instance whose window is open when the host restores the session.
    auto target = loadBundle (48000.0, 512);
    ASSERT_NE (target, nullptr);
    target->prepareToPlay (48000.0, 512);
    {
        Window w (*target);
        ASSERT_NE (w.editor, nullptr);
        ASSERT_TRUE (w.waitUntilShown());
        target->setStateInformation (session.getData(), (int) session.getSize());

        const auto restored = ourParameterValues (*target);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR (restored[i], values[i], 1.0e-6f) << target->getParameters()[(int) i]->getName (100);
        EXPECT_EQ (presetNameOf (*target), "Grain Cloud");

        // The display timer sees the restore and refreshes every page: the
        // pages shown, the quad pages of the oscillator (in FLEX), AM and
        // plates, the granular macro page; and the bar names the restored
        // preset as the saved window's did.
        w.keepWhere ("gate-session-restored", [&] (const Shot& s)
        {
            for (const auto& [lit, unlit] : { std::pair { view::oscQuadTab, view::oscMainTab },
                                              std::pair { view::amQuadTab, view::amMacroTab },
                                              std::pair { view::granMacroTab, view::granQuadTab },
                                              std::pair { view::platesQuadTab, view::platesMacroTab } })
            {
                EXPECT_GT (s.share (lit, isOrange), 0.3f) << lit.x;
                EXPECT_LT (s.share (unlit, isOrange), 0.05f) << unlit.x;
            }
            EXPECT_GT (s.count (view::modeButtons[4], isOrange), 10.0f);

            const auto r = presetBarPart (layout::presetsControl::presetName);
            const auto name = (juce::Rectangle<float> ((float) r.x, (float) r.y, (float) r.width, (float) r.height) * s.scale)
                                  .toNearestIntEdges();
            EXPECT_EQ (differingPixels (s.image.getClippedImage (name), sourceWindow.getClippedImage (name), roundingShade), 0);
        });
    }

    // Opened again, the window shows what the saved one showed, all but the
    // browser's selection: it starts on "All", so without the delete button.
    Window again (*target);
    ASSERT_NE (again.editor, nullptr);
    again.keepWhere ("gate-session-reopened", [&] (const Shot& s)
    {
        EXPECT_LT (differingPixels (s.image, sourceWindow, roundingShade), s.image.getWidth() * s.image.getHeight() / 1000);
    });
}
