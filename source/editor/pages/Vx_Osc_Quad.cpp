/*
 * Builds the pitch page of the four oscillators as five control sets and shows only the set that
 * matches the current VCO type. Knobs and cents sliders are bound to parameters by attachments
 * made in the constructor. The twelve combos instead read integer properties from the state tree's
 * root in loadFromState and write them back in comboChanged. setVcoType switches visibility
 * through isShown and comboSets, and paint draws that type's panels and captions plus the spread
 * diagram. The tables comboKeys, comboBounds and comboSets are all indexed by Combo, so every
 * table must keep the enum's order.
 */
#include "editor/pages/Vx_Osc_Quad.h"

#include "editor/looks/Colours.h"
#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"
#include "engine/voices/PitchTables.h"
#include "parameters/ParameterIds.h"

#include <cmath>

using namespace orvana::editor;
using orvana::editor::pitchModes::ControlSet;
namespace oscQuad = orvana::editor::layout::oscQuad;

namespace
{
constexpr float captionHeight = 12.0f;

// The settings each combo writes, in the order of Vx_Osc_Quad::Combo.
const juce::Identifier* const comboKeys[Vx_Osc_Quad::numCombos] {
    &StateIds::chordtype, &StateIds::inversion, &StateIds::dropvoicing, &StateIds::modalkey,
    &StateIds::modalmode, &StateIds::voicing, &StateIds::microM1, &StateIds::microM2,
    &StateIds::microM3, &StateIds::microM4, &StateIds::microG, &StateIds::spreadmode
};

// Where resized places each combo, in Combo order like comboKeys.
constexpr Rect comboBounds[Vx_Osc_Quad::numCombos] {
    oscQuad::chordTypeCombo, oscQuad::inversionCombo, oscQuad::dropVoicingCombo, oscQuad::keyCombo,
    oscQuad::modeCombo, oscQuad::voicingCombo, oscQuad::centsRangeCombos[0], oscQuad::centsRangeCombos[1],
    oscQuad::centsRangeCombos[2], oscQuad::centsRangeCombos[3], oscQuad::globalCentsRangeCombo,
    oscQuad::spreadModeCombo
};

// The set each combo belongs to, read by setVcoType. Inversion and drop voicing are grouped under
// inversionAndDrop, so they show for both CHORD and MODAL.
constexpr ControlSet comboSets[Vx_Osc_Quad::numCombos] {
    ControlSet::chordType, ControlSet::inversionAndDrop, ControlSet::inversionAndDrop, ControlSet::modal,
    ControlSet::modal, ControlSet::modal, ControlSet::free, ControlSet::free, ControlSet::free,
    ControlSet::free, ControlSet::free, ControlSet::flex
};

// Item texts; item k (from 1) carries id k, and the id is the value written.
const juce::StringArray inversionItems { "ROOT", "1st", "2nd", "3rd", "1st Fixed base", "2nd Fixed base", "3rd Fixed base" };
const juce::StringArray dropVoicingItems { "NONE", "DROP 2", "DROP 3", "DROP 2 & 4" };
const juce::StringArray keyItems { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
const juce::StringArray voicingItems { "TRIAD+12", "ORVANA", "QUARTAL", "QUINTAL" };
// Shared by the four per-oscillator range combos through the default branch of addItems, so their
// ids run 1..3.
const juce::StringArray centsRangeItems { "10", "100", "1200" };
// The global range offers only the first two choices, with ids 1..2.
const juce::StringArray globalCentsRangeItems { "10", "100" };
const juce::StringArray spreadModeItems { "CENTRE", "LOWEST", "HIGHEST" };

// Row 0 of the mode table becomes item id 1 once addItems adds the list from id 1, so a stored
// mode is its row plus one.
juce::StringArray modeItems()
{
    juce::StringArray items;
    for (int row = 0; row < orvana::voices::pitch::numModes; ++row)
        items.add (orvana::voices::pitch::modeName (row));
    return items;
}

// The chord type combo gets sub-menus that carry explicit ids from chordGroups, so its ids run
// 1..35 across the groups. Every other combo gets a flat list numbered from 1.
void addItems (juce::ComboBox& combo, int index)
{
    if (index == Vx_Osc_Quad::chordTypeCombo)
    {
        // Eight sub-menus; the ids run on through the groups.
        for (const auto& group : pitchModes::chordGroups)
        {
            juce::PopupMenu chords;
            for (int id = group.firstId; id <= group.lastId; ++id)
                chords.addItem (id, orvana::voices::pitch::chordName (id));
            combo.getRootMenu()->addSubMenu (group.caption, chords);
        }
        return;
    }
    // The default branch is reached only by centsRange1Combo to centsRange4Combo, because the
    // constructor calls this for every other index that has a case of its own.
    const auto items = [index]
    {
        switch (index)
        {
            case Vx_Osc_Quad::inversionCombo: return inversionItems;
            case Vx_Osc_Quad::dropVoicingCombo: return dropVoicingItems;
            case Vx_Osc_Quad::keyCombo: return keyItems;
            case Vx_Osc_Quad::modeCombo: return modeItems();
            case Vx_Osc_Quad::voicingCombo: return voicingItems;
            case Vx_Osc_Quad::globalCentsRangeCombo: return globalCentsRangeItems;
            case Vx_Osc_Quad::spreadModeCombo: return spreadModeItems;
            default: return centsRangeItems;
        }
    }();
    combo.addItemList (items, 1);
}

// The panels behind the CHORD and MODAL captions.
const juce::Colour panelFill { 0xffb7c5ce };
const juce::Colour panelOutline { 0xffa0aeb7 };
constexpr float panelCorner = 3.0f;

// Fills the area first and then strokes a 1-px outline with the same corner, so the outline sits
// on top of the fill.
void paintPanel (juce::Graphics& g, Rect area)
{
    const auto r = toRectangle (area).toFloat();
    g.setColour (panelFill);
    g.fillRoundedRectangle (r, panelCorner);
    g.setColour (panelOutline);
    g.drawRoundedRectangle (r, panelCorner, 1.0f);
}

void paintBoldCaption (juce::Graphics& g, const char* text, Rect area, juce::Justification justification)
{
    orvana::editor::paint (g, pages::caption (text, area, captionHeight, juce::Font::bold, justification));
}

// The spread diagram's lines, as wide as they are drawn.
constexpr float spreadLineWidth = 0.7f;
constexpr float spreadBackgroundGrey = 0.1f, spreadCentreGrey = 0.9f, spreadLineGrey = 0.7f;
// A dash of the cents rule, about as long as a hyphen of the captions' face.
constexpr float centsRuleDashLength = 2.5f;
} // namespace

//==============================================================================
namespace orvana::editor::pitchModes
{
// A type outside 0..4 matches no case and returns false.
bool isShown (ControlSet set, int vcoType) noexcept
{
    switch (set)
    {
        case ControlSet::semitones: return vcoType == 0;
        case ControlSet::chordType: return vcoType == 1;
        case ControlSet::inversionAndDrop: return vcoType == 1 || vcoType == 2;
        case ControlSet::modal: return vcoType == 2;
        case ControlSet::free: return vcoType == 3;
        case ControlSet::flex: return vcoType == 4;
    }
    return false;
}

// e scales spread 0..100 down to 0..1, so at full spread the outermost lines sit 50 px from the
// centre. Example: spread 40 in CENTRE mode gives e = 0.4 and lines at centre −20, −10, +10 and
// +20. LOWEST fans out rightward from the centre, and HIGHEST mirrors it leftward. Mode 0, which a
// combo with nothing selected reports, gives no lines.
std::optional<std::array<float, 4>> spreadLines (int spreadMode, double spread) noexcept
{
    const float centre = (float) oscQuad::spreadCentreLine.x;
    const float e = (float) (spread * 0.01);
    switch (spreadMode)
    {
        case 1: return std::array<float, 4> { centre - 50.0f * e, centre - 25.0f * e, centre + 25.0f * e, centre + 50.0f * e };
        case 2: return std::array<float, 4> { centre, centre + 12.5f * e, centre + 25.0f * e, centre + 50.0f * e };
        case 3: return std::array<float, 4> { centre - 50.0f * e, centre - 25.0f * e, centre - 12.5f * e, centre };
        default: return std::nullopt;
    }
}

std::array<juce::Rectangle<float>, numCentsRuleDashes> centsRuleDashes (Rect rule) noexcept
{
    const auto area = toRectangle (rule).toFloat();
    // On a rule too short for them, dashes and gaps are equally long.
    const float length = juce::jmin (centsRuleDashLength, area.getWidth() / (float) (2 * numCentsRuleDashes - 1));
    // The start of the last dash is width − length. Example: a 280-px rule gives length 2.5 and
    // pitch (280 − 2.5) / 55 ≈ 5.05. On a 100-px rule the length becomes 100 / 111 ≈ 0.90 and the
    // pitch becomes twice that, so each gap equals a dash.
    const float pitch = (area.getWidth() - length) / (float) (numCentsRuleDashes - 1);
    std::array<juce::Rectangle<float>, numCentsRuleDashes> dashes;
    for (int k = 0; k < numCentsRuleDashes; ++k)
        dashes[(size_t) k] = { area.getX() + pitch * (float) k, area.getY(), length, area.getHeight() };
    // The last one ends on the right edge, not a rounding away from it.
    dashes.back().setX (area.getRight() - length);
    return dashes;
}

int storedChoice (const juce::var& value) noexcept
{
    if (value.isDouble())
    {
        const double d = value;
        // The 1e9 bound keeps the cast within int range, and fractions truncate toward zero, so
        // 3.7 reads as 3. NaN, infinities and huge values give −1, which matches no item and so
        // leaves the combo empty.
        return std::isfinite (d) && std::abs (d) < 1.0e9 ? (int) d : -1;
    }
    // Whole numbers, texts of them, and a missing property (0).
    return (int) value;
}
} // namespace orvana::editor::pitchModes

//==============================================================================
Vx_Osc_Quad::Vx_Osc_Quad (juce::AudioProcessorValueTreeState& state)
    : pagePicture (pictures::get ("osc_quad_png")), valueTreeState (state)
{
    for (auto& slider : centsSliders)
    {
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    }

    // Oscillators 1..4 bind to centsSliders 0..3, and the global cents parameter binds to index 4.
    for (size_t n = 0; n < 4; ++n)
        centsAttachments[n] = pages::attach (state, ParameterIds::microf[n], centsSliders[n]);
    globalCentsAttachment = pages::attach (state, ParameterIds::microg, centsSliders[globalCentsSlider]);
    spreadAttachment = pages::attach (state, ParameterIds::spread, spreadKnob.slider);
    fineSpreadAttachment = pages::attach (state, ParameterIds::finespread, fineSpreadKnob.slider);
    for (size_t n = 0; n < 4; ++n)
        semitoneAttachments[n] = pages::attach (state, ParameterIds::bsemi[n], semitoneKnobs[n].slider);

    // The spread diagram follows the knob; nothing else the page paints does.
    spreadKnob.slider.onValueChange = [this] { repaint (toRectangle (oscQuad::spreadDiagram)); };

    // Each combo's onChange is set before items are added. addItems only fills the menu and sets
    // no selection, so comboChanged first runs from loadFromState.
    auto setupCombo = [this] (int index)
    {
        auto& combo = combos[(size_t) index];
        addAndMakeVisible (combo);
        combo.setLookAndFeel (&comboLook);
        combo.setEditableText (false);
        combo.setJustificationType (juce::Justification::centred);
        combo.onChange = [this, index] { comboChanged (index); };
        combo.setWantsKeyboardFocus (false);
        addItems (combo, index);
    };
    // Combos 0..10 are added before the cents sliders and the spread mode combo after them. The
    // order of addAndMakeVisible sets the z-order, so later children paint above earlier ones
    // where their bounds overlap.
    for (int index = chordTypeCombo; index <= globalCentsRangeCombo; ++index)
        setupCombo (index);

    for (auto& slider : centsSliders)
    {
        slider.setLookAndFeel (&centsLook);
        addAndMakeVisible (slider);
    }

    setupCombo (spreadModeCombo);

    pages::addKnob (*this, spreadKnob, "%", 0, "SPREAD");
    pages::addKnob (*this, fineSpreadKnob, "%", 2, "FINE");
    for (auto& knob : semitoneKnobs)
        pages::addKnob (*this, knob, {}, 0, "SEMITONE");

    // This runs last, once every combo holds its items, so setSelectedId can find the stored ids.
    loadFromState();
}

Vx_Osc_Quad::~Vx_Osc_Quad() = default;

void Vx_Osc_Quad::loadFromState()
{
    const auto& root = valueTreeState.state;
    // A combo whose id does not change sends no notification, so only changed combos write back.
    // The write happens asynchronously, after this returns.
    for (int index = 0; index < numCombos; ++index)
        combos[(size_t) index].setSelectedId (pitchModes::storedChoice (root.getProperty (*comboKeys[index])),
                                              juce::sendNotificationAsync);
}

void Vx_Osc_Quad::comboChanged (int index)
{
    // 0 when nothing is selected: a stored id outside the list is written back as 0.
    const int id = combos[(size_t) index].getSelectedId();
    valueTreeState.state.setProperty (*comboKeys[index], id, nullptr);
    // The spread diagram reads this combo directly, so a new spread mode needs a repaint.
    if (index == spreadModeCombo)
        repaint();
}

void Vx_Osc_Quad::setVcoType (int type)
{
    vcoType = type;
    // An out-of-range type is still stored and repainted, but it leaves visibility as it was.
    // paint then draws the picture only, because no case matches.
    if (pitchModes::isVcoType (type))
    {
        auto show = [type] (juce::Component& c, ControlSet set) { c.setVisible (pitchModes::isShown (set, type)); };
        for (auto& knob : semitoneKnobs)
            show (knob, ControlSet::semitones);
        for (int index = 0; index < numCombos; ++index)
            show (combos[(size_t) index], comboSets[index]);
        for (auto& slider : centsSliders)
            show (slider, ControlSet::free);
        show (spreadKnob, ControlSet::flex);
        show (fineSpreadKnob, ControlSet::flex);
    }
    repaint();
}

void Vx_Osc_Quad::setModActive (int index, bool active)
{
    // The page has one ring, so any other index is ignored.
    if (index == spreadRing)
        spreadKnob.setModActive (active);
}

void Vx_Osc_Quad::setModValue (int index, float value)
{
    if (index == spreadRing)
        spreadKnob.setModValue (value);
}

void Vx_Osc_Quad::paint (juce::Graphics& g)
{
    paintPagePicture (g, pagePicture, getLocalBounds());

    // CHORD and MODAL share the inversion and drop-voicing panels. These are drawn before the
    // type-specific panels.
    if (vcoType == 1 || vcoType == 2)
    {
        paintPanel (g, oscQuad::inversionPanel);
        paintPanel (g, oscQuad::dropVoicingPanel);
        paintBoldCaption (g, "INVERSION", oscQuad::inversionCaption, juce::Justification::centred);
        paintBoldCaption (g, "DROP VOICING", oscQuad::dropVoicingCaption, juce::Justification::centred);
    }

    switch (vcoType)
    {
        case 0:
            // BASIC labels its columns "OSC 1" to "OSC 4" in the plain face.
            for (int n = 0; n < 4; ++n)
                orvana::editor::paint (g, pages::caption ("OSC " + juce::String (n + 1), oscQuad::oscCaptions[n], captionHeight));
            break;
        case 1:
            paintPanel (g, oscQuad::chordPanel);
            paintBoldCaption (g, "CHORD TYPE", oscQuad::chordCaption, juce::Justification::centred);
            break;
        case 2:
            paintPanel (g, oscQuad::modalPanel);
            paintBoldCaption (g, "KEY", oscQuad::keyCaption, juce::Justification::left);
            paintBoldCaption (g, "MODE", oscQuad::modeCaption, juce::Justification::left);
            paintBoldCaption (g, "VOICING", oscQuad::voicingCaption, juce::Justification::left);
            break;
        case 3:
            // The dashes are filled and the ticks are stroked as 1-px outlines, both in the
            // caption colour.
            g.setColour (Vx_CaptionColour);
            for (const auto& dash : pitchModes::centsRuleDashes (oscQuad::centsRule))
                g.fillRect (dash);
            for (const auto& tick : oscQuad::centsTicks)
                g.drawRect (toRectangle (tick), 1);
            paintBoldCaption (g, "GLOBAL", oscQuad::globalCaption, juce::Justification::left);
            paintBoldCaption (g, "CENTS", oscQuad::centsCaption, juce::Justification::left);
            break;
        case 4:
            // The diagram is painted only in FLEX. Elsewhere the spread knob's repaint of its area
            // just redraws the picture.
            paintBoldCaption (g, "SPREAD MODE", oscQuad::spreadModeCaption, juce::Justification::centred);
            paintSpreadDiagram (g);
            break;
        default:
            break;
    }
}

void Vx_Osc_Quad::paintSpreadDiagram (juce::Graphics& g)
{
    const auto& area = oscQuad::spreadDiagram;
    // The background and centre line are drawn even when there are no lines to show, so an
    // unselected mode still shows an empty diagram.
    g.setColour (grey (spreadBackgroundGrey));
    g.fillRoundedRectangle (toRectangle (area).toFloat(), panelCorner);
    g.setColour (grey (spreadCentreGrey));
    g.drawRect (toRectangle (oscQuad::spreadCentreLine).toFloat(), 1.0f);

    // The diagram reads the combo and the knob, not the stored settings.
    const auto lines = pitchModes::spreadLines (combos[spreadModeCombo].getSelectedId(), spreadKnob.slider.getValue());
    if (! lines)
        return;
    g.setColour (grey (spreadLineGrey));
    // Each oscillator line is a 0.7-px-wide rectangle spanning the diagram's full height at the x
    // that spreadLines gives.
    for (float x : *lines)
        g.drawRect (juce::Rectangle<float> (x, (float) area.y, spreadLineWidth, (float) area.height), 1.0f);
}

// Bounds come from the fixed layout tables, not from getLocalBounds, so the page does not rescale
// with its own size.
void Vx_Osc_Quad::resized()
{
    for (size_t n = 0; n < 4; ++n)
    {
        semitoneKnobs[n].setBounds (toRectangle (oscQuad::semitoneKnobs[n]));
        centsSliders[n].setBounds (toRectangle (oscQuad::centsSliders[n]));
    }
    centsSliders[globalCentsSlider].setBounds (toRectangle (oscQuad::globalCentsSlider));
    spreadKnob.setBounds (toRectangle (oscQuad::spreadKnob));
    fineSpreadKnob.setBounds (toRectangle (oscQuad::fineSpreadKnob));
    for (int index = 0; index < numCombos; ++index)
        combos[(size_t) index].setBounds (toRectangle (comboBounds[index]));
}
