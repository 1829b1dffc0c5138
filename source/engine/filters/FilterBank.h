#pragma once

// One filter stage of the four buses: a trapezoidal state-variable filter
// whose coefficients (smoothed cutoff and resonance) are shared by the buses,
// with one state per bus, and low-pass, band-pass and high-pass outputs at once.
//
// The bus states are kept as four lanes (one array per quantity), so one call
// steps the four buses together in one vector.

#include "engine/kit/Constants.h"
#include "engine/kit/DspKit.h"
#include "engine/kit/Lanes4.h"

#include <array>
#include <cstdint>

namespace orvana
{
struct FilterBank
{
    static constexpr int numBuses = orvana::numBuses;
    using Buses = std::array<float, numBuses>;

    // Responses a filter type picks.
    static constexpr std::int32_t lowPass = 1, bandPass = 2, highPass = 3;

    SvfSection section;

    // The bus states: the last outputs of each bus.
    alignas (16) Buses hp {};
    alignas (16) Buses lp {};
    alignas (16) Buses bp {};
    // The section's cutoff when the states were last stepped; all four buses
    // are always stepped together, so they share it.
    float lastCutoff = 1000.0f;

    FilterBank() noexcept { init(); }

    // Smoothing time 5 ms, snap 0.001, targets 1000 Hz and resonance 0.5.
    void init() noexcept
    {
        section.init();
        lastCutoff = section.cutoffTarget;
    }

    // The rate constants of the engine rate (44100 or 48000).
    void prepare (double engineRate) noexcept { section.prepare (engineRate); }

    // Cutoff in Hz (after modulation) and the resonance parameter ("q1" to
    // "q3"), which the filter uses 1.2 times as its Q.
    void setTargets (float cutoffHz, float qParameter) noexcept
    {
        section.setCutoffTarget (cutoffHz);
        section.setResonanceTarget (qParameter * 1.2f);
    }

    // One sample of the four buses: one smoothing step of the coefficients,
    // then the four states in bus order. Any output set may be null.
    void processSample (const float* inputs, float* lpOut, float* bpOut, float* hpOut) noexcept
    {
        section.updateCoefficients (false);
        stepStates (inputs, { section.gPerHz, section.g, section.gPlusK, section.a1, section.cutoff });
        if (lpOut != nullptr)
            for (int k = 0; k < numBuses; ++k)
                lpOut[k] = lp[(std::size_t) k];
        if (bpOut != nullptr)
            for (int k = 0; k < numBuses; ++k)
                bpOut[k] = bp[(std::size_t) k];
        if (hpOut != nullptr)
            for (int k = 0; k < numBuses; ++k)
                hpOut[k] = hp[(std::size_t) k];
    }

    // The filter stage of the bus chain. A filter that is off neither touches
    // the buses nor steps: its states and smoothing hold until it is on
    // again. A filter that is on steps the bank and, for type 1, 2 or 3,
    // replaces every bus sample x by r w + x (1 - w), r being the low-pass,
    // band-pass or high-pass response and w the dry/wet as 0 to 1; any other
    // type leaves the buses as they are (the bank has still been stepped).
    void process (Buses& x, bool on, std::int32_t type, float wet) noexcept
    {
        if (! on)
            return;
        section.updateCoefficients (false);
        stepStates (x.data(), { section.gPerHz, section.g, section.gPlusK, section.a1, section.cutoff });
        mix (x, type, wet);
    }

    /** The filter stage over n samples at once: x[j] the four buses of sample
        j, wet[j] its dry/wet; exactly process (x[j], on, type, wet[j]) for
        j = 0, 1, .. n - 1. The coefficients of the run are computed first
        (SvfSection::updateCoefficientRun), so that a gliding cutoff costs its
        tangents four samples at a time. */
    void processRun (Buses* x, int n, bool on, std::int32_t type, const float* wet) noexcept
    {
        if (! on)
            return;
        constexpr int maxRun = SvfSection::maxRun;
        alignas (16) float gPerHz[maxRun], g[maxRun], gPlusK[maxRun], a1[maxRun], cutoff[maxRun];
        for (int start = 0; start < n; start += maxRun)
        {
            const int m = n - start < maxRun ? n - start : maxRun;
            section.updateCoefficientRun (m, gPerHz, g, gPlusK, a1, cutoff);
            for (int i = 0; i < m; ++i)
            {
                stepStates (x[start + i].data(), { gPerHz[i], g[i], gPlusK[i], a1[i], cutoff[i] });
                mix (x[start + i], type, wet[start + i]);
            }
        }
    }

private:
    // The section's coefficients of one step.
    struct StepCoefficients
    {
        float gPerHz, g, gPlusK, a1, cutoff;
    };

    // The picked response mixed into the buses.
    void mix (Buses& x, std::int32_t type, float wet) const noexcept
    {
        const Buses* response = type == lowPass ? &lp : type == bandPass ? &bp : type == highPass ? &hp : nullptr;
        // All dry: the buses stay exactly as they are (also a signed zero).
        if (response == nullptr || wet == 0.0f)
            return;
        using kit::lanes::Float4;
        const Float4 in = Float4::load (x.data());
        const Float4 r = Float4::load (response->data());
        (r * Float4::set (wet) + in * Float4::set (1.0f - wet)).store (x.data());
    }

    // One step of each bus state, the trapezoidal integrators rebuilt from the
    // last outputs with the previous step's g; the arithmetic of
    // SvfSection::step, on four lanes at once.
    void stepStates (const float* input, const StepCoefficients& c) noexcept
    {
        using kit::lanes::Float4;
        const Float4 gPrev = Float4::set (lastCutoff * c.gPerHz);
        const Float4 g = Float4::set (c.g);
        const Float4 hpLast = Float4::load (hp.data());
        const Float4 bpLast = Float4::load (bp.data());
        const Float4 s1 = bpLast + gPrev * hpLast;
        const Float4 s2 = Float4::load (lp.data()) + gPrev * bpLast;
        Float4 h = (Float4::load (input) - Float4::set (c.gPlusK) * s1 - s2) * Float4::set (c.a1);
        Float4 b = g * h + s1;
        Float4 l = g * b + s2;
        lastCutoff = c.cutoff;
        // Every non-finite term reaches lp; a bus state that went non-finite
        // (a NaN or infinite input) starts over from silence.
        const auto bad = kit::lanes::nonFinite (l);
        if (kit::lanes::any (bad)) [[unlikely]]
        {
            const Float4 zero = Float4::set (0.0f);
            h = kit::lanes::select (bad, zero, h);
            b = kit::lanes::select (bad, zero, b);
            l = kit::lanes::select (bad, zero, l);
        }
        h.store (hp.data());
        b.store (bp.data());
        l.store (lp.data());
    }
};
} // namespace orvana
