#pragma once

#include <cmath>

namespace orvana
{

class TuningLibrary;

// Twelve-tone equal temperament from 440 Hz at note 69, for any (also
// fractional or out-of-range) note number. Real-time safe.
inline double equalTemperedFrequency (double note) noexcept
{
    return 440.0 * std::exp2 ((note - 69.0) / 12.0);
}

// One client of the external tuning library (see TuningLibrary).
//
// Construction registers one client with the library when it is loaded;
// destruction deregisters it. Constructed and destroyed on the message
// thread; the const queries are real-time safe (no allocation, no lock) and
// may be called from the audio thread while the client lives.
//
// Without the library, or while no tuning master is connected, the client
// answers in twelve-tone equal temperament and filters no note.
class TuningClient
{
public:
    // Channel argument meaning "no particular MIDI channel".
    static constexpr int noChannel = -1;

    // A client of the process-wide library (TuningLibrary::system()).
    TuningClient();

    // A client of the given library handle, which must outlive the client.
    explicit TuningClient (const TuningLibrary& library);

    ~TuningClient();

    TuningClient (const TuningClient&) = delete;
    TuningClient& operator= (const TuningClient&) = delete;
    TuningClient (TuningClient&&) = delete;
    TuningClient& operator= (TuningClient&&) = delete;

    // True when this client registered with a loaded library.
    bool isRegistered() const noexcept { return registered; }

    // True when the library is loaded and a tuning master is connected now.
    bool hasMaster() const noexcept;

    // Whether the master asks that this note be ignored. note is clamped to
    // 0..127; channel is 0-based (0..15, larger values clamp to 15), and any
    // negative channel means noChannel. False without library or master.
    bool shouldFilterNote (int note, int channel = noChannel) const noexcept;

    // Frequency in Hz of a note: the master's tuning table when library and
    // master are present, else equalTemperedFrequency. note is clamped to
    // 0..127 in both cases. A missing table, or a table value that is not a
    // finite positive number, falls back to equal temperament for that note.
    // The table holds one frequency per note for all channels, so channel
    // does not change the answer.
    double noteToFrequency (int note, int channel = noChannel) const noexcept;

private:
    const TuningLibrary& library;
    bool registered = false;
};

} // namespace orvana
