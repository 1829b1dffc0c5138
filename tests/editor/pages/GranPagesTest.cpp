// The granular pages: the knob pairs that SYNC and SEMITONE swap, the shared
// "gransemitone" switch, the window slider's ten glyphs, and the rings.

#include <gtest/gtest.h>

#include "editor/pages/PageTestSupport.h"
#include "editor/pages/Vx_Gran_Macro.h"
#include "editor/pages/Vx_Gran_Quad.h"
#include "editor/window/EditorTestSupport.h"
#include "support/Artefacts.h"

using namespace orvana::test;
namespace layout = orvana::editor::layout;

namespace
{
/** Both granular pages over one processor's state, as the view holds them. */
struct GranularPages
{
    // Both pages get the macro page's size at the origin, the quad page included, and both are
    // made visible.
    GranularPages()
    {
        for (juce::Component* page : { (juce::Component*) &macro, (juce::Component*) &quad })
        {
            page->setBounds (0, 0, layout::granMacro::bounds.width, layout::granMacro::bounds.height);
            page->setVisible (true);
        }
    }

    // Members are built in the order they are declared, so the processor must come before the two
    // pages that take its state. For the same reason it is destroyed after them.
    OrvanaAudioProcessor processor;
    Vx_Gran_Macro macro { processor.getValueTreeState() };
    Vx_Gran_Quad quad { processor.getValueTreeState() };

    // Checks that both pages agree: on each page exactly one of the pitch and semitone knobs is
    // visible, for the macro knob and for all four quad buses alike, and both buttons show the
    // same state.
    void expectSemitones (bool on)
    {
        EXPECT_EQ (macro.semitoneKnob.isVisible(), on);
        EXPECT_EQ (macro.pitchKnob.isVisible(), ! on);
        EXPECT_EQ (macro.semitoneButton.getToggleState(), on);
        EXPECT_EQ (quad.semitoneButton.getToggleState(), on);
        for (size_t b = 0; b < 4; ++b)
        {
            EXPECT_EQ (quad.semitoneKnobs[b].isVisible(), on) << "bus " << b + 1;
            EXPECT_EQ (quad.pitchKnobs[b].isVisible(), ! on) << "bus " << b + 1;
        }
    }
};
} // namespace

TEST (GranularPages, SyncSwapsRateAndTempoKnobs)
{
    GranularPages pages;
    auto& m = pages.macro;
    EXPECT_TRUE (m.rateKnob.isVisible());
    EXPECT_FALSE (m.bpmKnob.isVisible());
    // Both knobs share one place, so the swap only changes which of the two is visible.
    EXPECT_EQ (m.rateKnob.getBounds(), m.bpmKnob.getBounds());

    // A click writes hostsyncgran and swaps the knobs at once. Automation, below, needs pending
    // messages dispatched first.
    clickAt (m, centreOf (layout::granMacro::syncButton));
    EXPECT_EQ (getParameter (pages.processor, ParameterIds::hostsyncgran), 1.0f);
    EXPECT_FALSE (m.rateKnob.isVisible());
    EXPECT_TRUE (m.bpmKnob.isVisible());

    // Automation from the host's thread, delivered on the message thread.
    automate (pages.processor, ParameterIds::hostsyncgran, 0.0f);
    dispatchPendingMessages();
    EXPECT_TRUE (m.rateKnob.isVisible());
    EXPECT_FALSE (m.bpmKnob.isVisible());
}

TEST (GranularPages, SemitoneSwitchesBothPagesFromEitherButton)
{
    GranularPages pages;
    pages.expectSemitones (false);
    EXPECT_EQ (pages.macro.pitchKnob.getBounds(), pages.macro.semitoneKnob.getBounds());
    for (size_t b = 0; b < 4; ++b)
        EXPECT_EQ (pages.quad.pitchKnobs[b].getBounds(), pages.quad.semitoneKnobs[b].getBounds());

    {
        SCOPED_TRACE ("the macro page's button");
        // A click on one page's button writes "gransemitone", and the other page's knobs and
        // button follow as well.
        clickAt (pages.macro, centreOf (layout::granMacro::semitoneButton));
        EXPECT_EQ (getParameter (pages.processor, ParameterIds::gransemitone), 1.0f);
        pages.expectSemitones (true);
    }
    {
        SCOPED_TRACE ("the quad page's button");
        // From the quad page, the click turns the shared parameter back to 0, and both pages
        // return to pitch.
        clickAt (pages.quad, centreOf (layout::granQuad::semitoneButton));
        EXPECT_EQ (getParameter (pages.processor, ParameterIds::gransemitone), 0.0f);
        pages.expectSemitones (false);
    }
}

TEST (GranularPages, ALoadedStateSwitchesTheKnobsWithoutAClick)
{
    GranularPages pages;
    // A second processor, with both switches on, supplies a saved state. Loading that state must
    // switch the knobs on both pages with no click.
    OrvanaAudioProcessor source;
    setParameter (source, ParameterIds::gransemitone, 1.0f);
    setParameter (source, ParameterIds::hostsyncgran, 1.0f);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);

    pages.processor.setStateInformation (saved.getData(), (int) saved.getSize());
    // The loaded values only reach the pages once pending messages are dispatched.
    dispatchPendingMessages();
    pages.expectSemitones (true);
    EXPECT_TRUE (pages.macro.bpmKnob.isVisible());
    EXPECT_FALSE (pages.macro.rateKnob.isVisible());
}

TEST (GranularPages, MacroKnobsDialsAndCaptions)
{
    GranularPages pages;
    auto& m = pages.macro;
    // Each case holds a reference to a knob together with its caption, its default text and its
    // dial style. Only MIX uses dial style 2.
    struct Case { Vx_OrvMediumRotary& knob; const char* caption; const char* text; int dialStyle; };
    // Defaults: mix 0 %, randomize 0 %, pitch 1, semitone 0, size 50 ms, rate 4 Hz, feedback 30 %.
    const Case cases[] { { m.mixKnob, "MIX", "0%", 2 },             { m.randomizeKnob, "RANDOMIZE", "0%", 1 },
                         { m.pitchKnob, "PITCH", "1.00", 1 },        { m.semitoneKnob, "SEMITONE", "0", 1 },
                         { m.grainSizeKnob, "GRAIN SIZE", "50ms", 1 }, { m.rateKnob, "RATE", "4Hz", 1 },
                         { m.feedbackKnob, "FEEDBACK", "30%", 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        EXPECT_EQ (c.knob.caption.getText(), c.caption);
        EXPECT_EQ (c.knob.slider.getTextFromValue (c.knob.slider.getValue()), c.text);
        EXPECT_EQ (c.knob.look.dialStyle, c.dialStyle);
    }
    EXPECT_EQ (m.bpmKnob.caption.getText(), "BPM");
    // The three switches toggle themselves on click and share the page's button look.
    for (auto* button : { &m.reverseButton, &m.semitoneButton, &m.syncButton })
    {
        EXPECT_TRUE (button->getClickingTogglesState());
        EXPECT_EQ (&button->getLookAndFeel(), &m.buttonLook);
    }

    auto& q = pages.quad;
    for (size_t b = 0; b < 4; ++b)
    {
        EXPECT_EQ (q.grainSizeKnobs[b].caption.getText(), "GRAIN SIZE");
        // The quad knobs' texts are checked at given values: grain size 0 reads "0.0", pitch 1
        // reads "1.00" and -12 semitones reads "-12".
        EXPECT_EQ (q.grainSizeKnobs[b].slider.getTextFromValue (0.0), "0.0");
        EXPECT_EQ (q.pitchKnobs[b].slider.getTextFromValue (1.0), "1.00");
        EXPECT_EQ (q.semitoneKnobs[b].slider.getTextFromValue (-12.0), "-12");
    }
}

TEST (GranularPages, WindowSliderDrawsTenGlyphs)
{
    GranularPages pages;
    auto& m = pages.macro;
    namespace sliders = orvana::editor::sliders;
    namespace rotary = orvana::editor::rotary;

    // One glyph per window; the slider follows "granwindow" and the look draws
    // the glyph of the slider's value.
    std::vector<std::vector<juce::Point<float>>> glyphs;
    std::vector<juce::Image> pictures;
    const auto area = m.windowSlider.getLocalBounds();
    for (int window = 1; window <= 10; ++window)
    {
        SCOPED_TRACE (window);
        setParameter (pages.processor, ParameterIds::granwindow, (float) window);
        EXPECT_EQ (m.windowSlider.getValue(), (double) window);
        // Builds the dial the way the look does: the value's proportion of the slider's range, the
        // default start and end angles, and the value itself. The last glyph in the drawing is the
        // window's own glyph.
        const auto drawing = sliders::grainWindowDial (area, (float) m.windowSlider.valueToProportionOfLength (m.windowSlider.getValue()),
                                                       rotary::defaultStart, rotary::defaultEnd, m.windowSlider.getValue(), {});
        // Asserted so that calling back() on an empty list is never reached.
        ASSERT_FALSE (drawing.glyphs.empty());
        EXPECT_EQ (drawing.glyphs.back().points, sliders::grainWindowPoints (window));
        glyphs.push_back (drawing.glyphs.back().points);
        pictures.push_back (snapshot (m.windowSlider, 2.0f));
    }
    // All 45 pairs among the ten glyphs must differ.
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (size_t j = i + 1; j < glyphs.size(); ++j)
            EXPECT_NE (glyphs[i], glyphs[j]) << "windows " << i + 1 << " and " << j + 1;

    // The ten drawn dials side by side, kept for people to look at; no two alike.
    const int w = pictures[0].getWidth(), h = pictures[0].getHeight();
    // The strip is ten snapshots wide and starts out transparent, since the image is created
    // cleared.
    juce::Image strip (juce::Image::ARGB, w * 10, h, true);
    {
        juce::Graphics g (strip);
        for (int i = 0; i < 10; ++i)
            g.drawImageAt (pictures[(size_t) i], i * w, 0);
    }
    saveArtefact (strip, "gran_window_glyphs");
    // Neighbouring windows must differ in more than 50 pixels of their snapshots, which are taken
    // at scale 2.
    for (size_t i = 0; i + 1 < pictures.size(); ++i)
    {
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differing += pictures[i].getPixelAt (x, y) != pictures[i + 1].getPixelAt (x, y) ? 1 : 0;
        EXPECT_GT (differing, 50) << "windows " << i + 1 << " and " << i + 2;
    }
}

TEST (GranularPages, RingIndexes)
{
    GranularPages pages;
    auto& m = pages.macro;
    // Ring indexes 0 to 5 in this order; index 6 is the window ring, which gets 0.05 x 7 = 0.35.
    Vx_OrvMediumRotary* macroKnobs[] { &m.mixKnob, &m.rateKnob, &m.grainSizeKnob, &m.pitchKnob, &m.feedbackKnob, &m.randomizeKnob };
    for (int index = 0; index <= 6; ++index)
    {
        m.setModActive (index, true);
        m.setModValue (index, 0.05f * (float) (index + 1));
    }
    for (int index = 0; index < 6; ++index)
    {
        EXPECT_TRUE (macroKnobs[index]->look.modActive) << index;
        EXPECT_FLOAT_EQ (macroKnobs[index]->look.modAmount, 0.05f * (float) (index + 1)) << index;
    }
    EXPECT_TRUE (m.windowLook.modActive);
    EXPECT_FLOAT_EQ (m.windowLook.modAmount, 0.35f);
    // The semitone knob has no ring index, so the loop above leaves it inactive.
    EXPECT_FALSE (m.semitoneKnob.look.modActive);

    // The window ring off twice repaints the window slider once.
    {
        ScopedRepaintSpy spy (m.windowSlider);
        // Clearing an already cleared ring must not repaint again, so two calls give one repaint,
        // and the amount is reset to 0.
        m.setModActive (Vx_Gran_Macro::windowRing, false);
        m.setModActive (Vx_Gran_Macro::windowRing, false);
        EXPECT_EQ (spy.count(), 1);
        EXPECT_FALSE (m.windowLook.modActive);
        EXPECT_EQ (m.windowLook.modAmount, 0.0f);
        // On again repaints nothing by itself.
        m.setModActive (Vx_Gran_Macro::windowRing, true);
        EXPECT_EQ (spy.count(), 1);
    }

    auto& q = pages.quad;
    // Quad indexes 0 to 3 are the grain-size rings of buses 1 to 4, and 4 to 7 their pitch rings.
    // Bus 4's pitch ring is index 7, which gets -0.1 x 8 = -0.8.
    for (int index = 0; index < 8; ++index)
    {
        q.setModActive (index, true);
        q.setModValue (index, -0.1f * (float) (index + 1));
    }
    for (size_t b = 0; b < 4; ++b)
    {
        EXPECT_TRUE (q.grainSizeKnobs[b].look.modActive);
        EXPECT_FLOAT_EQ (q.grainSizeKnobs[b].look.modAmount, -0.1f * (float) (b + 1));
        EXPECT_TRUE (q.pitchKnobs[b].look.modActive);
        EXPECT_FLOAT_EQ (q.pitchKnobs[b].look.modAmount, -0.1f * (float) (b + 5));
        EXPECT_FALSE (q.semitoneKnobs[b].look.modActive);
    }

    // Other indexes do nothing.
    for (int index : { -1, 7, 99 })
        m.setModValue (index, 0.9f);
    for (int index : { -1, 8, 99 })
        q.setModValue (index, 0.9f);
    // The window amount stays at the 0 left by clearing the ring, and bus 4's pitch ring keeps
    // -0.8.
    EXPECT_FLOAT_EQ (m.windowLook.modAmount, 0.0f);
    EXPECT_FLOAT_EQ (q.pitchKnobs[3].look.modAmount, -0.8f);
}
