// The modulation matrix overlay: row targets both ways, the meters' values,
// bars and repaints, the LFO sync swap, the depth cells' return to 0, and the
// window rendered with the overlay open.

#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "editor/looks/Painting.h"
#include "editor/overlays/Vx_ModMatrixWindow.h"
#include "editor/window/EditorTestSupport.h"
#include "editor/overlays/MatrixTestSupport.h"
#include "support/Artefacts.h"

#include <cmath>
#include <limits>

namespace matrix = orvana::editor::matrix;
namespace matrixLayout = orvana::editor::layout::modMatrix;
using orvana::test::centreOf;
using orvana::test::clickAt;
using orvana::test::dispatchPendingMessages;
using orvana::test::ScopedRepaintSpy;

namespace
{
// The left edge of each source column's cells, as the design gives them.
constexpr int designCellX[19] { 100, 143, 186, 229, 272, 315, 358, 401, 447, 491, 534,
                                580, 623, 666, 709, 755, 798, 841, 884 };

const juce::Colour accent { 0xffd5dff6 };
const juce::Colour background { 0xff0d0d0e };

/** The overlay standing alone over a processor's state, at its design size. */
struct MatrixFixture
{
    MatrixFixture()
    {
        window.setBounds (0, 0, matrixLayout::bounds.width, matrixLayout::bounds.height);
        window.setVisible (true); // as the view shows it
        dispatchPendingMessages(); // the first selection of every row writes itself back
    }

    OrvanaAudioProcessor processor;
    Vx_ModMatrixWindow window { processor.getValueTreeState() };

    juce::ValueTree root() { return processor.getValueTreeState().state; }
    juce::var rowTarget (int row) { return root().getProperty (StateIds::modrow[row]); }
};

// Whether the pixel is the meters' colour (the bars are 1-px outlines on whole pixels).
bool lit (const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt (x, y);
    return std::abs ((int) c.getRed() - (int) accent.getRed()) < 24
           && std::abs ((int) c.getBlue() - (int) accent.getBlue()) < 24;
}

/** Counts value changes and gestures of one parameter, as its host would see them. */
struct ParameterWatch final : juce::AudioProcessorParameter::Listener
{
    explicit ParameterWatch (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterWatch() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends) += 1; }

    juce::AudioProcessorParameter& parameter;
    int changes = 0, begins = 0, ends = 0;
};
} // namespace

//==============================================================================
TEST (ModMatrixWindow, TargetListFollowsTheEnginesNumbering)
{
    MatrixFixture f;
    auto& combo = f.window.getTargetCombo (0);
    ASSERT_EQ (combo.getNumItems(), 47);
    struct Item { int id; const char* text; };
    for (const auto& item : { Item { 1, "No target" }, Item { 2, "AM Depth" }, Item { 14, "Plates Decay" },
                              Item { 20, "Mixer Filter Freq" }, Item { 23, "AM Bus2 phase" },
                              Item { 46, "VCO Free Global" }, Item { 47, "VCO Flex Spread" } })
        EXPECT_EQ (combo.getItemText (combo.indexOfItemId (item.id)), item.text) << item.id;
    for (int target = 0; target <= 46; ++target)
        EXPECT_EQ (combo.getItemId (target), target + 1);
}

TEST (ModMatrixWindow, ChoosingATargetWritesTheRowsKey)
{
    MatrixFixture f;
    struct Case { int row; const char* text; int stored; };
    for (const auto& c : { Case { 3, "VCO Flex Spread", 46 }, Case { 3, "No target", 0 },
                           Case { 6, "Plates Decay", 13 }, Case { 9, "AM Depth", 1 } })
    {
        SCOPED_TRACE (c.text);
        auto& combo = f.window.getTargetCombo (c.row);
        for (int i = 0; i < combo.getNumItems(); ++i)
            if (combo.getItemText (i) == c.text)
                combo.setSelectedItemIndex (i, juce::sendNotificationAsync); // as the pop-up menu does
        dispatchPendingMessages();
        EXPECT_TRUE (f.rowTarget (c.row).isInt());
        EXPECT_EQ ((int) f.rowTarget (c.row), c.stored);
    }
    // A change handler called with a combo of no row writes nothing.
    juce::ComboBox stranger;
    const auto before = f.root().createCopy();
    f.window.targetChanged (&stranger);
    EXPECT_TRUE (f.root().isEquivalentTo (before));
}

TEST (ModMatrixWindow, StoredTargetsSelectTheirItemsAndOutsideTheListBecomeMinusOne)
{
    struct Case { juce::var stored; const char* shown; int afterwards; };
    const Case cases[] {
        { 0, "No target", 0 },
        { 13, "Plates Decay", 13 },
        { 46, "VCO Flex Spread", 46 },
        { "13", "Plates Decay", 13 },          // a preset may hold it as text
        { 60, "", -1 },
        { 47, "", -1 },
        { -5, "", -1 },
        { 1.0e12, "", -1 },                    // no int holds it
        { std::numeric_limits<double>::quiet_NaN(), "", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.toString());
        MatrixFixture f;
        f.root().setProperty (StateIds::modrow[1], c.stored, nullptr);
        f.window.loadTargetsFromState();
        auto& combo = f.window.getTargetCombo (1);
        EXPECT_EQ (combo.getText(), c.shown);
        dispatchPendingMessages();
        EXPECT_EQ ((int) f.rowTarget (1), c.afterwards);
        // Loading again finds the row as it left it and writes nothing.
        f.window.loadTargetsFromState();
        dispatchPendingMessages();
        EXPECT_EQ ((int) f.rowTarget (1), c.afterwards);
        EXPECT_EQ (combo.getText(), c.shown);
    }

    // A row without its key shows "No target" and comes to hold 0.
    MatrixFixture f;
    f.root().removeProperty (StateIds::modrow[6], nullptr);
    f.window.loadTargetsFromState();
    dispatchPendingMessages();
    EXPECT_EQ (f.window.getTargetCombo (6).getText(), "No target");
    EXPECT_EQ ((int) f.rowTarget (6), 0);
}

//==============================================================================
TEST (ModMatrixWindow, MeterBarsAreLimitedToTheirColumn)
{
    using S = matrix::MeterStyle;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { int x; float value; S style; juce::Rectangle<float> bar; };
    const Case cases[] {
        { 100, 1.7f, S::bipolar, { 121.0f, 53.0f, 20.0f, 2.0f } },   // as for 1
        { 100, 1.0f, S::bipolar, { 121.0f, 53.0f, 20.0f, 2.0f } },
        { 100, 0.5f, S::bipolar, { 121.0f, 53.0f, 10.0f, 2.0f } },
        { 100, -0.5f, S::bipolar, { 110.5f, 53.0f, 10.5f, 2.0f } },
        { 100, -1.0f, S::bipolar, { 100.0f, 53.0f, 21.0f, 2.0f } },
        { 143, -3.0f, S::bipolar, { 143.0f, 53.0f, 21.0f, 2.0f } },  // the chaotic shape's low end
        { 143, -inf, S::bipolar, { 143.0f, 53.0f, 21.0f, 2.0f } },
        { 143, nan, S::bipolar, { 164.0f, 53.0f, 0.0f, 2.0f } },
        { 491, 0.5f, S::unipolar, { 491.0f, 53.0f, 20.5f, 2.0f } },
        { 491, 1.0f, S::unipolar, { 491.0f, 53.0f, 41.0f, 2.0f } },
        { 491, 2.5f, S::unipolar, { 491.0f, 53.0f, 41.0f, 2.0f } },
        { 491, -0.4f, S::unipolar, { 491.0f, 53.0f, 0.0f, 2.0f } },
        { 491, nan, S::unipolar, { 491.0f, 53.0f, 0.0f, 2.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + " " + juce::String (c.value));
        const auto bar = matrix::meterBar (c.x, c.value, c.style);
        EXPECT_FLOAT_EQ (bar.getX(), c.bar.getX());
        EXPECT_FLOAT_EQ (bar.getY(), c.bar.getY());
        EXPECT_FLOAT_EQ (bar.getWidth(), c.bar.getWidth());
        EXPECT_FLOAT_EQ (bar.getHeight(), c.bar.getHeight());
        // Every bar stays inside its column's 42-px cell.
        EXPECT_GE (bar.getX(), (float) c.x);
        EXPECT_LE (bar.getRight(), (float) c.x + 42.0f);
    }

    // Styles and the columns each MPE setting shows.
    for (int c = 0; c < 19; ++c)
    {
        const bool bipolar = c < 8 || c == 14 || c == 18;
        EXPECT_EQ (matrix::meterStyle (c) == S::bipolar, bipolar) << c;
        EXPECT_EQ (matrix::meterShown (c, false), c < 15) << c;
        EXPECT_EQ (matrix::meterShown (c, true), c < 11 || c >= 15) << c;
    }
}

TEST (ModMatrixWindow, MetersStoreTheirLimitedValues)
{
    MatrixFixture f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float sources[11] { 1.7f, -0.5f, -3.0f, nan, 0.2f, 0.0f, 1.0f, -1.0f, 0.5f, 4.0f, -0.25f };
    f.window.setSourceMeters (sources);
    EXPECT_EQ (f.window.getLfoMeter (0), 1.0f);
    EXPECT_EQ (f.window.getLfoMeter (1), -0.5f);
    EXPECT_EQ (f.window.getLfoMeter (2), -3.0f);    // no lower limit: the bar limits itself
    EXPECT_EQ (f.window.getLfoMeter (3), 0.0f);     // a NaN never stays
    EXPECT_EQ (f.window.getEnvelopeMeter (0), 0.5f);
    EXPECT_EQ (f.window.getEnvelopeMeter (1), 1.0f);
    EXPECT_EQ (f.window.getEnvelopeMeter (2), -0.25f);

    const float midi[8] { 0.5f, 2.0f, -0.5f, -3.0f, nan, 0.3f, 1.0f, -1.5f };
    f.window.setMidiMeters (midi);
    const float expected[8] { 0.5f, 1.0f, -0.5f, -1.0f, 0.0f, 0.3f, 1.0f, -1.0f };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (f.window.getMidiMeter (i), expected[i]) << i;

    f.window.clearSourceMeters();
    f.window.clearMidiMeters();
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (f.window.getLfoMeter (i), 0.0f);
        EXPECT_EQ (f.window.getMidiMeter (i), 0.0f);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (f.window.getEnvelopeMeter (i), 0.0f);
}

TEST (ModMatrixWindow, MeterUpdatesRepaintOnlyTheirStripAndAClearOnlyOnce)
{
    MatrixFixture f;
    ScopedRepaintSpy spy (f.window);
    const float sources[11] {};
    const float midi[8] {};

    f.window.setSourceMeters (sources);
    EXPECT_EQ (spy.count(), 1);
    EXPECT_EQ (spy.area(), juce::Rectangle<int> (100, 53, 478, 2));
    spy.reset();
    f.window.setMidiMeters (midi);
    EXPECT_EQ (spy.count(), 1);
    EXPECT_EQ (spy.area(), juce::Rectangle<int> (580, 53, 350, 2));

    // Clears: once after a set, then nothing until the next set.
    spy.reset();
    f.window.clearMidiMeters();
    f.window.clearMidiMeters();
    EXPECT_EQ (spy.count(), 1);
    EXPECT_EQ (spy.area(), juce::Rectangle<int> (580, 53, 350, 2));
    f.window.setMidiMeters (midi);
    spy.reset();
    f.window.clearMidiMeters();
    EXPECT_EQ (spy.count(), 1);
    spy.reset();
    f.window.clearSourceMeters();
    f.window.clearSourceMeters();
    EXPECT_EQ (spy.count(), 1);
    EXPECT_EQ (spy.area(), juce::Rectangle<int> (100, 53, 478, 2));

    // A fresh overlay starts cleared: its first clears repaint nothing.
    MatrixFixture fresh;
    ScopedRepaintSpy freshSpy (fresh.window);
    fresh.window.clearSourceMeters();
    fresh.window.clearMidiMeters();
    EXPECT_EQ (freshSpy.count(), 0);

    // The strips are clipped to the overlay.
    f.window.setSize (600, 360);
    spy.reset();
    f.window.setMidiMeters (midi);
    EXPECT_EQ (spy.area(), juce::Rectangle<int> (580, 53, 20, 2));
}

TEST (ModMatrixWindow, MetersDrawnAsTheirStyleAndTheMpeSwitchSay)
{
    MatrixFixture f;
    const float sources[11] { 1.7f, -3.0f, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0 };
    f.window.setSourceMeters (sources);
    const float midi[8] { 0, 0, 0, 0, 0, 0.8f, 0, 0 };   // MPE slide only
    f.window.setMidiMeters (midi);

    auto image = orvana::test::snapshot (f.window);
    // LFO 1 at 1.7 draws as for 1: from the centre (121) 20 px right, nothing left of it.
    EXPECT_TRUE (lit (image, 125, 53));
    EXPECT_TRUE (lit (image, 139, 54));
    EXPECT_FALSE (lit (image, 142, 53));
    EXPECT_FALSE (lit (image, 110, 53));
    // LFO 2 at -3 stays inside its own column (143..164); unlimited it would
    // reach back to 101, over LFO 1's left half.
    EXPECT_TRUE (lit (image, 150, 53));
    EXPECT_FALSE (lit (image, 115, 53));
    // The AM level at 0.5: 20.5 px from the column's left edge.
    EXPECT_TRUE (lit (image, 495, 53));
    EXPECT_FALSE (lit (image, 515, 53));
    // MPE off: the slide column (798) draws nothing.
    EXPECT_FALSE (lit (image, 805, 53));

    f.window.getMpeModeButton().setToggleState (true, juce::dontSendNotification);
    image = orvana::test::snapshot (f.window);
    EXPECT_TRUE (lit (image, 805, 53));
    EXPECT_TRUE (lit (image, 825, 54));
    EXPECT_FALSE (lit (image, 835, 53));
}

//==============================================================================
TEST (ModMatrixWindow, SyncShowsTheNoteKnobInTheRateKnobsPlace)
{
    MatrixFixture f;
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE (f.window.getRateKnob (i).isVisible());
        EXPECT_FALSE (f.window.getNoteKnob (i).isVisible());
        EXPECT_EQ (f.window.getRateKnob (i).getBounds(), f.window.getNoteKnob (i).getBounds());
    }

    // A click on LFO 3's sync button.
    clickAt (f.window, centreOf (matrixLayout::syncButton (2)));
    EXPECT_EQ (orvana::test::getParameter (f.processor, ParameterIds::lfosync[2]), 1.0f);
    EXPECT_TRUE (f.window.getNoteKnob (2).isVisible());
    EXPECT_FALSE (f.window.getRateKnob (2).isVisible());
    EXPECT_FALSE (f.window.getNoteKnob (1).isVisible());

    // Host automation of "lfosync4" (LFO 5), from the host's thread.
    orvana::test::automate (f.processor, ParameterIds::lfosync[4], 1.0f);
    dispatchPendingMessages();
    EXPECT_TRUE (f.window.getNoteKnob (4).isVisible());
    EXPECT_FALSE (f.window.getRateKnob (4).isVisible());

    // And back, by automation of LFO 3's switch.
    orvana::test::automate (f.processor, ParameterIds::lfosync[2], 0.0f);
    dispatchPendingMessages();
    EXPECT_TRUE (f.window.getRateKnob (2).isVisible());
    EXPECT_FALSE (f.window.getNoteKnob (2).isVisible());
}

TEST (ModMatrixWindow, DepthCellsReturnToZeroOnADoubleClickOrAnAltClick)
{
    MatrixFixture f;
    struct Case { int row, column; const juce::String& id; bool alt; };
    const Case cases[] {
        { 1, 3, ParameterIds::lfodepthr[1][3], false },
        { 9, 8, ParameterIds::adsrdepthr[9], false },
        { 4, 18, ParameterIds::mididepthr[4][7], true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        orvana::test::setParameter (f.processor, c.id, 40.0f);
        auto& cell = f.window.getDepthCell (c.row, c.column);
        EXPECT_EQ (cell.getValue(), 40.0);
        EXPECT_EQ (cell.getBounds(), juce::Rectangle<int> (designCellX[c.column], 70 + 25 * c.row, 42, 22));

        ParameterWatch watch (*f.processor.getValueTreeState().getParameter (c.id));
        const juce::Point<float> middle (21.0f, 11.0f);
        if (c.alt)
        {
            const auto now = juce::Time::getCurrentTime();
            const juce::ModifierKeys altLeft (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
            const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), middle, altLeft,
                                      juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &cell, &cell, now, middle, now, 1, false);
            cell.mouseDown (e);
            cell.mouseUp (e);
        }
        else
        {
            cell.mouseDoubleClick (orvana::test::mouseEventAt (cell, middle));
        }
        EXPECT_EQ (orvana::test::getParameter (f.processor, c.id), 0.0f);
        EXPECT_EQ (cell.getValue(), 0.0);
        // One change, inside a gesture, so a host records it.
        EXPECT_EQ (watch.changes, 1);
        EXPECT_EQ (watch.begins, 1);
        EXPECT_EQ (watch.ends, 1);
    }
}

TEST (ModMatrixWindow, ControlsSitWhereTheLayoutSaysAndFollowTheirParameters)
{
    // The design's own figures, not the layout table the window reads.
    MatrixFixture f;
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ (f.window.getTargetCombo (r).getBounds(), juce::Rectangle<int> (1, 70 + 25 * r, 95, 22));
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (f.window.getSyncButton (i).getBounds(), juce::Rectangle<int> (980, 41 + 40 * i, 30, 20));
        EXPECT_EQ (f.window.getPhaseKnob (i).getBounds(), juce::Rectangle<int> (1080, 32 + 40 * i, 40, 40));
        EXPECT_EQ (f.window.getShapeKnob (i).getBounds(), juce::Rectangle<int> (1135, 32 + 40 * i, 40, 40));
    }
    EXPECT_EQ (f.window.getMpeModeButton().getBounds(), juce::Rectangle<int> (804, 34, 65, 16));
    EXPECT_EQ (f.window.getMpeModeButton().getButtonText(), "MPE mode");
    EXPECT_EQ (f.window.getSyncButton (0).getButtonText(), "sync");

    // Each control is bound to its own parameter: LFO 8's knobs, row 10's last cell.
    orvana::test::setParameter (f.processor, ParameterIds::lforate[7], 3.5f);
    orvana::test::setParameter (f.processor, ParameterIds::lfonote[7], 9.0f);
    orvana::test::setParameter (f.processor, ParameterIds::lfophase[7], 90.0f);
    orvana::test::setParameter (f.processor, ParameterIds::lfoshape[7], 4.0f);
    orvana::test::setParameter (f.processor, ParameterIds::mididepthr[9][7], -60.0f);
    orvana::test::setParameter (f.processor, ParameterIds::mpemode, 1.0f);
    EXPECT_NEAR (f.window.getRateKnob (7).getValue(), 3.5, 1e-6);
    EXPECT_EQ (f.window.getNoteKnob (7).getValue(), 9.0);
    EXPECT_EQ (f.window.getPhaseKnob (7).getValue(), 90.0);
    EXPECT_EQ (f.window.getShapeKnob (7).getValue(), 4.0);
    EXPECT_EQ (f.window.getDepthCell (9, 18).getValue(), -60.0);
    EXPECT_TRUE (f.window.getMpeModeButton().getToggleState());
}

//==============================================================================
TEST (ModMatrixWindow, TheWindowWithTheOverlayOpen)
{
    for (const double scale : { 1.0, 1.5 })
    {
        SCOPED_TRACE (scale);
        orvana::test::EditorInstance instance;
        auto& p = *instance.processor;
        instance.root().setProperty (StateIds::editorscale, scale, nullptr);
        instance.root().setProperty (StateIds::modrow[0], 1, nullptr);
        instance.root().setProperty (StateIds::modrow[1], 13, nullptr);
        instance.root().setProperty (StateIds::modrow[2], 46, nullptr);
        instance.root().setProperty (StateIds::modrow[3], 21, nullptr);
        orvana::test::setParameter (p, ParameterIds::lfodepthr[0][0], 50.0f);
        orvana::test::setParameter (p, ParameterIds::lfodepthr[0][3], -25.0f);
        orvana::test::setParameter (p, ParameterIds::adsrdepthr[1], -75.0f);
        orvana::test::setParameter (p, ParameterIds::mididepthr[2][0], 100.0f);
        orvana::test::setParameter (p, ParameterIds::granmoddepthr[3], 12.0f);
        orvana::test::setParameter (p, ParameterIds::lfosync[2], 1.0f);
        orvana::test::setParameter (p, ParameterIds::lfoshape[1], 2.0f);
        orvana::test::setParameter (p, ParameterIds::lfoshape[2], 3.0f);
        orvana::test::setParameter (p, ParameterIds::lfoshape[3], 4.0f);
        orvana::test::setParameter (p, ParameterIds::lfoshape[4], 5.0f);
        orvana::test::setParameter (p, ParameterIds::lfophase[5], 90.0f);
        auto& editor = instance.open();
        auto& v = editor.getView();
        dispatchPendingMessages();

        clickAt (v, centreOf (orvana::editor::layout::view::modMatrixButton));
        ASSERT_TRUE (v.getModMatrixWindow().isVisible());
        EXPECT_EQ (v.getModMatrixWindow().getBounds(), juce::Rectangle<int> (5, 340, 1180, 360));

        // Something sounds: the next tick fills the meters.
        auto& readouts = orvana::test::writableReadouts (p);
        const float sources[11] { 0.8f, -0.5f, 1.0f, -1.0f, 0.3f, 0.0f, -0.2f, 0.6f, 0.7f, 0.4f, 0.2f };
        const float midi[8] { 0.5f, 0.8f, 0.3f, -0.6f, 0.9f, 0.9f, 0.9f, 0.9f };
        for (size_t i = 0; i < 11; ++i)
            readouts.modSourceValues[i].store (sources[i]);
        for (size_t i = 0; i < 8; ++i)
            readouts.midiSourceValues[i].store (midi[i]);
        orvana::test::setSounding (p, true);
        v.timerCallback();

        const auto image = orvana::test::snapshot (editor);
        orvana::test::saveArtefact (image, "mod-matrix-open-" + juce::String (scale, 2));
        const float s = (float) editor.getWidth() / 1190.0f;
        const auto at = [&] (float x, float y) { return image.getPixelAt ((int) (x * s), (int) (y * s)); };

        // The overlay covers the lower row: its divider and rules in the accent colour,
        // its background where the mixer page's picture would be.
        const float ox = 5.0f, oy = 340.0f;
        EXPECT_EQ (at (ox + 936.5f, oy + 200.0f), accent);
        EXPECT_EQ (at (ox + 200.0f, oy + 30.5f), accent);
        EXPECT_EQ (at (ox + 50.0f, oy + 345.0f), background);
        // The meters: LFO 1 at 0.8 from its centre, the mod wheel at 0.5, no MPE meter.
        EXPECT_EQ (at (ox + 130.0f, oy + 53.5f), accent);
        EXPECT_EQ (at (ox + 590.0f, oy + 53.5f), accent);
        EXPECT_EQ (at (ox + 805.0f, oy + 53.5f), background);
        // The upper row stays as it was: the header's grey panel.
        EXPECT_NE (at (893.0f, 26.0f), background);
        // Row 2 names its target.
        EXPECT_EQ (v.getModMatrixWindow().getTargetCombo (1).getText(), "Plates Decay");
    }
}
