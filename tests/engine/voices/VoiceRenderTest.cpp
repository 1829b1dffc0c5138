// Rendering of the voices: the SIMD path against the one-voice-at-a-time
// form, the pitch of the rendered audio in every mode, the waveform and the
// envelope law.

#include "engine/voices/VoiceEngine.h"

#include <hwy/targets.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
using namespace orvana;
using Buffers = std::array<std::vector<float>, 4>;

// This matches the pitch test's helper, giving for example et (50) ≈ 146.83 Hz and et (64) ≈
// 329.63 Hz.
double et (double note)
{
    return 440.0 * std::exp2 ((note - 69.0) / 12.0);
}

//==============================================================================
// A scripted performance: actions at computed-sample times, applied before
// the block that contains them, so that every block size and both render
// paths see the same events at the same samples.
struct Event
{
    // The time is counted in samples from the start of the scenario, and events must be listed in
    // rising time order.
    int time;
    std::function<void (VoiceEngine&)> action;
};

struct Scenario
{
    const char* name;
    // This selects the prepare() argument; the pitch tests pair true with 44100 Hz and false with
    // 48000 Hz.
    bool family44;
    int length;
    std::vector<Event> events;
};

// Events fire at the start of the block that contains them. With 512-sample blocks, an event at
// 700 runs before the block from 512, and with 7-sample blocks it runs before the block from 700.
// Both paths share the block size, so they see identical timing.
Buffers perform (const Scenario& scenario, int blockSize, bool simd, VoiceEngine& engine)
{
    engine.prepare (scenario.family44);
    Buffers out;
    for (auto& o : out)
        o.assign (static_cast<std::size_t> (scenario.length), 0.0f);

    // next only moves forward, so an event listed out of time order would hold back every later
    // one.
    std::size_t next = 0;
    for (int start = 0; start < scenario.length; start += blockSize)
    {
        // The last block may be short: 3000 samples in 512-sample blocks end with 3000 - 2560 =
        // 440.
        const int n = std::min (blockSize, scenario.length - start);
        while (next < scenario.events.size() && scenario.events[next].time < start + n)
            scenario.events[next++].action (engine);

        // There is one output buffer per oscillator slot, offset to the current block, so the
        // blocks tile each buffer with no gaps.
        float* const ptrs[4] { out[0].data() + start, out[1].data() + start, out[2].data() + start, out[3].data() + start };
        if (simd)
            engine.render (ptrs, n);
        else
            engine.renderReference (ptrs, n);
    }
    return out;
}

// This gives every mode non-default parameters, such as chord type 11 in 2nd inversion and mixed
// FREE ranges and offsets, so the comparison runs through each mode's pitch code.
VoiceSettings settings (int vcoType, float shape, float fmDepth = 0.0f, float fmHz = 10.0f)
{
    VoiceSettings s;
    s.vcoType = vcoType;
    s.shape = shape;
    s.fmDepth = fmDepth;
    s.fmFrequency = fmHz;
    // The offsets put the four oscillators on different pitches in BASIC mode.
    s.semitones = { 0, 7, -5, 12 };
    s.chordType = 11;
    s.inversion = 3;
    s.microRanges = { 1, 2, 3, 2 };
    s.microOffsets = { 0.3f, -0.7f, 0.1f, 0.9f };
    s.spread = 0.6f;
    s.fineSpread = 0.5f;
    return s;
}

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> list;

    // All twelve voices over the whole note range, shape gliding up, no FM.
    {
        Scenario s { "twelve voices, shape glide", true, 3000, {} };
        s.events.push_back ({ 0, [] (VoiceEngine& e) { e.applySettings (settings (vcoBasic, 0.75f)); } });
        // The notes run from 12 to 89 in steps of 7, starting 13 samples apart, so the starts fall
        // inside blocks of every tested size.
        for (int i = 0; i < 12; ++i)
            s.events.push_back ({ 13 * i, [i] (VoiceEngine& e) {
                                     e.startNote (12 + 7 * i, 1, 0.1f * static_cast<float> (i % 10), 3.0f, 0.3f, 0.6f, 0.1f);
                                 } });
        list.push_back (std::move (s));
    }

    // Deep FM at full shape in CHORD mode, a pitch bend and a shape change.
    {
        Scenario s { "FM, chords, bend", false, 2500, {} };
        s.events.push_back ({ 0, [] (VoiceEngine& e) { e.applySettings (settings (vcoChord, 1.0f, 100.0f, 300.0f)); } });
        // Five notes, 30 samples apart, go from 40 to 60 in fifths.
        for (int i = 0; i < 5; ++i)
            s.events.push_back ({ 30 * i, [i] (VoiceEngine& e) { e.startNote (40 + 5 * i, 1, 0.8f, 5.0f, 0.05f, 0.4f, 0.02f); } });
        s.events.push_back ({ 700, [] (VoiceEngine& e) { e.pitchBend (-0.7f, 0); } });
        s.events.push_back ({ 900, [] (VoiceEngine& e) { e.applySettings (settings (vcoChord, 0.1f, 40.0f, 900.0f)); } });
        list.push_back (std::move (s));
    }

    // Voices retiring inside blocks: zero sustain, note-offs, stealing,
    // release of everything, and new notes on freed voices.
    {
        Scenario s { "retirements", true, 4000, {} };
        s.events.push_back ({ 0, [] (VoiceEngine& e) { e.applySettings (settings (vcoModal, 0.4f, 20.0f, 55.0f)); } });
        // Notes 30 to 85 start 3 samples apart. Even i gives 0.0 in the sixth argument, the
        // zero-sustain notes, while odd i, including 35 and 45, gives 0.8 and can be released by
        // the note-offs at 1100.
        for (int i = 0; i < 12; ++i)
            s.events.push_back ({ 3 * i, [i] (VoiceEngine& e) {
                                     e.startNote (30 + 5 * i, 1, 1.0f, 1.0f + static_cast<float> (i), 0.01f, i % 2 == 0 ? 0.0f : 0.8f, 0.01f);
                                 } });
        s.events.push_back ({ 1100, [] (VoiceEngine& e) { e.noteOff (35, 1); e.noteOff (45, 1); } });
        s.events.push_back ({ 1500, [] (VoiceEngine& e) { e.startNote (61, 1, 1.0f, 1.0f, 0.1f, 1.0f, 0.05f); } });
        s.events.push_back ({ 2000, [] (VoiceEngine& e) { e.releaseAll(); } });
        s.events.push_back ({ 2600, [] (VoiceEngine& e) { e.startNote (70, 1, 1.0f, 1.0f, 0.1f, 1.0f, 0.05f); } });
        list.push_back (std::move (s));
    }

    // MPE: per-channel bends in FREE and FLEX modes.
    {
        Scenario s { "MPE bends", false, 1500, {} };
        s.events.push_back ({ 0, [] (VoiceEngine& e) { e.setMpeMode (true); e.applySettings (settings (vcoFree, 0.3f)); } });
        // Each of channels 1 to 4 gets its own note, 53 to 62, so the bends at 300 on channels 2
        // and 4 each reach a single voice.
        for (int c = 1; c <= 4; ++c)
            s.events.push_back ({ 0, [c] (VoiceEngine& e) { e.startNote (50 + 3 * c, c, 1.0f, 2.0f, 0.2f, 0.9f, 0.1f); } });
        s.events.push_back ({ 300, [] (VoiceEngine& e) { e.pitchBend (20.0f, 2); e.pitchBend (-3.0f, 4); } });
        s.events.push_back ({ 600, [] (VoiceEngine& e) { e.applySettings (settings (vcoFlex, 0.9f, 5.0f, 2.0f)); } });
        list.push_back (std::move (s));
    }

    return list;
}

// Runs every scenario and block size with the SIMD path and the plain path
// and compares sample by sample and the voices' state afterwards.
void compareWithReference()
{
    // Block sizes 1, 7 and 65 do not divide a SIMD width, so they test leftover lanes and samples.
    // Size 1 applies every event at its exact sample.
    for (const auto& scenario : scenarios())
    {
        for (int blockSize : { 1, 7, 64, 65, 512 })
        {
            SCOPED_TRACE (testing::Message() << scenario.name << ", block " << blockSize);
            VoiceEngine simd, plain;
            const auto a = perform (scenario, blockSize, true, simd);
            const auto b = perform (scenario, blockSize, false, plain);

            float worst = 0.0f;
            for (std::size_t k = 0; k < 4; ++k)
                for (std::size_t i = 0; i < a[k].size(); ++i)
                    worst = std::max (worst, std::abs (a[k][i] - b[k][i]) / std::max (1.0f, std::abs (b[k][i])));
            EXPECT_LT (worst, 1e-5f);

            EXPECT_EQ (simd.isAnyVoiceActive(), plain.isAnyVoiceActive());
            for (int v = 0; v < VoiceEngine::numVoices; ++v)
            {
                const auto& x = simd.voice (v);
                const auto& y = plain.voice (v);
                ASSERT_EQ (x.active, y.active) << "voice " << v;
                // The envelope level and shape must match exactly, while phases may differ by up
                // to 1e-3 radian after thousands of float additions.
                EXPECT_EQ (x.envelope.level, y.envelope.level) << "voice " << v;
                for (std::size_t k = 0; k < 4; ++k)
                {
                    EXPECT_EQ (x.oscillators[k].shape, y.oscillators[k].shape);
                    EXPECT_NEAR (x.oscillators[k].phase, y.oscillators[k].phase, 1e-3f);
                    EXPECT_NEAR (x.oscillators[k].fmPhase, y.oscillators[k].fmPhase, 1e-5f);
                }
            }
        }
    }
}

TEST (VoiceRender, SimdMatchesThePlainFormOnThisMachinesBestTarget)
{
    compareWithReference();
}

// This forces Highway to dispatch to each compiled target in turn. SetSupportedTargetsForTest (0)
// then restores the normal choice for later tests.
TEST (VoiceRender, SimdMatchesThePlainFormOnEveryCompiledTarget)
{
    for (const auto target : hwy::SupportedAndGeneratedTargets())
    {
        SCOPED_TRACE (hwy::TargetName (target));
        hwy::SetSupportedTargetsForTest (target);
        compareWithReference();
    }
    hwy::SetSupportedTargetsForTest (0);
}

//==============================================================================
// Frequency of one oscillator's output from its rising zero crossings
// (linearly interpolated), leaving out the first 50 ms.
double measureFrequency (const std::vector<float>& x, double rate)
{
    // The first 50 ms are skipped, 2205 samples at 44.1 kHz, and the loop starts one past that so
    // x[i - 1] is valid.
    const auto skip = static_cast<std::size_t> (rate * 0.05);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = skip + 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // The crossing is interpolated linearly: samples -0.2 then 0.6 place it 0.25 of a
            // sample after i - 1.
            const double t = static_cast<double> (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    // crossings - 1 whole periods span last - first samples. With fewer than two crossings the
    // function returns 0, which the cent check then fails on.
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

struct PitchCase
{
    const char* name;
    VoiceSettings settings;
    int note;
    float bend;
    bool mpe;
    std::array<double, 4> expected;
};

// The FREE case uses global range 2, counting 1 semitone, plus 0.2. Oscillator 1 is 0.5 × 0.1 +
// 0.2 = 0.25 semitone up and oscillator 3 is 0.25 × 12 + 0.2 = 3.2 up. The MPE bend of -6
// subtracts 12 semitones from each.
std::vector<PitchCase> pitchCases()
{
    std::vector<PitchCase> cases;

    VoiceSettings basic;
    basic.vcoType = vcoBasic;
    basic.semitones = { 0, 7, -12, 5 };
    cases.push_back ({ "BASIC", basic, 57, 0.0f, false, { et (57), et (64), et (45), et (62) } });
    cases.push_back ({ "BASIC bent", basic, 57, 0.5f, false,
                       { 0.5 * (et (57) + et (59)), 0.5 * (et (64) + et (66)), 0.5 * (et (45) + et (47)), 0.5 * (et (62) + et (64)) } });

    VoiceSettings chord;
    chord.vcoType = vcoChord;
    chord.chordType = 11; // MAJOR7: 60 64 67 71, 1st inversion 64 67 71 72
    chord.inversion = 2;
    cases.push_back ({ "CHORD", chord, 60, 0.0f, false, { et (64), et (67), et (71), et (72) } });

    VoiceSettings modal;
    modal.vcoType = vcoModal;
    modal.modalKey = 3;  // D
    modal.modalMode = 2; // Dorian
    modal.voicing = 3;   // QUARTAL: D G C F
    cases.push_back ({ "MODAL", modal, 62, 0.0f, false, { et (62), et (67), et (72), et (77) } });

    VoiceSettings free;
    free.vcoType = vcoFree;
    free.microRanges = { 1, 2, 3, 1 };
    free.microGlobalRange = 2;
    free.microOffsets = { 0.5f, -0.3f, 0.25f, -1.0f };
    free.microGlobal = 0.2f;
    cases.push_back ({ "FREE", free, 60, 0.0f, false, { et (60.25), et (59.9), et (63.2), et (60.1) } });
    cases.push_back ({ "FREE, MPE bend", free, 60, -6.0f, true, { et (48.25), et (47.9), et (51.2), et (48.1) } });

    VoiceSettings flex;
    flex.vcoType = vcoFlex;
    flex.spreadMode = 1;
    flex.spread = 0.37f;
    flex.fineSpread = 0.4f;
    // Here d is the played note's frequency, h the spread and phi the 0.4% fine detune. The
    // factors follow the CENTRE law, 1 - h/2, 1 - h/4, 1 + h/2 and 1 + h, with the detune
    // alternating down and up.
    const double d = et (50), h = 0.37, phi = 0.004;
    cases.push_back ({ "FLEX", flex, 50, 0.0f, false,
                       { d * (1 - h / 2) * (1 - phi), d * (1 - h / 4) * (1 + phi), d * (1 + h / 2) * (1 - phi), d * (1 + h) * (1 + phi) } });
    // An MPE bend of 3 adds 6 semitones, so the same factors apply around et (56).
    cases.push_back ({ "FLEX, MPE bend", flex, 50, 3.0f, true,
                       { et (56) * (1 - h / 2) * (1 - phi), et (56) * (1 - h / 4) * (1 + phi), et (56) * (1 + h / 2) * (1 - phi), et (56) * (1 + h) * (1 + phi) } });
    return cases;
}

// Each run renders one second in 512-sample blocks. One cent is a frequency ratio of about
// 1.00058.
TEST (VoiceRender, RenderedPitchInEveryModeIsWithinOneCent)
{
    for (bool family44 : { true, false })
    {
        const double rate = family44 ? 44100.0 : 48000.0;
        for (auto c : pitchCases())
        {
            SCOPED_TRACE (testing::Message() << c.name << " at " << rate);
            c.settings.shape = 0.5f; // the zero crossings do not depend on the shape

            VoiceEngine engine;
            engine.prepare (family44);
            engine.setMpeMode (c.mpe);
            engine.applySettings (c.settings);
            const int v = engine.startNote (c.note, 1, 1.0f, 5.0f, 1.0f, 1.0f, 0.2f);
            engine.pitchBend (c.bend, 1);
            ASSERT_GE (v, 0);

            Buffers out;
            for (auto& o : out)
                o.assign (static_cast<std::size_t> (rate), 0.0f);
            for (std::size_t start = 0; start < out[0].size(); start += 512)
            {
                const int n = static_cast<int> (std::min<std::size_t> (512, out[0].size() - start));
                float* const ptrs[4] { out[0].data() + start, out[1].data() + start, out[2].data() + start, out[3].data() + start };
                engine.render (ptrs, n);
            }

            for (std::size_t k = 0; k < 4; ++k)
            {
                const double measured = measureFrequency (out[k], rate);
                EXPECT_NEAR (1200.0 * std::log2 (measured / c.expected[k]), 0.0, 1.0)
                    << "oscillator " << k + 1 << ": " << measured << " Hz, expected " << c.expected[k];
            }
        }
    }
}

//==============================================================================
TEST (VoiceRender, WaveformIsTheClosedFormOfItsHarmonicSeries)
{
    // With a = -0.8 × shape, the series sums to sin φ / (1 - 2a cos φ + a²). At shape 1, 0.8^400
    // is far below 1e-5, so 400 terms stand in for the infinite sum.
    for (float shape : { 0.0f, 0.3f, 0.7f, 1.0f })
    {
        for (float phase : { 0.05f, 0.5f, 1.3f, 2.0f, 3.1f, 3.3f, 4.4f, 5.9f, 6.2f })
        {
            Vco vco;
            vco.shape = shape;
            // shapeTarget equals shape, so no glide changes the value while this one sample is
            // taken.
            vco.shapeTarget = shape;
            vco.phase = phase;

            const double a = -0.8 * shape;
            double series = 0.0, ak = 1.0;
            for (int k = 0; k < 400; ++k, ak *= a)
                series += ak * std::sin ((k + 1) * static_cast<double> (phase));
            // The scale runs from 0.7 at shape 0, a plain 0.7 sin, to 0.5 at shape 1.
            series *= 0.7 - 0.2 * shape;

            EXPECT_NEAR (vco.nextSample(), series, 1e-5 * std::max (1.0, std::abs (series)))
                << "shape " << shape << " phase " << phase;
        }
    }
}

TEST (VoiceRender, ShapeGlidesByAThousandthPerSample)
{
    VoiceEngine engine;
    engine.prepare (true);
    VoiceSettings s;
    s.shape = 0.25f; // target: its square root, 0.5
    engine.applySettings (s);
    engine.startNote (60, 1, 1.0f, 5.0f, 1.0f, 1.0f, 0.2f);

    Buffers out;
    for (auto& o : out)
        o.assign (600, 0.0f);
    float* const ptrs[4] { out[0].data(), out[1].data(), out[2].data(), out[3].data() };

    // Starting from shape 0 at a thousandth per sample, 300 samples reach 0.3. The next 300 pass
    // the 0.5 target, which needs only 500 in all, and stop there.
    engine.render (ptrs, 300);
    EXPECT_NEAR (engine.voice (0).oscillators[0].shape, 0.3f, 1e-4f);
    engine.render (ptrs, 300);
    EXPECT_NEAR (engine.voice (0).oscillators[0].shape, 0.5f, 0.001f);
    EXPECT_EQ (engine.voice (1).oscillators[0].shape, 0.0f); // idle voices do not glide
}

TEST (VoiceRender, WeightIsLinearInTheAttackAndSquareAfterwards)
{
    // One voice at about 1.76 kHz, shape 0 (0.7 sin), amplitude 0.3:
    // half-way through a 10 ms attack the peak is 0.3 x 0.5 x 0.7; at a
    // sustain of 0.5 it is 0.3 x 0.25 x 0.7.
    VoiceEngine engine;
    // prepare (true) gives 44.1 kHz, so the 10 ms attack lasts 441 samples and note 93 has a
    // period of about 25 samples.
    engine.prepare (true);
    engine.applySettings (VoiceSettings {});
    engine.startNote (93, 1, 1.0f, 10.0f, 0.01f, 0.5f, 0.2f);

    Buffers out;
    for (auto& o : out)
        o.assign (4410, 0.0f);
    float* const ptrs[4] { out[0].data(), out[1].data(), out[2].data(), out[3].data() };
    engine.render (ptrs, 4410);

    auto peak = [&] (std::size_t from, std::size_t to)
    {
        float p = 0.0f;
        for (std::size_t i = from; i < to; ++i)
            p = std::max (p, std::abs (out[0][i]));
        return p;
    };

    // The window 210 to 231 brackets sample 220, the attack's midpoint, and spans most of one
    // period, so it catches a peak close to the half-way weight.
    EXPECT_NEAR (peak (210, 231), 0.3f * 0.5f * 0.7f, 0.01f);
    // The weight is the square of the sustain level, 0.5² = 0.25, well after the attack.
    EXPECT_NEAR (peak (3000, 4410), 0.3f * 0.25f * 0.7f, 0.001f);
}

TEST (VoiceRender, PhaseStaysWithinOneTurnUnderDeepSlowFm)
{
    // At 32.7 Hz with the deepest FM (0.1 radians per sample) at 1 Hz the
    // phase runs backwards for half a second at a time; unwrapped it would
    // reach about -1500 radians, where float steps are too coarse for the
    // pitch.
    for (bool simd : { true, false })
    {
        VoiceEngine engine;
        engine.prepare (false);
        VoiceSettings s;
        s.fmDepth = 100.0f;
        s.fmFrequency = 1.0f;
        engine.applySettings (s);
        engine.startNote (24, 1, 1.0f, 5.0f, 1.0f, 1.0f, 0.2f);

        Buffers out;
        for (auto& o : out)
            o.assign (512, 0.0f);
        float* const ptrs[4] { out[0].data(), out[1].data(), out[2].data(), out[3].data() };

        float lowest = 0.0f, highest = 0.0f;
        // The loop runs 187 blocks of 512 samples, about two seconds at 48 kHz, and checks the
        // phase of each oscillator after every block.
        for (int block = 0; block < 2 * 48000 / 512; ++block)
        {
            if (simd)
                engine.render (ptrs, 512);
            else
                engine.renderReference (ptrs, 512);
            for (const auto& osc : engine.voice (0).oscillators)
            {
                lowest = std::min (lowest, osc.phase);
                highest = std::max (highest, osc.phase);
            }
        }
        EXPECT_GE (lowest, 0.0f) << (simd ? "SIMD" : "plain");
        // The phase must stay within one turn, 0 to twoPiValue, in both the SIMD and the plain
        // path.
        EXPECT_LE (highest, Vco::twoPiValue) << (simd ? "SIMD" : "plain");
    }
}

TEST (VoiceRender, NoNanStaysAfterNonFiniteInput)
{
    const float nan = std::nanf ("");
    VoiceEngine engine;
    engine.prepare (false);

    VoiceSettings s;
    s.shape = nan;
    s.fmDepth = nan;
    s.fmFrequency = INFINITY;
    s.spread = nan;
    s.microOffsets = { nan, nan, nan, nan };
    // Each type starts its own note, 60 + type, so several voices hold non-finite input at once.
    for (int type : { vcoBasic, vcoFree, vcoFlex })
    {
        s.vcoType = type;
        engine.applySettings (s);
        engine.startNote (60 + type, 1, nan, nan, nan, nan, nan);
        engine.pitchBend (nan, 0);
    }

    Buffers out;
    for (auto& o : out)
        o.assign (2000, 0.0f);
    float* const ptrs[4] { out[0].data(), out[1].data(), out[2].data(), out[3].data() };
    // A single 2000-sample block renders them, and every sample and every voice's envelope and
    // oscillator state must stay finite.
    engine.render (ptrs, 2000);

    for (const auto& o : out)
        EXPECT_TRUE (std::all_of (o.begin(), o.end(), [] (float x) { return std::isfinite (x); }));
    for (int v = 0; v < VoiceEngine::numVoices; ++v)
    {
        const auto& voice = engine.voice (v);
        EXPECT_TRUE (std::isfinite (voice.envelope.level));
        for (const auto& osc : voice.oscillators)
        {
            EXPECT_TRUE (std::isfinite (osc.phase));
            EXPECT_TRUE (std::isfinite (osc.fmPhase));
            EXPECT_TRUE (std::isfinite (osc.shape));
        }
    }
}

TEST (VoiceRender, SilentEngineRendersZeros)
{
    VoiceEngine engine;
    engine.prepare (true);
    Buffers out;
    // The buffers are prefilled with 1.0, so the check shows that render writes zeros when no
    // voice is active, rather than leaving the buffers as they were.
    for (auto& o : out)
        o.assign (100, 1.0f);
    float* const ptrs[4] { out[0].data(), out[1].data(), out[2].data(), out[3].data() };
    engine.render (ptrs, 100);
    for (const auto& o : out)
        EXPECT_TRUE (std::all_of (o.begin(), o.end(), [] (float x) { return x == 0.0f; }));
}
} // namespace
