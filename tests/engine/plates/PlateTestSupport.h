#pragma once

// Measurements on plate and preamp outputs: the ringing of a decaying
// sinusoid, band energy decays and steady-state sine amplitudes.

#include "engine/plates/PlateModel.h"

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace orvana::test
{
constexpr double pi = 3.141592653589793;

/** Hann-windowed projection of x[start .. start + length) onto e^{-i w n}, with
    w = 2 pi hz / rate, normalised so that a steady sine of amplitude A gives
    |result| = A. The phase refers to sample `start`. */
inline std::complex<double> project (const std::vector<float>& x, std::size_t start, std::size_t length, double hz, double rate)
{
    std::complex<double> sum = 0.0;
    double windowSum = 0.0;
    const double w = 2.0 * pi * hz / rate;
    for (std::size_t n = 0; n < length; ++n)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * pi * (static_cast<double> (n) + 0.5) / static_cast<double> (length));
        sum += window * static_cast<double> (x[start + n]) * std::polar (1.0, -w * static_cast<double> (n));
        windowSum += window;
    }
    return 2.0 * sum / windowSum;
}

/** Least-squares line through (x, y): {slope, intercept}. */
inline std::pair<double, double> fitLine (const std::vector<double>& x, const std::vector<double>& y)
{
    const double n = static_cast<double> (x.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return { slope, (sy - slope * sx) / n };
}

/** A decaying sinusoid near `hz` found in x between `from` and `to` seconds:
    its frequency, its decay time (60 dB) and its amplitude extrapolated to
    `reference` seconds. */
struct Ringing
{
    double frequency = 0.0;
    double decayTime = 0.0;
    double amplitude = 0.0;
};

inline Ringing measureRinging (const std::vector<float>& x, double rate, double hz, double from, double to, double reference = 0.0)
{
    const auto frame = static_cast<std::size_t> (0.1 * rate);
    const auto hop = frame / 2;
    std::vector<double> t, logMagnitude, phase;
    double lastPhase = 0.0;
    double unwrap = 0.0;
    for (auto start = static_cast<std::size_t> (from * rate); start + frame <= static_cast<std::size_t> (to * rate); start += hop)
    {
        const auto c = project (x, start, frame, hz, rate);
        // The phase of the frame's centre, relative to a sinusoid at exactly hz
        // running from sample 0: it advances at 2 pi (f - hz) per second.
        const double centre = static_cast<double> (start) + 0.5 * static_cast<double> (frame);
        double p = std::arg (c * std::polar (1.0, 2.0 * pi * hz * static_cast<double> (start) / rate));
        if (! phase.empty())
        {
            while (p + unwrap - lastPhase > pi)
                unwrap -= 2.0 * pi;
            while (p + unwrap - lastPhase < -pi)
                unwrap += 2.0 * pi;
        }
        lastPhase = p + unwrap;
        t.push_back (centre / rate);
        logMagnitude.push_back (std::log (std::abs (c)));
        phase.push_back (lastPhase);
    }
    Ringing r;
    const auto [decaySlope, logAtZero] = fitLine (t, logMagnitude);
    const auto [phaseSlope, phaseAtZero] = fitLine (t, phase);
    (void) phaseAtZero;
    r.frequency = hz + phaseSlope / (2.0 * pi);
    r.decayTime = -std::log (1000.0) / decaySlope;
    r.amplitude = std::exp (logAtZero + decaySlope * reference);
    return r;
}

/** The decay time (60 dB) of the energy of x between `lowHz` and `highHz`,
    fitted between `from` and `to` seconds. */
inline double bandDecayTime (const std::vector<float>& x, double rate, double lowHz, double highHz, double from, double to)
{
    const auto frame = static_cast<std::size_t> (0.2 * rate);
    const auto hop = frame / 4;
    const double binHz = rate / static_cast<double> (frame);
    std::vector<double> t, logEnergy;
    for (auto start = static_cast<std::size_t> (from * rate); start + frame <= static_cast<std::size_t> (to * rate); start += hop)
    {
        double energy = 0.0;
        for (double hz = std::ceil (lowHz / binHz) * binHz; hz <= highHz; hz += binHz)
            energy += std::norm (project (x, start, frame, hz, rate));
        t.push_back ((static_cast<double> (start) + 0.5 * static_cast<double> (frame)) / rate);
        logEnergy.push_back (std::log (energy));
    }
    const auto [slope, intercept] = fitLine (t, logEnergy);
    (void) intercept;
    // Energy falls at twice the amplitude's rate.
    return -2.0 * std::log (1000.0) / slope;
}

/** Runs `seconds` of the plate on an impulse of `height` at sample 0. */
inline std::vector<float> impulseResponse (PlateModel& plate, double rate, double seconds, float height = 1.0f)
{
    std::vector<float> x (static_cast<std::size_t> (seconds * rate), 0.0f);
    x[0] = height;
    std::vector<float> y (x.size());
    plate.processBlock (x.data(), y.data(), static_cast<int> (x.size()));
    return y;
}
} // namespace orvana::test
