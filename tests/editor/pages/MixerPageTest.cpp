// The mixer page: the routing knobs and their parameters, the BLEED drag's
// steps (the cases of the design, the caps reached exactly), where a press
// starts it, and that it writes values to the host with no gesture.

#include <gtest/gtest.h>

#include "editor/pages/Vx_Mixer_Macro.h"
#include "editor/pages/SignalPathTestSupport.h"
#include "support/ProcessorHarness.h"

using namespace orvana::test;
namespace bleed = orvana::editor::bleed;
namespace mixer = orvana::editor::layout::mixer;

namespace
{
struct MixerFixture : LonePage<Vx_Mixer_Macro>
{
    MixerFixture() : LonePage (mixer::bounds) {}

    MouseGesture mouse { page };

    void setBus (int bus, std::array<float, 4> gains)
    {
        for (int o = 0; o < 4; ++o)
            setParameter (processor, ParameterIds::busosc[bus - 1][o], gains[(size_t) o]);
    }
    std::array<float, 4> bus (int bus)
    {
        std::array<float, 4> out {};
        for (int o = 0; o < 4; ++o)
            out[(size_t) o] = plainValue (state, ParameterIds::busosc[bus - 1][o]);
        return out;
    }
    std::array<float, 4> stored (std::array<float, 4> gains, int bus)
    {
        for (int o = 0; o < 4; ++o)
            gains[(size_t) o] = storedAs (state, ParameterIds::busosc[bus - 1][o], gains[(size_t) o]);
        return gains;
    }

    // One drag event from the last height, up or down by a pixel (or level).
    float y = 80.0f;
    void startDrag() { mouse.press (150.0f, y); }
    void up() { mouse.drag (150.0f, y -= 1.0f); }
    void down() { mouse.drag (150.0f, y += 1.0f); }
    void level() { mouse.drag (150.0f, y); }
};

#define EXPECT_BUS(fixture, busNumber, ...)                                                            \
    EXPECT_EQ ((fixture).bus (busNumber), (fixture).stored (std::array<float, 4> { __VA_ARGS__ }, busNumber))
} // namespace

TEST (MixerPage, StrongestOscillatorAndCaps)
{
    struct Case { bleed::Hundredths gains; int strongest; };
    const Case cases[] { { { 100, 0, 0, 0 }, 0 }, { { 0, 0, 0, 0 }, 0 }, { { 1, 1, 1, 1 }, 0 }, { { 0, 1, 1, 0 }, 1 },
                         { { 30, 80, 30, 0 }, 1 }, { { 0, 0, 5, 5 }, 2 }, { { 0, 0, 0, 1 }, 3 }, { { 9, 9, 9, 10 }, 3 } };
    for (const auto& c : cases)
        EXPECT_EQ (bleed::strongestOscillator (c.gains), c.strongest);

    // Caps by the strongest oscillator, as the design's table gives them.
    const int caps[4][4] { { -1, 70, 40, 20 }, { 70, -1, 70, 40 }, { 40, 70, -1, 70 }, { 20, 40, 70, -1 } };
    for (int k = 0; k < 4; ++k)
    {
        bleed::Hundredths gains {};
        gains[(size_t) k] = 100;
        for (int i = 0; i < 200; ++i)
            gains = bleed::step (gains, true);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ (gains[(size_t) j], j == k ? 100 : caps[k][j]) << k << "," << j;
    }

    for (float g : { 0.0f, 0.01f, 0.2f, 0.4f, 0.7f, 0.71f, 1.0f })
        EXPECT_EQ (bleed::toHundredths (g), (int) std::lround (g * 100.0f)) << g;
}

TEST (MixerPage, BleedStepsOfTheDesign)
{
    MixerFixture f;
    f.setBus (1, { 1.0f, 0.0f, 0.0f, 0.0f });
    f.setBus (2, { 0.0f, 0.0f, 0.0f, 0.0f });
    f.setBus (3, { 0.3f, 0.8f, 0.3f, 0.0f });
    f.setBus (4, { 0.0f, 0.0f, 0.0f, 1.0f });

    // Bus 3 first: a step down, the strongest untouched and 0 staying 0.
    f.startDrag();
    f.down();
    EXPECT_BUS (f, 3, 0.29f, 0.8f, 0.29f, 0.0f);
    // A drag event at the same height counts as downward.
    f.level();
    EXPECT_BUS (f, 3, 0.28f, 0.8f, 0.28f, 0.0f);
    f.mouse.release (150.0f, f.y);

    // Buses 1 and 2 from the start: one step up each.
    f.setBus (1, { 1.0f, 0.0f, 0.0f, 0.0f });
    f.setBus (2, { 0.0f, 0.0f, 0.0f, 0.0f });
    f.startDrag();
    f.up();
    EXPECT_BUS (f, 1, 1.0f, 0.01f, 0.01f, 0.01f);
    EXPECT_BUS (f, 2, 0.0f, 0.01f, 0.01f, 0.01f);
    // Bus 2's strongest is now oscillator 2.
    f.up();
    EXPECT_BUS (f, 2, 0.01f, 0.01f, 0.02f, 0.02f);

    // Enough steps up: the caps, exactly, and never a step past them.
    for (int i = 0; i < 150; ++i)
    {
        f.up();
        const auto b1 = f.bus (1);
        ASSERT_LE (b1[1], storedAs (f.state, ParameterIds::busosc[0][1], 0.7f));
        ASSERT_LE (b1[2], storedAs (f.state, ParameterIds::busosc[0][2], 0.4f));
        ASSERT_LE (b1[3], storedAs (f.state, ParameterIds::busosc[0][3], 0.2f));
    }
    EXPECT_BUS (f, 1, 1.0f, 0.7f, 0.4f, 0.2f);
    EXPECT_BUS (f, 4, 0.2f, 0.4f, 0.7f, 1.0f);
    const int capsOfBus1[] { 100, 70, 40, 20 };
    for (int o = 0; o < 4; ++o)
        EXPECT_EQ (bleed::toHundredths (f.bus (1)[(size_t) o]), capsOfBus1[o]);

    // All the way down again: everything but the strongest back at 0.
    for (int i = 0; i < 150; ++i)
        f.down();
    EXPECT_BUS (f, 1, 1.0f, 0.0f, 0.0f, 0.0f);
    f.mouse.release (150.0f, f.y);

    // The knobs follow the values the drag wrote.
    EXPECT_DOUBLE_EQ (f.page.getRoutingKnob (4, 4).getValue(), 1.0);
    EXPECT_DOUBLE_EQ (f.page.getRoutingKnob (1, 2).getValue(), 0.0);
}

TEST (MixerPage, OnlyAPressStrictlyInsideTheControlStartsTheDrag)
{
    MixerFixture f;
    struct Case { float x, y; bool starts; };
    const Case cases[] { { 110.0f, 80.0f, false }, { 150.0f, 105.0f, false }, { 180.0f, 80.0f, false }, { 150.0f, 60.0f, false },
                         { 150.0f, 80.0f, true }, { 110.5f, 60.5f, true }, { 179.5f, 104.5f, true }, { 20.0f, 20.0f, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y));
        f.setBus (1, { 1.0f, 0.0f, 0.0f, 0.0f });
        f.mouse.press (c.x, c.y);
        EXPECT_EQ (f.page.isBleedDragging(), c.starts);
        // The drag goes on wherever the mouse goes, far outside the control too.
        f.mouse.drag (400.0f, c.y - 100.0f);
        EXPECT_EQ (f.bus (1)[1], c.starts ? storedAs (f.state, ParameterIds::busosc[0][1], 0.01f) : 0.0f);
        f.mouse.release (400.0f, c.y - 100.0f);
        EXPECT_FALSE (f.page.isBleedDragging());
    }
    // Drag events while idle do nothing.
    f.mouse.drag (150.0f, 0.0f);
    EXPECT_EQ (f.bus (1)[1], 0.0f);
}

TEST (MixerPage, BleedWritesValuesToTheHostWithNoGesture)
{
    MixerFixture f;
    HostParameterLog host (f.processor);
    f.startDrag();
    for (int i = 0; i < 5; ++i)
        f.up();
    f.mouse.release (150.0f, f.y);

    // Defaults are the diagonal: each bus raises its three other oscillators.
    EXPECT_EQ (host.count (HostParameterLog::Kind::value), 5 * 4 * 3);
    EXPECT_EQ (host.count (HostParameterLog::Kind::value, ParameterIds::busosc[1][1]), 0);  // bus 2's strongest
    EXPECT_EQ (host.count (HostParameterLog::Kind::begin), 0);
    EXPECT_EQ (host.count (HostParameterLog::Kind::end), 0);
    EXPECT_FLOAT_EQ (f.bus (2)[0], storedAs (f.state, ParameterIds::busosc[1][0], 0.05f));
    // The state tree holds the same values once the framework has copied them.
    f.state.copyState();
    EXPECT_FLOAT_EQ (treeValue (f.state, ParameterIds::busosc[1][0]), f.bus (2)[0]);
}

TEST (MixerPage, AStepIsNotLostWhileTheTreeLagsTheParameter)
{
    // The tree's copy of a parameter follows it only on the framework's timer:
    // here it still holds 0.01 while the parameter is back at 0. The step to
    // 0.01 must reach the parameter all the same.
    MixerFixture f;
    f.setBus (1, { 1.0f, 0.01f, 0.0f, 0.0f });
    f.state.copyState();
    ASSERT_FLOAT_EQ (treeValue (f.state, ParameterIds::busosc[0][1]), f.bus (1)[1]);
    f.page.getRoutingKnob (1, 2).setValue (0.0, juce::sendNotificationSync);
    ASSERT_EQ (f.bus (1)[1], 0.0f);

    f.startDrag();
    f.up();
    f.mouse.release (150.0f, f.y);
    EXPECT_BUS (f, 1, 1.0f, 0.01f, 0.01f, 0.01f);
}

TEST (MixerPage, RoutingKnobsFollowAndTurnTheirParameters)
{
    MixerFixture f;
    for (int b = 1; b <= 4; ++b)
        for (int o = 1; o <= 4; ++o)
        {
            auto& knob = f.page.getRoutingKnob (b, o);
            EXPECT_DOUBLE_EQ (knob.getValue(), b == o ? 1.0 : 0.0) << b << o;
            const auto bounds = knob.getBounds();
            EXPECT_EQ (bounds, juce::Rectangle<int> (50 + 48 * (o - 1), 110 + 50 * (b - 1), 48, 50));
        }
    setParameter (f.processor, ParameterIds::busosc[2][1], 0.37f);
    EXPECT_NEAR (f.page.getRoutingKnob (3, 2).getValue(), 0.37, 1e-6);
    f.page.getRoutingKnob (4, 1).setValue (0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (plainValue (f.state, ParameterIds::busosc[3][0]), 0.5f);
}

TEST (MixerPage, TheBleedTextsTurnMidGreyWhileDragging)
{
    MixerFixture f;
    f.page.setVisible (true);
    auto darkPixels = [&f]
    {
        const auto image = f.page.createComponentSnapshot (f.page.getLocalBounds(), true, 1.0f);
        const auto& r = mixer::bleedCaption;
        int n = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                n += image.getPixelAt (x, y).getBrightness() < 0.2f ? 1 : 0;
        return n;
    };
    EXPECT_GT (darkPixels(), 20);   // the caption colour, nearly black
    f.startDrag();
    EXPECT_EQ (darkPixels(), 0);    // mid grey only
    f.mouse.release (150.0f, f.y);
    EXPECT_GT (darkPixels(), 20);
}
