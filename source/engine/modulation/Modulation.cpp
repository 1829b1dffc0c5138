#include "engine/modulation/Modulation.h"

#include "engine/kit/Lanes4.h"

#include <cmath>

namespace orvana
{
float tempoSyncRate (float tempo, float noteValue) noexcept
{
    static constexpr float factors[15] { 0.0625f, 0.08333334f, 0.125f, 0.1666667f, 0.25f,
                                         0.3333334f, 0.5f, 1.0f, 2.0f, 3.0f,
                                         4.0f, 6.0f, 8.0f, 12.0f, 16.0f };

    // No tempo, a tempo of 0 or below, or one that is not a number at all:
    // 100 beats per minute, so no synced rate becomes 0, negative or infinite.
    if (! (tempo > 0.0f && bits::isFinite (tempo)))
        tempo = 100.0f;

    if (! (noteValue > 0.0f && noteValue < 16.0f))
        return 100.0f;
    const float nearest = std::round (noteValue); // halves away from zero
    if (nearest < 1.0f || nearest > 15.0f)
        return 100.0f;
    return tempo * factors[static_cast<int> (nearest) - 1];
}

//==============================================================================
void Modulation::prepare (float enginePeriod) noexcept
{
    for (int i = 0; i < numLfos; ++i)
        lfos[(std::size_t) i].prepare (enginePeriod, i);
    envelope.prepare (enginePeriod);
}

void Modulation::clear() noexcept
{
    for (auto& lfo : lfos)
        lfo.clear();
    envelope.clear();
    amounts.fill (0.0f);
    sourceValues.fill (0.0f);
}

void Modulation::applyLfoParameters (const std::array<LfoParameters, numLfos>& parameters) noexcept
{
    for (std::size_t i = 0; i < (std::size_t) numLfos; ++i)
    {
        lfos[i].setRate (parameters[i].rate);
        lfos[i].setPhaseOffsetDegrees (parameters[i].phaseDegrees);
        lfos[i].setShape (parameters[i].shape);
    }
}

void Modulation::advanceLfos (int steps) noexcept
{
    // A block without an engine sample leaves every LFO where it is.
    if (steps <= 0)
        return;

    // All but the last step: the eight phases advance side by side, counting
    // their wraps, with exactly the arithmetic of stepping each LFO alone.
    alignas (16) float phase[numLfos];
    alignas (16) float increment[numLfos];
    std::int32_t wraps[numLfos] {};
    for (std::size_t i = 0; i < (std::size_t) numLfos; ++i)
    {
        phase[i] = lfos[i].phase;
        increment[i] = lfos[i].phaseIncrement;
    }
    const float period = lfos[0].twoPi;

    using kit::lanes::Float4;
    Float4 low = Float4::load (phase), high = Float4::load (phase + 4);
    const Float4 lowIncrement = Float4::load (increment), highIncrement = Float4::load (increment + 4);
    const Float4 periods = Float4::set (period);

    for (int remaining = steps - 1; remaining > 0;)
    {
        // Steps that no phase can wrap in: each add rounds by at most 2.5e-7
        // below 2 pi, so a phase at most (2 pi - p) / (increment + 2.5e-7) - 1
        // steps on stays below 2 pi.
        low.store (phase);
        high.store (phase + 4);
        int safe = remaining;
        for (std::size_t i = 0; i < (std::size_t) numLfos && safe > 0; ++i)
        {
            if (! (phase[i] <= period))
                safe = 0;
            else if (increment[i] > 0.0f)
            {
                const float room = (period - phase[i]) / (increment[i] + 2.5e-7f) - 1.0f;
                if (room < static_cast<float> (safe))
                    safe = room > 0.0f ? static_cast<int> (room) : 0;
            }
        }

        if (safe > 0)
        {
            for (int n = 0; n < safe; ++n)
            {
                low = low + lowIncrement;
                high = high + highIncrement;
            }
            remaining -= safe;
            continue;
        }

        // A step that may wrap.
        low = low + lowIncrement;
        high = high + highIncrement;
        const kit::lanes::Mask4 lowWraps = low > periods, highWraps = high > periods;
        low = kit::lanes::select (lowWraps, low - periods, low);
        high = kit::lanes::select (highWraps, high - periods, high);
        alignas (16) float wrappedLow[4], wrappedHigh[4];
        kit::lanes::select (lowWraps, Float4::set (1.0f), Float4::set (0.0f)).store (wrappedLow);
        kit::lanes::select (highWraps, Float4::set (1.0f), Float4::set (0.0f)).store (wrappedHigh);
        for (std::size_t i = 0; i < 4; ++i)
        {
            wraps[i] += wrappedLow[i] > 0.0f ? 1 : 0;
            wraps[i + 4] += wrappedHigh[i] > 0.0f ? 1 : 0;
        }
        --remaining;
    }
    low.store (phase);
    high.store (phase + 4);

    for (std::size_t i = 0; i < (std::size_t) numLfos; ++i)
    {
        auto& lfo = lfos[i];
        lfo.phase = phase[i];
        if (lfo.shape == Lfo::sampleAndHold)
            for (std::int32_t w = 0; w < wraps[i]; ++w)
                lfo.stepMap();
        lfo.advance (1);
    }
}

bool Modulation::update (const ModulationInputs& in, LinearSmoother& mpeSlide, LinearSmoother& mpePressure) noexcept
{
    if (! in.anyVoiceActive && ! in.audioInputWasActive)
    {
        clear();
        return false;
    }

    // LFOs.
    for (std::size_t i = 0; i < (std::size_t) numLfos; ++i)
    {
        const auto& p = in.lfos[i];
        auto& lfo = lfos[i];
        lfo.setRate (p.sync ? tempoSyncRate (in.tempo, p.note) / 60.0f : p.rate);
        lfo.setPhaseOffsetDegrees (p.phaseDegrees);
        lfo.setShape (p.shape);
    }
    advanceLfos (in.engineSamples);
    for (std::size_t i = 0; i < (std::size_t) numLfos; ++i)
        sourceValues[i] = lfos[i].value;

    // Envelope and the two level followers.
    sourceValues[envelopeSource] = envelope.advance (in.engineSamples);
    sourceValues[amLevelSource] = in.amLevel;
    sourceValues[granularLevelSource] = in.granularLevel;

    // MIDI sources; in MPE mode slide and pressure glide, one step per host sample.
    midiSourceValues = in.midiSources;
    if (in.mpeMode)
    {
        for (int n = 0; n < in.hostSamples; ++n)
        {
            mpeSlide.next (in.rawMpeSlide);
            mpePressure.next (in.rawMpePressure);
        }
        midiSourceValues[mpeSlideSource] = mpeSlide.value;
        midiSourceValues[mpePressureSource] = mpePressure.value;
    }

    // Rows, in order; a later row overwrites an earlier one with the same target.
    std::array<float, numRowSources> sources {};
    for (std::size_t j = 0; j < (std::size_t) numSourceValues; ++j)
        sources[j] = sourceValues[j];
    for (std::size_t j = 0; j < (std::size_t) numMidiSources; ++j)
        sources[(std::size_t) numSourceValues + j] = midiSourceValues[j];

    for (const auto& row : in.rows)
    {
        if (! ModTargetRanges::isTarget (row.target))
            continue;
        float sum = 0.0f;
        for (std::size_t j = 0; j < (std::size_t) numRowSources; ++j)
        {
            // Depths from -1 to 1 are a dead zone.
            const float depth = row.depths[j];
            if (depth < -1.0f || depth > 1.0f)
                sum += depth * 0.01f * sources[j];
        }
        // A sum that is not a number gives no modulation.
        amounts[(std::size_t) (row.target - 1)] = sum > -1.0f ? (sum < 1.0f ? sum : 1.0f) : (sum <= -1.0f ? -1.0f : 0.0f);
    }
    return true;
}
} // namespace orvana
