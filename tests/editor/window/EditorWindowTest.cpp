// The plug-in window: its size from the stored scale, the uniform scaling of
// the canvas, its look, and what it relays to the view and the engine.

#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "editor/looks/Fonts.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"
#include "editor/pages/PageTestSupport.h"
#include "editor/window/EditorTestSupport.h"
#include "editor/window/WindowScale.h"
#include "support/Artefacts.h"
#include "support/ProcessorHarness.h"

#include <BinaryData.h>

#include <cmath>
#include <limits>
#include <thread>

using orvana::test::EditorInstance;

namespace
{
double storedScale (EditorInstance& instance)
{
    return (double) instance.root().getProperty (StateIds::editorscale);
}
} // namespace

TEST (EditorWindow, OpensAtTheStoredScaleWithinItsLimits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        juce::var stored;   // void: the property is missing
        int width, height;
        double storedBack;
    };
    const Case cases[] {
        { "1.2", 1.2, 1428, 840, (double) (1428.0f / 1190.0f) },
        { "1.0", 1.0, 1190, 700, 1.0 },
        { "2.0 ends at the largest size", 2.0, 1785, 1050, 1.5 },
        { "missing", juce::var(), 892, 525, (double) (892.0f / 1190.0f) },
        { "zero", 0.0, 892, 525, (double) (892.0f / 1190.0f) },
        { "negative", -3.0, 892, 525, (double) (892.0f / 1190.0f) },
        { "huge", 1.0e300, 1785, 1050, 1.5 },
        { "infinite", inf, 1785, 1050, 1.5 },
        { "minus infinity", -inf, 892, 525, (double) (892.0f / 1190.0f) },
        { "not a number", nan, 892, 525, (double) (892.0f / 1190.0f) },
        { "text of a number", "1.2", 1428, 840, (double) (1428.0f / 1190.0f) },
        { "text", "large", 892, 525, (double) (892.0f / 1190.0f) },
        { "int", 1, 1190, 700, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorInstance instance;
        if (c.stored.isVoid())
            instance.root().removeProperty (StateIds::editorscale, nullptr);
        else
            instance.root().setProperty (StateIds::editorscale, c.stored, nullptr);

        auto& editor = instance.open();
        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        EXPECT_DOUBLE_EQ (storedScale (instance), c.storedBack);

        // The view keeps the design size and is scaled by the window's width.
        auto& view = instance.view();
        EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 0, 1190, 700));
        const float s = (float) c.width / 1190.0f;
        EXPECT_EQ (view.getTransform(), c.width == 1190 ? juce::AffineTransform() : juce::AffineTransform::scale (s));
    }
}

TEST (EditorWindow, ResizesAtAFixedRatioWithinItsLimitsAndStoresTheScale)
{
    EditorInstance instance;
    instance.root().setProperty (StateIds::editorscale, 1.2, nullptr);
    auto& editor = instance.open();
    ASSERT_EQ (editor.getWidth(), 1428);

    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 892);
    EXPECT_EQ (constrainer->getMinimumHeight(), 525);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1785);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1050);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), (double) 1.7f);
    EXPECT_TRUE (editor.isResizable());

    // Dragged back to the design size: no transform at all, scale 1 stored.
    editor.setSize (1190, 700);
    EXPECT_TRUE (instance.view().getTransform().isIdentity());
    EXPECT_DOUBLE_EQ (storedScale (instance), 1.0);

    // A host that asks for too much gets the largest size at the ratio.
    editor.setBoundsConstrained ({ 0, 0, 4000, 3000 });
    EXPECT_EQ (editor.getWidth(), 1785);
    EXPECT_EQ (editor.getHeight(), 1050);
    EXPECT_DOUBLE_EQ (storedScale (instance), 1.5);

    // A size off the ratio imposed from outside scales by the width alone.
    editor.setSize (1000, 700);
    EXPECT_EQ (instance.view().getTransform(), juce::AffineTransform::scale (1000.0f / 1190.0f));
    EXPECT_DOUBLE_EQ (storedScale (instance), (double) (1000.0f / 1190.0f));
}

TEST (EditorWindow, ItsPicturesAreCopiedAtTheSizeTheyCoverAfterEveryResize)
{
    EditorInstance instance;
    instance.root().setProperty (StateIds::editorscale, 1.0, nullptr);
    auto& editor = instance.open();
    const auto header = orvana::editor::pictures::get ("main_png");
    ASSERT_TRUE (header.isValid());
    const auto drawn = orvana::editor::toRectangle (orvana::editor::layout::view::headerImage);

    // Whether the window holds a copy of the header at its drawn size times the
    // scale (plus the parts of a pixel at either end).
    auto copiedAt = [&] (float scale) {
        for (const auto& size : orvana::editor::windowPictures().copySizes (header))
            if (std::abs ((float) size.getWidth() - (float) drawn.getWidth() * scale) < 2.0f
                && std::abs ((float) size.getHeight() - (float) drawn.getHeight() * scale) < 2.0f)
                return true;
        return false;
    };

    orvana::test::snapshot (editor);
    EXPECT_TRUE (copiedAt (1.0f));
    editor.setSize (1785, 1050);
    orvana::test::snapshot (editor);
    EXPECT_TRUE (copiedAt (1.5f));
    editor.setSize (892, 525);
    orvana::test::snapshot (editor);
    EXPECT_TRUE (copiedAt (892.0f / 1190.0f));
    EXPECT_FALSE (copiedAt (1.0f)) << "the copies of the size before last are dropped";
}

TEST (EditorWindow, TheScaleReachesTheEngineOnlyThroughTheRootSettingsMirror)
{
    // Every resize step writes "editorscale" on the tree's root and nothing
    // else; the processor republishes its root settings from the tree, so a
    // setting the editor never touched keeps its value for the engine.
    EditorInstance instance;
    instance.root().setProperty (StateIds::vcotype, 3, nullptr);
    auto& editor = instance.open();
    juce::ValueTree before = instance.root().createCopy();
    editor.setSize (1000, 588);
    editor.setSize (1300, 765);
    for (int i = 0; i < before.getNumProperties(); ++i)
    {
        const auto key = before.getPropertyName (i);
        if (key != StateIds::editorscale)
        {
            EXPECT_EQ (instance.root().getProperty (key), before.getProperty (key)) << key.toString();
        }
    }
}

TEST (EditorWindow, SetsTheDefaultLookWhileAnyWindowIsOpenAndHandsItBack)
{
    auto& before = juce::LookAndFeel::getDefaultLookAndFeel();
    const juce::Colour stockGrey = juce::Colour::fromFloatRGBA (0.2f, 0.2f, 0.2f, 1.0f);
    const auto embedded = orvana::editor::fonts::typeface ("Verdana", juce::Font::plain);
    const auto embeddedBold = orvana::editor::fonts::typeface ("Verdana", juce::Font::bold);
    // What the framework draws its own text with: a font that names no typeface.
    auto plainFace = [] { return juce::Font (12.0f).getTypefacePtr(); };
    ASSERT_NE (plainFace(), embedded);

    EditorInstance first, second;
    auto& editor = first.open();
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_NE (&look, &before);
    EXPECT_EQ (&editor.getLookAndFeel(), &look);
    EXPECT_EQ (&first.view().getMixerPage().getLookAndFeel(), &look);
    EXPECT_EQ (look.findColour (juce::TextButton::buttonColourId), stockGrey);
    EXPECT_EQ (look.findColour (juce::AlertWindow::backgroundColourId), stockGrey);
    EXPECT_EQ (plainFace(), embedded);
    EXPECT_EQ (juce::Font (12.0f, juce::Font::bold).getTypefacePtr(), embeddedBold);

    // A second window shares it; closing the first leaves it to the second.
    second.open();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &look);
    first.editor.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &look);
    EXPECT_EQ (plainFace(), embedded);

    // The last one hands back the look that was there before.
    second.editor.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &before);
    EXPECT_NE (plainFace(), embedded);

    // A default set by someone else while a window is open is theirs to keep.
    juce::LookAndFeel_V4 theirs;
    first.open();
    juce::LookAndFeel::setDefaultLookAndFeel (&theirs);
    first.editor.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &theirs);
    juce::LookAndFeel::setDefaultLookAndFeel (&before);
    juce::Typeface::clearTypefaceCache();
}

namespace
{
/** A default look whose only difference is the typeface of every font. */
struct FaceLook final : juce::LookAndFeel_V4
{
    FaceLook (const void* data, size_t size) : face (juce::Typeface::createSystemTypefaceFor (data, size)) {}
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override { return face; }
    juce::Typeface::Ptr face;
};

/** The default look for a scope, as the window sets it. */
struct ScopedDefaultLook
{
    explicit ScopedDefaultLook (juce::LookAndFeel& look) : before (&juce::LookAndFeel::getDefaultLookAndFeel())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        juce::Typeface::clearTypefaceCache();
    }
    ~ScopedDefaultLook()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (before);
        juce::Typeface::clearTypefaceCache();
    }
    juce::LookAndFeel* before;
};

/** Text the framework draws by itself, in stock widgets with a stock look of
    their own (which draws but makes no typeface): a text field, a label and
    a pop-up menu's item. Built afresh each time, so every font is made anew. */
juce::Image frameworkText()
{
    juce::LookAndFeel_V4 stock;
    juce::Image image (juce::Image::ARGB, 240, 90, true);
    juce::Graphics g (image);

    juce::TextEditor field;
    field.setLookAndFeel (&stock);
    field.setBounds (0, 0, 240, 28);
    field.setText ("Quartz pad 0123");
    g.drawImageAt (orvana::test::snapshot (field), 0, 0);

    juce::Label label ({}, "Lush strings & keys");
    label.setLookAndFeel (&stock);
    label.setBounds (0, 0, 240, 26);
    g.drawImageAt (orvana::test::snapshot (label), 0, 30);

    juce::Image item (juce::Image::ARGB, 240, 30, true);
    {
        juce::Graphics ig (item);
        stock.drawPopupMenuItem (ig, { 0, 0, 240, 30 }, false, true, true, false, false, "Save preset...", "Ctrl+S",
                                 nullptr, nullptr);
    }
    g.drawImageAt (item, 0, 58);

    field.setLookAndFeel (nullptr);
    label.setLookAndFeel (nullptr);
    return image;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return n;
}
} // namespace

// The framework asks the default look, not the component's, for every
// typeface: while a window is open its own text comes in the embedded face,
// pixel for pixel as when that face is made the default by hand, and visibly
// not in another face.
TEST (EditorWindow, TextTheFrameworkDrawsComesInTheEmbeddedFace)
{
    juce::Image withWindow;
    {
        EditorInstance instance;
        instance.open();
        withWindow = frameworkText();
    }
    FaceLook sans (BinaryData::DejaVuSans_ttf, (size_t) BinaryData::DejaVuSans_ttfSize);
    FaceLook narrow (BinaryData::LiberationSansNarrowRegular_ttf, (size_t) BinaryData::LiberationSansNarrowRegular_ttfSize);
    juce::Image inSans, inNarrow;
    {
        ScopedDefaultLook scope (sans);
        inSans = frameworkText();
    }
    {
        ScopedDefaultLook scope (narrow);
        inNarrow = frameworkText();
    }
    const auto withoutWindow = frameworkText();
    orvana::test::saveArtefact (withWindow, "framework_text_window_open");
    orvana::test::saveArtefact (inNarrow, "framework_text_narrow_reference");
    orvana::test::saveArtefact (withoutWindow, "framework_text_window_closed");

    EXPECT_EQ (differingPixels (withWindow, inSans), 0);
    // Each of the three rows has text that the face changes.
    using Area = juce::Rectangle<int>;
    for (const auto& rows : { Area (0, 0, 240, 28), Area (0, 30, 240, 26), Area (0, 58, 240, 30) })
    {
        SCOPED_TRACE (rows.toString());
        EXPECT_GT (differingPixels (withWindow.getClippedImage (rows), inNarrow.getClippedImage (rows)), 20);
    }
}

TEST (EditorWindow, PaintsTheBackgroundWhereTheCanvasDoesNotReach)
{
    EditorInstance instance;
    auto& editor = instance.open();
    editor.setSize (1000, 700); // off the ratio: the canvas is 588 high
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (500, 650), juce::Colour (0xff0d0d0e));

    // Every pixel of the window is painted whole at every size, the ones the
    // canvas's edge crosses included: nothing of what lay beneath shows.
    for (const auto& size : { juce::Point<int> (892, 525), juce::Point<int> (1000, 700), juce::Point<int> (1190, 700),
                              juce::Point<int> (1300, 765), juce::Point<int> (1785, 1050) })
    {
        editor.setSize (size.x, size.y);
        auto paintedOver = [&] (juce::Colour beneath) {
            juce::Image window (juce::Image::ARGB, size.x, size.y, false);
            window.clear (window.getBounds(), beneath);
            juce::Graphics g (window);
            editor.paintEntireComponent (g, true);
            return window;
        };
        const auto overMagenta = paintedOver (juce::Colour (0xffff00ff)), overGreen = paintedOver (juce::Colour (0xff00ff00));
        int showing = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                showing += overMagenta.getPixelAt (x, y) != overGreen.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (showing, 0) << size.toString();
    }
}

TEST (EditorWindow, TheCanvasCoversTheWholePixelsItsScaleReaches)
{
    using orvana::editor::window::canvasCover;
    using orvana::editor::window::scaleForWidth;
    using Size = orvana::editor::window::WindowSize;
    struct Case { const char* what; float scale; Size covered; };
    const Case cases[] {
        { "design size", 1.0f, { 1190, 700 } },
        { "largest", scaleForWidth (1785), { 1785, 1050 } },
        { "smallest: its last row is crossed", scaleForWidth (892), { 892, 524 } },
        { "3/4", 0.75f, { 892, 525 } },
        { "1.2", scaleForWidth (1428), { 1428, 840 } },
        { "zero", 0.0f, {} },
        { "negative", -1.5f, {} },
        { "not a number", std::numeric_limits<float>::quiet_NaN(), {} },
        { "infinite", std::numeric_limits<float>::infinity(), {} },
        { "huge", 1.0e30f, { 1000000, 1000000 } },
    };
    for (const auto& c : cases)
    {
        const auto covered = canvasCover (c.scale);
        EXPECT_EQ (covered.width, c.covered.width) << c.what;
        EXPECT_EQ (covered.height, c.covered.height) << c.what;
    }
}

//==============================================================================
namespace
{
void renderBlock (OrvanaAudioProcessor& p, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (p.getTotalNumOutputChannels(), 64);
    buffer.clear();
    p.processBlock (buffer, midi);
}
} // namespace

TEST (EditorWindow, APresetNameRefreshesThePagesAndAppliesAllParameters)
{
    EditorInstance instance;
    auto& p = *instance.processor;
    p.prepareToPlay (48000.0, 64);
    auto& view = instance.open().getView();
    ASSERT_TRUE (view.getAmMacroPage().isVisible());

    // Changed behind every listener's back: the page setting reaches the view
    // only through a refresh, the MPE switch the engine only through
    // applyAllParameters.
    instance.root().setProperty (StateIds::amquad, 1, nullptr);
    p.getValueTreeState().getRawParameterValue (ParameterIds::mpemode)->store (1.0f);
    ASSERT_FALSE (view.getAmQuadPage().isVisible());
    ASSERT_FALSE (p.getVoiceEngine().isMpeMode());

    instance.root().setProperty (StateIds::presetname, "Bells", nullptr);
    EXPECT_TRUE (view.getAmQuadPage().isVisible());
    EXPECT_FALSE (view.getAmMacroPage().isVisible());
    renderBlock (p);
    EXPECT_TRUE (p.getVoiceEngine().isMpeMode());
}

TEST (EditorWindow, StillHearsThePresetNameAfterTheTreeWasReplaced)
{
    EditorInstance instance;
    auto& p = *instance.processor;
    auto& view = instance.open().getView();

    // A preset load: the whole tree replaced, then the name set to a blank and back.
    auto loaded = p.getValueTreeState().copyState();
    loaded.setProperty (StateIds::granquad, 1, nullptr);
    loaded.setProperty (StateIds::presetname, "Glass", nullptr);
    p.replaceStateTree (loaded);
    ASSERT_FALSE (view.getGranQuadPage().isVisible());

    instance.root().setProperty (StateIds::presetname, " ", nullptr);
    EXPECT_TRUE (view.getGranQuadPage().isVisible());

    // Still the new tree: a later change is heard too, and the pans the
    // refresh pushes come from the new tree's parameters.
    auto second = p.getValueTreeState().copyState();
    second.setProperty (StateIds::granquad, 0, nullptr);
    second.getChildWithProperty ("id", ParameterIds::pan[1]).setProperty ("value", 0.55f, nullptr);
    p.replaceStateTree (second);
    instance.root().setProperty (StateIds::presetname, "Glass 2", nullptr);
    EXPECT_TRUE (view.getGranMacroPage().isVisible());
    EXPECT_FLOAT_EQ (view.getOutputPage().getPan (2), 0.55f);
}

TEST (EditorWindow, MpeModeFromTheEditorReleasesTheSoundingVoices)
{
    for (const bool fromAudioThread : { false, true })
    {
        SCOPED_TRACE (fromAudioThread ? "automation on another thread" : "the window");
        EditorInstance instance;
        auto& p = *instance.processor;
        p.prepareToPlay (48000.0, 64);
        instance.open();

        juce::MidiBuffer notes;
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        notes.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
        renderBlock (p, notes);
        ASSERT_TRUE (p.getVoiceEngine().voice (0).active);
        ASSERT_FALSE (p.getVoiceEngine().voice (0).envelope.releasing);

        auto* mpe = p.getValueTreeState().getParameter (ParameterIds::mpemode);
        if (fromAudioThread)
        {
            std::thread host ([mpe] { mpe->setValueNotifyingHost (1.0f); });
            host.join();
        }
        else
            mpe->setValueNotifyingHost (1.0f);

        renderBlock (p);
        EXPECT_TRUE (p.getVoiceEngine().isMpeMode());
        EXPECT_TRUE (p.getVoiceEngine().voice (0).envelope.releasing);
        EXPECT_TRUE (p.getVoiceEngine().voice (1).envelope.releasing);
    }
}

TEST (EditorWindow, PhaseChangesFromAnotherThreadWaitForTheNextTick)
{
    EditorInstance instance;
    auto& view = instance.open().getView();
    auto& page = view.getAmMacroPage();
    view.timerCallback();   // the first silent tick clears the page's rings once
    orvana::test::ScopedRepaintSpy spy (page);

    // On the message thread the indicators are redrawn at once (the whole
    // page; the attached phase slider repaints itself as well).
    auto* phase = instance.state().getParameter (ParameterIds::phaseoffset);
    phase->setValueNotifyingHost (0.25f);
    EXPECT_EQ (spy.area(), page.getLocalBounds());
    EXPECT_NEAR (page.getBusPhases()[0], 22.5f / 360.0f, 1.0e-5f);

    // From another thread nothing is touched there; the next tick redraws once.
    spy.reset();
    for (const auto* id : { &ParameterIds::phaseoffset, &ParameterIds::amoffset[0], &ParameterIds::amoffset[2] })
    {
        auto* parameter = instance.state().getParameter (*id);
        std::thread automation ([parameter] { parameter->setValueNotifyingHost (0.75f); });
        automation.join();
    }
    EXPECT_EQ (spy.count(), 0);
    view.timerCallback();
    EXPECT_EQ (spy.count(), 1);
    view.timerCallback();
    EXPECT_EQ (spy.count(), 1);
}

// Closing leaves nothing of the window on the processor: nothing holds the
// state tree, and neither a change of the tree nor of a listened parameter
// reaches the engine through it any more (each did while it was open). Under
// the address sanitizer the changes also show that nothing freed is touched.
TEST (EditorWindow, ClosingStopsListening)
{
    EditorInstance instance;
    auto& p = *instance.processor;
    p.prepareToPlay (48000.0, 256);
    auto* mpe = instance.state().getParameter (ParameterIds::mpemode);
    const int treeHolders = instance.root().getReferenceCount();

    // What the window hands the engine acts by the start of the next block
    // (while one is due, as right after the host prepares): each change is
    // followed by a block.
    juce::AudioBuffer<float> buffer (2, 256);
    const auto mpeModeAfterABlock = [&]
    {
        juce::MidiBuffer midi;
        buffer.clear();
        p.processBlock (buffer, midi);
        return p.getVoiceEngine().isMpeMode();
    };

    // Open: the switch reaches the engine through the window's parameter
    // listener, and a new preset name applies every parameter through its
    // tree listener (here, a switch the host moved while no window listened).
    instance.open();
    mpe->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (mpeModeAfterABlock());
    instance.editor.reset();
    mpe->setValueNotifyingHost (0.0f);
    instance.open();
    ASSERT_TRUE (mpeModeAfterABlock());
    instance.root().setProperty (StateIds::presetname, "Open", nullptr);
    ASSERT_FALSE (mpeModeAfterABlock());

    instance.editor.reset();
    EXPECT_EQ (instance.root().getReferenceCount(), treeHolders);

    mpe->setValueNotifyingHost (1.0f);
    EXPECT_FALSE (mpeModeAfterABlock());
    instance.root().setProperty (StateIds::presetname, "After", nullptr);
    EXPECT_FALSE (mpeModeAfterABlock());

    // The phases from this thread and from another.
    for (const auto* id : { &ParameterIds::phaseoffset, &ParameterIds::amoffset[0], &ParameterIds::amoffset[2] })
    {
        instance.state().getParameter (*id)->setValueNotifyingHost (0.25f);
        std::thread automation ([&] { instance.state().getParameter (*id)->setValueNotifyingHost (0.75f); });
        automation.join();
    }
    orvana::test::dispatchPendingMessages();
}
