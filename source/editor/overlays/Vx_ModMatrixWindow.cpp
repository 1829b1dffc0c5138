/*
 * Shows the modulation matrix overlay. Compile-time checks tie the editor's row, source and LFO
 * counts to the engine's. Free functions in orvana::editor::matrix map targets to combo items and
 * meter values to bars, and the component binds every depth cell, LFO knob and switch to a
 * parameter. Row targets are not parameters: each combo writes its row's target into the state
 * tree as a property, and loadTargetsFromState reads them back. Meter values arrive through
 * setSourceMeters and setMidiMeters, are limited and stored, and only the meter strips are
 * repainted; paintMeters then draws the bar of each column that is shown.
 */
#include "editor/overlays/Vx_ModMatrixWindow.h"

#include "editor/Layout.h"
#include "editor/looks/Colours.h"
#include "editor/looks/Fonts.h"
#include "editor/looks/Painting.h"
#include "editor/pages/PageControls.h"
#include "editor/window/Vx_EditorView.h"
#include "engine/modulation/Modulation.h"
#include "parameters/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace matrix = orvana::editor::matrix;
namespace matrixLayout = orvana::editor::layout::modMatrix;
namespace fonts = orvana::editor::fonts;
using orvana::editor::grey;

// The window shows the engine's matrix as it is.
static_assert (matrix::numRows == orvana::Modulation::numRows);
// If a count changes on either side, compilation fails instead of the fixed-size arrays here
// indexing the engine's data wrongly.
static_assert (matrix::numColumns == orvana::Modulation::numRowSources);
static_assert (matrix::numLfos == orvana::Modulation::numLfos);
static_assert (matrix::numMidiValues == orvana::Modulation::numMidiSources);

namespace
{
// The target list in the engine's numbering: item k + 1 is target k.
const char* const targetNames[matrix::numTargetItems] {
    "No target",
    "AM Depth", "AM Phase Offset", "AM Shape", "AM Rate",
    "Grain Mix", "Grain Rate", "Grain Size", "Grain Pitch", "Grain Feedback", "Grain Hop Rand", "Grain Window",
    "Plates Mix", "Plates Decay", "Plates Metal Cuts", "Preamp Drive",
    "VCO Shape", "VCO FM Depth", "VCO FM Freq",
    "Mixer Filter Freq", "AM Filter Freq", "Gran Filter Freq",
    "AM Bus2 phase", "AM Bus3 phase", "AM Bus4 phase",
    "Grain Bus1 Size", "Grain Bus2 Size", "Grain Bus3 Size", "Grain Bus4 Size",
    "Grain Bus1 Pitch", "Grain Bus2 Pitch", "Grain Bus3 Pitch", "Grain Bus4 Pitch",
    "Preamp Bus1 Drive", "Preamp Bus2 Drive", "Preamp Bus3 Drive", "Preamp Bus4 Drive",
    "Plates Bus1 Decay", "Plates Bus2 Decay", "Plates Bus3 Decay", "Plates Bus4 Decay",
    "VCO Free Pitch 1", "VCO Free Pitch 2", "VCO Free Pitch 3", "VCO Free Pitch 4", "VCO Free Global",
    "VCO Flex Spread",
};

// The order matches meterValue: 0..7 LFOs, 8 envelope, 9 AM, 10 granular, 11..14 MIDI, 15..18 MPE.
// "Velocity" appears twice because both MIDI groups have a velocity column.
const char* const columnCaptions[matrix::numColumns] {
    "LFO1", "LFO2", "LFO3", "LFO4", "LFO5", "LFO6", "LFO7", "LFO8",
    "ADSR", "AM", "Gran",
    "Mod Whl", "Velocity", "Aftertch", "Keytrack",
    "Velocity", "Slide", "Pressure", "Glide <>",
};

// Columns by source: LFOs, then envelope, AM and granular level, then MIDI.
constexpr int firstEnvelopeColumn = 8;
constexpr int firstMidiColumn = 11;
// meterShown draws only one of these two groups at a time, chosen by the MPE switch.
constexpr int midiColumnsPerGroup = 4;   // mod wheel .. key track, then the four MPE sources
// These two MIDI columns are bipolar, like the LFOs; every other column from 8 on is unipolar.
constexpr int keyTrackColumn = 14, mpePitchBendColumn = 18;

// Bipolar bars: 20 px per unit to the right of the centre, 21 to the left.
constexpr float bipolarCentre = 21.0f, bipolarRight = 20.0f, bipolarLeft = 21.0f;
// The unipolar length equals 21 + 20, so bars of both styles span the same 41-px column.
constexpr float unipolarLength = 41.0f;

constexpr float headingGrey = 0.7f, titleGrey = 0.9f;
constexpr float headingHeight = 12.0f, captionHeight = 10.0f, titleHeight = 14.0f, lfoCaptionHeight = 11.0f;
constexpr float comboGrey = 0.25f;

// std::min and std::clamp would pass a NaN through unchanged, so NaN is turned into 0 first.
float nanAsZero (float v) noexcept { return std::isnan (v) ? 0.0f : v; }

// Text at a height in the window's default face, only where the clip reaches
// (the meters repaint a 2-px strip every 50 ms).
void drawText (juce::Graphics& g, const juce::String& text, const orvana::editor::Rect& area, float height,
               juce::Justification justification)
{
    const auto r = toRectangle (area);
    // Skipping text outside the clip saves the font setup and text layout when only a meter strip
    // is being repainted.
    if (! g.clipRegionIntersects (r))
        return;
    g.setFont (fonts::standard (height));
    g.drawText (text, r, justification);
}
} // namespace

//==============================================================================
namespace orvana::editor::matrix
{
juce::String targetName (int target)
{
    return target >= 0 && target < numTargetItems ? juce::String (targetNames[target]) : juce::String();
}

MeterStyle meterStyle (int column) noexcept
{
    // Column 3 (an LFO) and column 14 (key track) are bipolar, and column 9 (AM) is unipolar.
    // Columns above 18 also fall through to unipolar.
    if (column < firstEnvelopeColumn || column == keyTrackColumn || column == mpePitchBendColumn)
        return MeterStyle::bipolar;
    return MeterStyle::unipolar;
}

bool meterShown (int column, bool mpeOn) noexcept
{
    if (column < 0 || column >= numColumns)
        return false;
    if (column < firstMidiColumn)
        return true;
    // With MPE off, column 13 gives false == false and is shown, while column 16 gives true !=
    // false and is hidden.
    const bool mpeColumn = column >= firstMidiColumn + midiColumnsPerGroup;
    return mpeColumn == mpeOn;
}

float limitSourceMeter (float value) noexcept
{
    // No lower limit: the chaotic LFO shape reaches -3. The bar limits itself.
    return std::min (nanAsZero (value), 1.0f);
}

float limitMidiMeter (float value) noexcept
{
    return std::clamp (nanAsZero (value), -1.0f, 1.0f);
}

juce::Rectangle<float> meterBar (int x, float value, MeterStyle style) noexcept
{
    // Every meter shares the strip row of column 0; only x varies per column.
    const auto strip = matrixLayout::meter (0);
    const float left = (float) x, top = (float) strip.y, height = (float) strip.height;
    const float v = nanAsZero (value);
    if (style == MeterStyle::unipolar)
    {
        const float u = std::clamp (v, 0.0f, 1.0f);
        // For u = 0.5 the bar is 20.5 px wide, starting at x.
        return { left, top, unipolarLength * u, height };
    }
    const float b = std::clamp (v, -1.0f, 1.0f);
    // For b = 0.5 the bar starts at x + 21 and is 10 px wide. For b = -0.5 it starts at x + 10.5
    // and is 10.5 px wide. For b = 0 the else branch gives zero width, which paintMeters skips.
    if (b > 0.0f)
        return { left + bipolarCentre, top, bipolarRight * b, height };
    return { left + bipolarCentre + bipolarLeft * b, top, -bipolarLeft * b, height };
}
} // namespace orvana::editor::matrix

//==============================================================================
Vx_ModMatrixWindow::Vx_ModMatrixWindow (juce::AudioProcessorValueTreeState& state) : valueTreeState (state)
{
    // Attachments: every depth cell, then the LFO knobs, then the switches.
    size_t next = 0;
    // Per row, columns 0..7 bind the LFO depths, 8 the envelope, 9 AM, 10 granular and 11..18 the
    // MIDI depths, so getDepthCell matches the column captions.
    for (int r = 0; r < matrix::numRows; ++r)
    {
        for (int k = 0; k < numLfos; ++k)
            sliderAttachments[next++] = std::make_unique<SliderAttachment> (state, ParameterIds::lfodepthr[r][k], getDepthCell (r, k));
        sliderAttachments[next++] = std::make_unique<SliderAttachment> (state, ParameterIds::adsrdepthr[r], getDepthCell (r, 8));
        sliderAttachments[next++] = std::make_unique<SliderAttachment> (state, ParameterIds::ammoddepthr[r], getDepthCell (r, 9));
        sliderAttachments[next++] = std::make_unique<SliderAttachment> (state, ParameterIds::granmoddepthr[r], getDepthCell (r, 10));
        for (int k = 0; k < matrix::numMidiValues; ++k)
            sliderAttachments[next++] = std::make_unique<SliderAttachment> (state, ParameterIds::mididepthr[r][k],
                                                                             getDepthCell (r, firstMidiColumn + k));
    }
    // Each LFO adds four sliders and one switch, so the slider count ends at numCells + 4 ×
    // numLfos, which the jassert below checks against the array size.
    for (int i = 0; i < numLfos; ++i)
    {
        sliderAttachments[next++] = std::make_unique<SliderAttachment> (state, ParameterIds::lforate[i], rateKnobs[(size_t) i]);
        sliderAttachments[next++] = std::make_unique<SliderAttachment> (state, ParameterIds::lfonote[i], noteKnobs[(size_t) i]);
        sliderAttachments[next++] = std::make_unique<SliderAttachment> (state, ParameterIds::lfophase[i], phaseKnobs[(size_t) i]);
        sliderAttachments[next++] = std::make_unique<SliderAttachment> (state, ParameterIds::lfoshape[i], shapeKnobs[(size_t) i]);
        buttonAttachments[(size_t) i] = std::make_unique<ButtonAttachment> (state, ParameterIds::lfosync[i], syncButtons[(size_t) i]);
    }
    // The MPE switch takes the last button slot, index numLfos.
    buttonAttachments[(size_t) numLfos] = std::make_unique<ButtonAttachment> (state, ParameterIds::mpemode, mpeModeButton);
    jassert (next == sliderAttachments.size());

    for (int r = 0; r < matrix::numRows; ++r)
    {
        auto& combo = targetCombos[(size_t) r];
        addAndMakeVisible (combo);
        fillTargetCombo (combo);
        // The lambda keeps a reference to a std::array element, whose address stays fixed for the
        // component's life; targetChanged finds the row by that pointer.
        combo.onChange = [this, &combo] { targetChanged (&combo); };
        for (int c = 0; c < matrix::numColumns; ++c)
            setupDepthSlider (getDepthCell (r, c));
    }

    // The phase knobs show degrees (mode 2) and the note knobs note values (mode 1); the rate
    // knobs keep the default mode 0, hertz.
    phaseKnobLook.setTextMode (2);
    noteKnobLook.setTextMode (1);
    for (int i = 0; i < numLfos; ++i)
    {
        const auto knob = [this] (juce::Slider& s, juce::LookAndFeel& look)
        {
            addAndMakeVisible (s);
            s.setLookAndFeel (&look);
            s.setSliderStyle (juce::Slider::RotaryVerticalDrag);
            s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        };
        knob (phaseKnobs[(size_t) i], phaseKnobLook);
        knob (rateKnobs[(size_t) i], rateKnobLook);
        knob (noteKnobs[(size_t) i], noteKnobLook);
        knob (shapeKnobs[(size_t) i], shapeKnobLook);

        auto& sync = syncButtons[(size_t) i];
        orvana::editor::pages::setupToggleButton (*this, sync, "sync", syncButtonLook, false);
        sync.onClick = [this] { updateLfoSyncVisibility(); };
    }

    // The engine hears the switch through the editor's parameter listener.
    orvana::editor::pages::setupToggleButton (*this, mpeModeButton, "MPE mode", syncButtonLook, false);

    // Runs last, after the combos are filled and the sync switches are bound, so the selections
    // and the knob visibility reflect the stored state.
    loadTargetsFromState();
}

Vx_ModMatrixWindow::~Vx_ModMatrixWindow() = default;

void Vx_ModMatrixWindow::fillTargetCombo (juce::ComboBox& combo)
{
    combo.setLookAndFeel (&comboLook);
    combo.setEditableText (false);
    combo.setJustificationType (juce::Justification::centred);
    combo.setWantsKeyboardFocus (false);
    combo.setColour (juce::ComboBox::backgroundColourId, grey (comboGrey));
    // Targets 0..numTargets get item ids 1..numTargets + 1, leaving id 0 free, since a combo
    // reports 0 when nothing is selected.
    for (int target = 0; target <= matrix::numTargets; ++target)
        combo.addItem (matrix::targetName (target), matrix::itemIdForTarget (target));
}

void Vx_ModMatrixWindow::setupDepthSlider (juce::Slider& cell)
{
    cell.setLookAndFeel (&depthCellLook);
    cell.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    cell.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    addAndMakeVisible (cell);
    // A double click, or a click with Alt held, returns the depth to 0.
    cell.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
}

void Vx_ModMatrixWindow::targetChanged (juce::ComboBox* combo)
{
    for (int r = 0; r < matrix::numRows; ++r)
    {
        if (combo != &targetCombos[(size_t) r])
            continue;
        // A combo with no selection reports id 0, so the row stores -1.
        const int target = matrix::targetForItemId (combo->getSelectedId());
        // The null undo manager means a target change cannot be undone.
        valueTreeState.state.setProperty (StateIds::modrow[r], target, nullptr);
        return;
    }
}

void Vx_ModMatrixWindow::loadTargetsFromState()
{
    for (int r = 0; r < matrix::numRows; ++r)
    {
        // A value no int holds counts as outside the list, like any other.
        const int target = orvana::editor::rootSetting (valueTreeState.state, StateIds::modrow[r]).value_or (-1);
        // The asynchronous notification makes targetChanged run later and write the selection
        // back. A missing or out-of-range stored value selects no item and comes back as -1.
        targetCombos[(size_t) r].setSelectedId (matrix::itemIdForTarget (target), juce::sendNotificationAsync);
    }
    // The cleared flags start false, so the first load always zeroes and repaints both strips.
    clearSourceMeters();
    clearMidiMeters();
    updateLfoSyncVisibility();
}

void Vx_ModMatrixWindow::updateLfoSyncVisibility()
{
    for (size_t i = 0; i < (size_t) numLfos; ++i)
    {
        const bool synced = syncButtons[i].getToggleState();
        noteKnobs[i].setVisible (synced);
        rateKnobs[i].setVisible (! synced);
    }
}

//==============================================================================
void Vx_ModMatrixWindow::setSourceMeters (const float* values)
{
    // The caller must supply 11 values: 8 LFOs followed by 3 envelope values.
    for (size_t i = 0; i < lfoMeters.size(); ++i)
        lfoMeters[i] = matrix::limitSourceMeter (values[i]);
    for (size_t i = 0; i < envelopeMeters.size(); ++i)
        envelopeMeters[i] = matrix::limitSourceMeter (values[lfoMeters.size() + i]);
    // Resetting the flag lets the next clear zero and repaint the strip again.
    sourceMetersCleared = false;
    repaintStrip (matrixLayout::sourceMeterStrip);
}

void Vx_ModMatrixWindow::clearSourceMeters()
{
    // When the meters are already zero, a further clear returns without repainting.
    if (sourceMetersCleared)
        return;
    lfoMeters.fill (0.0f);
    envelopeMeters.fill (0.0f);
    sourceMetersCleared = true;
    repaintStrip (matrixLayout::sourceMeterStrip);
}

void Vx_ModMatrixWindow::setMidiMeters (const float* values)
{
    // The caller must supply 8 values, in midiMeters order.
    for (size_t i = 0; i < midiMeters.size(); ++i)
        midiMeters[i] = matrix::limitMidiMeter (values[i]);
    midiMetersCleared = false;
    repaintStrip (matrixLayout::midiMeterStrip);
}

void Vx_ModMatrixWindow::clearMidiMeters()
{
    if (midiMetersCleared)
        return;
    midiMeters.fill (0.0f);
    midiMetersCleared = true;
    repaintStrip (matrixLayout::midiMeterStrip);
}

// Only the meters' 2-px strip, never the overlay with its 190 cells.
void Vx_ModMatrixWindow::repaintStrip (const orvana::editor::Rect& strip)
{
    // Intersecting with the local bounds keeps a strip that reaches past the component from
    // requesting a repaint outside it.
    repaint (toRectangle (strip).getIntersection (getLocalBounds()));
}

float Vx_ModMatrixWindow::meterValue (int column) const noexcept
{
    // Column 9 reads envelopeMeters[1] and column 12 reads midiMeters[1]; columns past 18 would
    // index beyond midiMeters.
    if (column < firstEnvelopeColumn)
        return lfoMeters[(size_t) column];
    if (column < firstMidiColumn)
        return envelopeMeters[(size_t) (column - firstEnvelopeColumn)];
    return midiMeters[(size_t) (column - firstMidiColumn)];
}

//==============================================================================
void Vx_ModMatrixWindow::paint (juce::Graphics& g)
{
    // Every paint redraws all the text, but drawText skips any text outside the clip, so a strip
    // repaint only draws the meters.
    g.fillAll (Vx_BackgroundColour);

    g.setColour (grey (headingGrey));
    drawText (g, "Modulation Target", matrixLayout::targetHeading, headingHeight, juce::Justification::left);
    drawText (g, "LFOs", matrixLayout::lfosHeading, headingHeight, juce::Justification::left);
    drawText (g, "Envelope Mods", matrixLayout::envelopeHeading, headingHeight, juce::Justification::left);
    drawText (g, "MIDI", matrixLayout::midiHeading, headingHeight, juce::Justification::left);

    for (int c = 0; c < matrix::numColumns; ++c)
        drawText (g, columnCaptions[c], matrixLayout::columnCaption (c), captionHeight, juce::Justification::centred);

    g.setColour (grey (titleGrey));
    drawText (g, "LFO Controls", matrixLayout::lfoControlsHeading, titleHeight, juce::Justification::left);
    drawText (g, "Rate", matrixLayout::rateHeading, titleHeight, juce::Justification::left);
    drawText (g, "Phase", matrixLayout::phaseHeading, titleHeight, juce::Justification::left);
    drawText (g, "Shape", matrixLayout::shapeHeading, titleHeight, juce::Justification::left);

    g.setColour (grey (headingGrey));
    for (int i = 0; i < numLfos; ++i)
        drawText (g, "LFO" + juce::String (i + 1), matrixLayout::lfoCaption (i), lfoCaptionHeight,
                  juce::Justification::centred);

    g.setColour (Vx_AccentColour);
    for (const auto& rule : matrixLayout::groupRules)
        g.drawRect (toRectangle (rule).toFloat(), 1.0f);
    g.drawRect (toRectangle (matrixLayout::divider).toFloat(), 1.0f);

    // The meters are painted last, over the headings and rules.
    paintMeters (g);
}

void Vx_ModMatrixWindow::paintMeters (juce::Graphics& g)
{
    g.setColour (Vx_AccentColour);
    // The MPE switch's state is read at paint time to choose which MIDI group is drawn.
    const bool mpeOn = mpeModeButton.getToggleState();
    for (int c = 0; c < matrix::numColumns; ++c)
    {
        if (! matrix::meterShown (c, mpeOn))
            continue;
        const auto bar = matrix::meterBar (matrixLayout::columnX[c], meterValue (c), matrix::meterStyle (c));
        // A zero-width bar, from a zero bipolar value or a unipolar value at or below 0, is not
        // drawn.
        if (bar.getWidth() > 0.0f)
            g.drawRect (bar, 1.0f);
    }
}

void Vx_ModMatrixWindow::resized()
{
    // Every control takes a fixed layout rectangle; the positions do not scale with the
    // component's size.
    for (int r = 0; r < matrix::numRows; ++r)
    {
        targetCombos[(size_t) r].setBounds (toRectangle (matrixLayout::targetCombo (r)));
        for (int c = 0; c < matrix::numColumns; ++c)
            getDepthCell (r, c).setBounds (toRectangle (matrixLayout::depthCell (r, c)));
    }
    for (int i = 0; i < numLfos; ++i)
    {
        syncButtons[(size_t) i].setBounds (toRectangle (matrixLayout::syncButton (i)));
        rateKnobs[(size_t) i].setBounds (toRectangle (matrixLayout::rateKnob (i)));
        noteKnobs[(size_t) i].setBounds (toRectangle (matrixLayout::noteKnob (i)));
        phaseKnobs[(size_t) i].setBounds (toRectangle (matrixLayout::phaseKnob (i)));
        shapeKnobs[(size_t) i].setBounds (toRectangle (matrixLayout::shapeKnob (i)));
    }
    mpeModeButton.setBounds (toRectangle (matrixLayout::mpeModeButton));
}
