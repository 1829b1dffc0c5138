#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvana::editor::info
{
/** The maker's pages behind the three links. */
inline constexpr const char* guideAddress = "https://quellmark.example/orvana/guide";
inline constexpr const char* updateAddress = "https://quellmark.example/orvana/downloads";
inline constexpr const char* mailingListAddress = "https://quellmark.example/";

/** "Quellmark - Orvana v1.1.5". */
juce::String titleText();

/** The panel in the middle of an overlay of size w x h. */
juce::Rectangle<float> panelBounds (int width, int height) noexcept;
} // namespace orvana::editor::info

/** The information panel: a veil over the whole window with the product's name
    and version, the credits, the user preset folder and three links to the
    maker's pages. A click anywhere but on a link hides it. */
class Vx_InfoWindow final : public juce::Component
{
public:
    Vx_InfoWindow();
    ~Vx_InfoWindow() override;

    /** The folder line's text, set once by the view. */
    void setPresetsFolderText (const juce::String& text);
    const juce::String& getPresetsFolderText() const noexcept { return presetsFolderText; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    juce::HyperlinkButton& getGuideLink() noexcept { return guideLink; }
    juce::HyperlinkButton& getUpdateLink() noexcept { return updateLink; }
    juce::HyperlinkButton& getMailingListLink() noexcept { return mailingListLink; }

private:
    juce::Image projectLogo;
    juce::Image designerLogo;
    juce::Image funderLogo;
    juce::HyperlinkButton guideLink;
    juce::HyperlinkButton updateLink;
    juce::HyperlinkButton mailingListLink;
    juce::String presetsFolderText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_InfoWindow)
};
