// Processors against the stand-in tuning library, loaded as the system's.

#include <gtest/gtest.h>

#include "engine/OrvanaAudioProcessor.h"
#include "platform/TuningLibrary.h"
#include "support/AllocationCounter.h"
#include "support/Sanitized.h"

namespace
{
template <typename Fn>
Fn fakeFunction (const char* name)
{
    return reinterpret_cast<Fn> (orvana::TuningLibrary::system().findSymbol (name));
}

int fakeCount (const char* name)
{
    auto fn = fakeFunction<int (*)()> (name);
    // A missing symbol yields -1, so the count checks below fail instead of calling through a null
    // pointer.
    return fn != nullptr ? fn() : -1;
}
} // namespace

TEST (ProcessorTuning, EachInstanceRegistersExactlyOneClient)
{
    ASSERT_TRUE (orvana::TuningLibrary::system().isLoaded());
    // The fake library's counters are shared by the whole process, so every check below is taken
    // relative to these starting values.
    const int registeredBefore = fakeCount ("FakeMTS_RegisterCount");
    const int deregisteredBefore = fakeCount ("FakeMTS_DeregisterCount");

    // The first instance may set up the framework's shared pools; after that
    // every instance must give back exactly what it took.
    std::make_unique<OrvanaAudioProcessor>().reset();
    const int registeredFirst = fakeCount ("FakeMTS_RegisterCount");
    ASSERT_EQ (registeredFirst - registeredBefore, 1);

    // A thousand instances; a hundred under a sanitizer, whose leak check
    // sees what any one instance keeps.
    orvana::test::ScopedAllocationCheck check;
    const bool counting = orvana::test::AllocationCounter::isAvailable();
    // The loop starts at 1 because the instance above already registered once. After iteration i
    // there have been i + 1 registrations since the start; for i = 1 that is 2.
    for (int i = 1; i < orvana::test::fullOrSanitized (1000, 100); ++i)
    {
        auto p = std::make_unique<OrvanaAudioProcessor>();
        // Exactly one client exists while a processor lives, and none once it is destroyed.
        ASSERT_EQ (fakeCount ("FakeMTS_ClientCount"), 1);
        ASSERT_EQ (fakeCount ("FakeMTS_RegisterCount") - registeredBefore, i + 1);
        ASSERT_TRUE (p->getReadouts().tuningMasterPresent.load());
        p.reset();
        ASSERT_EQ (fakeCount ("FakeMTS_ClientCount"), 0);
        ASSERT_EQ (fakeCount ("FakeMTS_DeregisterCount") - deregisteredBefore, i + 1);
    }
    if (counting)
    {
        // More than zero allocations shows the counter actually saw the instances. Equal counts
        // mean each instance freed everything it allocated.
        EXPECT_GT (check.allocations(), 0u);
        EXPECT_EQ (check.allocations(), check.deallocations());
    }
}

TEST (ProcessorTuning, MasterAbsentAtConstructionIsReportedAsAbsent)
{
    auto setMaster = fakeFunction<void (*) (bool)> ("FakeMTS_SetMasterPresent");
    ASSERT_NE (setMaster, nullptr);
    setMaster (false);
    OrvanaAudioProcessor p;
    EXPECT_FALSE (p.getReadouts().tuningMasterPresent.load());
    // The master is set back to present so the library's shared state is as other tests in this
    // process expect.
    setMaster (true);
    // Asked once, at construction only.
    EXPECT_FALSE (p.getReadouts().tuningMasterPresent.load());
}

#include "support/ProcessorHarness.h"

TEST (ProcessorTuning, NotesFollowTheMastersTableAndFilteredNotesStaySilent)
{
    fakeFunction<void (*)()> ("FakeMTS_Reset")();
    using namespace orvana::test;
    const double rate = 48000.0;
    OrvanaAudioProcessor p;
    p.prepareToPlay (rate, 256);
    soloOscillator (p, 1);
    settle (p, rate, 256);

    {
        SCOPED_TRACE ("retuned note 60");
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
        const auto out = render (p, rate, 256, 0.5, midi);
        // The master's table maps note 60 to 256 Hz, and the voice must take that table frequency
        // rather than the equal-tempered one.
        EXPECT_FLOAT_EQ (p.getVoiceFrequencies()[0], 256.0f);
        // Pitch is measured from 0.1 s onward, and must be within one cent of the table's
        // frequency.
        EXPECT_NEAR (cents (measureFrequency (out, rate, (size_t) (0.1 * rate)), 256.0), 0.0, 1.0);
        juce::MidiBuffer offs;
        offs.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        render (p, rate, 256, 1.0, offs);
        // The note must be fully released before the next case, so that later cases do not measure
        // its voice.
        ASSERT_FALSE (p.getVoiceEngine().isAnyVoiceActive());
    }
    {
        SCOPED_TRACE ("a note a quarter tone sharp");
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 127), 0);
        const auto out = render (p, rate, 256, 0.5, midi);
        // Half a semitone above A4: 440 × 2^(0.5/12) ≈ 452.9 Hz.
        const double expected = 440.0 * std::pow (2.0, 0.5 / 12.0);
        EXPECT_NEAR (cents (measureFrequency (out, rate, (size_t) (0.1 * rate)), expected), 0.0, 1.0);
        juce::MidiBuffer offs;
        offs.addEvent (juce::MidiMessage::noteOff (1, 69), 0);
        render (p, rate, 256, 1.0, offs);
    }
    {
        SCOPED_TRACE ("filtered note 61");
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 127), 0);
        const auto out = render (p, rate, 256, 0.3, midi);
        EXPECT_FALSE (p.getVoiceEngine().isAnyVoiceActive());
        float peak = 0.0f;
        for (size_t i = (size_t) (0.05 * rate); i < out.size(); ++i)
            peak = std::max (peak, std::abs (out[i]));
        // An exact zero is required, so a filtered note must start no voice at all rather than
        // play quietly.
        EXPECT_EQ (peak, 0.0f);
    }
}
