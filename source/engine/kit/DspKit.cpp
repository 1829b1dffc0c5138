/*
 * Holds the set-up and control-rate code of the kit's smoothers and filter sections; the
 * per-sample paths are in DspKit.h. ParamSmoother turns smoothing times or corner frequencies into
 * one-pole coefficients lazily, through dirty flags. SvfSection and OnePoleSection each own a
 * smoother that glides their cutoff, tuning (prewarping) frequency and, for the SVF, resonance
 * towards targets, recomputing the prewarped coefficients as they move. OnePoleShelf and
 * MultiModeSvf wrap a section with smoothed mix weights. The expected order is init, then prepare
 * with the sample rate, then a coefficient update (or advance) before each processed sample;
 * updateCoefficientRun batches n of those updates.
 */
#include "engine/kit/DspKit.h"

#include "engine/kit/Lanes4.h"

namespace orvana
{

//==============================================================================
// ParamSmoother

void ParamSmoother::init() noexcept
{
    // The rate belongs to prepare and survives a re-initialisation.
    riseCoefficient = 0.0f;
    fallCoefficient = 0.0f;
    snapSquared = 0.0f;
    // An infinite corner is above maxCorner, so coefficientForCorner gives 0 and every step jumps
    // until a finite time is set.
    riseCorner = std::numeric_limits<float>::infinity();
    fallCorner = std::numeric_limits<float>::infinity();
    snap = 0.0f;
    // All flags set, so the next updateCoefficients recomputes both coefficients and the snap
    // square.
    dirtyFlags = allDirty;
}

void ParamSmoother::prepare (double sampleRate) noexcept
{
    // rate is fs / 2 pi, e.g. 48000 Hz gives about 7639.4; a zero, negative or NaN sample rate
    // gives 0, which makes every coefficient 0.
    rate = sampleRate > 0.0 ? static_cast<float> (sampleRate) * inverseTwoPiFloat : 0.0f;
    // Only rise and fall depend on the rate; snapSquared does not, but a pending snap flag is
    // handled by the same recompute.
    dirtyFlags |= riseDirty | fallDirty;
    recomputeDirty();
}

// corner = 1 / (2 pi seconds): 5 ms gives about 31.83 Hz, which at 48000 Hz becomes the
// coefficient 7639.4 / (7639.4 + 31.83), about 0.99585.
static float cornerForTime (float seconds) noexcept
{
    // A NaN time fails the comparison as well and jumps.
    return seconds >= 1.0e-9f ? inverseTwoPiFloat * fastReciprocal (seconds) : std::numeric_limits<float>::infinity();
}

void ParamSmoother::setTime (float seconds) noexcept
{
    const float corner = cornerForTime (seconds);
    setRiseCorner (corner);
    setFallCorner (corner);
}

void ParamSmoother::setRiseTime (float seconds) noexcept { setRiseCorner (cornerForTime (seconds)); }
void ParamSmoother::setFallTime (float seconds) noexcept { setFallCorner (cornerForTime (seconds)); }

void ParamSmoother::setRiseCorner (float hz) noexcept
{
    if (hz != riseCorner)
    {
        riseCorner = hz;
        dirtyFlags |= riseDirty;
    }
}

void ParamSmoother::setFallCorner (float hz) noexcept
{
    if (hz != fallCorner)
    {
        fallCorner = hz;
        dirtyFlags |= fallDirty;
    }
}

void ParamSmoother::setSnap (float threshold) noexcept
{
    if (threshold != snap)
    {
        snap = threshold;
        dirtyFlags |= snapDirty;
    }
}

float ParamSmoother::coefficientForCorner (float corner) const noexcept
{
    // Negative or NaN corners and corners beyond the limit jump; so does an
    // unprepared smoother (rate 0). Off the sample path, so a true division.
    if (! (corner >= 0.0f) || corner > maxCorner)
        return 0.0f;
    // With rate 0 and corner 0 the denominator is 0 and the result is 0, a jump, rather than a
    // division by zero.
    const float denominator = rate + corner;
    return denominator > 0.0f ? rate / denominator : 0.0f;
}

void ParamSmoother::recomputeDirty() noexcept
{
    if ((dirtyFlags & riseDirty) != 0)
        riseCoefficient = coefficientForCorner (riseCorner);
    if ((dirtyFlags & fallDirty) != 0)
        fallCoefficient = coefficientForCorner (fallCorner);
    if ((dirtyFlags & snapDirty) != 0)
        snapSquared = snap * snap;
    // Every flag is cleared, including ones whose term was not flagged.
    dirtyFlags = 0;
}

//==============================================================================
// SmoothedParam

void SmoothedParam::init (float initial, float timeSeconds) noexcept
{
    // init resets the corners but keeps the rate, so a smoother that was already prepared keeps
    // gliding at its sample rate.
    smoother.init();
    smoother.setTime (timeSeconds);
    // The coefficients are computed before the first step, so the first step already glides.
    smoother.updateCoefficients();
    value = target = bits::isFinite (initial) ? initial : 0.0f;
}

//==============================================================================
// SvfSection

void SvfSection::init() noexcept
{
    smoother.init();
    smoother.setTime (0.005f);
    // The 0.001 snap acts relatively on cutoff and tuning (stepRelativeSnap) and absolutely on
    // resonance (stepAbsoluteSnap).
    smoother.setSnap (0.001f);
    smoother.updateCoefficients();
    cutoffTarget = 1000.0f;
    resonanceTarget = 0.5f;
    tuningBase = 1000.0f;
    tuningWeight = 1.0f;
    // Computes the coefficients with the current piOverRate, which is for 44100 Hz until prepare
    // runs.
    snapToTargets();
}

void SvfSection::prepare (double sampleRate) noexcept
{
    // A zero, negative or NaN rate leaves the section unchanged.
    if (! (sampleRate > 0.0))
        return;
    smoother.prepare (sampleRate);
    const auto fs = static_cast<float> (sampleRate);
    piOverRate = piFloat / fs;
    // Keeps the tuning angle pi f / fs below pi / 2, where the tangent diverges: 48000 Hz allows
    // up to 23952 Hz.
    maxTuning = 0.499f * fs;
    // Coefficients for the new rate at once, so that a section never runs with
    // the tangent of another rate.
    computeTangent();
    computeDamping();
}

void SvfSection::snapToTargets() noexcept
{
    cutoff = cutoffTarget;
    resonance = resonanceTarget;
    tuningFrequency = tuningTarget();
    // The tangent comes first because computeDamping reads g.
    computeTangent();
    computeDamping();
}

void SvfSection::computeTangent() noexcept
{
    const float f = bits::clamp (tuningFrequency, minFrequency, maxTuning);
    // h is f / (2 fs) turns, the angle pi f / fs; 1000 Hz at 48000 Hz gives about 0.0104 turns and
    // a tangent of about 0.0655.
    const float h = f * piOverRate * inverseTwoPiFloat; // turns
    // sin (h) / sin (h + 1/4) is sin / cos, the tangent, computed with no division.
    tanAtTuning = fastSin (h) * fastReciprocal (fastSin (h + 0.25f));
    // g is taken as cutoff × tan (pi tuning / fs) / tuning, so g equals the exact prewarped value
    // when the cutoff sits at the tuning frequency.
    gPerHz = tanAtTuning * fastReciprocal (f);
    g = bits::atLeast (cutoff, 0.0f) * gPerHz;
}

void SvfSection::computeDamping() noexcept
{
    // k = 1 / Q: Q 0.5 gives k 2. a1 is 1 / (1 + g (g + k)), so it needs the current g.
    k = fastReciprocal (bits::atLeast (resonance, minResonance));
    gPlusK = g + k;
    a1 = fastReciprocal (1.0f + gPlusK * g);
}

void SvfSection::updateCoefficientRun (int n, float* gPerHzRun, float* gRun, float* gPlusKRun, float* a1Run,
                                       float* cutoffRun) noexcept
{
    namespace lanes = kit::lanes;
    using lanes::Float4;
    // n is clamped to 0..maxRun; with n 0 nothing is written and nothing moves.
    n = n < 0 ? 0 : (n > maxRun ? maxRun : n);
    const float tuningGoal = tuningTarget();

    // The glide, sample by sample; the targets stand still during the run, so
    // once nothing moves nothing moves again: `moving` samples lead the run.
    alignas (16) float tuningRun[maxRun + 3];
    alignas (16) float resonanceRun[maxRun + 3];
    std::uint8_t moves[maxRun];
    constexpr std::uint8_t cutoffBit = 1, tuningBit = 2, resonanceBit = 4;
    int moving = 0;
    // The smoother's coefficients are refreshed under the same condition as updateCoefficients
    // (false), which calls updateMoving.
    if (cutoff != cutoffTarget || resonance != resonanceTarget || tuningFrequency != tuningGoal)
        smoother.updateCoefficients();
    for (; moving < n; ++moving)
    {
        // The mask records which values moved at this sample, so the ordered pass recomputes only
        // what updateMoving would have recomputed.
        const std::uint8_t m = static_cast<std::uint8_t> ((cutoff != cutoffTarget ? cutoffBit : 0)
                                                          | (tuningFrequency != tuningGoal ? tuningBit : 0)
                                                          | (resonance != resonanceTarget ? resonanceBit : 0));
        if (m == 0)
            break;
        moves[moving] = m;
        if ((m & cutoffBit) != 0)
            cutoff = smoother.stepRelativeSnap (cutoff, cutoffTarget);
        if ((m & tuningBit) != 0)
            tuningFrequency = smoother.stepRelativeSnap (tuningFrequency, tuningGoal);
        if ((m & resonanceBit) != 0)
            resonance = smoother.stepAbsoluteSnap (resonance, resonanceTarget);
        cutoffRun[moving] = cutoff;
        tuningRun[moving] = tuningFrequency;
        resonanceRun[moving] = resonance;
    }

    if (moving > 0)
    {
        // Tangents (computeTangent) and damping reciprocals of every moving
        // sample, four at a time; the lanes past the run compute unused values.
        for (int i = moving; i < ((moving + 3) & ~3); ++i)
            tuningRun[i] = resonanceRun[i] = 1.0f;
        // A run of 5 moving samples is padded to 8. Lanes 5 to 7 of the inputs were set to 1 above
        // so that they stay finite, and their results are never read.
        alignas (16) float tangent[maxRun];
        alignas (16) float perHz[maxRun];
        alignas (16) float damping[maxRun];
        for (int i = 0; i < moving; i += 4)
        {
            const Float4 f = lanes::clamp (Float4::load (tuningRun + i), Float4::set (minFrequency), Float4::set (maxTuning));
            const Float4 h = f * Float4::set (piOverRate) * Float4::set (inverseTwoPiFloat);
            const Float4 t = lanes::fastSin (h) * lanes::fastReciprocal (lanes::fastSin (h + Float4::set (0.25f)));
            t.store (tangent + i);
            (t * lanes::fastReciprocal (f)).store (perHz + i);
            const Float4 q = Float4::load (resonanceRun + i);
            const Float4 minQ = Float4::set (minResonance);
            // select (q > minQ, q, minQ) is the lane form of atLeast, so a NaN resonance also
            // floors to minResonance.
            lanes::fastReciprocal (lanes::select (q > minQ, q, minQ)).store (damping + i);
        }

        // The dependent coefficients in order (updateMoving).
        for (int i = 0; i < moving; ++i)
        {
            // This pass must be serial: g carries over from the previous sample when only
            // resonance moves, and gPerHz carries over when only cutoff moves.
            const std::uint8_t m = moves[i];
            if ((m & tuningBit) != 0)
            {
                tanAtTuning = tangent[i];
                gPerHz = perHz[i];
            }
            if ((m & (cutoffBit | tuningBit)) != 0)
                g = bits::atLeast (cutoffRun[i], 0.0f) * gPerHz;
            if ((m & resonanceBit) != 0)
                k = damping[i];
            gPlusK = g + k;
            gPerHzRun[i] = gPerHz;
            gRun[i] = g;
            gPlusKRun[i] = gPlusK;
        }
        // Zero padding keeps the four-lane a1 pass on defined values (the padded lanes give 1);
        // the hold loop below overwrites any padded slot below n.
        for (int i = moving; i < ((moving + 3) & ~3) && i < maxRun; ++i)
            gRun[i] = gPlusKRun[i] = 0.0f;
        for (int i = 0; i < moving; i += 4)
        {
            const Float4 gi = Float4::load (gRun + i);
            lanes::fastReciprocal (Float4::set (1.0f) + Float4::load (gPlusKRun + i) * gi).store (a1Run + i);
        }
        // a1 ends as the last moving sample's, so the held tail and the next call continue from
        // it.
        a1 = a1Run[moving - 1];
    }

    // The rest of the run holds the last coefficients.
    for (int i = moving; i < n; ++i)
    {
        // For example, with n 64 and 10 moving samples, samples 10 to 63 repeat sample 9's
        // coefficients.
        gPerHzRun[i] = gPerHz;
        gRun[i] = g;
        gPlusKRun[i] = gPlusK;
        a1Run[i] = a1;
        cutoffRun[i] = cutoff;
    }
}

void SvfSection::updateMoving (bool force) noexcept
{
    // The smoother is refreshed before stepping, so a time change made since the last sample takes
    // effect on this step.
    smoother.updateCoefficients();
    const float tuningGoal = tuningTarget();
    const bool cutoffMoves = force || cutoff != cutoffTarget;
    const bool tuningMoves = force || tuningFrequency != tuningGoal;
    const bool resonanceMoves = force || resonance != resonanceTarget;

    if (cutoffMoves || tuningMoves)
    {
        if (cutoffMoves)
            cutoff = smoother.stepRelativeSnap (cutoff, cutoffTarget);
        if (tuningMoves)
        {
            tuningFrequency = smoother.stepRelativeSnap (tuningFrequency, tuningGoal);
            computeTangent(); // also g
        }
        else
        {
            // Only the cutoff moved, so the tangent taken at the tuning frequency is reused.
            g = bits::atLeast (cutoff, 0.0f) * gPerHz;
        }
    }

    if (resonanceMoves)
    {
        resonance = smoother.stepAbsoluteSnap (resonance, resonanceTarget);
        // computeDamping also refreshes gPlusK and a1 from the new g.
        computeDamping();
    }
    else
    {
        // Without a resonance move, g may still have changed, so gPlusK and a1 are refreshed here.
        gPlusK = g + k;
        a1 = fastReciprocal (1.0f + gPlusK * g);
    }
}

//==============================================================================
// OnePoleSection

void OnePoleSection::init() noexcept
{
    smoother.init();
    smoother.setTime (0.005f);
    smoother.setSnap (0.001f);
    smoother.updateCoefficients();
    cutoffTarget = 1000.0f;
    tuningWeight = 1.0f;
    tuningBase = 1000.0f;
    snapToTargets();
}

void OnePoleSection::prepare (double sampleRate) noexcept
{
    if (! (sampleRate > 0.0))
        return;
    smoother.prepare (sampleRate);
    piOverRate = piFloat / static_cast<float> (sampleRate);
    computeTangent();
    computeGains();
}

void OnePoleSection::snapToTargets() noexcept
{
    cutoff = cutoffTarget;
    tuning = tuningTarget();
    computeTangent();
    computeGains();
}

void OnePoleSection::computeTangent() noexcept
{
    // The angle is pi × tuning / fs, capped at 0.499 pi, just below where the tangent diverges.
    tanAtTuning = fastTan (bits::min (bits::atLeast (tuning, minFrequency) * piOverRate, maxAngle));
}

void OnePoleSection::computeGains() noexcept
{
    const float c = bits::atLeast (cutoff, minFrequency);
    const float t = bits::atLeast (tuning, minFrequency);
    inverseCutoff = fastReciprocal (c);
    // With g = tan × c / t, lpGain = c / (1 + g) and hpFeedback = g / (1 + g). At c = t = 1000 Hz
    // and 48000 Hz, g is about 0.0655, giving lpGain about 938.5 and hpFeedback about 0.0615.
    const float inverseDenominator = fastReciprocal (tanAtTuning * c + t);
    lpGain = c * t * inverseDenominator;
    hpFeedback = tanAtTuning * c * inverseDenominator;
}

void OnePoleSection::updateMoving (bool force) noexcept
{
    smoother.updateCoefficients();
    const float tuningGoal = tuningTarget();
    const bool cutoffMoves = force || cutoff != cutoffTarget;
    const bool tuningMoves = force || tuning != tuningGoal;
    if (tuningMoves)
    {
        // Tuning steps first, so the tangent is current before computeGains, which runs whether
        // the cutoff, the tuning or both moved.
        tuning = smoother.stepRelativeSnap (tuning, tuningGoal);
        computeTangent();
    }
    if (cutoffMoves)
        cutoff = smoother.stepRelativeSnap (cutoff, cutoffTarget);
    computeGains();
}

//==============================================================================
// OnePoleShelf

void OnePoleShelf::init() noexcept
{
    section.init();
    dryWeight.init (1.0f);
    lowpassWeight.init (0.0f);
    shelfFrequency = 1000.0f;
    frequencyWeight = 1.0f;
    frequencyBase = 1000.0f;
    shelfGain = 1.0f;
    changed = true;
}

void OnePoleShelf::prepare (double sampleRate) noexcept
{
    section.prepare (sampleRate);
    dryWeight.prepare (sampleRate);
    lowpassWeight.prepare (sampleRate);
    // The forced update fixes the section's coefficients and the weights for the new rate in one
    // go.
    update (true);
}

void OnePoleShelf::setGain (float linear) noexcept
{
    if (bits::isFinite (linear) && linear != shelfGain)
    {
        shelfGain = linear;
        changed = true;
    }
}

void OnePoleShelf::setFrequency (float hz) noexcept
{
    if (bits::isFinite (hz) && hz != shelfFrequency)
    {
        shelfFrequency = hz;
        changed = true;
    }
}

void OnePoleShelf::update (bool force) noexcept
{
    if (! changed && ! force)
        return;
    // A frequencyWeight of 1 puts the section's tuningBase at shelfFrequency; a weight of 0 keeps
    // it at frequencyBase.
    section.tuningBase = frequencyBase + (shelfFrequency - frequencyBase) * frequencyWeight;
    // A gain of 4 (about +12 dB) at 1000 Hz places the cutoff near 2000 Hz; a zero or negative
    // gain gives cutoff 0, since fastSqrt returns 0.
    section.cutoffTarget = fastSqrt (shelfGain) * shelfFrequency;
    // The cutoff and tuning are set directly, so the shelf jumps instead of gliding.
    section.cutoff = section.cutoffTarget;
    section.tuning = section.tuningTarget();
    dryWeight.setTarget (shelfGain);
    // dry = gain and lowpass = 1 − gain give gain × x + (1 − gain) × lp, which is lp + gain (x −
    // lp).
    lowpassWeight.setTarget (1.0f - shelfGain);
    // Forced, because the values already equal their targets and an unforced update would skip the
    // coefficients.
    section.updateCoefficients (true);
    dryWeight.jumpToTarget();
    lowpassWeight.jumpToTarget();
    changed = false;
}

//==============================================================================
// MultiModeSvf

void MultiModeSvf::initWithoutBell() noexcept
{
    section.init();
    dry.init (1.0f);
    lowpass.init (0.0f);
    bandpass.init (0.0f);
    highpass.init (0.0f);
}

void MultiModeSvf::init() noexcept
{
    initWithoutBell();
    // 2^2.5431066 is about 5.8284, which at gain 1 gives sqrt (5.8284) / 4.8284 = 0.5, the same Q
    // as the fixed resonance.
    bandwidth = 2.5431066f;
    bellA = fastExp2 (bandwidth);
    fixedResonance = 0.5f;
    gain = 1.0f;
    gainMode = true;
    // All flags set, so the first updateGainCoefficients sets the resonance and band-pass weight
    // targets.
    dirtyFlags = fixedResonanceDirty | gainDirty | bandwidthDirty;
}

void MultiModeSvf::prepare (double sampleRate) noexcept
{
    section.prepare (sampleRate);
    dry.prepare (sampleRate);
    lowpass.prepare (sampleRate);
    bandpass.prepare (sampleRate);
    highpass.prepare (sampleRate);
}

void MultiModeSvf::setGain (float linear) noexcept
{
    if (bits::isFinite (linear) && linear != gain)
    {
        gain = linear;
        dirtyFlags |= gainDirty;
    }
}

void MultiModeSvf::setBandwidth (float octaves) noexcept
{
    if (! bits::isFinite (octaves))
        return;
    // A bandwidth of 0 would make 2^bandwidth - 1 vanish and the bell's Q infinite.
    octaves = bits::atLeast (octaves, minBandwidth);
    if (octaves != bandwidth)
    {
        bandwidth = octaves;
        dirtyFlags |= bandwidthDirty;
    }
}

void MultiModeSvf::setFixedResonance (float q) noexcept
{
    if (bits::isFinite (q) && q != fixedResonance)
    {
        fixedResonance = q;
        dirtyFlags |= fixedResonanceDirty;
    }
}

void MultiModeSvf::setGainMode (bool on) noexcept
{
    if (on != gainMode)
    {
        gainMode = on;
        // Switching modes marks every field, so the newly chosen mode's targets are recomputed
        // even if nothing else changed.
        dirtyFlags |= fixedResonanceDirty | gainDirty | bandwidthDirty;
    }
}

void MultiModeSvf::setWeightTargets (float dryW, float lowpassW, float bandpassW, float highpassW) noexcept
{
    dry.setTarget (dryW);
    lowpass.setTarget (lowpassW);
    bandpass.setTarget (bandpassW);
    highpass.setTarget (highpassW);
}

void MultiModeSvf::recomputeGainCoefficients() noexcept
{
    if (gainMode)
    {
        if ((dirtyFlags & (gainDirty | bandwidthDirty)) != 0)
        {
            if ((dirtyFlags & bandwidthDirty) != 0)
                bellA = fastExp2 (bandwidth);
            // The band-pass output peaks at Q; (gain - 1) / Q of it on top of the
            // dry signal makes a bell of the given gain.
            const float q = bits::atLeast (fastSqrt (gain * bellA) * fastReciprocal (bellA - 1.0f), minQ);
            section.setResonanceTarget (q);
            bandpass.setTarget ((gain - 1.0f) * fastReciprocal (q));
        }
    }
    else if ((dirtyFlags & (fixedResonanceDirty | gainDirty)) != 0)
    {
        const float q = bits::atLeast (fixedResonance, minQ);
        // The section receives fixedResonance unfloored, and computeDamping floors it at the same
        // minResonance.
        section.setResonanceTarget (fixedResonance);
        bandpass.setTarget ((gain - 1.0f) * fastReciprocal (q));
    }
    // The flags are cleared in both modes, so a field the current mode ignores is recomputed only
    // after a change of mode.
    dirtyFlags = 0;
}

void MultiModeSvf::snapToTargets() noexcept
{
    // The gain coefficients set the resonance and band-pass targets first, so the jumps below land
    // on them.
    updateGainCoefficients();
    updateWeightCoefficients();
    section.snapToTargets();
    dry.jumpToTarget();
    lowpass.jumpToTarget();
    bandpass.jumpToTarget();
    highpass.jumpToTarget();
}

//==============================================================================
// AdaaSaturator

void AdaaSaturator::init() noexcept
{
    smoother.init();
    smoother.setTime (0.005f);
    smoother.setSnap (0.001f);
    smoother.updateCoefficients();
    bias = biasTarget = 0.0f;
    drive = driveTarget = 1.0f;
    normalise = false;
    // With bias 0 and drive 1, updateDerived gives shapedBias f (0) = 0 and inverseDrive 1.
    updateDerived();
}

} // namespace orvana
