// The display timer: every 50 ms the view reads what the engine published and
// pushes it into the pages, repainting only what changed.

#include "editor/window/Vx_EditorView.h"

#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"

namespace
{
// The pitch readouts refresh on every third tick (150 ms).
constexpr int ticksPerReadout = 3;
constexpr int firstFrequencyType = 3;
} // namespace

void Vx_EditorView::timerCallback()
{
    refreshBusPhasesIfAsked();
    refreshAfterRestore();
    mirrorSoundStage();
    updatePitchReadouts();
    updatePlateShades();
    updateGainLamps();
    showModulation();
}

void Vx_EditorView::refreshBusPhasesIfAsked()
{
    if (busPhasesPending.exchange (false, std::memory_order_acq_rel))
        amMacroPage.updateBusPhases();
}

void Vx_EditorView::refreshAfterRestore()
{
    if (audioProcessor.takeStateLoadedFlag())
        updateFromState();
}

// The sound stage's handles follow "pan1".."pan4" and "pdepth1".."pdepth4"
// (against lastPan and lastDepth); this comes with the output page's stage.
void Vx_EditorView::mirrorSoundStage() {}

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

// The source meters of the matrix and the rings of the modulated knobs while
// something sounds, cleared once when it stops; this comes with the pages'
// knobs and the matrix.
void Vx_EditorView::showModulation() {}
