#include "engine/drive/Preamp.h"

#include <bit>

namespace orvana
{

void Preamp::init() noexcept
{
    inputHighPass.init();
    inputHighPass.setCutoffTarget (highPassFrequency);
    inputHighPass.setResonanceTarget (0.5f);

    // The shelf's tangent is taken at 200 Hz while its cutoff sits at
    // 200 x sqrt (gain) Hz.
    shelf.init();
    shelf.section.tuningWeight = 0.0f;
    shelf.setFrequency (shelfFrequency);
    shelf.setGain (fastExp2 (3.321928f)); // about +20 dB

    bell.init();
    bell.setGain (1.0f);
    bell.setBandwidth (bellBandwidth);
    bell.section.setCutoffTarget (bellFrequency);

    saturator.init();
    saturator.setDriveTarget (saturatorDrive);
    saturator.setBiasTarget (0.0f);
    saturator.setNormalise (true);

    cutFilter.init();
    cutFilter.setCutoffTarget (initialCutFrequency);

    outputGain.init (1.0f, 0.005f);

    inputHighPassState = {};
    shelfState = {};
    bellState = {};
    saturatorState = {};
    cutFilterState = {};
}

void Preamp::prepare (double sampleRate) noexcept
{
    inputHighPass.prepare (sampleRate);
    shelf.prepare (sampleRate); // a forced update: the weights jump to gain and 1 - gain
    bell.prepare (sampleRate);
    saturator.prepare (sampleRate);
    cutFilter.prepare (sampleRate);
    outputGain.prepare (sampleRate);

    inputHighPass.snapToTargets();
    saturator.jumpToTargets();
}

bool Preamp::controlsAtRest() const noexcept
{
    // A value at rest is one its smoothing step leaves as it is, bit for bit
    // (a step from -0 to a target of -0 gives +0, so equality alone would not do).
    auto still = [] (const SmoothedParam& p)
    {
        return p.smoother.dirtyFlags == 0
               && std::bit_cast<std::uint32_t> (p.smoother.step (p.value, p.target)) == std::bit_cast<std::uint32_t> (p.value);
    };
    const SvfSection& section = bell.section;
    return bell.dirtyFlags == 0
           && still (bell.dry) && still (bell.lowpass) && still (bell.bandpass) && still (bell.highpass)
           && section.cutoff == section.cutoffTarget && section.resonance == section.resonanceTarget
           && section.tuningFrequency == section.tuningTarget()
           && cutFilter.cutoff == cutFilter.cutoffTarget && cutFilter.tuning == cutFilter.tuningTarget()
           && still (outputGain);
}

} // namespace orvana
