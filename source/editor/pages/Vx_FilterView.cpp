#include "editor/pages/Vx_FilterView.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

Vx_FilterView::Vx_FilterView (juce::AudioProcessorValueTreeState& state, int number)
    : valueTreeState (state), stripPicture (orvana::editor::pictures::get ("filter_png"))
{
    filterNumber = number;
    updateTypeButtons();
    updateEnablement();
}

Vx_FilterView::~Vx_FilterView() = default;

void Vx_FilterView::updateTypeButtons() {}
void Vx_FilterView::updateEnablement() {}
void Vx_FilterView::setModActive (bool) {}
void Vx_FilterView::setModValue (float) {}

void Vx_FilterView::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, stripPicture, getLocalBounds());
}

void Vx_FilterView::resized() {}
