#include "engine/am/AmOscillator.h"

namespace orvana
{
namespace
{
using kit::lanes::Float4;

// The short recurrences of the four oscillators over a chunk: shape and phase
// offset glides and the phase. Calls emit (n, d, shape) with each sample's
// phase difference and shape; the waveform work in emit does not feed back,
// so the samples' waveforms can be computed side by side.
struct Recurrences
{
    Float4 shape, offset, phase;
    Float4 shapeGoal, offsetTarget, increment, period;
    float twoPi;

    template <bool gliding, typename Emit>
    void run (int numSamples, Emit&& emit) noexcept
    {
        for (int n = 0; n < numSamples; ++n)
        {
            if constexpr (gliding)
            {
                shape = amdetail::stepTowards (shape, shapeGoal);
                offset = amdetail::stepTowards (offset, offsetTarget);
            }
            emit (n, phase - offset, shape);

            // The phases advance; a wrap takes one period off.
            phase = phase + increment;
            phase = kit::lanes::select (phase > period, phase - period, phase);
            if (kit::lanes::any (phase > period)) [[unlikely]] // an increment above a whole period
                phase = kit::lanes::select (phase > period, amdetail::wrapIntoPeriod (phase, twoPi), phase);
        }
    }

    template <typename Emit>
    void run (int numSamples, Emit&& emit) noexcept
    {
        // Glides that have arrived (within a step of their targets) stay put.
        const Float4 step = Float4::set (0.001f);
        const auto arrived = [step] (Float4 v, Float4 target) { return kit::lanes::all ((target - v <= step) & (v - target <= step)); };
        if (arrived (shape, shapeGoal) && arrived (offset, offsetTarget))
            run<false> (numSamples, emit);
        else
            run<true> (numSamples, emit);
    }
};
} // namespace

void AmStage::render (int numSamples, float shapeTarget) noexcept
{
    numSamples = numSamples < 0 ? 0 : (numSamples > maxChunk ? maxChunk : numSamples);
    lastShapeTarget = shapeTarget;
    rendered = numSamples;
    next = 0;

    auto& o0 = oscillators[0];
    auto& o1 = oscillators[1];
    auto& o2 = oscillators[2];
    auto& o3 = oscillators[3];
    Recurrences r;
    r.shape = Float4::set (o0.shape, o1.shape, o2.shape, o3.shape);
    r.offset = Float4::set (o0.phaseOffset, o1.phaseOffset, o2.phaseOffset, o3.phaseOffset);
    r.phase = Float4::set (o0.phase, o1.phase, o2.phase, o3.phase);
    r.shapeGoal = Float4::set (shapeTarget);
    r.offsetTarget = Float4::set (o0.phaseOffsetTarget, o1.phaseOffsetTarget, o2.phaseOffsetTarget, o3.phaseOffsetTarget);
    r.increment = Float4::set (o0.phaseIncrement, o1.phaseIncrement, o2.phaseIncrement, o3.phaseIncrement);
    r.period = Float4::set (o0.twoPi);
    r.twoPi = o0.twoPi;

    const Float4 dt = Float4::set (o0.incrementTurns, o1.incrementTurns, o2.incrementTurns, o3.incrementTurns);
    const Float4 inverseDt = Float4::set (o0.inverseIncrementTurns, o1.inverseIncrementTurns, o2.inverseIncrementTurns,
                                          o3.inverseIncrementTurns);
    const kit::lanes::Mask4 squareLanes = Float4::set (o0.square ? 1.0f : 0.0f, o1.square ? 1.0f : 0.0f, o2.square ? 1.0f : 0.0f,
                                                  o3.square ? 1.0f : 0.0f)
                                     > Float4::set (0.5f);
    const bool allSquare = kit::lanes::all (squareLanes);
    const bool anySquare = kit::lanes::any (squareLanes);
    const Float4 zero = Float4::set (0.0f), one = Float4::set (1.0f);

    if (allSquare)
    {
        r.run (numSamples, [&] (int n, Float4 d, Float4)
               { amdetail::squareWave (d, shapeTarget, dt, inverseDt, o0.pi, o0.twoPi).store (modulators[(std::size_t) n].data()); });
    }
    else
    {
        // Sine-power, (sin^2 d)^(shape^5) - 1 where sin d > 0, else -1, in
        // three passes: the sine, then its logarithm, then the power.
        alignas (16) float differences[maxChunk][numBuses];
        alignas (16) float squares[maxChunk][numBuses]; // sin^2 d, or -1 where the wave is -1
        alignas (16) float exponents[maxChunk][numBuses];
        r.run (numSamples,
               [&] (int n, Float4 d, Float4 shape)
               {
                   const Float4 v = amdetail::sine (d);
                   const Float4 v2 = v * v;
                   // Below 1e-30 the power is far below float resolution next to 1.
                   const kit::lanes::Mask4 positive = (v > zero) & (v2 >= Float4::set (1.0e-30f));
                   kit::lanes::select (positive, v2, -one).store (squares[n]);
                   const Float4 s2 = shape * shape;
                   (s2 * s2 * shape).store (exponents[n]);
                   if (anySquare)
                       d.store (differences[n]);
               });
        for (int n = 0; n < numSamples; ++n)
        {
            const Float4 v2 = Float4::load (squares[n]);
            (Float4::load (exponents[n]) * amdetail::log2 (kit::lanes::select (v2 > zero, v2, one))).store (exponents[n]);
        }
        for (int n = 0; n < numSamples; ++n)
            kit::lanes::select (Float4::load (squares[n]) > zero, amdetail::exp2 (Float4::load (exponents[n])) - one, -one)
                .store (modulators[(std::size_t) n].data());

        // Oscillators set one by one may mix the modes.
        if (anySquare)
            for (int n = 0; n < numSamples; ++n)
            {
                float* m = modulators[(std::size_t) n].data();
                kit::lanes::select (squareLanes, amdetail::squareWave (Float4::load (differences[n]), shapeTarget, dt, inverseDt, o0.pi, o0.twoPi),
                               Float4::load (m))
                    .store (m);
            }
    }

    alignas (16) float shapes[numBuses], offsets[numBuses], phases[numBuses];
    r.shape.store (shapes);
    r.offset.store (offsets);
    r.phase.store (phases);
    for (std::size_t k = 0; k < (std::size_t) numBuses; ++k)
    {
        oscillators[k].shape = shapes[k];
        oscillators[k].phaseOffset = offsets[k];
        oscillators[k].phase = phases[k];
    }
}
} // namespace orvana
