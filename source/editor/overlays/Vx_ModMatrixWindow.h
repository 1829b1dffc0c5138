#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The modulation matrix: ten rows of sources, depths and targets over the
    lower row of the window, with live meters of every source. Shown by the
    header's "MOD MATRIX" button. */
class Vx_ModMatrixWindow final : public juce::Component
{
public:
    explicit Vx_ModMatrixWindow (juce::AudioProcessorValueTreeState& state);
    ~Vx_ModMatrixWindow() override;

    /** Brings each row's target in line with the state tree and clears the meters. */
    void loadTargetsFromState();

    /** LFO 1..8, modulation envelope, AM level, granular level (11 values). */
    void setSourceMeters (const float* values);
    void clearSourceMeters();
    /** Mod wheel, velocity, aftertouch, key, MPE velocity, slide, pressure, pitch bend (8 values). */
    void setMidiMeters (const float* values);
    void clearMidiMeters();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_ModMatrixWindow)
};
