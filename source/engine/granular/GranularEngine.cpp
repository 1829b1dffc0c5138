#include "engine/granular/GranularEngine.h"

#include "engine/kit/LogisticMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvana
{

namespace
{
std::unique_ptr<float[]> allocateCleared (std::int32_t count)
{
    return std::unique_ptr<float[]> (new float[static_cast<std::size_t> (count)]());
}

void clearArray (float* p, std::int32_t count) noexcept
{
    std::memset (p, 0, static_cast<std::size_t> (count) * sizeof (float));
}

// An integer test, so that it holds under any floating-point compiler setting.
bool isNan (float x) noexcept { return (bits::toBits (x) & 0x7fffffffu) > 0x7f800000u; }

// The nearest integer, halves away from zero, for finite x within int32.
std::int32_t roundHalfAway (float x) noexcept
{
    return static_cast<std::int32_t> (std::lround (x));
}
} // namespace

//==============================================================================
void resampleLinear (const float* source, std::int32_t sourceCount,
                     float* destination, std::int32_t destinationCount, float ratio) noexcept
{
    if (destinationCount <= 0)
        return;
    sourceCount = std::max<std::int32_t> (sourceCount, 0);

    if (ratio == 1.0f)
    {
        const std::int32_t n = std::min (destinationCount, sourceCount);
        std::memcpy (destination, source, static_cast<std::size_t> (n) * sizeof (float));
        clearArray (destination + n, destinationCount - n);
        return;
    }

    if (! (ratio > 0.0f) || ! bits::isFinite (ratio))
    {
        clearArray (destination, destinationCount);
        return;
    }

    // Positions grow with i, so the samples whose position p has both neighbours
    // inside the source (p < sourceCount - 1) come first: [0, full). Then those
    // with only the left neighbour inside (p < sourceCount), then silence.
    const float lastPair = static_cast<float> (sourceCount) - 1.0f;
    const float end = static_cast<float> (sourceCount);
    auto position = [ratio] (std::int32_t i) noexcept { return static_cast<float> (i + 1) * ratio; };

    const double estimate = static_cast<double> (lastPair) / static_cast<double> (ratio);
    std::int32_t full = estimate <= 0.0 ? 0
                        : static_cast<std::int32_t> (std::min (estimate, static_cast<double> (destinationCount)));
    while (full > 0 && ! (position (full - 1) < lastPair))
        --full;
    while (full < destinationCount && position (full) < lastPair)
        ++full;

    // In chunks: first the positions' whole and fractional parts (a loop the
    // compiler turns into vector code), then the reads and blends.
    constexpr std::int32_t chunk = 64;
    alignas (16) std::int32_t whole[chunk];
    alignas (16) float frac[chunk];
    for (std::int32_t base = 0; base < full; base += chunk)
    {
        const std::int32_t m = std::min (chunk, full - base);
        for (std::int32_t t = 0; t < m; ++t)
        {
            const float p = position (base + t);
            const auto j = static_cast<std::int32_t> (p);
            whole[t] = j;
            frac[t] = p - static_cast<float> (j);
        }
        float* const d = destination + base;
        for (std::int32_t t = 0; t < m; ++t)
        {
            const std::int32_t j = whole[t];
            const float f = frac[t];
            d[t] = (1.0f - f) * source[j] + f * source[j + 1];
        }
    }
    for (std::int32_t i = full; i < destinationCount; ++i)
    {
        const float p = position (i);
        if (p < end)
        {
            const auto j = static_cast<std::int32_t> (p);
            const float f = p - static_cast<float> (j);
            destination[i] = (1.0f - f) * source[j];
        }
        else
        {
            destination[i] = 0.0f;
        }
    }
}

//==============================================================================
GranularRing::GranularRing() : data (allocateCleared (size)) {}

void GranularRing::clear() noexcept
{
    clearArray (data.get(), size);
    writeIndex = 0;
}

void GranularRing::append (const float* source, std::int32_t count) noexcept
{
    count = std::clamp<std::int32_t> (count, 0, size);
    const std::int32_t first = std::min (count, size - writeIndex);
    std::memcpy (data.get() + writeIndex, source, static_cast<std::size_t> (first) * sizeof (float));
    std::memcpy (data.get(), source + first, static_cast<std::size_t> (count - first) * sizeof (float));
    writeIndex += count;
    if (writeIndex >= size)
        writeIndex -= size;
}

void GranularRing::copyLatest (float* destination, std::int32_t count) const noexcept
{
    count = std::clamp<std::int32_t> (count, 0, size);
    copyOldestOfLatest (destination, count, count);
}

void GranularRing::copyOldestOfLatest (float* destination, std::int32_t stretchLength, std::int32_t take) const noexcept
{
    stretchLength = std::clamp<std::int32_t> (stretchLength, 0, size);
    take = std::clamp<std::int32_t> (take, 0, stretchLength);

    std::int32_t start = writeIndex - stretchLength;
    if (start < 0)
        start += size;
    // The part before the wrap comes from the end of the array.
    const std::int32_t first = std::min (take, size - start);
    std::memcpy (destination, data.get() + start, static_cast<std::size_t> (first) * sizeof (float));
    std::memcpy (destination + first, data.get(), static_cast<std::size_t> (take - first) * sizeof (float));
}

//==============================================================================
OverlapAddRing::OverlapAddRing() : data (allocateCleared (size)) {}

void OverlapAddRing::clear() noexcept
{
    clearArray (data.get(), size);
    readIndex = 0;
}

void OverlapAddRing::addFromNext (const float* source, std::int32_t count) noexcept
{
    count = std::clamp<std::int32_t> (count, 0, size - 1);
    std::int32_t start = readIndex + 1;
    if (start >= size)
        start -= size;
    const std::int32_t first = std::min (count, size - start);
    float* d = data.get() + start;
    for (std::int32_t i = 0; i < first; ++i)
        d[i] += source[i];
    d = data.get();
    for (std::int32_t i = first; i < count; ++i)
        d[i - first] += source[i];
}

//==============================================================================
GranularEngine::GranularEngine()
    : window (allocateCleared (maxGrainLength)),
      grainSource (allocateCleared (maxStretchLength)),
      grain (allocateCleared (maxGrainLength)),
      feedbackSource (allocateCleared (maxStretchLength))
{
    limiter.threshold = 0.9f;
    limiter.attack = 0.05f;
    limiter.release = 0.0001f;
    limiter.reset();
    baseHop = hop = hopForRate (rate);
    reset();
}

std::int32_t GranularEngine::hopForRate (float hz) const noexcept
{
    const float samples = sampleRate / hz;
    if (! (samples < static_cast<float> (maxBaseHop)))
        return maxBaseHop;
    return std::max (minBaseHop, roundHalfAway (samples));
}

void GranularEngine::prepare (bool family44, int busIndex) noexcept
{
    sampleRate = family44 ? 44100.0f : 48000.0f;

    // The grain length follows the new rate at once; the window is rebuilt for
    // the next grain.
    builtWindowType = 0;
    builtWindowLength = 0;
    updateGrainLength();

    const int steps = 200 * std::clamp (busIndex, 0, 4);
    for (int s = 0; s < steps; ++s)
        advanceJitter();

    // The hop in samples belongs to the rate at which it was computed.
    baseHop = hop = hopForRate (rate);

    reset();
}

void GranularEngine::reset() noexcept
{
    clearHistory();
    clearArray (grain.get(), maxGrainLength);
    clearArray (grainSource.get(), maxStretchLength);
    clearArray (feedbackSource.get(), maxStretchLength);
    rephase();
}

void GranularEngine::clearHistory() noexcept
{
    inputRing.clear();
    feedbackRing.clear();
    outputRing.clear();
    limiter.reset();
}

void GranularEngine::restart() noexcept
{
    grainSize = initialGrainSize;
    pitchRatio = 1.0f;
    rate = initialRate;
    windowType = 1;
    builtWindowType = 0;
    builtWindowLength = 0;
    updateGrainLength();
    baseHop = hop = hopForRate (rate);
    // The grain buffers are a grain's scratch: startGrain writes every sample
    // of them it reads before reading it. Only what carries sound from one
    // grain to the next is cleared, half of the engine's memory.
    clearHistory();
    rephase();
}

void GranularEngine::setPitchRatio (float ratio) noexcept
{
    if (! isNan (ratio))
        pitchRatio = std::clamp (ratio, minPitchRatio, maxPitchRatio);
}

void GranularEngine::setGrainSize (float milliseconds) noexcept
{
    if (! isNan (milliseconds))
        grainSize = std::clamp (milliseconds, minGrainSizeMs, maxGrainSizeMs) * 0.001f;
}

void GranularEngine::setRate (float hz) noexcept
{
    if (! (hz > 0.0f) || ! bits::isFinite (hz) || hz == rate)
        return;
    rate = hz;
    baseHop = hop = hopForRate (hz);
}

void GranularEngine::updateGrainLength() noexcept
{
    // The grain length follows the size at once (rephase reads it); the window
    // itself is built when the next grain needs it.
    grainLength = std::min (maxGrainLength, roundHalfAway (grainSize * sampleRate));
    windowSize = grainSize;
}

void GranularEngine::ensureWindow() noexcept
{
    if (builtWindowLength == grainLength && builtWindowType == windowType)
        return;
    GrainWindows::build (window.get(), grainLength, windowType);
    builtWindowLength = grainLength;
    builtWindowType = windowType;
}

void GranularEngine::advanceJitter() noexcept
{
    jitterState = logisticMapStep (jitterState);
}

void GranularEngine::startGrain (float feedback, float hopRandom, bool reverse) noexcept
{
    const std::int32_t n = grainLength;
    float* const src = grainSource.get();
    float* const g = grain.get();

    // The stretch: grainLength samples, or grainLength x ratio when reading faster.
    std::int32_t len = n;
    if (pitchRatio > 1.0f)
        len = std::min (maxStretchLength, static_cast<std::int32_t> (static_cast<float> (n) * pitchRatio));

    // Only the oldest part of the stretch is read below pitch 1: positions end at
    // n x ratio, so the samples past the last position's right neighbour are
    // never touched and need not be copied.
    std::int32_t used = len;
    if (pitchRatio < 1.0f)
        used = std::min (len, static_cast<std::int32_t> (static_cast<float> (n) * pitchRatio) + 2);

    inputRing.copyOldestOfLatest (src, len, used);

    const float fb = bits::clamp (feedback, 0.0f, maxFeedback);
    if (fb > 0.0f)
    {
        feedbackRing.copyOldestOfLatest (feedbackSource.get(), len, used);
        const float* const fsrc = feedbackSource.get();
        const float amount = fb * 0.01f;
        for (std::int32_t i = 0; i < used; ++i)
            src[i] += amount * fsrc[i];
    }

    resampleLinear (src, len, g, n, pitchRatio);

    if (reverse)
        std::reverse (g, g + n);

    ensureWindow();
    const float* const w = window.get();
    for (std::int32_t i = 0; i < n; ++i)
        g[i] *= w[i];

    feedbackRing.append (g, n);
    outputRing.addFromNext (g, n);

    // Next hop: baseHop + hopRandom x 0.004 x baseHop x j, j = 4 L - 3 in -3 .. 1.
    advanceJitter();
    const float l = static_cast<float> (jitterState);
    const float j = 2.0f * (2.0f * l - 1.0f) - 1.0f;
    const float spread = bits::clamp (hopRandom, 0.0f, maxHopRandom) * 0.004f * static_cast<float> (baseHop) * j;
    countdown = 0;
    hop = baseHop + static_cast<std::int32_t> (spread);
}

} // namespace orvana
