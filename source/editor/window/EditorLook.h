#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvana::editor
{
/** The look of the window and of everything the framework draws for it by
    itself: the window's typeface ("Verdana", embedded) for every font that
    names no typeface of its own, and the greys of alert windows and stock
    buttons. The framework makes every font's typeface through the process's
    default look, whatever look the component has, so this look serves as that
    default while a window is open (DefaultLookLease). */
class EditorLook final : public juce::LookAndFeel_V4
{
public:
    EditorLook();
    ~EditorLook() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

private:
    JUCE_DECLARE_NON_COPYABLE (EditorLook)
};

/** Held by every window: while one is open the process's default look is the
    windows' one EditorLook, so text the framework draws by itself (pop-up
    menus, text fields, labels, alert windows) comes in the embedded faces too.
    Each window sets it again when it is built; the last one to close hands back
    the default look that was there before the first. Message thread only. */
class DefaultLookLease final
{
public:
    DefaultLookLease();
    ~DefaultLookLease();

    /** The look the windows set as the default, while any is open. */
    static juce::LookAndFeel* current() noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (DefaultLookLease)
};
} // namespace orvana::editor
