/*
 * Answers note filtering and note frequency for one registered client, asking the tuning library
 * only while a master is connected and otherwise falling back to equal temperament. Note and
 * channel are clamped here before they are narrowed to char for the library.
 */
#include "platform/TuningClient.h"

#include "platform/TuningLibrary.h"

#include <algorithm>
#include <cmath>

namespace orvana
{
namespace
{
constexpr int clampNote (int note) noexcept
{
    return std::clamp (note, 0, 127);
}

constexpr int clampChannel (int channel) noexcept
{
    // Any negative channel becomes noChannel (-1), which the library reads as no channel given; 20
    // becomes 15.
    return channel < 0 ? TuningClient::noChannel : std::min (channel, 15);
}
} // namespace

TuningClient::TuningClient()
    : TuningClient (TuningLibrary::system())
{
}

TuningClient::TuningClient (const TuningLibrary& libraryToUse)
    : library (libraryToUse)
{
    if (library.isLoaded())
    {
        library.registerClient();
        // Recorded so that the destructor deregisters only a client that did register.
        registered = true;
    }
}

TuningClient::~TuningClient()
{
    if (registered)
        library.deregisterClient();
}

bool TuningClient::hasMaster() const noexcept
{
    return registered && library.hasMaster();
}

bool TuningClient::shouldFilterNote (int note, int channel) const noexcept
{
    if (! hasMaster())
        return false;

    return library.shouldFilterNote (static_cast<char> (clampNote (note)),
                                     static_cast<char> (clampChannel (channel)));
}

double TuningClient::noteToFrequency (int note, int /*channel*/) const noexcept
{
    const int n = clampNote (note);

    if (hasMaster())
    {
        if (const double* table = library.tuningTable())
        {
            const double frequency = table[n];
            // A NaN, infinite, zero or negative entry falls back to equal temperament for this one
            // note only.
            if (std::isfinite (frequency) && frequency > 0.0)
                return frequency;
        }
    }

    return equalTemperedFrequency (static_cast<double> (n));
}

} // namespace orvana
