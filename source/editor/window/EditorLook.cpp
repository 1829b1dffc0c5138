#include "editor/window/EditorLook.h"

#include "editor/looks/Colours.h"
#include "editor/looks/Fonts.h"

#include <memory>

namespace orvana::editor
{
namespace
{
const juce::String windowTypeface { "Verdana" };
constexpr float stockGrey = 0.2f;

// The windows' shared default look and what it replaced; touched on the
// message thread only.
struct SharedDefaultLook
{
    int holders = 0;
    std::unique_ptr<EditorLook> look;
    juce::WeakReference<juce::LookAndFeel> previous;
};

SharedDefaultLook& shared()
{
    static SharedDefaultLook instance;
    return instance;
}

// Fonts keep the typeface the default look gave them for their name and
// style: after the default changes, the next ones ask it again.
void makeDefault (juce::LookAndFeel* look)
{
    juce::LookAndFeel::setDefaultLookAndFeel (look);
    juce::Typeface::clearTypefaceCache();
}
} // namespace

EditorLook::EditorLook()
{
    setDefaultSansSerifTypefaceName (windowTypeface);
    setColour (juce::AlertWindow::backgroundColourId, grey (stockGrey));
    setColour (juce::TextButton::buttonColourId, grey (stockGrey));
}

EditorLook::~EditorLook() = default;

juce::Typeface::Ptr EditorLook::getTypefaceForFont (const juce::Font& font)
{
    const auto& name = font.getTypefaceName();
    const bool isDefault = name.isEmpty() || name == juce::Font::getDefaultSansSerifFontName();
    return fonts::typeface (isDefault ? windowTypeface : name, font.getStyleFlags());
}

DefaultLookLease::DefaultLookLease()
{
    auto& s = shared();
    if (s.holders++ == 0)
    {
        s.previous = &juce::LookAndFeel::getDefaultLookAndFeel();
        s.look = std::make_unique<EditorLook>();
    }
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != s.look.get())
        makeDefault (s.look.get());
}

DefaultLookLease::~DefaultLookLease()
{
    auto& s = shared();
    if (--s.holders > 0)
        return;
    // Handed back only while it is still the default: a look set since by
    // someone else stays.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == s.look.get())
        makeDefault (s.previous.get());
    s.look.reset();
    s.previous = nullptr;
}

juce::LookAndFeel* DefaultLookLease::current() noexcept
{
    return shared().look.get();
}
} // namespace orvana::editor
