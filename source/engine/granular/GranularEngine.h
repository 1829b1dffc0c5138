#pragma once

// The granular processor of one bus.
//
// It records its input continuously. Every `hop` samples (optionally jittered)
// it cuts the most recent stretch of input, mixes in its own earlier grains as
// feedback, resamples the stretch to change its pitch, optionally reverses it,
// shapes it with one of ten windows and overlap-adds it into an output ring,
// whose first sample of the new grain is heard on the next sample. The output
// passes a small one-channel look-ahead limiter (threshold 0.9).
//
// Memory: the rings and the grain buffers (about 1.1 MB per engine) are
// allocated by the constructor and released by the destructor; nothing else
// allocates, so every other member may run on the audio thread. The engine is
// movable (a moved-from engine holds no buffers and must not be processed) and
// not copyable.

#include <cstdint>
#include <memory>

#include "engine/kit/DspKit.h"
#include "engine/granular/GrainWindows.h"
#include "engine/output/Limiter.h"

namespace orvana
{

/** Writes destinationCount samples of `source` read at positions (i + 1) x ratio,
    i = 0 .. destinationCount - 1, by linear interpolation: a position p with
    j = floor (p), f = p - j gives (1 - f) source[j] + f source[j + 1], the second
    term only when j + 1 < sourceCount; a j at or beyond sourceCount reads as 0.
    A ratio of exactly 1 copies the first samples (as many as there are; the rest
    reads as 0). Never reads or writes outside [0, sourceCount) and
    [0, destinationCount), whatever the ratio; a ratio that is not a positive
    number gives silence. */
void resampleLinear (const float* source, std::int32_t sourceCount,
                     float* destination, std::int32_t destinationCount, float ratio) noexcept;

/** Records a stream: a heap array of 57,604 samples and the index of the next
    slot to write. */
struct GranularRing
{
    static constexpr std::int32_t size = 57604;

    std::unique_ptr<float[]> data;
    std::int32_t writeIndex = 0;

    GranularRing(); // allocates the cleared array

    void clear() noexcept;

    void write (float x) noexcept
    {
        data[writeIndex] = x;
        writeIndex = writeIndex + 1 < size ? writeIndex + 1 : 0;
    }

    /** Appends `count` samples (at most `size`). */
    void append (const float* source, std::int32_t count) noexcept;

    /** Copies the `count` most recent samples in time order, oldest first;
        count is limited to 0 .. size. */
    void copyLatest (float* destination, std::int32_t count) const noexcept;

    /** The first `take` samples of what copyLatest (stretchLength) would copy. */
    void copyOldestOfLatest (float* destination, std::int32_t stretchLength, std::int32_t take) const noexcept;
};

/** The overlap-add ring: a heap array of 14,404 samples and the index of the slot
    read next. */
struct OverlapAddRing
{
    static constexpr std::int32_t size = 14404;

    std::unique_ptr<float[]> data;
    std::int32_t readIndex = 0;

    OverlapAddRing(); // allocates the cleared array

    void clear() noexcept;

    /** Adds `count` samples (at most size - 1) from the slot after the read index on. */
    void addFromNext (const float* source, std::int32_t count) noexcept;

    /** Reads the slot at the read index, clears it and advances. */
    float take() noexcept
    {
        const float g = data[readIndex];
        data[readIndex] = 0.0f;
        readIndex = readIndex + 1 < size ? readIndex + 1 : 0;
        return g;
    }
};

class GranularEngine
{
public:
    static constexpr std::int32_t maxGrainLength = 14400;          // 300 ms at 48 kHz
    static constexpr std::int32_t maxStretchLength = 4 * maxGrainLength; // read at pitch 4
    static constexpr float minPitchRatio = 0.25f, maxPitchRatio = 4.0f;
    static constexpr float minGrainSizeMs = 5.0f, maxGrainSizeMs = 300.0f;
    static constexpr float maxFeedback = 97.0f;    // percent
    static constexpr float maxHopRandom = 100.0f;  // percent
    /** A rate's hop is kept within these bounds: a hop of 0 would start a grain on
        every sample, and 32 samples (1500 grains per second at 48 kHz) lies far
        above every rate the controls produce; the upper bound keeps the jittered
        hop within int32. */
    static constexpr std::int32_t minBaseHop = 32;
    static constexpr std::int32_t maxBaseHop = 1 << 30;
    /** Inputs are taken within +-1e6 (a non-finite input as 0), so that the
        feedback loop can never overflow into infinities. */
    static constexpr float inputLimit = 1.0e6f;

    GranularEngine();
    ~GranularEngine() = default;
    GranularEngine (GranularEngine&&) noexcept = default;
    GranularEngine& operator= (GranularEngine&&) noexcept = default;
    GranularEngine (const GranularEngine&) = delete;
    GranularEngine& operator= (const GranularEngine&) = delete;

    /** Sets the engine rate (44100 when `family44`, else 48000), advances the
        jitter by 200 x busIndex steps (bus 1 to 4, so the four buses jitter
        differently), re-derives hop and grain length for the new rate and resets. */
    void prepare (bool family44, int busIndex) noexcept;

    /** Clears the rings, the grain buffers and the limiter, then rephases. */
    void reset() noexcept;

    /** As constructed and prepared at the present rate: size, pitch, rate and
        window at their first values, the grain length and hop for them,
        the rings and the limiter cleared, rephased. The jitter runs on: its
        sequence is not rewound. */
    void restart() noexcept;

    /** Lines up the next grain: it starts grainLength samples from now when the
        grain is shorter than the hop, otherwise hop samples from now. */
    void rephase() noexcept
    {
        countdown = grainLength < hop ? hop - grainLength : 0;
    }

    /** Ratio clamped to 0.25 .. 4; a NaN is ignored. */
    void setPitchRatio (float ratio) noexcept;
    /** Size in milliseconds, clamped to 5 .. 300; a NaN is ignored. */
    void setGrainSize (float milliseconds) noexcept;
    /** Grains per second. A new rate sets baseHop = hop = sampleRate / rate to
        the nearest integer, within minBaseHop .. maxBaseHop. A rate that is not a
        positive number leaves rate and hop as they are. */
    void setRate (float hz) noexcept;
    /** Window 1 to 10; any other value silences the grains. */
    void setWindowType (std::int32_t type) noexcept { windowType = type; }

    /** One sample. feedback and hopRandom in percent (0 .. 97 and 0 .. 100,
        clamped); reverse plays each grain backwards. */
    float processSample (float input, float feedback, float hopRandom, bool reverse) noexcept
    {
        float out = 0.0f, unused = 0.0f;
        limiter.processSample (processSampleBeforeLimiter (input, feedback, hopRandom, reverse), 0.0f, out, unused);
        return out;
    }

    /** processSample up to the output limiter: returns the sample the limiter
        takes next, which the caller then passes through outputLimiter() (for
        several engines at once, limitFourMono). */
    float processSampleBeforeLimiter (float input, float feedback, float hopRandom, bool reverse) noexcept
    {
        if (grainSize != windowSize) [[unlikely]]
            updateGrainLength();

        if (! bits::isFinite (input)) [[unlikely]]
            input = 0.0f;
        inputRing.write (bits::clamp (input, -inputLimit, inputLimit));

        if (++countdown >= hop)
            startGrain (feedback, hopRandom, reverse);

        return outputRing.take();
    }

    Limiter& outputLimiter() noexcept { return limiter; }

    //==========================================================================
    bool hasBuffers() const noexcept { return inputRing.data != nullptr; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getPitchRatio() const noexcept { return pitchRatio; }
    float getGrainSize() const noexcept { return grainSize; } // seconds
    float getRate() const noexcept { return rate; }
    std::int32_t getWindowType() const noexcept { return windowType; }
    std::int32_t getGrainLength() const noexcept { return grainLength; }
    std::int32_t getHop() const noexcept { return hop; }
    std::int32_t getBaseHop() const noexcept { return baseHop; }
    /** Samples since the last grain start: 0 right after the sample that started one. */
    std::int32_t getCountdown() const noexcept { return countdown; }
    double getJitterState() const noexcept { return jitterState; }
    /** The window the last grain was shaped with (grainLength entries once a grain
        has started since the last size or type change). */
    const float* getWindow() const noexcept { return window.get(); }

private:
    friend struct GranularEngineTestAccess; // tests set the jitter; nothing else does

    void updateGrainLength() noexcept;
    void startGrain (float feedback, float hopRandom, bool reverse) noexcept;
    void ensureWindow() noexcept;
    void advanceJitter() noexcept;
    void clearHistory() noexcept; // the rings and the limiter
    std::int32_t hopForRate (float hz) const noexcept;

    GranularRing inputRing;     // every input sample
    GranularRing feedbackRing;  // every windowed grain, appended
    OverlapAddRing outputRing;  // overlap-added grains, read and cleared one sample at a time
    Limiter limiter;            // one channel used; threshold 0.9, attack 0.05, release 0.0001
    double jitterState = 0.1;   // logistic-map state
    std::unique_ptr<float[]> window;         // maxGrainLength
    std::unique_ptr<float[]> grainSource;    // maxStretchLength: input stretch of the grain being built
    std::unique_ptr<float[]> grain;          // maxGrainLength: the grain after resampling
    std::unique_ptr<float[]> feedbackSource; // maxStretchLength: feedback stretch of the grain being built
    static constexpr float initialGrainSize = 0.1f, initialRate = 0.5f;
    float grainSize = initialGrainSize; // seconds
    float pitchRatio = 1.0f;
    float rate = initialRate;   // grains per second
    float sampleRate = 44100.0f;
    float windowSize = 0.001f;  // the grain size grainLength was derived from
    std::int32_t grainLength = 1000;
    std::int32_t hop = 88200;
    std::int32_t baseHop = 88200;
    std::int32_t countdown = 0;
    std::int32_t windowType = 1;
    std::int32_t builtWindowType = 0; // type of the window in `window`
    std::int32_t builtWindowLength = 0; // its length; 0 when none is built
};

} // namespace orvana
