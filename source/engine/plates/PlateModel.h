#pragma once

// The modal plate resonator of one bus: thousands of damped two-pole modes,
// excited by the bus signal and summed. The modes are split by frequency into
// three banks stepped at a quarter, a half and the full engine rate, with
// 16th-order low-passes around the two slow banks for decimation and
// interpolation. Each bank's output is the first difference of its weighted
// mode sum; the slow banks feed their differences into their interpolation
// filters on the samples they step and zeros in between.
//
// A plate that has fallen silent sleeps and costs a comparison per sample
// until its input wakes it. It goes to sleep only when its input has stayed
// below the wake level and its output below the quiet level for the quiet
// time (0.7 s), so a plate that still sounds is never cut off.
//
// Work is done a block at a time: the plate's input never depends on its
// output, so a block's bank inputs are computed first and each bank then runs
// over the whole block with its modes held in registers (PlateBank.h).
// processSample is the same thing for a block of one.
//
// The lowest bank runs in the delta form, the higher two in the plain form
// (PlateBank.h) as far as it turns each mode exactly as the delta form would;
// the top of a bank beyond keeps the delta form. Within an awake plate, groups of eight modes that have died
// away below any audible level sleep while the input stays silent too.

#include "engine/kit/Constants.h"
#include "engine/plates/PlateBank.h"
#include "engine/plates/PlateData.h"
#include "engine/plates/PlateFilter.h"

#include <array>
#include <cstdint>
#include <span>

namespace orvana
{
/** The modes of a plate: per bank (A, B, C) the angular frequencies (rad/s)
    and output gains, the decay table and the input gain. Built from a plate
    type's data, or given explicitly. */
struct PlateModeSet
{
    std::array<std::span<const double>, 3> frequencies {}; // rad/s, banks A, B, C
    std::array<std::span<const float>, 3> gains {};        // the same length as frequencies
    const plates::DecayTable* decayTable = nullptr;        // null: row r is r + 1 s in every band
    float inputGain = 1.0f;

    static PlateModeSet of (const plates::PlateModeData& data) noexcept;
};

class PlateModel
{
public:
    static constexpr int numBanks = 3;
    static constexpr int bankA = 0, bankB = 1, bankC = 2;
    /** Engine samples per step of each bank. */
    static constexpr std::array<int, numBanks> bankStride { 4, 2, 1 };
    /** Modes each bank can hold (the data's counts rounded up to the vector layout). */
    static constexpr std::array<int, numBanks> bankCapacity { plates::maxBankModes, plates::maxBankModes, 480 };

    /** A sleeping plate wakes on an input of at least this magnitude. */
    static constexpr float wakeLevel = 1.0e-4f;
    /** An awake plate sleeps once its input has stayed below wakeLevel and its
        output below quietLevel for quietSeconds. */
    static constexpr float quietLevel = 1.0e-5f;
    static constexpr double quietSeconds = 0.7;
    /** A group of modes may sleep while the plate's input stays below this
        (about -180 dB: a mode rings up to some 60 dB over a steady input at
        its frequency) ... */
    static constexpr float groupWakeLevel = 1.0e-9f;
    /** ... once the output of each of its modes (gain x y) has fallen below
        this (-150 dB: some hundreds of modes fall asleep within a few
        seconds of each other, and what they would still have given adds up
        to far below -100 dB). */
    static constexpr float groupQuietLevel = 3.0e-8f;

    static constexpr double pi = orvana::pi;
    /** 6 ln 10: the amplitude falls by 60 dB in tau seconds with sigma = this / (2 tau). */
    static constexpr double decayConstant = 13.815510557964274;
    /** Decay times are floored here (far below anything the decay control reaches). */
    static constexpr double minDecayTime = 0.01;
    /** setDecay ignores moves of this much or less. */
    static constexpr float decayHysteresis = 0.1f;

    /** Samples processed per pass of the banks; longer blocks are cut into passes. */
    static constexpr int maxPass = plates::maxKernelSteps;

    PlateModel() noexcept;
    // Thousands of modes: a plate is never copied by accident.
    PlateModel (const PlateModel&) = delete;
    PlateModel& operator= (const PlateModel&) = delete;

    /** Sample period 1/44100 when `rate44`, else 1/48000; copies plate type
        1..4 (others select 4) and resets. The mode coefficients are recomputed
        at once for the new sample period and the present decay. */
    void prepare (bool rate44, int plateType) noexcept;

    /** The same with an explicit set of modes. Banks longer than their capacity
        are cut. */
    void prepare (bool rate44, const PlateModeSet& modes) noexcept;

    /** Recomputes every mode's coefficients for the decay (decay-table row
        d - 1, interpolated) unless it moved by 0.1 or less since the last
        recomputation. The states carry on, so a ringing plate does not click. */
    void setDecay (float decay) noexcept;

    /** The decay of the plate of bus 1..4 from "plate{k}decay" (P, -1..1) and
        "decaymaster" (D, 0.3..10), both after modulation: P (10 - D) + D s_k
        for P > 0, else P (D - 0.3) + D s_k, with s = 1, 1.06, 1.03, 1.05. */
    static float decayControl (int bus, float plateDecay, float decayMaster) noexcept
    {
        static constexpr std::array<float, 4> spread { 1.0f, 1.06f, 1.03f, 1.05f };
        const float s = spread[static_cast<std::size_t> (bus < 1 ? 0 : (bus > 4 ? 3 : bus - 1))];
        return plateDecay > 0.0f ? plateDecay * (10.0f - decayMaster) + decayMaster * s
                                 : plateDecay * (decayMaster - 0.3f) + decayMaster * s;
    }

    /** One engine sample. */
    float processSample (float input) noexcept;

    /** numSamples engine samples; identical to processSample on each in turn.
        input and output may be the same array. */
    void processBlock (const float* input, float* output, int numSamples) noexcept;

    /** numSamples engine samples of four plates, plate k from input[k] into
        output[k]: identical to processBlock of each; the plates that are
        awake run their rate-conversion low-passes together, four filters in
        one vector. input[k] and output[k] may be the same array. */
    static void processBlocks (std::array<PlateModel, 4>& plates, const float* const input[4], float* const output[4],
                               int numSamples) noexcept;

    /** Clears the four filters and every mode state; the plate sleeps.
        Coefficients stay. */
    void reset() noexcept;

    /** As prepared anew: reset, and the decay forgotten, so that the next
        setDecay takes its decay whatever decay came before. The coefficients
        are computed when the plate next wakes, for the decay set last (until
        then getModeCoefficients gives those of before the restart). */
    void restart() noexcept;

    /** Tests only: every bank in the delta form and no group ever asleep, the
        plate as it ran before the plain form and sleeping groups. Clears the
        states. */
    void setReferenceKernelForTest (bool reference) noexcept;

    /** The groups of eight modes asleep in a bank. */
    int getSleepingGroups (int bank) const noexcept;

    //==========================================================================
    bool isAwake() const noexcept { return awake; }
    float getLastDecay() const noexcept { return lastDecay; }
    int getPlateType() const noexcept { return plateType; }
    double getSamplePeriod() const noexcept { return samplePeriod; }
    float getInputGain() const noexcept { return inputGain; }
    int getBankModes (int bank) const noexcept;

    /** A mode's coefficients in the plain form y = b u - a1 y1 - a2 y2, output
        weight gain: the values the fast loop runs with, exactly. */
    struct ModeCoefficients
    {
        double a1 = 0.0;
        double a2 = 0.0;
        double b = 0.0;
        double gain = 0.0;
    };
    ModeCoefficients getModeCoefficients (int bank, int mode) const noexcept;

    /** The decay band (0..28) a mode takes its decay time from. */
    int getModeBand (int bank, int mode) const noexcept;

    /** The decay profile (seconds per band) of a decay value. */
    std::array<double, plates::decayBands> decayProfile (double decay) const noexcept;

private:
    template <int Capacity>
    struct ModeBank
    {
        // The mode loop's arrays (PlateBank.h).
        alignas (32) float a1[Capacity] {};     // plain form
        alignas (32) float a2[Capacity] {};
        alignas (32) float e[Capacity] {};      // delta form: 1 + a1 + a2
        alignas (32) float weight[Capacity] {}; // gain x b
        alignas (32) float state1[Capacity] {}; // z, scaled by 1/b
        alignas (32) float state2[Capacity] {}; // delta form: its last difference; plain form: z2
        std::uint8_t asleep[Capacity / plates::sleepGroupModes] {};
        plates::BankSleep plainSleep {};
        plates::BankSleep deltaSleep {};
        float previousSum = 0.0f;
        /** Modes [0, plainModes) run in the plain form, the rest in the delta
            form; a multiple of the vector layout. */
        int plainModes = 0;
        bool plainAllowed = false;
        bool groupsSleep = false;
        float inputFloor = 0.0f;
        // What the coefficients are computed from.
        alignas (32) double halfAngleSine2[Capacity] {}; // sin^2 (frequency x step period / 2)
        double frequency[Capacity] {};                    // rad/s
        float gain[Capacity] {};
        std::uint8_t band[Capacity] {};
        std::array<double, plates::decayBands> inputScale {}; // b per band at the present decay
        int modes = 0;
        int padded = 0; // modes rounded up to the vector layout

        plates::BankView plainView() noexcept
        {
            return { plates::BankForm::plain, a1, a2, e, weight, state1, state2, &previousSum,
                     groupsSleep ? asleep : nullptr, &plainSleep, inputFloor, groupQuietLevel, plainModes };
        }
        plates::BankView deltaView() noexcept
        {
            const int at = plainModes;
            return { plates::BankForm::delta, a1 + at, a2 + at, e + at, weight + at, state1 + at, state2 + at, nullptr,
                     groupsSleep ? asleep + at / plates::sleepGroupModes : nullptr, &deltaSleep, inputFloor,
                     groupQuietLevel, padded - at };
        }
        /** Both parts; out[0..steps) gets the sum of their outputs. */
        void run (const float* u, float* out, float* scratch, int steps) noexcept
        {
            if (plainModes > 0)
                plates::runBank (plainView(), u, out, steps);
            if (plainModes < padded)
            {
                plates::runBank (deltaView(), u, plainModes > 0 ? scratch : out, steps);
                if (plainModes > 0)
                    for (int j = 0; j < steps; ++j)
                        out[j] += scratch[j];
            }
            else if (plainModes == 0)
            {
                for (int j = 0; j < steps; ++j)
                    out[j] = 0.0f;
            }
        }
    };

    template <class F>
    void forEachBank (F&& f) noexcept
    {
        f (bankAModes, bankA);
        f (bankBModes, bankB);
        f (bankCModes, bankC);
    }

    void recomputeCoefficients (bool keepStates) noexcept;
    void chooseForms() noexcept;
    /** An awake pass of n <= maxPass samples. Returns the index of the sample
        after which the plate went to sleep, or -1. */
    int runAwake (const float* input, float* output, int n) noexcept;
    // The steps of an awake pass around its low-passes: the pass's input
    // (non-finite values as 0) into passInput; the banks from the filtered
    // inputs in filteredA and filteredB, their outputs back into them and
    // outputC (false when a value is not finite); the output and the sleep
    // test (runAwake's result).
    void takePassInput (const float* input, int n) noexcept;
    bool runBanks (int n) noexcept;
    int finishPass (float* output, int n, bool finite) noexcept;

    ModeBank<bankCapacity[bankA]> bankAModes;
    ModeBank<bankCapacity[bankB]> bankBModes;
    ModeBank<bankCapacity[bankC]> bankCModes;

    // Decimation and interpolation filters of the slow banks: bank A's at an
    // eighth of the engine rate, bank B's at a quarter.
    plates::LowpassHistory bankAInput;
    plates::LowpassHistory bankAOutput;
    plates::LowpassHistory bankBInput;
    plates::LowpassHistory bankBOutput;

    plates::DecayTable decayTable {};
    double samplePeriod = 1.0 / 44100.0;
    float inputGain = 1.0f;
    /** The decay of a new plate: below every decay the controls give, so the
        first setDecay always recomputes. */
    static constexpr float initialDecay = 0.1f;
    float lastDecay = initialDecay;
    /** Restarted: the coefficients are not yet lastDecay's; the plate
        computes them when it wakes. */
    bool coefficientsPending = false;
    std::int32_t plateType = 1;
    std::int32_t phaseCounter = 0;
    std::int32_t quietCount = 0;
    std::int32_t quietSamples = 30870;
    bool awake = false;
    bool referenceKernel = false;

    // Scratch of one pass.
    alignas (32) float passInput[maxPass] {};
    alignas (32) float filteredA[maxPass] {};
    alignas (32) float filteredB[maxPass] {};
    alignas (32) float inputA[maxPass / 4 + 1] {};
    alignas (32) float inputB[maxPass / 2 + 1] {};
    alignas (32) float inputC[maxPass] {};
    alignas (32) float outputA[maxPass / 4 + 1] {};
    alignas (32) float outputB[maxPass / 2 + 1] {};
    alignas (32) float outputC[maxPass] {};
    alignas (32) float bankScratch[maxPass] {};
};
} // namespace orvana
