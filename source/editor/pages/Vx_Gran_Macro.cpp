/*
 * Builds the granular macro page. It binds the window slider, eight knobs and three toggle buttons
 * to their parameters, places them at fixed layout rectangles, and paints the page picture with
 * DRY and WET captions beside the MIX dial. The SYNC and SEMITONE buttons each choose which of two
 * knobs sharing a role is shown; their click handlers rerun the matching visibility update, and
 * the constructor runs both once. Modulation calls take a Ring index: ringKnob maps it to a medium
 * knob, while the window slider's ring goes through windowLook, with windowRingCleared carried
 * between calls.
 */
#include "editor/pages/Vx_Gran_Macro.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"
#include "parameters/ParameterIds.h"

using namespace orvana::editor;
namespace granMacro = orvana::editor::layout::granMacro;

namespace
{
// Text height of the DRY and WET captions painted beside the MIX dial.
constexpr float mixScaleHeight = 10.0f;
// Dial style given to the MIX knob's look in place of the one the other knobs keep.
constexpr int alternativeDial = 2;
} // namespace

Vx_Gran_Macro::Vx_Gran_Macro (juce::AudioProcessorValueTreeState& state)
{
    // Attached before the knobs' setup, so each takes its range and value from its parameter.
    windowAttachment = pages::attach (state, ParameterIds::granwindow, windowSlider);
    mixAttachment = pages::attach (state, ParameterIds::grandrywet, mixKnob.slider);
    randomizeAttachment = pages::attach (state, ParameterIds::granrand, randomizeKnob.slider);
    pitchAttachment = pages::attach (state, ParameterIds::pitchshift, pitchKnob.slider);
    semitoneAttachment = pages::attach (state, ParameterIds::pitchsemi, semitoneKnob.slider);
    grainSizeAttachment = pages::attach (state, ParameterIds::grainlength, grainSizeKnob.slider);
    rateAttachment = pages::attach (state, ParameterIds::granfreq, rateKnob.slider);
    bpmAttachment = pages::attach (state, ParameterIds::grannote, bpmKnob.slider);
    feedbackAttachment = pages::attach (state, ParameterIds::feedback, feedbackKnob.slider);
    // The buttons are bound here too, so the visibility updates at the end of the constructor read
    // the toggle states these buttons hold by then.
    reverseAttachment = pages::attach (state, ParameterIds::reverse, reverseButton);
    semitoneButtonAttachment = pages::attach (state, ParameterIds::gransemitone, semitoneButton);
    syncAttachment = pages::attach (state, ParameterIds::hostsyncgran, syncButton);

    pagePicture = pictures::get ("gran_macro_png");

    // windowLook draws this slider and also holds its modulation ring, which setModActive and
    // setModValue reach through the look rather than the slider.
    windowSlider.setLookAndFeel (&windowLook);
    addAndMakeVisible (windowSlider);

    pages::addKnob (*this, mixKnob, "%", 0, "MIX");
    mixKnob.look.dialStyle = alternativeDial;
    pages::addKnob (*this, pitchKnob, {}, 2, "PITCH");
    pages::addKnob (*this, semitoneKnob, {}, 0, "SEMITONE");
    pages::addKnob (*this, grainSizeKnob, "ms", 0, "GRAIN SIZE");
    pages::addKnob (*this, rateKnob, "Hz", 0, "RATE");
    // The BPM knob is a different control type, so it is added and set up directly, not through
    // pages::addKnob, with the same caption height the other knobs use.
    addAndMakeVisible (bpmKnob);
    bpmKnob.setup ({}, "BPM", pages::knobCaptionHeight);
    pages::addKnob (*this, randomizeKnob, "%", 0, "RANDOMIZE");
    pages::addKnob (*this, feedbackKnob, "%", 0, "FEEDBACK");

    // A parameter change from anywhere (automation, a preset, a restore, the
    // quad page's SEMITONE button) reaches these buttons as a synchronous
    // click, so the handlers keep the visible knob of each pair in step.
    pages::setupToggleButton (*this, reverseButton, "REVERSE", buttonLook);
    pages::setupToggleButton (*this, semitoneButton, "SEMITONE", buttonLook);
    // Set after setupToggleButton, so the swap handler is the one left on the button.
    semitoneButton.onClick = [this] { semitoneButtonClicked(); };
    pages::setupToggleButton (*this, syncButton, "SYNC", buttonLook);
    syncButton.onClick = [this] { syncButtonClicked(); };

    // No click arrives during construction, so each pair is matched to its button's initial state
    // here; without it both knobs of a pair could show at once.
    updateSyncVisibility();
    updateSemitoneVisibility();
}

Vx_Gran_Macro::~Vx_Gran_Macro() = default;

void Vx_Gran_Macro::updateSyncVisibility()
{
    const bool sync = syncButton.getToggleState();
    bpmKnob.setVisible (sync);
    rateKnob.setVisible (! sync);
    repaint();
}

void Vx_Gran_Macro::updateSemitoneVisibility()
{
    const bool semitones = semitoneButton.getToggleState();
    semitoneKnob.setVisible (semitones);
    pitchKnob.setVisible (! semitones);
    repaint();
}

// Maps a Ring index to its knob; windowRing and any index outside 0..5 give nullptr, windowRing
// being handled by the callers through the window slider's look.
Vx_OrvMediumRotary* Vx_Gran_Macro::ringKnob (int index) noexcept
{
    switch (index)
    {
        case mixRing: return &mixKnob;
        case rateRing: return &rateKnob;
        case grainSizeRing: return &grainSizeKnob;
        case pitchRing: return &pitchKnob;
        case feedbackRing: return &feedbackKnob;
        case randomizeRing: return &randomizeKnob;
        default: return nullptr;
    }
}

void Vx_Gran_Macro::setModActive (int index, bool active)
{
    // The window slider has no ring of its own, so switchSliderRing works on windowLook and keeps
    // its state in windowRingCleared between calls.
    if (index == windowRing)
        pages::switchSliderRing (windowLook, windowRingCleared, windowSlider, active);
    else if (auto* knob = ringKnob (index))
        knob->setModActive (active);
}

void Vx_Gran_Macro::setModValue (int index, float value)
{
    if (index == windowRing)
        pages::setSliderRingValue (windowLook, windowSlider, value);
    else if (auto* knob = ringKnob (index))
        knob->setModValue (value);
}

void Vx_Gran_Macro::paint (juce::Graphics& g)
{
    // Picture first, then the captions, so the text lies on top.
    paintPagePicture (g, pagePicture, getLocalBounds());
    // Either side of the MIX knob's dial.
    for (const auto& [text, area] : { std::pair { "DRY", granMacro::dryCaption }, std::pair { "WET", granMacro::wetCaption } })
        orvana::editor::paint (g, pages::caption (text, area, mixScaleHeight, juce::Font::plain, juce::Justification::left));
}

void Vx_Gran_Macro::resized()
{
    // Both knobs of each SYNC and SEMITONE pair get bounds here; which one shows is decided only
    // by visibility.
    windowSlider.setBounds (toRectangle (granMacro::windowSlider));
    mixKnob.setBounds (toRectangle (granMacro::mixKnob));
    randomizeKnob.setBounds (toRectangle (granMacro::randomizeKnob));
    pitchKnob.setBounds (toRectangle (granMacro::pitchKnob));
    semitoneKnob.setBounds (toRectangle (granMacro::semitoneKnob));
    grainSizeKnob.setBounds (toRectangle (granMacro::grainSizeKnob));
    rateKnob.setBounds (toRectangle (granMacro::rateKnob));
    bpmKnob.setBounds (toRectangle (granMacro::bpmKnob));
    feedbackKnob.setBounds (toRectangle (granMacro::feedbackKnob));
    reverseButton.setBounds (toRectangle (granMacro::reverseButton));
    semitoneButton.setBounds (toRectangle (granMacro::semitoneButton));
    syncButton.setBounds (toRectangle (granMacro::syncButton));
}
