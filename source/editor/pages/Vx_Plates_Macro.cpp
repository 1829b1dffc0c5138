/*
 * Binds four medium knobs to the parameters decaymaster, metalcuts, transdrive and platedrywet,
 * and captions and suffixes them from one table in the constructor. ringKnob maps a modulation
 * ring index to a knob in its own order, which differs from the table's. paint adds the DRY and
 * WET captions over the page picture.
 */
#include "editor/pages/Vx_Plates_Macro.h"

#include "editor/Layout.h"
#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"
#include "parameters/ParameterIds.h"

namespace platesMacro = orvana::editor::layout::platesMacro;
using orvana::editor::toRectangle;

namespace
{
constexpr float mixCaptionHeight = 10.0f;
constexpr int dashedDial = 2;
} // namespace

Vx_Plates_Macro::Vx_Plates_Macro (juce::AudioProcessorValueTreeState& state)
{
    // The rows hold references, so the table is used only while the constructor runs.
    struct Knob { Vx_OrvMediumRotary& knob; const juce::String& parameter; const char* caption; const char* suffix; int decimals; };
    const Knob knobs[] { { decayKnob, ParameterIds::decaymaster, "PLATE DECAY", "s", 1 },
                         { metalCutsKnob, ParameterIds::metalcuts, "METAL CUTS", "%", 0 },
                         { driveKnob, ParameterIds::transdrive, "PREAMP DRIVE", "%", 0 },
                         { mixKnob, ParameterIds::platedrywet, "MIX", "%", 0 } };

    // attachments[i] pairs with knobs[i], so the two must keep the same order and attachments must
    // have no more than the table's four entries.
    for (size_t i = 0; i < attachments.size(); ++i)
        attachments[i] = orvana::editor::pages::attach (state, knobs[i].parameter, knobs[i].knob.slider);

    pagePicture = orvana::editor::pictures::get ("plates_macro_png");

    for (const auto& k : knobs)
        orvana::editor::pages::addKnob (*this, k.knob, k.suffix, k.decimals, k.caption);
    // Only the mix knob gets dial style 2, set after addKnob so that call does not override it.
    mixKnob.look.dialStyle = dashedDial;
}

Vx_Plates_Macro::~Vx_Plates_Macro() = default;

// Ring order is mix, decay, metal cuts, drive. Any other index gives null, which setModActive and
// setModValue ignore.
Vx_OrvMediumRotary* Vx_Plates_Macro::ringKnob (int index) noexcept
{
    switch (index)
    {
        case 0: return &mixKnob;
        case 1: return &decayKnob;
        case 2: return &metalCutsKnob;
        case 3: return &driveKnob;
        default: return nullptr;
    }
}

void Vx_Plates_Macro::setModActive (int index, bool active)
{
    if (auto* knob = ringKnob (index))
        knob->setModActive (active);
}

void Vx_Plates_Macro::setModValue (int index, float value)
{
    if (auto* knob = ringKnob (index))
        knob->setModValue (value);
}

void Vx_Plates_Macro::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());

    // "DRY" and "WET" beside the lower left and lower right of the mix dial.
    for (const auto& [text, area] : { std::pair { "DRY", platesMacro::dryCaption }, std::pair { "WET", platesMacro::wetCaption } })
        orvana::editor::paint (g, orvana::editor::pages::caption (text, area, mixCaptionHeight, juce::Font::plain,
                                                                  juce::Justification::left));
}

void Vx_Plates_Macro::resized()
{
    mixKnob.setBounds (toRectangle (platesMacro::mixKnob));
    driveKnob.setBounds (toRectangle (platesMacro::driveKnob));
    decayKnob.setBounds (toRectangle (platesMacro::decayKnob));
    metalCutsKnob.setBounds (toRectangle (platesMacro::metalCutsKnob));
}
