// The display timer: every 50 ms the view reads what the engine published and
// pushes it into the pages, repainting only what changed.

#include "editor/window/Vx_EditorView.h"

#include "editor/window/HiddenWindowDrags.h"
#include "engine/OrvanaAudioProcessor.h"
#include "engine/modulation/ModTargetRanges.h"
#include "parameters/ParameterIds.h"

namespace
{
// The pitch readouts refresh on every third tick (150 ms).
constexpr int ticksPerReadout = 3;
constexpr int firstFrequencyType = 3;

//==============================================================================
// The modulation rings: one row per target, in target order.
using Ring = orvana::editor::ModulationRing;
using Page = Ring::Page;
using Shown = Ring::Shown;
using T = orvana::ModTargetRanges::Target;

constexpr int numTargets = orvana::ModTargetRanges::numTargets;
constexpr float ringThreshold = 0.001f;
constexpr int flexType = 4;

constexpr std::array<Ring, numTargets> modulationRings {{
    // target                        page               shown               ring index
    { T::amDepth,                    Page::amMacro,     Shown::pageVisible, 0 }, // "DEPTH"
    { T::amPhaseOffset,              Page::amMacro,     Shown::pageVisible, 1 }, // phase-offset slider
    { T::amShape,                    Page::amMacro,     Shown::pageVisible, 2 }, // shape slider
    { T::amRate,                     Page::amMacro,     Shown::pageVisible, 3 }, // "RATE"
    { T::grainMix,                   Page::granMacro,   Shown::pageVisible, 0 }, // "MIX"
    { T::grainRate,                  Page::granMacro,   Shown::pageVisible, 1 }, // "RATE"
    { T::grainSize,                  Page::granMacro,   Shown::pageVisible, 2 }, // "GRAIN SIZE"
    { T::grainPitch,                 Page::granMacro,   Shown::pageVisible, 3 }, // "PITCH"
    { T::grainFeedback,              Page::granMacro,   Shown::pageVisible, 4 }, // "FEEDBACK"
    { T::grainHopRandom,             Page::granMacro,   Shown::pageVisible, 5 }, // "RANDOMIZE"
    { T::grainWindow,                Page::granMacro,   Shown::pageVisible, 6 }, // window slider
    { T::platesMix,                  Page::platesMacro, Shown::pageVisible, 0 }, // "MIX"
    { T::platesDecay,                Page::platesMacro, Shown::pageVisible, 1 }, // "PLATE DECAY"
    { T::platesMetalCuts,            Page::platesMacro, Shown::pageVisible, 2 }, // "METAL CUTS"
    { T::preampDrive,                Page::platesMacro, Shown::pageVisible, 3 }, // "PREAMP DRIVE"
    { T::vcoShape,                   Page::oscMacro,    Shown::pageVisible, 0 }, // shape slider
    { T::vcoFmDepth,                 Page::oscMacro,    Shown::pageVisible, 1 }, // "FM DEPTH"
    { T::vcoFmFrequency,             Page::oscMacro,    Shown::pageVisible, 2 }, // "FM FREQ"
    { T::mixerFilterFrequency,       Page::filter1,     Shown::always,      0 }, // "FREQ" of strip 1
    { T::amFilterFrequency,          Page::filter2,     Shown::always,      0 }, // "FREQ" of strip 2
    { T::granFilterFrequency,        Page::filter3,     Shown::always,      0 }, // "FREQ" of strip 3
    { T::amBus2Phase,                Page::none,        Shown::never,       0 },
    { T::amBus2Phase + 1,            Page::none,        Shown::never,       0 },
    { T::amBus2Phase + 2,            Page::none,        Shown::never,       0 },
    { T::grainBus1Size,              Page::granQuad,    Shown::pageVisible, 0 }, // "GRAIN SIZE" of bus 1..4
    { T::grainBus1Size + 1,          Page::granQuad,    Shown::pageVisible, 1 },
    { T::grainBus1Size + 2,          Page::granQuad,    Shown::pageVisible, 2 },
    { T::grainBus1Size + 3,          Page::granQuad,    Shown::pageVisible, 3 },
    { T::grainBus1Pitch,             Page::granQuad,    Shown::pageVisible, 4 }, // "PITCH" of bus 1..4
    { T::grainBus1Pitch + 1,         Page::granQuad,    Shown::pageVisible, 5 },
    { T::grainBus1Pitch + 2,         Page::granQuad,    Shown::pageVisible, 6 },
    { T::grainBus1Pitch + 3,         Page::granQuad,    Shown::pageVisible, 7 },
    { T::preampBus1Drive,            Page::platesQuad,  Shown::pageVisible, 0 }, // "DRIVE" of bus 1..4
    { T::preampBus1Drive + 1,        Page::platesQuad,  Shown::pageVisible, 1 },
    { T::preampBus1Drive + 2,        Page::platesQuad,  Shown::pageVisible, 2 },
    { T::preampBus1Drive + 3,        Page::platesQuad,  Shown::pageVisible, 3 },
    { T::platesBus1Decay,            Page::platesQuad,  Shown::pageVisible, 4 }, // "DECAY" of bus 1..4
    { T::platesBus1Decay + 1,        Page::platesQuad,  Shown::pageVisible, 5 },
    { T::platesBus1Decay + 2,        Page::platesQuad,  Shown::pageVisible, 6 },
    { T::platesBus1Decay + 3,        Page::platesQuad,  Shown::pageVisible, 7 },
    { T::vcoFreePitch1,              Page::none,        Shown::never,       0 },
    { T::vcoFreePitch1 + 1,          Page::none,        Shown::never,       0 },
    { T::vcoFreePitch1 + 2,          Page::none,        Shown::never,       0 },
    { T::vcoFreePitch1 + 3,          Page::none,        Shown::never,       0 },
    { T::vcoFreeGlobal,              Page::none,        Shown::never,       0 },
    { T::vcoFlexSpread,              Page::oscQuad,     Shown::flexSpread,  0 }, // "SPREAD"
}};

constexpr bool rowsInTargetOrder()
{
    for (int i = 0; i < numTargets; ++i)
        if (modulationRings[(size_t) i].target != i + 1)
            return false;
    return true;
}
static_assert (rowsInTargetOrder(), "one ring row per target, in target order");

// Calls `use` with the page (or filter strip) a ring page names; nothing for none.
template <typename Use>
void withRingPage (Vx_EditorView& v, Page page, Use&& use)
{
    switch (page)
    {
        case Page::amMacro: use (v.getAmMacroPage()); break;
        case Page::granMacro: use (v.getGranMacroPage()); break;
        case Page::granQuad: use (v.getGranQuadPage()); break;
        case Page::platesMacro: use (v.getPlatesMacroPage()); break;
        case Page::platesQuad: use (v.getPlatesQuadPage()); break;
        case Page::oscMacro: use (v.getOscMacroPage()); break;
        case Page::oscQuad: use (v.getOscQuadPage()); break;
        case Page::filter1: use (v.getFilterView (0)); break;
        case Page::filter2: use (v.getFilterView (1)); break;
        case Page::filter3: use (v.getFilterView (2)); break;
        case Page::none: break;
    }
}

// The pages' ring operations: by index, except on a filter strip, which has one ring.
template <typename PageType>
void setModActive (PageType& page, int index, bool active) { page.setModActive (index, active); }
void setModActive (Vx_FilterView& strip, int, bool active) { strip.setModActive (active); }
template <typename PageType>
void setModValue (PageType& page, int index, float amount) { page.setModValue (index, amount); }
void setModValue (Vx_FilterView& strip, int, float amount) { strip.setModValue (amount); }

void setRingActive (Vx_EditorView& v, const Ring& ring, bool active)
{
    withRingPage (v, ring.page, [&] (auto& page) { setModActive (page, ring.index, active); });
}

void setRingValue (Vx_EditorView& v, const Ring& ring, float amount)
{
    withRingPage (v, ring.page, [&] (auto& page) { setModValue (page, ring.index, amount); });
}

bool ringFollowsAmounts (Vx_EditorView& v, const Ring& ring)
{
    switch (ring.shown)
    {
        case Shown::always: return true;
        case Shown::pageVisible:
        {
            bool visible = false;
            withRingPage (v, ring.page, [&] (juce::Component& page) { visible = page.isVisible(); });
            return visible;
        }
        case Shown::flexSpread: return v.getOscQuadPage().isVisible() && v.getOscQuadPage().getVcoType() == flexType;
        case Shown::never: break;
    }
    return false;
}
} // namespace

namespace orvana::editor
{
ModulationRing modulationRingOf (int target) noexcept
{
    if (target < 1 || target > numTargets)
        return {};
    return modulationRings[(size_t) (target - 1)];
}

bool amountMovesRing (float amount) noexcept
{
    return amount < -ringThreshold || amount > ringThreshold;
}
} // namespace orvana::editor

void Vx_EditorView::timerCallback()
{
    endLostDrags();
    refreshBusPhasesIfAsked();
    refreshAfterRestore();
    mirrorSoundStage();
    updatePitchReadouts();
    updatePlateShades();
    updateGainLamps();
    showModulation();
}

// A window hidden by its host under a held button, or one whose release went
// to another window, never hears the release: the drag ends here, as the
// release would have ended it, and the host hears the gesture end. The whole
// window's drags, the resizer corner's too, and one left behind by a closed
// window; only while one is under way does it ask the X server. Then the
// events that a round trip (its own, or the framework's repaint) took into
// the client's queue are read, which nothing else would wake.
void Vx_EditorView::endLostDrags()
{
    orvana::editor::endLostDrags (*getTopLevelComponent());
    orvana::editor::readEventsLeftInTheQueue();
}

void Vx_EditorView::refreshBusPhasesIfAsked()
{
    if (busPhasesPending.exchange (false, std::memory_order_acq_rel))
        amMacroPage.updateBusPhases();
}

void Vx_EditorView::refreshAfterRestore()
{
    if (audioProcessor.takeStateLoadedFlag())
    {
        updateFromState();
        presetsControl.showStateName();
    }
}

// The sound stage's handles follow "pan1".."pan4" and "pdepth1".."pdepth4": a
// value that differs from the one last pushed (lastPan, lastDepth) moves its
// handle; an equal one (or one that is not a number) pushes nothing. The values
// are the parameters' own (read through the processor's cache of their atomics,
// fetched once): their copies in the state tree are refreshed by the framework
// only every 20 to 500 ms, and automation is to move a handle on the next tick.
void Vx_EditorView::mirrorSoundStage()
{
    auto mirror = [this] (std::atomic<float>* const (&values)[4], std::array<float, 4>& last, void (Vx_Output::*push) (float, int))
    {
        for (int n = 1; n <= 4; ++n)
        {
            const float value = values[n - 1]->load();
            auto& pushed = last[(size_t) (n - 1)];
            if (value < pushed || value > pushed)
            {
                (outputPage.*push) (value, n);
                pushed = value;
            }
        }
    };
    const auto& cache = audioProcessor.getParameterCache();
    mirror (cache.pan, lastPan, &Vx_Output::setPan);
    mirror (cache.pdepth, lastDepth, &Vx_Output::setDepth);
}

void Vx_EditorView::updatePitchReadouts()
{
    if (++readoutTick < ticksPerReadout)
        return;
    readoutTick = 0;

    const auto type = orvana::editor::rootSetting (valueTreeState.state, StateIds::vcotype).value_or (0);
    if (type >= firstFrequencyType)
    {
        const auto frequencies = audioProcessor.getVoiceFrequencies();
        for (size_t i = 0; i < pitchReadouts.size(); ++i)
            pitchReadouts[i].setFrequency (frequencies[i]);
    }
    else
    {
        const auto notes = audioProcessor.getVoiceNotes();
        for (size_t i = 0; i < pitchReadouts.size(); ++i)
            pitchReadouts[i].setNote (notes[i]);
    }
}

void Vx_EditorView::updatePlateShades()
{
    // While the matrix or the browser covers part of the window the shades
    // keep their last state.
    if (modMatrixWindow.isVisible() || presetsTable.isVisible())
        return;
    const auto peaks = audioProcessor.getBusPeaks();
    for (int i = 0; i < 4; ++i)
        fourPlatesView.setPlateLevel (i, peaks[(size_t) i]);
}

void Vx_EditorView::updateGainLamps()
{
    const float gain = audioProcessor.getOutputGain();
    for (int i = 0; i < numLamps; ++i)
        gainLamps[(size_t) i].setLit (Vx_GainRedLight::litAt (i, gain));
}

// While something sounds: the matrix's meters (when it is open) and the ring of
// every control a target acts on, on the pages that are shown. When it stops:
// all of them cleared; a meter group or a ring repaints only on the first
// silent tick, later ones find it cleared and do nothing.
void Vx_EditorView::showModulation()
{
    if (! audioProcessor.isSounding())
    {
        modMatrixWindow.clearSourceMeters();
        modMatrixWindow.clearMidiMeters();
        // Every ring, the spread knob's too in any VCO type: a ring left lit
        // on a hidden control would show again with its page.
        for (const auto& ring : modulationRings)
            setRingActive (*this, ring, false);
        return;
    }

    if (modMatrixWindow.isVisible())
    {
        const auto sources = audioProcessor.getModSourceValues();
        const auto midi = audioProcessor.getMidiSourceValues();
        modMatrixWindow.setSourceMeters (sources.data());
        modMatrixWindow.setMidiMeters (midi.data());
    }

    const auto amounts = audioProcessor.getModAmounts();
    for (const auto& ring : modulationRings)
    {
        if (! ringFollowsAmounts (*this, ring))
            continue;
        const float amount = amounts[(size_t) (ring.target - 1)];
        // An amount within the threshold leaves the ring as it was, except on
        // the spread knob, which follows every amount.
        if (ring.shown != Shown::flexSpread && ! orvana::editor::amountMovesRing (amount))
            continue;
        setRingActive (*this, ring, true);
        setRingValue (*this, ring, amount);
    }
}
