/*
 * Paints an information overlay: a dark translucent veil over the whole component, a centred
 * rounded panel with a title, credit lines, the presets folder line and three logos, and three
 * underlined hyperlink buttons. The constructor loads the logos and styles the links, resized only
 * places the links, and paint works out the panel from the current size on every call.
 * setPresetsFolderText stores the folder text and repaints. A mouse press on the overlay itself
 * hides it, while a press on a link goes to that button, which is a child component.
 */
#include "editor/overlays/Vx_InfoWindow.h"

#include "editor/Layout.h"
#include "editor/looks/Colours.h"
#include "editor/looks/Fonts.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"

namespace infoLayout = orvana::editor::layout::info;
namespace fonts = orvana::editor::fonts;

namespace
{
const juce::Colour linkText { 0xfff0f0f0 };
// The veil is near-black at 70% opacity, so the page beneath stays faintly visible through it.
constexpr float veilGrey = 0.05f, veilAlpha = 0.7f;
constexpr float panelGrey = 0.1f;
constexpr float panelCorner = 5.0f, outlineThickness = 1.2f;
// The outline's brightness is the background brightness times this factor, capped at 1 in paint: a
// brightness of 0.1 gives 0.7, and 0.2 gives 1.0 because 1.4 is capped.
constexpr float outlineBrightnessFactor = 7.0f;
constexpr float titleHeight = 26.0f, textHeight = 14.0f, linkHeight = 14.0f;

// The logo resources: emblems of our own, named by their role.
constexpr const char* projectLogoName = "credit_project_png";
constexpr const char* designerLogoName = "credit_designer_png";
constexpr const char* funderLogoName = "credit_funder_png";

void drawPicture (juce::Graphics& g, const juce::Image& image, const orvana::editor::Rect& to,
                  const orvana::editor::Rect& from)
{
    // An image that is not valid is skipped, so the panel still paints without that logo;
    // otherwise the `from` area of the image is scaled into `to`.
    if (image.isValid())
        g.drawImage (image, to.x, to.y, to.width, to.height, from.x, from.y, from.width, from.height);
}
} // namespace

namespace orvana::editor::info
{
juce::String titleText()
{
    return juce::String ("Quellmark - ") + "Orvana" + " v" + "1.1.5";
}

juce::Rectangle<float> panelBounds (int width, int height) noexcept
{
    // Centres the fixed-size panel. A width of 800 with a 400-px panel gives x = 200; a component
    // smaller than the panel gives a negative origin, so the panel overhangs both sides equally.
    return { (float) (width - infoLayout::panelWidth) / 2.0f, (float) (height - infoLayout::panelHeight) / 2.0f,
             (float) infoLayout::panelWidth, (float) infoLayout::panelHeight };
}
} // namespace orvana::editor::info

Vx_InfoWindow::Vx_InfoWindow()
    : projectLogo (orvana::editor::pictures::get (projectLogoName)),
      designerLogo (orvana::editor::pictures::get (designerLogoName)),
      funderLogo (orvana::editor::pictures::get (funderLogoName)),
      guideLink ("Quick Start Guide", juce::URL (orvana::editor::info::guideAddress)),
      updateLink ("Check for Update", juce::URL (orvana::editor::info::updateAddress)),
      mailingListLink ("Signup to Mailing List", juce::URL (orvana::editor::info::mailingListAddress))
{
    // Every link gets the same colour, left justification and an underlined font; passing false to
    // setFont keeps the font from being resized to the button's height.
    for (auto* link : { &guideLink, &updateLink, &mailingListLink })
    {
        addAndMakeVisible (*link);
        link->setColour (juce::HyperlinkButton::textColourId, linkText);
        link->setJustificationType (juce::Justification::left);
        auto font = fonts::standard (linkHeight);
        font.setUnderline (true);
        link->setFont (font, false, juce::Justification::left);
    }
}

Vx_InfoWindow::~Vx_InfoWindow() = default;

void Vx_InfoWindow::setPresetsFolderText (const juce::String& text)
{
    presetsFolderText = text;
    // The folder text is drawn in paint rather than held by a child component, so it only appears
    // after a repaint.
    repaint();
}

void Vx_InfoWindow::resized()
{
    // The links sit at fixed layout positions in component coordinates and do not follow the
    // centred panel, unlike the text in paint, which is offset by the panel's origin.
    guideLink.setBounds (toRectangle (infoLayout::guideLink));
    updateLink.setBounds (toRectangle (infoLayout::updateLink));
    mailingListLink.setBounds (toRectangle (infoLayout::mailingListLink));
}

void Vx_InfoWindow::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const auto panel = orvana::editor::info::panelBounds (w, h);
    // The panel's origin is truncated to whole pixels, because the text calls take int positions.
    const int px = (int) panel.getX(), py = (int) panel.getY();

    g.fillAll (juce::Colour::fromFloatRGBA (veilGrey, veilGrey, veilGrey, veilAlpha));

    g.setColour (orvana::editor::grey (panelGrey));
    g.fillRoundedRectangle (panel, panelCorner);
    g.setColour (Vx_BackgroundColour.withBrightness (
        juce::jmin (1.0f, Vx_BackgroundColour.getBrightness() * outlineBrightnessFactor)));
    g.drawRoundedRectangle (panel, panelCorner, outlineThickness);

    // Passing true lets text that is too wide for its box be shortened with an ellipsis, which
    // matters for a long folder path.
    auto text = [&g] (const juce::String& s, int x, int y, int width, int height, juce::Justification j)
    { g.drawText (s, x, y, width, height, j, true); };

    g.setColour (juce::Colours::white);
    g.setFont (fonts::standard (titleHeight));
    // The title spans the full width and is centred horizontally; only its y follows the panel.
    text (orvana::editor::info::titleText(), 0, py + infoLayout::title.y, w, infoLayout::title.height,
          juce::Justification::centred);

    g.setFont (fonts::standard (textHeight));
    text ("DESIGNED BY", 0, py + infoLayout::designedBy.y, w, infoLayout::designedBy.height, juce::Justification::centred);
    const auto& c = infoLayout::collaboration;
    // This line's x comes straight from the layout and is not offset by px, unlike the presets
    // lines below it.
    text ("In collaboration with", c.x, py + c.y, c.width, c.height, juce::Justification::left);
    const auto& l = infoLayout::presetsFolderLabel;
    text ("Presets folder -", px + l.x, py + l.y, l.width, l.height, juce::Justification::left);
    const auto& f = infoLayout::presetsFolderText;
    // An empty folder text draws nothing after the label.
    text (presetsFolderText, px + f.x, py + f.y, f.width, f.height, juce::Justification::left);

    // The logos use fixed layout positions, like the links, and are not offset by the panel's
    // origin.
    drawPicture (g, designerLogo, infoLayout::designerLogo, infoLayout::designerLogoSource);
    drawPicture (g, projectLogo, infoLayout::projectLogo, infoLayout::projectLogoSource);
    drawPicture (g, funderLogo, infoLayout::funderLogo, infoLayout::funderLogoSource);
}

void Vx_InfoWindow::mouseDown (const juce::MouseEvent&)
{
    // Only hides the overlay; showing it again is left to whoever owns it.
    setVisible (false);
}
