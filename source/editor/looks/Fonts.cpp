#include "editor/looks/Fonts.h"

#include <BinaryData.h>

#include <array>

// The window names three typefaces; each is an open face from the module's
// binary data: "Verdana" is DejaVu Sans, "Consolas" DejaVu Sans Mono and
// "Arial Narrow" Liberation Sans Narrow. A typeface is made the first time it
// is asked for and kept until the framework shuts down.
namespace orvana::editor::fonts
{
namespace
{
    struct Face
    {
        const char* data;
        int size;
    };

    // Indexed by family, then by style (plain, bold, italic, bold italic).
    // A null entry is a style the family is not embedded in.
    const std::array<std::array<Face, 4>, 3> faces { {
        { { { BinaryData::DejaVuSans_ttf, BinaryData::DejaVuSans_ttfSize },
            { BinaryData::DejaVuSansBold_ttf, BinaryData::DejaVuSansBold_ttfSize },
            { BinaryData::DejaVuSansOblique_ttf, BinaryData::DejaVuSansOblique_ttfSize },
            { BinaryData::DejaVuSansBoldOblique_ttf, BinaryData::DejaVuSansBoldOblique_ttfSize } } },
        { { { BinaryData::DejaVuSansMono_ttf, BinaryData::DejaVuSansMono_ttfSize },
            { nullptr, 0 },
            { nullptr, 0 },
            { nullptr, 0 } } },
        { { { BinaryData::LiberationSansNarrowRegular_ttf, BinaryData::LiberationSansNarrowRegular_ttfSize },
            { nullptr, 0 },
            { nullptr, 0 },
            { BinaryData::LiberationSansNarrowBoldItalic_ttf, BinaryData::LiberationSansNarrowBoldItalic_ttfSize } } },
    } };

    enum Family
    {
        sans,
        mono,
        narrow
    };

    Family familyOf (const juce::String& name)
    {
        if (name == names::consolas || name == "DejaVu Sans Mono" || name == juce::Font::getDefaultMonospacedFontName())
            return mono;
        if (name == names::arialNarrow || name == "Liberation Sans Narrow")
            return narrow;
        return sans;
    }

    int styleIndex (int styleFlags)
    {
        return ((styleFlags & juce::Font::bold) != 0 ? 1 : 0) + ((styleFlags & juce::Font::italic) != 0 ? 2 : 0);
    }

    // The style asked for when the family has it; otherwise the nearest one it
    // has: the weight is kept before the slant, and plain is always there.
    int availableStyle (Family family, int style)
    {
        const auto& styles = faces[(size_t) family];
        for (int candidate : { style, style ^ 2, style ^ 1, 0 })
            if (styles[(size_t) candidate].data != nullptr)
                return candidate;
        return 0;
    }

    // The typefaces made so far; released with the framework's other
    // singletons when it shuts down, and made again if asked for afterwards.
    class Typefaces : public juce::DeletedAtShutdown
    {
    public:
        ~Typefaces() override { clearSingletonInstance(); }

        juce::Typeface::Ptr get (Family family, int style)
        {
            const juce::ScopedLock hold (lock);
            auto& slot = made[(size_t) family][(size_t) style];
            if (slot == nullptr)
            {
                const auto& face = faces[(size_t) family][(size_t) style];
                slot = juce::Typeface::createSystemTypefaceFor (face.data, (size_t) face.size);
            }
            return slot;
        }

        JUCE_DECLARE_SINGLETON (Typefaces, false)

    private:
        juce::CriticalSection lock;
        std::array<std::array<juce::Typeface::Ptr, 4>, 3> made;
    };

    JUCE_IMPLEMENT_SINGLETON (Typefaces)
} // namespace

juce::Typeface::Ptr typeface (const juce::String& name, int styleFlags)
{
    const auto family = familyOf (name);
    return Typefaces::getInstance()->get (family, availableStyle (family, styleIndex (styleFlags)));
}

juce::Font font (const juce::String& name, float height, int styleFlags)
{
    juce::Font result (typeface (name, styleFlags));
    result.setHeight (height);
    result.setUnderline ((styleFlags & juce::Font::underlined) != 0);
    return result;
}

juce::Font standard (float height, int styleFlags)
{
    return font (names::verdana, height, styleFlags);
}

juce::Font resolve (const juce::Font& requested)
{
    auto result = font (requested.getTypefaceName(), requested.getHeight(), requested.getStyleFlags());
    result.setHorizontalScale (requested.getHorizontalScale());
    result.setExtraKerningFactor (requested.getExtraKerningFactor());
    return result;
}
} // namespace orvana::editor::fonts
