#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvana::editor
{
/** The look of the editor and every child that has none of its own: the
    window's typeface ("Verdana", embedded) and the greys of alert windows and
    stock buttons. It is set on the editor only, so other windows of the host
    keep theirs. */
class EditorLook final : public juce::LookAndFeel_V4
{
public:
    EditorLook();
    ~EditorLook() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

private:
    JUCE_DECLARE_NON_COPYABLE (EditorLook)
};
} // namespace orvana::editor
