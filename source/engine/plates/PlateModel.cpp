#include "engine/plates/PlateModel.h"

#include "engine/kit/DspKit.h"

#include <algorithm>
#include <cmath>

namespace orvana
{

PlateModeSet PlateModeSet::of (const plates::PlateModeData& data) noexcept
{
    PlateModeSet set;
    const plates::Bank banks[] { plates::Bank::A, plates::Bank::B, plates::Bank::C };
    for (std::size_t k = 0; k < 3; ++k)
    {
        set.frequencies[k] = plates::bankModeFrequencies (data, banks[k]);
        set.gains[k] = plates::bankModeGains (data, banks[k]);
    }
    set.decayTable = data.decayTable;
    set.inputGain = data.inputGain;
    return set;
}

//==============================================================================
PlateModel::PlateModel() noexcept
{
    for (std::size_t r = 0; r < plates::decayRows; ++r)
        decayTable[r].fill (static_cast<double> (r + 1));
    reset();
}

void PlateModel::prepare (bool rate44, int type) noexcept
{
    prepare (rate44, PlateModeSet::of (plates::plateModeData (type)));
    plateType = (type >= 1 && type <= 3) ? type : 4;
}

void PlateModel::prepare (bool rate44, const PlateModeSet& set) noexcept
{
    samplePeriod = rate44 ? 1.0 / 44100.0 : 1.0 / 48000.0;
    quietSamples = static_cast<std::int32_t> (std::lround (quietSeconds / samplePeriod));

    if (set.decayTable != nullptr)
        decayTable = *set.decayTable;
    else
        for (std::size_t r = 0; r < plates::decayRows; ++r)
            decayTable[r].fill (static_cast<double> (r + 1));
    inputGain = bits::isFinite (set.inputGain) ? set.inputGain : 0.0f;

    forEachBank ([&] (auto& bank, int k)
    {
        constexpr int capacity = static_cast<int> (sizeof (bank.gain) / sizeof (bank.gain[0]));
        const auto& frequencies = set.frequencies[static_cast<std::size_t> (k)];
        const auto& gains = set.gains[static_cast<std::size_t> (k)];
        const int count = static_cast<int> (std::min ({ frequencies.size(), gains.size(), static_cast<std::size_t> (capacity) }));
        bank.modes = count;
        bank.padded = std::min (capacity, (count + plates::layoutLanes - 1) / plates::layoutLanes * plates::layoutLanes);

        const double stepPeriod = bankStride[static_cast<std::size_t> (k)] * samplePeriod;
        for (int m = 0; m < capacity; ++m)
        {
            const bool used = m < count;
            const double w = used ? frequencies[static_cast<std::size_t> (m)] : 0.0;
            const float g = used ? gains[static_cast<std::size_t> (m)] : 0.0f;
            bank.frequency[m] = std::isfinite (w) ? w : 0.0;
            bank.gain[m] = bits::isFinite (g) ? g : 0.0f;
            const double halfSine = std::sin (0.5 * bank.frequency[m] * stepPeriod);
            bank.halfAngleSine2[m] = used ? halfSine * halfSine : 0.0;

            // The band whose edge is the first at or above the mode's frequency;
            // the last band takes everything above.
            const double hz = bank.frequency[m] / (2.0 * pi);
            const auto edge = std::lower_bound (plates::bandEdgesHz.begin(), plates::bandEdgesHz.end(), hz);
            bank.band[m] = static_cast<std::uint8_t> (std::min<std::ptrdiff_t> (edge - plates::bandEdgesHz.begin(),
                                                                                  static_cast<std::ptrdiff_t> (plates::decayBands) - 1));
        }
    });

    chooseForms();
    reset();
    recomputeCoefficients (false);
}

// The lowest bank keeps the delta form: its slow modes turn by small angles
// per step, where rounding in the plain form would excite them audibly (to
// about -80 dB). The higher banks' modes turn by a radian or more per step;
// they run in the plain form up to where its a1 would no longer be exactly the
// delta form's (recomputeCoefficients).
void PlateModel::chooseForms() noexcept
{
    forEachBank ([&] (auto& bank, int k)
    {
        bank.plainAllowed = k != bankA && ! referenceKernel;
        bank.groupsSleep = ! referenceKernel;
        bank.inputFloor = groupWakeLevel * std::abs (inputGain);
    });
}

void PlateModel::setReferenceKernelForTest (bool reference) noexcept
{
    referenceKernel = reference;
    chooseForms();
    reset();
    recomputeCoefficients (false);
}

//==============================================================================
std::array<double, plates::decayBands> PlateModel::decayProfile (double d) const noexcept
{
    std::array<double, plates::decayBands> p {};
    if (d < 1.0)
    {
        for (std::size_t b = 0; b < plates::decayBands; ++b)
            p[b] = decayTable[0][b] * d;
    }
    else if (d < 10.0)
    {
        const double whole = std::floor (d);
        const auto i = static_cast<std::size_t> (whole) - 1;
        const double f = d - whole;
        for (std::size_t b = 0; b < plates::decayBands; ++b)
            p[b] = (1.0 - f) * decayTable[i][b] + f * decayTable[i + 1][b];
    }
    else
    {
        p = decayTable[plates::decayRows - 1];
    }
    return p;
}

void PlateModel::setDecay (float decay) noexcept
{
    if (! bits::isFinite (decay) || ! (std::abs (decay - lastDecay) > decayHysteresis))
        return;
    lastDecay = decay;
    // After a restart the plate sleeps with cleared states until it wakes, and
    // asleep it reads no coefficient: they are computed once, on waking.
    if (! coefficientsPending)
        recomputeCoefficients (true);
}

// Everything that does not depend on the decay (each mode's angle and band)
// is kept from prepare; per decay only the 29 bands of each bank need an
// exponential, and each mode takes its band's values.
//
// With r = exp (-sigma delta) and the angular step w delta of a mode:
//     a1 = -2 r cos (w delta),  a2 = r^2,  b = k^2 (1 - sigma delta)
// and the delta form's e = 1 + a1 + a2 = (1 - r)^2 + 4 r sin^2 (w delta / 2),
// which is computed in this form so that it keeps its precision when it is
// small. The plain form's a1 is e - 1 - a2 from the single-precision e and a2,
// which single precision holds exactly wherever |a1| < 1 (the terms are whole
// multiples of 2^-24): so a mode turns at the same rate in either form, and a
// long tail does not drift in phase from one form to the other.
void PlateModel::recomputeCoefficients (bool keepStates) noexcept
{
    coefficientsPending = false;
    const auto profile = decayProfile (static_cast<double> (lastDecay));

    forEachBank ([&] (auto& bank, int k)
    {
        const double stride = bankStride[static_cast<std::size_t> (k)];
        const double delta = stride * samplePeriod;

        std::array<double, plates::decayBands> radius {};
        std::array<double, plates::decayBands> oneMinusRadiusSquared {};
        std::array<double, plates::decayBands> radiusSquared {};
        std::array<double, plates::decayBands> scale {};
        std::array<float, plates::decayBands> stateRatio {};
        for (std::size_t b = 0; b < plates::decayBands; ++b)
        {
            const double tau = std::max (profile[b], minDecayTime);
            const double sigmaDelta = decayConstant / (2.0 * tau) * delta;
            radius[b] = std::exp (-sigmaDelta);
            const double oneMinusRadius = -std::expm1 (-sigmaDelta);
            oneMinusRadiusSquared[b] = oneMinusRadius * oneMinusRadius;
            radiusSquared[b] = std::exp (-2.0 * sigmaDelta);
            scale[b] = stride * stride * (1.0 - sigmaDelta);
            // The states are y / b: a new b rescales them so that y carries on.
            stateRatio[b] = keepStates ? static_cast<float> (bank.inputScale[b] / scale[b]) : 1.0f;
        }

        int exactUpTo = bank.modes;
        for (int m = 0; m < bank.modes; ++m)
        {
            const std::size_t b = bank.band[m];
            bank.a2[m] = static_cast<float> (radiusSquared[b]);
            bank.e[m] = static_cast<float> (oneMinusRadiusSquared[b] + 4.0 * radius[b] * bank.halfAngleSine2[m]);
            bank.a1[m] = static_cast<float> (plates::plainA1 (bank.a2[m], bank.e[m]));
            if (static_cast<double> (bank.a1[m]) != plates::plainA1 (bank.a2[m], bank.e[m]))
                exactUpTo = std::min (exactUpTo, m);
            bank.weight[m] = static_cast<float> (static_cast<double> (bank.gain[m]) * scale[b]);
            bank.state1[m] *= stateRatio[b];
            bank.state2[m] *= stateRatio[b];
        }
        // Padding: silent, and its state simply follows the input (e = 1,
        // a1 = a2 = 0: z = u).
        for (int m = bank.modes; m < bank.padded; ++m)
        {
            bank.a1[m] = bank.a2[m] = bank.weight[m] = 0.0f;
            bank.e[m] = 1.0f;
            bank.state1[m] = bank.state2[m] = 0.0f;
        }
        bank.inputScale = scale;

        // The plain part ends at the vector layout's boundary below the first
        // mode whose a1 is not exact. A move of the boundary hands modes from
        // one form to the other: z1 and z2 (plain) from and to z and v = z - z2.
        const int plainModes = bank.plainAllowed ? exactUpTo / plates::layoutLanes * plates::layoutLanes : 0;
        // The plain part's weighted sum then starts from its new modes.
        if (plainModes != bank.plainModes)
        {
            for (int m = std::min (plainModes, bank.plainModes); m < std::max (plainModes, bank.plainModes); ++m)
                bank.state2[m] = bank.state1[m] - bank.state2[m];
            double sum = 0.0;
            for (int m = 0; m < plainModes; ++m)
                sum += static_cast<double> (bank.weight[m]) * bank.state1[m];
            bank.previousSum = static_cast<float> (sum);
            bank.plainModes = plainModes;
        }
    });
}

//==============================================================================
void PlateModel::reset() noexcept
{
    bankAInput.clear();
    bankAOutput.clear();
    bankBInput.clear();
    bankBOutput.clear();
    forEachBank ([] (auto& bank, int)
    {
        std::fill (std::begin (bank.state1), std::end (bank.state1), 0.0f);
        std::fill (std::begin (bank.state2), std::end (bank.state2), 0.0f);
        std::fill (std::begin (bank.asleep), std::end (bank.asleep), std::uint8_t { 0 });
        bank.previousSum = 0.0f;
        bank.plainSleep = {};
        bank.deltaSleep = {};
    });
    phaseCounter = 0;
    quietCount = 0;
    awake = false;
}

// The coefficients wait for the plate to wake (processBlock): every decay
// set until then only moves lastDecay, and the one computation on waking
// gives exactly what a new plate computes for its last decay, the states
// being clear either way. A host's stop then costs the audio thread no
// recomputation of thousands of modes, however many decays the block sets.
void PlateModel::restart() noexcept
{
    reset();
    lastDecay = initialDecay;
    coefficientsPending = true;
}

float PlateModel::processSample (float input) noexcept
{
    float output = 0.0f;
    processBlock (&input, &output, 1);
    return output;
}

void PlateModel::processBlock (const float* input, float* output, int numSamples) noexcept
{
    int i = 0;
    while (i < numSamples)
    {
        if (! awake)
        {
            // Asleep: a comparison per sample until the input wakes the plate.
            // A NaN compares false and so never wakes it.
            while (i < numSamples && ! (bits::abs (input[i]) >= wakeLevel && bits::isFinite (input[i])))
                output[i++] = 0.0f;
            if (i == numSamples)
                return;
            if (coefficientsPending) [[unlikely]]
                recomputeCoefficients (false);
            awake = true;
            quietCount = 0;
        }

        const int n = std::min (numSamples - i, maxPass);
        const int slept = runAwake (input + i, output + i, n);
        // After a sleep the rest of the pass starts over, asleep.
        i += slept >= 0 ? slept + 1 : n;
    }
}

int PlateModel::runAwake (const float* input, float* output, int n) noexcept
{
    // The bank inputs of the whole pass first: they depend on the input alone.
    takePassInput (input, n);
    plates::runLowpass (plates::LowpassDesign::quarterBand, bankAInput, passInput, filteredA, n);
    plates::runLowpass (plates::LowpassDesign::halfBand, bankBInput, passInput, filteredB, n);
    const bool finite = runBanks (n);
    plates::runLowpass (plates::LowpassDesign::quarterBand, bankAOutput, filteredA, filteredA, n);
    plates::runLowpass (plates::LowpassDesign::halfBand, bankBOutput, filteredB, filteredB, n);
    return finishPass (output, n, finite);
}

void PlateModel::processBlocks (std::array<PlateModel, 4>& plates, const float* const input[4], float* const output[4],
                                int numSamples) noexcept
{
    for (int i = 0; i < numSamples;)
    {
        const int n = std::min (numSamples - i, maxPass);

        // The plates awake at the start of the pass run it together, their
        // low-passes as the lanes of one vector; the others run on their own
        // (asleep, a comparison per sample; waking within the pass, alone up
        // to its end).
        std::array<bool, 4> together {};
        int count = 0;
        for (std::size_t k = 0; k < 4; ++k)
        {
            together[k] = plates[k].awake;
            count += together[k] ? 1 : 0;
        }
        for (std::size_t k = 0; k < 4; ++k)
            if (count < 2 || ! together[k])
                plates[k].processBlock (input[k] + i, output[k] + i, n);

        if (count >= 2)
        {
            plates::LowpassHistory* inputA[4] {};
            plates::LowpassHistory* inputB[4] {};
            plates::LowpassHistory* outputA[4] {};
            plates::LowpassHistory* outputB[4] {};
            const float* passIn[4] {};
            float* filteredAOf[4] {};
            float* filteredBOf[4] {};
            for (std::size_t k = 0; k < 4; ++k)
            {
                if (! together[k])
                    continue;
                auto& p = plates[k];
                p.takePassInput (input[k] + i, n);
                inputA[k] = &p.bankAInput;
                inputB[k] = &p.bankBInput;
                outputA[k] = &p.bankAOutput;
                outputB[k] = &p.bankBOutput;
                passIn[k] = p.passInput;
                filteredAOf[k] = p.filteredA;
                filteredBOf[k] = p.filteredB;
            }
            plates::runLowpass4 (plates::LowpassDesign::quarterBand, inputA, passIn, filteredAOf, n);
            plates::runLowpass4 (plates::LowpassDesign::halfBand, inputB, passIn, filteredBOf, n);
            std::array<bool, 4> finite {};
            for (std::size_t k = 0; k < 4; ++k)
                if (together[k])
                    finite[k] = plates[k].runBanks (n);
            plates::runLowpass4 (plates::LowpassDesign::quarterBand, outputA, filteredAOf, filteredAOf, n);
            plates::runLowpass4 (plates::LowpassDesign::halfBand, outputB, filteredBOf, filteredBOf, n);
            for (std::size_t k = 0; k < 4; ++k)
            {
                if (! together[k])
                    continue;
                // After a sleep the rest of the pass starts over, asleep, as
                // in processBlock.
                const int slept = plates[k].finishPass (output[k] + i, n, finite[k]);
                if (slept >= 0 && slept + 1 < n)
                    plates[k].processBlock (input[k] + i + slept + 1, output[k] + i + slept + 1, n - slept - 1);
            }
        }
        i += n;
    }
}

void PlateModel::takePassInput (const float* input, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        passInput[i] = bits::isFinite (input[i]) ? input[i] : 0.0f;
}

bool PlateModel::runBanks (int n) noexcept
{
    int stepsA = 0, stepsB = 0;
    for (int i = 0; i < n; ++i)
    {
        const int phase = (phaseCounter + i) & 3;
        if (phase == 3)
            inputA[stepsA++] = filteredA[i] * inputGain;
        if ((phase & 1) != 0)
            inputB[stepsB++] = filteredB[i] * inputGain;
        inputC[i] = passInput[i] * inputGain;
    }

    // Each bank's output: the first difference of its weighted mode sum.
    bankAModes.run (inputA, outputA, bankScratch, stepsA);
    bankBModes.run (inputB, outputB, bankScratch, stepsB);
    bankCModes.run (inputC, outputC, bankScratch, n);

    // The slow banks' outputs go to their interpolation filters with zeros
    // between their steps.
    bool finite = true;
    int a = 0, b = 0;
    for (int i = 0; i < n; ++i)
    {
        const int phase = (phaseCounter + i) & 3;
        filteredA[i] = phase == 3 ? outputA[a++] : 0.0f;
        filteredB[i] = (phase & 1) != 0 ? outputB[b++] : 0.0f;
        finite = finite && bits::isFinite (filteredA[i]) && bits::isFinite (filteredB[i]) && bits::isFinite (outputC[i]);
    }
    return finite;
}

int PlateModel::finishPass (float* output, int n, bool finite) noexcept
{
    // input may be output: passInput holds it.
    // The interpolated slow banks and bank C's doubled.
    for (int i = 0; i < n; ++i)
        output[i] = filteredA[i] + filteredB[i] + 2.0f * outputC[i];
    phaseCounter = (phaseCounter + n) & 3;

    if (! finite) [[unlikely]]
    {
        // A state ran away (an absurd input): start over, silent.
        reset();
        std::fill (output, output + n, 0.0f);
        return n - 1;
    }

    // The sleep test: quiet while the input is below the wake level and the
    // output below the quiet level; asleep after quietSeconds of quiet.
    for (int i = 0; i < n; ++i)
    {
        if (bits::abs (passInput[i]) < wakeLevel && bits::abs (output[i]) < quietLevel)
        {
            if (++quietCount >= quietSamples)
            {
                reset();
                // The rest of the pass starts over from its input, which an
                // in-place call has overwritten by now: put it back (the
                // non-finite values as 0, which a sleeping plate ignores alike).
                std::copy (passInput + i + 1, passInput + n, output + i + 1);
                return i;
            }
        }
        else
        {
            quietCount = 0;
        }
    }
    return -1;
}

//==============================================================================
int PlateModel::getBankModes (int bank) const noexcept
{
    switch (bank)
    {
        case bankA: return bankAModes.modes;
        case bankB: return bankBModes.modes;
        case bankC: return bankCModes.modes;
        default: return 0;
    }
}

PlateModel::ModeCoefficients PlateModel::getModeCoefficients (int bank, int mode) const noexcept
{
    ModeCoefficients c;
    auto read = [&] (const auto& modes)
    {
        if (mode < 0 || mode >= modes.modes)
            return;
        c.a1 = plates::plainA1 (modes.a2[mode], modes.e[mode]); // the plain form's a1 is this exactly
        c.a2 = modes.a2[mode];
        // The loop runs with weight = gain x b and states scaled by 1/b; b itself
        // only scales the states.
        c.b = modes.inputScale[modes.band[mode]];
        c.gain = static_cast<double> (modes.weight[mode]) / c.b;
    };
    if (bank == bankA)
        read (bankAModes);
    else if (bank == bankB)
        read (bankBModes);
    else if (bank == bankC)
        read (bankCModes);
    return c;
}

int PlateModel::getSleepingGroups (int bank) const noexcept
{
    auto count = [] (const auto& modes)
    {
        int n = 0;
        if (modes.groupsSleep)
            for (int g = 0; g < modes.padded / plates::sleepGroupModes; ++g)
                n += modes.asleep[g] != 0 ? 1 : 0;
        return n;
    };
    if (bank == bankA)
        return count (bankAModes);
    if (bank == bankB)
        return count (bankBModes);
    if (bank == bankC)
        return count (bankCModes);
    return 0;
}

int PlateModel::getModeBand (int bank, int mode) const noexcept
{
    auto read = [&] (const auto& modes) { return (mode >= 0 && mode < modes.modes) ? static_cast<int> (modes.band[mode]) : -1; };
    if (bank == bankA)
        return read (bankAModes);
    if (bank == bankB)
        return read (bankBModes);
    if (bank == bankC)
        return read (bankCModes);
    return -1;
}

} // namespace orvana
