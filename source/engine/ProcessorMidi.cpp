// The MIDI pass: notes, pitch bend, controllers and pressure, all acting
// before the first sample of the block.

#include "engine/OrvanaAudioProcessor.h"

#include <algorithm>
#include <utility>

void OrvanaAudioProcessor::keepMidiForNextBlock (const juce::MidiBuffer& midi) noexcept
{
    const auto stops = stopsRequested.load (std::memory_order_acquire);
    for (const auto metadata : midi)
    {
        const int size = metadata.numBytes;
        if (metadata.data == nullptr || size < 1 || size > 3 || metadata.data[0] < 0x80 || metadata.data[0] >= 0xF0)
            continue; // nothing the MIDI pass would read
        if (numKeptMidi == keptMidiCapacity)
        {
            keptMidiOverflowed = true;
            keptMidiOverflowStops = stops;
            continue;
        }
        auto& kept = keptMidi[(size_t) numKeptMidi++];
        std::copy_n (metadata.data, size, kept.bytes.begin());
        kept.size = size;
        kept.stops = stops;
    }
}

void OrvanaAudioProcessor::processMidi (const juce::MidiBuffer& midi)
{
    // First what blocks that found the engine claimed kept, in order, but
    // nothing kept before the host's last stop: that playback has ended.
    const auto stops = stopsRequested.load (std::memory_order_acquire);
    for (int k = 0; k < numKeptMidi; ++k)
        if (const auto& kept = keptMidi[(size_t) k]; kept.stops == stops)
            handleMidiMessage (kept.bytes.data(), kept.size);
    numKeptMidi = 0;
    if (std::exchange (keptMidiOverflowed, false) && keptMidiOverflowStops == stops)
    {
        // More than the store holds went by unplayed: rather than leave a
        // note sounding whose note-off was among them, release every voice.
        sustainHeld = false;
        heldCount = 0;
        voiceEngine.releaseAll();
    }

    for (const auto metadata : midi)
        handleMidiMessage (metadata.data, metadata.numBytes);
}

void OrvanaAudioProcessor::handleMidiMessage (const juce::uint8* data, int size)
{
    auto publishMidi = [this] (int index, float v) { readouts.publish (readouts.midiSourceValues[(size_t) index], v); };

    if (data == nullptr || size < 1)
        return;

    const int status = data[0];
    if (status < 0x80 || status >= 0xF0)
        return; // running status, system and exclusive messages are not ours

    const int d1 = size > 1 ? (data[1] & 0x7F) : 0;
    const int d2 = size > 2 ? (data[2] & 0x7F) : 0;
    const int type = status & 0xF0;
    const int channel = (status & 0x0F) + 1;

    const auto playable = [this] (int note)
    {
        return note >= 12 && note <= 96 && ! tuningClient->shouldFilterNote (note);
    };

    if (type == 0x90 && d2 != 0)
    {
        const int note = d1;
        if (! playable (note))
            return;

        const float vel = (float) d2 / 127.0f;
        const float ampFactor = 1.0f - params.velocity * 0.01f * (1.0f - vel);

        if (! voiceEngine.isAnyVoiceActive())
            restartPhasesForFirstNote();

        voiceEngine.startNote (note, channel, ampFactor,
                               params.attack,
                               params.decay,
                               params.sustain,
                               params.release);

        if (! mpeMode)
            voiceEngine.pitchBend (lastPitchBend, 0);

        restartModulationEnvelope();

        if (mpeMode)
            publishMidi (4, vel);
        else
        {
            publishMidi (1, vel);
            publishMidi (3, (float) (note - 54) / 42.0f);
        }
    }
    else if (type == 0x80 || type == 0x90)
    {
        const int note = d1;
        if (! playable (note))
            return;

        if (sustainHeld)
        {
            // Every note released under the pedal is released when it comes
            // up. A key can match at most one note-table entry per voice, so
            // a count per key up to the number of voices holds them all.
            auto& count = heldKeyCounts[(size_t) (channel - 1)][(size_t) note];
            if (count < (std::uint8_t) orvana::VoiceEngine::numVoices)
            {
                ++count;
                ++heldCount;
            }
        }
        else
        {
            voiceEngine.noteOff (note, channel);
        }
    }
    else if (type == 0xE0)
    {
        const int v = d2 * 128 + d1;
        float bend = 0.0f;
        if (v > 8192)
            bend = (float) (v - 8192) / 8191.0f;
        else if (v < 8192)
            bend = (float) (v - 8192) / 8192.0f;
        lastPitchBend = bend;

        if (mpeMode)
        {
            bend *= 24.0f;
            publishMidi (7, juce::jlimit (-1.0f, 1.0f, bend));
        }
        voiceEngine.pitchBend (bend, channel);
    }
    else if (type == 0xB0)
    {
        const float x = (float) d2 / 127.0f;
        switch (d1)
        {
            case 1:
                publishMidi (0, x);
                break;
            case 7:
                if (trimParameter != nullptr)
                {
                    trimParameter->setValueNotifyingHost (x);
                    // This block's copy of the values was taken before the MIDI
                    // pass: the new trim joins it, so it acts in this block.
                    params.trim = parameterCache.trim->load (std::memory_order_relaxed);
                }
                break;
            case 64:
                if (x > 0.5f)
                {
                    sustainHeld = true;
                    for (auto& row : heldKeyCounts)
                        row.fill (0);
                    heldCount = 0;
                }
                else
                {
                    sustainHeld = false;
                    if (heldCount > 0)
                        releaseHeldNotes();
                }
                break;
            case 74:
                if (mpeMode)
                    rawMpeSlide = x;
                break;
            default:
                break;
        }
    }
    else if (type == 0xD0)
    {
        const float x = (float) d1 / 127.0f;
        if (mpeMode)
            rawMpePressure = x;
        else
            publishMidi (2, x);
    }
}

void OrvanaAudioProcessor::releaseHeldNotes() noexcept
{
    for (int ch = 0; ch < 16; ++ch)
        for (int note = 0; note < 128; ++note)
            for (int n = heldKeyCounts[(size_t) ch][(size_t) note]; n > 0; --n)
                voiceEngine.noteOff (note, ch + 1);
}
