#pragma once

// Every rectangle of the window, in design pixels of the 1190 x 700 canvas:
// the view's children, the pages' controls and the overlays. Pages, tests and
// the picture generator all read these; no other file spells a coordinate.

namespace orvana::editor
{
struct Rect
{
    int x = 0, y = 0, width = 0, height = 0;

    constexpr int right() const noexcept { return x + width; }
    constexpr int bottom() const noexcept { return y + height; }
    constexpr bool operator== (const Rect&) const = default;
};

namespace layout
{
    inline constexpr int canvasWidth = 1190;
    inline constexpr int canvasHeight = 700;

    // The view: header, upper row and lower row.
    namespace view
    {
        inline constexpr Rect modMatrixWindow { 5, 340, 1180, 360 };
        inline constexpr Rect modMatrixButton { 900, 15, 100, 22 };
        inline constexpr Rect sidechainButton { 85, 15, 135, 22 };
        inline constexpr Rect quadOutputButton { 1015, 15, 100, 22 };
        inline constexpr Rect infoButton { 1125, 15, 50, 22 };
        inline constexpr Rect infoWindow { 0, 0, 1190, 700 };
        inline constexpr Rect fourPlatesView { 300, 114, 590, 223 };
        inline constexpr Rect filterViews[3] { { 300, 340, 58, 353 }, { 566, 340, 58, 353 }, { 893, 340, 58, 353 } };
        inline constexpr Rect pitchReadouts[4] { { 27, 299, 42, 30 }, { 96, 299, 42, 30 }, { 165, 299, 42, 30 }, { 233, 299, 42, 30 } };
        inline constexpr Rect oscPages { 5, 52, 293, 286 };
        inline constexpr Rect oscMainTab { 5, 84, 60, 26 };
        inline constexpr Rect oscQuadTab { 237, 84, 60, 26 };
        // Mode buttons in the order of their values: BASIC, CHORD, MODAL, FREE, FLEX.
        inline constexpr Rect modeButtons[5] { { 5, 115, 55, 24 }, { 179, 115, 58, 24 }, { 238, 115, 58, 24 }, { 61, 115, 58, 24 }, { 120, 115, 58, 24 } };
        inline constexpr Rect mixerPage { 5, 340, 293, 353 };
        inline constexpr Rect amPages { 360, 340, 204, 353 };
        inline constexpr Rect amMacroTab { 360, 372, 60, 26 };
        inline constexpr Rect amQuadTab { 502, 372, 60, 26 };
        inline constexpr Rect granPages { 626, 340, 265, 353 };
        inline constexpr Rect granMacroTab { 628, 372, 60, 26 };
        inline constexpr Rect granQuadTab { 830, 372, 60, 26 };
        inline constexpr Rect platesPages { 953, 340, 232, 353 };
        inline constexpr Rect platesMacroTab { 955, 372, 60, 26 };
        inline constexpr Rect platesQuadTab { 1122, 372, 60, 26 };
        inline constexpr Rect outputPage { 893, 52, 292, 286 };
        inline constexpr Rect presetsControl { 375, 10, 440, 30 };
        inline constexpr Rect presetsTable { 300, 52, 591, 285 };
        inline constexpr Rect presetsDialog { 0, 0, 1190, 700 };
        inline constexpr Rect gainLamp (int i) noexcept { return { 1117, 286 + 7 * i, 3, 3 }; }

        // Painted by the view itself.
        inline constexpr Rect headerImage { 300, 52, 590, 60 };
        inline constexpr Rect headerImageSource { 0, 0, 1180, 120 };
        inline constexpr Rect headerPanels[2] { { 890, 10, 295, 32 }, { 5, 10, 295, 32 } };
        inline constexpr Rect tuningLabel { 19, 16, 60, 20 };
    } // namespace view

    // Pages and overlays: coordinates inside their own component.

    // Readouts: the pitch readout's text box; the plates picture and its shades.
    namespace readouts
    {
        inline constexpr Rect scopeText { 0, 0, 42, 30 };
        inline constexpr Rect platesPicture { 0, 0, 590, 225 };
        inline constexpr Rect platesPictureSource { 0, 0, 1180, 450 };
        // Three rectangles per plate cover the plate but not its transducer and cable.
        inline constexpr Rect plateShades[4][3] {
            { { 43, 8, 104, 122 }, { 43, 130, 10, 122 }, { 78, 130, 69, 90 } },
            { { 176, 8, 105, 118 }, { 176, 126, 14, 90 }, { 221, 126, 60, 90 } },
            { { 311, 8, 105, 124 }, { 311, 132, 56, 80 }, { 399, 132, 20, 80 } },
            { { 445, 8, 105, 126 }, { 445, 134, 58, 80 }, { 535, 134, 16, 80 } },
        };
        // What one plate's shade repaints, before clipping to the component.
        inline constexpr Rect plateRepaintAreas[4] { { 43, 8, 104, 220 }, { 176, 8, 105, 220 },
                                                     { 311, 8, 105, 220 }, { 445, 8, 105, 220 } };
    } // namespace readouts

    // The audio-input page: its light panel over the lower part of the page picture.
    namespace oscAudio
    {
        inline constexpr Rect audioPanel { 0, 61, 293, 226 };
        inline constexpr Rect audioPanelSource { 0, 0, 586, 450 };
    } // namespace oscAudio

    // The information overlay (covers the whole canvas).
    namespace info
    {
        inline constexpr int panelWidth = 1100;
        inline constexpr int panelHeight = 470;
        inline constexpr Rect guideLink { 80, 280, 170, 26 };
        inline constexpr Rect updateLink { 80, 340, 170, 26 };
        inline constexpr Rect mailingListLink { 80, 400, 200, 26 };
        // Texts: x and width absolute, y relative to the panel's top edge
        // (x relative to the panel's left edge where said).
        inline constexpr Rect title { 0, 20, 0, 30 };           // full width
        inline constexpr Rect designedBy { 0, 90, 0, 30 };      // full width
        inline constexpr Rect collaboration { 840, 90, 130, 30 };
        inline constexpr Rect presetsFolderLabel { 15, 440, 120, 20 };   // x from the panel
        inline constexpr Rect presetsFolderText { 120, 440, 1088, 20 };  // x from the panel
        // Logos, absolute, with the source rectangles of their pictures.
        inline constexpr Rect designerLogo { 440, 250, 300, 30 };
        inline constexpr Rect designerLogoSource { 0, 0, 300, 30 };
        inline constexpr Rect projectLogo { 980, 190, 100, 100 };
        inline constexpr Rect projectLogoSource { 0, 0, 120, 120 };
        inline constexpr Rect funderLogo { 995, 310, 75, 72 };
        inline constexpr Rect funderLogoSource { 0, 0, 150, 145 };
    } // namespace info
} // namespace layout
} // namespace orvana::editor
