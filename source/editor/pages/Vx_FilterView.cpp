/*
 * Builds one filter strip: an on switch, high-, band- and low-pass type buttons, and frequency, Q
 * and mix knobs, all bound to parameters chosen by the strip's number. The filter type is not a
 * parameter but a property on the state tree's root. updateTypeButtons reads that property and
 * setFilterType writes it. The switch's toggle state enables or disables the type buttons and the
 * frequency and Q knobs, and only the frequency knob carries a modulation ring.
 */
#include "editor/pages/Vx_FilterView.h"

#include "editor/Layout.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"
#include "editor/window/Vx_EditorView.h"
#include "parameters/ParameterIds.h"

namespace filterStrip = orvana::editor::layout::filterStrip;
using orvana::editor::FilterType;
using orvana::editor::toRectangle;

namespace
{
// Radio groups of the type buttons: 2008, 2009, 2010 for strips 1, 2, 3.
constexpr int typeGroupBase = 2007;
} // namespace

namespace orvana::editor
{
FilterType filterTypeFor (int storedValue) noexcept
{
    // A stored 1 is low-pass and a 2 is band-pass. A 0, which is also what a missing key reads as,
    // and any other value map to high-pass.
    switch (storedValue)
    {
        case 1: return FilterType::lowPass;
        case 2: return FilterType::bandPass;
        default: return FilterType::highPass;
    }
}

int filterIndexFor (int filterNumber) noexcept
{
    // Strips 1 and 2 map to indexes 0 and 1. Every other number, 3 included, maps to 2, so any
    // strip number outside 1 and 2 uses the third set of parameters.
    return filterNumber == 1 || filterNumber == 2 ? filterNumber - 1 : 2;
}
} // namespace orvana::editor

//==============================================================================
Vx_FilterView::Vx_FilterView (juce::AudioProcessorValueTreeState& state, int number)
    : valueTreeState (state)
{
    using orvana::editor::pages::attach;
    const auto f = (size_t) orvana::editor::filterIndexFor (number);
    switchAttachment = attach (state, ParameterIds::filteron[f], switchButton);
    freqAttachment = attach (state, ParameterIds::filterfreq[f], freqKnob.slider);
    qAttachment = attach (state, ParameterIds::q[f], qKnob.slider);
    mixAttachment = attach (state, ParameterIds::filtdrywet[f], mixKnob.slider);

    stripPicture = orvana::editor::pictures::get ("filter_png");
    bpLook.filterType = (int) FilterType::bandPass;
    hpLook.filterType = (int) FilterType::highPass;

    orvana::editor::pages::setupToggleButton (*this, switchButton, {}, switchLook, false);
    switchButton.onClick = [this] { updateEnablement(); };

    struct TypeButton { juce::TextButton& button; juce::LookAndFeel& look; };
    for (auto [button, look] : { TypeButton { hpButton, hpLook }, TypeButton { bpButton, bpLook },
                                 TypeButton { lpButton, lpLook } })
    {
        orvana::editor::pages::setupToggleButton (*this, button, {}, look, false);
        // Each strip gets its own radio group, typeGroupBase + number, for example 2008 for strip
        // 1. This keeps the type buttons of different strips independent.
        button.setRadioGroupId (typeGroupBase + number);
        // TypeButton holds references, so b names the page's member button rather than a copy in
        // the temporary list.
        button.onClick = [this, &b = button] { setFilterType (b); };
    }

    struct Knob { Vx_OrvSmallRotary& knob; const char* suffix; int decimals; const char* caption; };
    for (auto [knob, suffix, decimals, caption] : { Knob { freqKnob, "Hz", 0, "FREQ" }, Knob { qKnob, "", 1, "Q" },
                                                    Knob { mixKnob, "%", 0, "MIX" } })
        orvana::editor::pages::addKnob (*this, knob, suffix, decimals, caption);

    // This must be set before updateTypeButtons reads it. The click handlers read it only when
    // they are clicked.
    filterNumber = number;
    updateTypeButtons();
    updateEnablement();
}

Vx_FilterView::~Vx_FilterView() = default;

juce::TextButton& Vx_FilterView::getTypeButton (FilterType type) noexcept
{
    switch (type)
    {
        case FilterType::lowPass: return lpButton;
        case FilterType::bandPass: return bpButton;
        case FilterType::highPass: break;
    }
    return hpButton;
}

void Vx_FilterView::updateTypeButtons()
{
    // Only strips 1 to 3 read their key; a strip of any other number shows LP.
    auto type = FilterType::lowPass;
    if (filterNumber >= 1 && filterNumber <= 3)
    {
        // The check above keeps filterNumber - 1 within 0..2.
        const auto& key = *StateIds::filterTypeKeys[filterNumber - 1];
        type = orvana::editor::filterTypeFor (
            orvana::editor::rootSetting (valueTreeState.state, key).value_or (0));
    }
    // No notification is sent, so showing the stored type does not run setFilterType and write the
    // value back.
    getTypeButton (type).setToggleState (true, juce::dontSendNotification);
}

void Vx_FilterView::updateEnablement()
{
    const bool on = switchButton.getToggleState();
    // The mix knob is left out of this list, so it stays usable while the filter is off.
    for (auto* control : { (juce::Component*) &hpButton, (juce::Component*) &bpButton, (juce::Component*) &lpButton,
                           (juce::Component*) &freqKnob, (juce::Component*) &qKnob })
        control->setEnabled (on);
}

void Vx_FilterView::setFilterType (juce::Button& clicked)
{
    // Maps the clicked button to its FilterType value. A button that is none of the three writes
    // nothing.
    int type = 0;
    if (&clicked == &hpButton)
        type = (int) FilterType::highPass;
    else if (&clicked == &bpButton)
        type = (int) FilterType::bandPass;
    else if (&clicked == &lpButton)
        type = (int) FilterType::lowPass;
    else
        return;

    // A root setting: the processor's listener on the tree hands it to the engine.
    const auto& key = *StateIds::filterTypeKeys[orvana::editor::filterIndexFor (filterNumber)];
    // Passing nullptr as the undo manager keeps this write out of any undo history.
    valueTreeState.state.setProperty (key, type, nullptr);
}

void Vx_FilterView::setModActive (bool active)
{
    // On this strip, only the frequency knob shows a modulation ring.
    freqKnob.setModActive (active);
}

void Vx_FilterView::setModValue (float amount)
{
    freqKnob.setModValue (amount);
}

void Vx_FilterView::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, stripPicture, getLocalBounds());
}

void Vx_FilterView::resized()
{
    switchButton.setBounds (toRectangle (filterStrip::switchButton));
    hpButton.setBounds (toRectangle (filterStrip::hpButton));
    bpButton.setBounds (toRectangle (filterStrip::bpButton));
    lpButton.setBounds (toRectangle (filterStrip::lpButton));
    freqKnob.setBounds (toRectangle (filterStrip::freqKnob));
    qKnob.setBounds (toRectangle (filterStrip::qKnob));
    mixKnob.setBounds (toRectangle (filterStrip::mixKnob));
}
