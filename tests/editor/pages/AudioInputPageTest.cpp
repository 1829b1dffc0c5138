// The audio-input page: its four level knobs and their value texts, when the
// view shows it, and automation reaching a knob while the page is hidden.

#include <gtest/gtest.h>

#include "editor/pages/Vx_Osc_Audio.h"
#include "editor/pages/SignalPathTestSupport.h"
#include "support/ProcessorHarness.h"

using namespace orvana::test;
namespace view = orvana::editor::layout::view;

TEST (AudioInputPage, LevelKnobsShowOneDecimalAndNoUnit)
{
    EditorInstance instance;
    auto& page = instance.open().getView().getOscAudioPage();
    for (int n = 1; n <= 4; ++n)
    {
        SCOPED_TRACE (n);
        auto& knob = page.getLevelKnob (n);
        EXPECT_EQ (knob.caption.getText(), "BUS " + juce::String (n));
        EXPECT_EQ (knob.slider.getTextFromValue (knob.slider.getValue()), "0.7");
        // Where the design puts them: buses 1 and 2 on the left, 3 and 4 on the right.
        EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (n <= 2 ? 40 : 160, n % 2 == 1 ? 100 : 190, 90, 80));
    }

    // While a knob turns, its value box shows the level as it is: 0.7 reads "0.7".
    auto& knob = page.getLevelKnob (2);
    // The slider makes its value box anew whenever its style changes, so it
    // is looked up each time rather than kept.
    const auto valueBox = [&knob]() -> juce::Label*
    {
        for (auto* child : knob.slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    };
    knob.slider.onDragStart();
    ASSERT_NE (valueBox(), nullptr);
    EXPECT_EQ (valueBox()->getText(), "0.7");
    EXPECT_GT (valueBox()->getWidth(), 0);
    knob.slider.setValue (1.26, juce::sendNotificationSync);
    EXPECT_EQ (valueBox()->getText(), "1.3");
    EXPECT_FLOAT_EQ (plainValue (instance.state(), ParameterIds::audiolevel[1]), 1.26f);
    knob.slider.onDragEnd();
    ASSERT_NE (valueBox(), nullptr);
    EXPECT_EQ (valueBox()->getWidth(), 0);
}

TEST (AudioInputPage, ShownOnlyWhileTheSidechainViewIsSelected)
{
    EditorInstance instance;
    auto& v = instance.open().getView();
    auto& page = v.getOscAudioPage();
    EXPECT_FALSE (page.isVisible());

    clickAt (v, centreOf (view::sidechainButton));
    EXPECT_TRUE (page.isVisible());
    // The oscillator tabs keep it while the sidechain view is on.
    clickAt (v, centreOf (view::oscQuadTab));
    EXPECT_TRUE (page.isVisible());
    clickAt (v, centreOf (view::sidechainButton));
    EXPECT_FALSE (page.isVisible());

    for (int type : { 2, 0, 1 })
    {
        instance.root().setProperty (StateIds::oscviewtype, type, nullptr);
        v.updateFromState();
        EXPECT_EQ (page.isVisible(), type == 1) << type;
    }
}

TEST (AudioInputPage, AutomationMovesAKnobWhileThePageIsHidden)
{
    EditorInstance instance;
    auto& v = instance.open().getView();
    auto& page = v.getOscAudioPage();
    ASSERT_FALSE (page.isVisible());
    setParameter (*instance.processor, ParameterIds::audiolevel[2], 1.5f);
    EXPECT_DOUBLE_EQ (page.getLevelKnob (3).slider.getValue(), 1.5);
    clickAt (v, centreOf (view::sidechainButton));
    EXPECT_EQ (page.getLevelKnob (3).slider.getTextFromValue (page.getLevelKnob (3).slider.getValue()), "1.5");
}
