/*
 * Builds and runs the editor's design canvas: the constructor binds every page to the value-tree
 * state and starts the display timer, and `setupComponents`, which must run once afterwards, adds
 * the children and wires the tabs, mode buttons and header buttons. A click writes a root setting
 * into the state tree and `updateFromState` reads those settings back into page visibility and
 * toggle states, so the tree decides which page shows. `resized` places everything at fixed canvas
 * coordinates; the enclosing editor scales the whole view with a transform instead of resizing it.
 */
#include "editor/window/Vx_EditorView.h"

#include "editor/Layout.h"
#include "editor/looks/Colours.h"
#include "editor/looks/Fonts.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"

#include <cmath>
#include <limits>

namespace view = orvana::editor::layout::view;

namespace
{
using orvana::editor::toRectangle;

// Group ids of the radio groups.
constexpr int oscTabGroup = 1001, amTabGroup = 1003, granTabGroup = 1004, platesTabGroup = 1005;
constexpr int modeGroup = 2007;

// The index of a name here is the value stored as `vcotype`, and `showVcoType` uses that same
// value as the index into `modeButtons`.
const char* const modeNames[Vx_EditorView::numModeButtons] { "BASIC", "CHORD", "MODAL", "FREE", "FLEX" };
// VCO types from FREE on show their pitches as frequencies.
constexpr int firstFrequencyType = 3;

constexpr float headerPanelGrey = 0.18f;
constexpr float headerPanelCorner = 1.0f;
constexpr float tuningLabelHeight = 14.0f;

// Pans and depths of the sound stage after setup: the parameters' defaults.
constexpr std::array<float, 4> defaultPans { -0.9f, -0.3f, 0.3f, 0.9f };
constexpr std::array<float, 4> defaultDepths { 0.8f, 0.7f, 0.7f, 0.8f };

// Writes the setting as an int straight into the state tree, with no undo manager; `rootSetting`
// reads it back the same way.
void setRootSetting (juce::AudioProcessorValueTreeState& state, const juce::Identifier& key, int value)
{
    state.state.setProperty (key, value, nullptr);
}

// A parameter's plain value, as the display timer's sound-stage step reads it
// too. Its copy in the state tree lags the parameter by up to half a second
// (the framework refreshes it on a timer); after a replacement of the tree
// both are the same.
float storedParameterValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // Reads the parameter's plain, not normalised, value from its atomic, so no lock is taken.
    return state.getRawParameterValue (id)->load();
}
} // namespace

//==============================================================================
namespace orvana::editor
{
// Stored values 0, 1 and 2 map to macro, audio input and quad. An absent setting, or any other
// number such as 3 or -1, gives nullopt, and `updateFromState` then leaves the oscillator pages as
// they are.
std::optional<OscView> oscViewFor (std::optional<int> oscViewType) noexcept
{
    if (! oscViewType)
        return std::nullopt;
    switch (*oscViewType)
    {
        case 0: return OscView::macro;
        case 1: return OscView::audioInput;
        case 2: return OscView::quad;
        default: return std::nullopt;
    }
}

// Turns a stored property into an int, or nullopt when it cannot be one. Integers and bools are
// range-checked. Doubles and numeric strings are truncated: "2.7" gives 2 and -1.5 gives -1.
// Non-finite or out-of-range numbers give nullopt. Any other kind of value, and text that is not a
// number, ends up as 0.
std::optional<int> rootSetting (const juce::ValueTree& root, const juce::Identifier& key)
{
    const auto* value = root.getPropertyPointer (key);
    // A missing setting reads as 0, the first choice, rather than as unknown, so a fresh state
    // shows the default pages.
    if (value == nullptr)
        return 0;
    if (value->isInt() || value->isInt64() || value->isBool())
    {
        // A bool converts as well: true gives 1, so a stored `true` selects a quad page in
        // `showQuad`.
        const auto wide = static_cast<juce::int64> (*value);
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return std::nullopt;
        return (int) wide;
    }
    double d = 0.0;
    if (value->isDouble())
        d = static_cast<double> (*value);
    else if (value->isString())
        d = value->toString().trim().getDoubleValue();
    if (! std::isfinite (d) || d < (double) std::numeric_limits<int>::min()
        || d > (double) std::numeric_limits<int>::max())
        return std::nullopt;
    return (int) d;
}
} // namespace orvana::editor

//==============================================================================
Vx_EditorView::Vx_EditorView (OrvanaAudioProcessor& processor, juce::AudioProcessorValueTreeState& state)
    : audioProcessor (processor),
      valueTreeState (state),
      modMatrixWindow (state),
      filterViews { { { state, 1 }, { state, 2 }, { state, 3 } } },
      oscAudioPage (state),
      oscMacroPage (state),
      oscQuadPage (state),
      mixerPage (state),
      amMacroPage (state),
      amQuadPage (state),
      granMacroPage (state),
      granQuadPage (state),
      platesMacroPage (state),
      platesQuadPage (state),
      outputPage (state),
      presetsControl (processor, state, presetsTable, presetsDialog, orvana::presets::defaultPresetFolders())
{
    // The timer runs from construction, before `setupComponents` has added any child.
    startTimer (timerIntervalMs);
}

Vx_EditorView::~Vx_EditorView()
{
    // The timer is stopped first so that no tick runs while the view is being torn down. The
    // binding is then released while the button and the state it ties together are certainly still
    // alive, since members outlive the destructor body.
    stopTimer();
    quadOutputAttachment.reset();
}

// The last sound-stage positions start at the parameters' defaults.
void Vx_EditorView::setupComponents()
{
    lastPan = defaultPans;
    lastDepth = defaultDepths;

    headerImage = orvana::editor::pictures::get ("main_png");

    // Every page is opaque, so the framework does not paint the view behind them.
    juce::Component* pages[] { &fourPlatesView, &filterViews[0], &filterViews[1], &filterViews[2],
                               &oscMacroPage, &oscQuadPage, &oscAudioPage, &mixerPage,
                               &amMacroPage, &amQuadPage, &granMacroPage, &granQuadPage,
                               &platesMacroPage, &platesQuadPage, &outputPage };
    for (auto* page : pages)
    {
        addAndMakeVisible (*page);
        page->setOpaque (true);
    }

    struct Tab { juce::TextButton& button; const char* text; int group; };
    Tab tabs[] { { oscMainTab, "MAIN", oscTabGroup },       { oscQuadTab, "QUAD", oscTabGroup },
                 { amMacroTab, "MACRO", amTabGroup },       { amQuadTab, "QUAD", amTabGroup },
                 { granMacroTab, "MACRO", granTabGroup },   { granQuadTab, "QUAD", granTabGroup },
                 { platesMacroTab, "MACRO", platesTabGroup }, { platesQuadTab, "QUAD", platesTabGroup } };
    for (auto& tab : tabs)
    {
        tab.button.setButtonText (tab.text);
        setupTabButton (tab.button, tab.group);
        tab.button.setLookAndFeel (&tabLook);
        // The lambda captures the member button by reference, not the `Tab` entry, so it stays
        // valid after the local `tabs` array is gone.
        tab.button.onClick = [this, &button = tab.button] { tabButtonClicked (button); };
    }

    for (int k = 0; k < numModeButtons; ++k)
    {
        auto& button = modeButtons[(size_t) k];
        button.setButtonText (modeNames[k]);
        addAndMakeVisible (button);
        button.setLookAndFeel (&modeButtonLook);
        setupTabButton (button, modeGroup);
        // `vcoTypeButtonClicked` finds the button's index itself, so only the button reference is
        // captured.
        button.onClick = [this, &button] { vcoTypeButtonClicked (button); };
    }

    for (auto& readout : pitchReadouts)
    {
        addAndMakeVisible (readout);
        readout.setOpaque (true);
    }
    for (auto& lamp : gainLamps)
    {
        addAndMakeVisible (lamp);
        lamp.setOpaque (true);
    }

    // `toggles` chooses between a latching button and a plain push button; none of these buttons
    // takes the keyboard focus.
    auto setupHeaderButton = [this] (juce::TextButton& button, const char* text, bool toggles)
    {
        button.setButtonText (text);
        addAndMakeVisible (button);
        button.setLookAndFeel (&headerButtonLook);
        button.setWantsKeyboardFocus (false);
        button.setClickingTogglesState (toggles);
    };
    setupHeaderButton (sidechainButton, "SIDECHAIN AUDIO", true);
    sidechainButton.onClick = [this] { tabButtonClicked (sidechainButton); };
    setupHeaderButton (modMatrixButton, "MOD MATRIX", true);
    modMatrixButton.onClick = [this] { modMatrixButtonClicked(); };
    // Starts off, matching the mod matrix window, which is added hidden below.
    modMatrixButton.setToggleState (false, juce::dontSendNotification);
    setupHeaderButton (quadOutputButton, "QUAD OUTPUT", true);
    // The binding keeps the button's toggle and the `quadouts` parameter in step in both
    // directions. It is made after the button is set up and is reset first in the destructor.
    quadOutputAttachment = std::make_unique<orvana::editor::ButtonBinding> (valueTreeState, ParameterIds::quadouts,
                                                                           quadOutputButton);
    setupHeaderButton (infoButton, "INFO", false);
    // The info button does not latch; each press only shows the info window, which starts hidden.
    infoButton.onClick = [this] { infoWindow.setVisible (true); };

    // `addChildComponent` adds these windows and the presets table and dialog hidden; they show
    // only when a button or control makes them visible.
    addChildComponent (modMatrixWindow);
    modMatrixWindow.setVisible (false);
    modMatrixWindow.setOpaque (true);

    addAndMakeVisible (presetsControl);
    presetsControl.setOpaque (true);
    addChildComponent (presetsTable);
    presetsTable.setOpaque (true);
    addChildComponent (presetsDialog);
    addChildComponent (infoWindow);

    // The info window shows the user preset folder that the presets control chose.
    infoWindow.setPresetsFolderText (presetsControl.userPresetFolder);
}

// With a radio group id and click-toggling, a click turns this button on and every other button in
// the same group off.
void Vx_EditorView::setupTabButton (juce::Button& button, int groupId)
{
    addAndMakeVisible (button);
    button.setRadioGroupId (groupId);
    button.setClickingTogglesState (true);
    button.setWantsKeyboardFocus (false);
}

//==============================================================================
void Vx_EditorView::resized()
{
    // Every rectangle is a fixed canvas coordinate from the layout; pages of one section share a
    // rectangle, and `updateFromState` keeps only one of them visible.
    modMatrixWindow.setBounds (toRectangle (view::modMatrixWindow));
    modMatrixButton.setBounds (toRectangle (view::modMatrixButton));
    sidechainButton.setBounds (toRectangle (view::sidechainButton));
    quadOutputButton.setBounds (toRectangle (view::quadOutputButton));
    infoButton.setBounds (toRectangle (view::infoButton));
    infoWindow.setBounds (toRectangle (view::infoWindow));
    fourPlatesView.setBounds (toRectangle (view::fourPlatesView));
    for (size_t i = 0; i < filterViews.size(); ++i)
        filterViews[i].setBounds (toRectangle (view::filterViews[i]));
    for (size_t i = 0; i < pitchReadouts.size(); ++i)
        pitchReadouts[i].setBounds (toRectangle (view::pitchReadouts[i]));
    for (auto* page : { (juce::Component*) &oscMacroPage, (juce::Component*) &oscQuadPage,
                        (juce::Component*) &oscAudioPage })
        page->setBounds (toRectangle (view::oscPages));
    oscMainTab.setBounds (toRectangle (view::oscMainTab));
    oscQuadTab.setBounds (toRectangle (view::oscQuadTab));
    for (size_t k = 0; k < modeButtons.size(); ++k)
        modeButtons[k].setBounds (toRectangle (view::modeButtons[k]));
    mixerPage.setBounds (toRectangle (view::mixerPage));
    amMacroPage.setBounds (toRectangle (view::amPages));
    amQuadPage.setBounds (toRectangle (view::amPages));
    amMacroTab.setBounds (toRectangle (view::amMacroTab));
    amQuadTab.setBounds (toRectangle (view::amQuadTab));
    granMacroPage.setBounds (toRectangle (view::granPages));
    granQuadPage.setBounds (toRectangle (view::granPages));
    granMacroTab.setBounds (toRectangle (view::granMacroTab));
    granQuadTab.setBounds (toRectangle (view::granQuadTab));
    platesMacroPage.setBounds (toRectangle (view::platesPages));
    platesQuadPage.setBounds (toRectangle (view::platesPages));
    platesMacroTab.setBounds (toRectangle (view::platesMacroTab));
    platesQuadTab.setBounds (toRectangle (view::platesQuadTab));
    outputPage.setBounds (toRectangle (view::outputPage));
    presetsControl.setBounds (toRectangle (view::presetsControl));
    presetsTable.setBounds (toRectangle (view::presetsTable));
    presetsDialog.setBounds (toRectangle (view::presetsDialog));
    for (size_t i = 0; i < gainLamps.size(); ++i)
        gainLamps[i].setBounds (toRectangle (view::gainLamp ((int) i)));
}

void Vx_EditorView::paint (juce::Graphics& g)
{
    g.fillAll (Vx_BackgroundColour);

    orvana::editor::windowPictures().paint (g, headerImage,
                                            orvana::editor::placement (view::headerImage, view::headerImageSource));

    g.setColour (orvana::editor::grey (headerPanelGrey));
    for (const auto& panel : view::headerPanels)
        g.fillRoundedRectangle (toRectangle (panel).toFloat(), headerPanelCorner);

    // The label is drawn in the lit colour while the processor reports that a tuning master is
    // present, otherwise in the absent colour.
    const bool master = audioProcessor.getReadouts().tuningMasterPresent.load();
    g.setColour (master ? orvana::editor::colours::lampLit : orvana::editor::colours::tuningAbsent);
    g.setFont (orvana::editor::fonts::standard (tuningLabelHeight));
    g.drawText ("MTS-ESP", toRectangle (view::tuningLabel), juce::Justification::left, true);
}

//==============================================================================
void Vx_EditorView::tabButtonClicked (juce::Button& button)
{
    // Read before branching: `onClick` runs after the click has already flipped the sidechain
    // toggle, so this is the new state. While audio input is on, the main and quad tabs write
    // nothing.
    const bool audioInput = sidechainButton.getToggleState();

    // Turning the sidechain on stores view 1 (audio input); turning it off stores 0, the main
    // page, even if quad had been chosen before.
    if (&button == &sidechainButton)
        setRootSetting (valueTreeState, StateIds::oscviewtype, audioInput ? 1 : 0);
    else if (&button == &oscMainTab && ! audioInput)
        setRootSetting (valueTreeState, StateIds::oscviewtype, 0);
    else if (&button == &oscQuadTab && ! audioInput)
        setRootSetting (valueTreeState, StateIds::oscviewtype, 2);
    else if (&button == &amMacroTab || &button == &amQuadTab)
        setRootSetting (valueTreeState, StateIds::amquad, &button == &amQuadTab ? 1 : 0);
    else if (&button == &granMacroTab || &button == &granQuadTab)
        setRootSetting (valueTreeState, StateIds::granquad, &button == &granQuadTab ? 1 : 0);
    else if (&button == &platesMacroTab || &button == &platesQuadTab)
        setRootSetting (valueTreeState, StateIds::platesquad, &button == &platesQuadTab ? 1 : 0);

    // Visibility is derived again from the settings just written, rather than set here directly.
    updateFromState();
}

void Vx_EditorView::vcoTypeButtonClicked (juce::Button& button)
{
    // A button that is not one of the mode buttons changes nothing.
    for (int k = 0; k < numModeButtons; ++k)
        if (&button == &modeButtons[(size_t) k])
        {
            setRootSetting (valueTreeState, StateIds::vcotype, k);
            oscQuadPage.setVcoType (k);
            for (auto& readout : pitchReadouts)
                readout.setShowFrequency (k >= firstFrequencyType);
            return;
        }
}

void Vx_EditorView::modMatrixButtonClicked()
{
    modMatrixWindow.setVisible (modMatrixButton.getToggleState());
}

void Vx_EditorView::showVcoType (int type)
{
    // Precondition: 0 <= type < numModeButtons, which the caller checks. Without a notification,
    // `onClick` does not fire and the state is not written back.
    modeButtons[(size_t) type].setToggleState (true, juce::dontSendNotification);
    oscQuadPage.setVcoType (type);
    for (auto& readout : pitchReadouts)
        readout.setShowFrequency (type >= firstFrequencyType);
}

void Vx_EditorView::updateFromState()
{
    using orvana::editor::rootSetting;
    const auto& root = valueTreeState.state;

    // A missing setting reads as 0 (BASIC); an unreadable or out-of-range value leaves the mode
    // buttons as they are.
    if (const auto type = rootSetting (root, StateIds::vcotype); type && *type >= 0 && *type < numModeButtons)
        showVcoType (*type);

    oscQuadPage.loadFromState();

    // An unreadable or unknown view type leaves the oscillator pages, the sidechain toggle and the
    // mode buttons unchanged.
    if (const auto oscView = orvana::editor::oscViewFor (rootSetting (root, StateIds::oscviewtype)))
    {
        const bool audioInput = *oscView == orvana::editor::OscView::audioInput;
        oscMacroPage.setVisible (*oscView == orvana::editor::OscView::macro);
        oscQuadPage.setVisible (*oscView == orvana::editor::OscView::quad);
        oscAudioPage.setVisible (audioInput);
        // The mode buttons and pitch readouts hide while the audio input page shows.
        sidechainButton.setToggleState (audioInput, juce::dontSendNotification);
        for (auto& button : modeButtons)
            button.setVisible (! audioInput);
        for (auto& readout : pitchReadouts)
            readout.setVisible (! audioInput);
    }

    auto showQuad = [&root] (const juce::Identifier& key, juce::Component& macro, juce::Component& quad)
    {
        // An optional compared with 1: nullopt, 0 or any other value shows the macro page.
        const bool isQuad = rootSetting (root, key) == 1;
        quad.setVisible (isQuad);
        macro.setVisible (! isQuad);
    };
    showQuad (StateIds::amquad, amMacroPage, amQuadPage);
    showQuad (StateIds::granquad, granMacroPage, granQuadPage);
    showQuad (StateIds::platesquad, platesMacroPage, platesQuadPage);

    for (auto& strip : filterViews)
        strip.updateTypeButtons();
    for (auto& strip : filterViews)
        strip.updateEnablement();

    // The displays are numbered 1 to 4, while the parameter ids are indexed 0 to 3.
    for (int n = 1; n <= 4; ++n)
        outputPage.setPan (storedParameterValue (valueTreeState, ParameterIds::pan[n - 1]), n);
    for (int n = 1; n <= 4; ++n)
        outputPage.setDepth (storedParameterValue (valueTreeState, ParameterIds::pdepth[n - 1]), n);

    modMatrixWindow.loadTargetsFromState();
    amQuadPage.updateBusPhases();
    amMacroPage.updateBusPhases();

    // At the high rates the engine has no quad output: switch it off through
    // the attachment and keep the button disabled.
    if (audioProcessor.getReadouts().highRate.load())
    {
        // A synchronous notification makes the binding switch the parameter off at once, before
        // the button is disabled.
        quadOutputButton.setToggleState (false, juce::sendNotificationSync);
        quadOutputButton.setEnabled (false);
    }
}
