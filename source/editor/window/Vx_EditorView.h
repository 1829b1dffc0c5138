#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/controls/ParameterBinding.h"
#include "editor/controls/Vx_FourPlatesView.h"
#include "editor/controls/Vx_GainRedLight.h"
#include "editor/controls/Vx_Scope.h"
#include "editor/looks/ButtonLooks.h"
#include "editor/overlays/Vx_InfoWindow.h"
#include "editor/overlays/Vx_ModMatrixWindow.h"
#include "editor/pages/Vx_AM_Macro.h"
#include "editor/pages/Vx_AM_Quad.h"
#include "editor/pages/Vx_FilterView.h"
#include "editor/pages/Vx_Gran_Macro.h"
#include "editor/pages/Vx_Gran_Quad.h"
#include "editor/pages/Vx_Mixer_Macro.h"
#include "editor/pages/Vx_Osc_Audio.h"
#include "editor/pages/Vx_Osc_Macro.h"
#include "editor/pages/Vx_Osc_Quad.h"
#include "editor/pages/Vx_Output.h"
#include "editor/pages/Vx_Plates_Macro.h"
#include "editor/pages/Vx_Plates_Quad.h"
#include "presets/interface/PresetsDialog.h"
#include "presets/interface/Vx_PresetsControl.h"
#include "presets/interface/Vx_PresetsTable.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>

class OrvanaAudioProcessor;

namespace orvana::editor
{
/** Which oscillator page a value of "oscviewtype" shows. */
enum class OscView
{
    macro,      // 0
    audioInput, // 1
    quad        // 2
};

/** The oscillator view of "oscviewtype", or nothing for a value that names none
    (the view then leaves the pages as they are). */
std::optional<OscView> oscViewFor (std::optional<int> oscViewType) noexcept;

/** A root setting as an int: a number or the text of one; a missing property
    reads 0; a number that no int holds (NaN, infinity, beyond the int range)
    gives nothing. */
std::optional<int> rootSetting (const juce::ValueTree& root, const juce::Identifier& key);

/** Where the display timer shows a modulation target's amount: the control
    whose ring it lights, through its page's ring operations. */
struct ModulationRing
{
    /** The page (or filter strip) that carries the control. */
    enum class Page { none, amMacro, granMacro, granQuad, platesMacro, platesQuad, oscMacro, oscQuad, filter1, filter2, filter3 };
    /** When the ring follows the amount while something sounds. */
    enum class Shown
    {
        never,          // no control shows the target
        always,         // the filter strips
        pageVisible,    // while its page is shown
        flexSpread      // the oscillator quad page shown in FLEX: every amount, however small
    };

    int target = 0;
    Page page = Page::none;
    Shown shown = Shown::never;
    /** The page's ring index (a filter strip has one ring). */
    int index = 0;
};

/** The ring of modulation target 1..46; any other number has none. */
ModulationRing modulationRingOf (int target) noexcept;

/** Whether a sounding amount moves its ring: beyond ±0.001. A smaller one
    leaves the ring as it is. */
bool amountMovesRing (float amount) noexcept;
} // namespace orvana::editor

/** The editor's single child, always 1190 x 700 and scaled as a whole by the
    editor: owns every page, readout, lamp, button and overlay, lays them out,
    paints the header, runs the page tabs and the mode buttons, keeps the pages
    in step with the state tree and drives the displays every 50 ms. */
class Vx_EditorView final : public juce::Component,
                            public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 50;
    static constexpr int numModeButtons = 5;
    static constexpr int numLamps = 5;

    Vx_EditorView (OrvanaAudioProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~Vx_EditorView() override;

    /** The second step of construction, once the editor has made the view visible. */
    void setupComponents();
    /** Brings buttons and page visibility in line with the state tree. */
    void updateFromState();

    void tabButtonClicked (juce::Button& button);
    void vcoTypeButtonClicked (juce::Button& button);
    void modMatrixButtonClicked();

    /** One tick of the display timer. */
    void timerCallback() override;

    /** Asks for the AM macro page's phase indicators to be redrawn on the next
        tick. Safe from any thread: it only sets a flag. */
    void requestBusPhaseRefresh() noexcept { busPhasesPending.store (true, std::memory_order_release); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    //==========================================================================
    // The parts, for the editor and for tests.
    Vx_ModMatrixWindow& getModMatrixWindow() noexcept { return modMatrixWindow; }
    Vx_FourPlatesView& getFourPlatesView() noexcept { return fourPlatesView; }
    Vx_FilterView& getFilterView (int index) noexcept { return filterViews[(size_t) index]; }
    Vx_Scope& getPitchReadout (int index) noexcept { return pitchReadouts[(size_t) index]; }
    Vx_Osc_Audio& getOscAudioPage() noexcept { return oscAudioPage; }
    Vx_Osc_Macro& getOscMacroPage() noexcept { return oscMacroPage; }
    Vx_Osc_Quad& getOscQuadPage() noexcept { return oscQuadPage; }
    Vx_Mixer_Macro& getMixerPage() noexcept { return mixerPage; }
    Vx_AM_Macro& getAmMacroPage() noexcept { return amMacroPage; }
    Vx_AM_Quad& getAmQuadPage() noexcept { return amQuadPage; }
    Vx_Gran_Macro& getGranMacroPage() noexcept { return granMacroPage; }
    Vx_Gran_Quad& getGranQuadPage() noexcept { return granQuadPage; }
    Vx_Plates_Macro& getPlatesMacroPage() noexcept { return platesMacroPage; }
    Vx_Plates_Quad& getPlatesQuadPage() noexcept { return platesQuadPage; }
    Vx_Output& getOutputPage() noexcept { return outputPage; }
    Vx_InfoWindow& getInfoWindow() noexcept { return infoWindow; }
    PresetsDialog& getPresetsDialog() noexcept { return presetsDialog; }
    Vx_PresetsTable& getPresetsTable() noexcept { return presetsTable; }
    Vx_PresetsControl& getPresetsControl() noexcept { return presetsControl; }
    Vx_GainRedLight& getGainLamp (int index) noexcept { return gainLamps[(size_t) index]; }
    /** Mode button of VCO type k (0 BASIC, 1 CHORD, 2 MODAL, 3 FREE, 4 FLEX). */
    juce::TextButton& getModeButton (int type) noexcept { return modeButtons[(size_t) type]; }
    juce::TextButton& getSidechainButton() noexcept { return sidechainButton; }
    juce::TextButton& getModMatrixButton() noexcept { return modMatrixButton; }
    juce::TextButton& getQuadOutputButton() noexcept { return quadOutputButton; }
    juce::TextButton& getInfoButton() noexcept { return infoButton; }

private:
    void setupTabButton (juce::Button& button, int groupId);
    void showVcoType (int type);

    // The steps of a tick, in their order.
    void endLostDrags();
    void refreshAfterRestore();
    void refreshBusPhasesIfAsked();
    void mirrorSoundStage();
    void updatePitchReadouts();
    void updatePlateShades();
    void updateGainLamps();
    void showModulation();

    //==========================================================================
    OrvanaAudioProcessor& audioProcessor;
    juce::AudioProcessorValueTreeState& valueTreeState;

    Vx_ModMatrixWindow modMatrixWindow;
    Vx_FourPlatesView fourPlatesView;
    std::array<Vx_FilterView, 3> filterViews;
    std::array<Vx_Scope, 4> pitchReadouts;
    Vx_Osc_Audio oscAudioPage;
    Vx_Osc_Macro oscMacroPage;
    Vx_Osc_Quad oscQuadPage;
    Vx_Mixer_Macro mixerPage;
    Vx_AM_Macro amMacroPage;
    Vx_AM_Quad amQuadPage;
    Vx_Gran_Macro granMacroPage;
    Vx_Gran_Quad granQuadPage;
    Vx_Plates_Macro platesMacroPage;
    Vx_Plates_Quad platesQuadPage;
    Vx_Output outputPage;
    Vx_InfoWindow infoWindow;
    PresetsDialog presetsDialog;
    Vx_PresetsTable presetsTable;
    Vx_PresetsControl presetsControl;
    juce::Image headerImage;
    std::array<Vx_GainRedLight, numLamps> gainLamps;

    Vx_OpenButtonLF tabLook;
    juce::TextButton oscMainTab, oscQuadTab, amMacroTab, amQuadTab, granMacroTab, granQuadTab,
        platesMacroTab, platesQuadTab;

    Vx6_ButtonLF headerButtonLook;
    juce::TextButton modMatrixButton, infoButton, sidechainButton, quadOutputButton;

    Vx_VCOMenuButtonLF modeButtonLook;
    std::array<juce::TextButton, numModeButtons> modeButtons;

    std::unique_ptr<orvana::editor::ButtonBinding> quadOutputAttachment;

    std::array<float, 4> lastPan {};
    std::array<float, 4> lastDepth {};
    std::int32_t readoutTick = 0;

    // Set by the editor's parameter listener from any thread, taken by the tick.
    std::atomic<bool> busPhasesPending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_EditorView)
};
