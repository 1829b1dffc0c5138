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
    /** A rectangle of the view moved into the space of one of its children
        (tabs over a page, the lamps over the output page). */
    inline constexpr Rect relativeTo (Rect r, Rect origin) noexcept
    {
        return { r.x - origin.x, r.y - origin.y, r.width, r.height };
    }

    // Every page picture is stored at twice the size it is drawn at.
    inline constexpr int pictureScale = 2;

    // The knob components and the looks that draw dials: where the dial
    // pictures sit in a slider of width w and height h.
    namespace knobs
    {
        inline constexpr Rect mediumDial (int w) noexcept { return { w / 2 - 29, 3, 59, 82 }; }
        inline constexpr Rect mediumDialSource { 0, 0, 118, 164 };
        inline constexpr Rect smallDial (int w) noexcept { return { w / 2 - 25, 3, 49, 56 }; }
        inline constexpr Rect smallDialSource { 0, 0, 98, 112 };
        inline constexpr Rect bigDial (int w) noexcept { return { w / 2 - 45, 3, 91, 142 }; }
        inline constexpr Rect bigDialSource { 0, 0, 151, 236 };
        /** The caption of a knob of size w x h (the tempo knob's note label too). */
        inline constexpr Rect caption (int w, int h) noexcept { return { 0, h - 18, w, 15 }; }
        /** The value box below the dial: height always, width while dragging. */
        inline constexpr int textBoxHeight = 15;
        inline constexpr int draggingTextBoxWidth = 70;
        /** Component sizes the pages give their knobs. */
        inline constexpr Rect mediumKnobSize { 0, 0, 90, 80 };
        inline constexpr Rect smallKnobSize { 0, 0, 60, 60 };
        inline constexpr Rect bigSliderSize { 0, 0, 100, 140 };
    } // namespace knobs

    // Button looks that draw pictures.
    namespace filterTypeButton
    {
        inline constexpr Rect face { 0, 0, 76, 64 };
        inline constexpr Rect faceSource { 0, 0, 152, 128 };
        inline constexpr Rect glyph { 33, 20, 12, 9 };
        inline constexpr Rect glyphSourceLP { 0, 0, 21, 18 };
        inline constexpr Rect glyphSource { 0, 0, 24, 18 };   // BP and HP
        inline constexpr Rect disabledText { 32, 15, 20, 20 };
    } // namespace filterTypeButton

    namespace filterSwitch
    {
        inline constexpr Rect lamp { 0, 0, 52, 60 };
        inline constexpr Rect lampSource { 0, 0, 105, 120 };
    } // namespace filterSwitch

    // Filter strip (58 x 353); three of them in the lower row.
    namespace filterStrip
    {
        inline constexpr Rect bounds { 0, 0, 58, 353 };
        inline constexpr Rect pictureSource { 0, 0, 116, 706 };
        inline constexpr Rect switchButton { 3, 30, 52, 60 };
        // Wider than the strip and overlapping: the visible faces sit 35 px apart.
        inline constexpr Rect hpButton { -9, 65, 76, 64 };
        inline constexpr Rect bpButton { -9, 100, 76, 64 };
        inline constexpr Rect lpButton { -9, 135, 76, 64 };
        inline constexpr Rect freqKnob { 0, 180, 60, 60 };
        inline constexpr Rect qKnob { 0, 235, 60, 60 };
        inline constexpr Rect mixKnob { 0, 290, 60, 60 };
    } // namespace filterStrip

    // Oscillator macro page (293 x 286).
    namespace oscMacro
    {
        inline constexpr Rect bounds { 0, 0, 293, 286 };
        inline constexpr Rect pictureSource { 0, 0, 586, 572 };
        inline constexpr Rect macroTab = relativeTo (view::oscMainTab, view::oscPages);
        inline constexpr Rect quadTab = relativeTo (view::oscQuadTab, view::oscPages);
        /** The view's mode buttons and pitch readouts over the page, in order of value / oscillator. */
        inline constexpr Rect modeButtons[5] {
            relativeTo (view::modeButtons[0], view::oscPages), relativeTo (view::modeButtons[1], view::oscPages),
            relativeTo (view::modeButtons[2], view::oscPages), relativeTo (view::modeButtons[3], view::oscPages),
            relativeTo (view::modeButtons[4], view::oscPages)
        };
        inline constexpr Rect pitchReadouts[4] {
            relativeTo (view::pitchReadouts[0], view::oscPages), relativeTo (view::pitchReadouts[1], view::oscPages),
            relativeTo (view::pitchReadouts[2], view::oscPages), relativeTo (view::pitchReadouts[3], view::oscPages)
        };
        inline constexpr Rect attackKnob { 10, 180, 60, 60 };
        inline constexpr Rect decayKnob { 80, 180, 60, 60 };
        inline constexpr Rect sustainKnob { 150, 180, 60, 60 };
        inline constexpr Rect releaseKnob { 220, 180, 60, 60 };
        inline constexpr Rect fmFreqKnob { 10, 100, 60, 60 };
        inline constexpr Rect fmDepthKnob { 80, 100, 60, 60 };
        inline constexpr Rect velocityKnob { 150, 100, 60, 60 };
        inline constexpr Rect shapeSlider { 205, 92, 90, 80 };
        inline constexpr Rect envelopeView { 5, 180, 280, 50 };
        /** Dark rule between the FM row and the envelope row. */
        inline constexpr Rect separator { 0, 167, 295, 1 };
    } // namespace oscMacro

    // Oscillator quad page (293 x 286): one control set per VCO type.
    namespace oscQuad
    {
        inline constexpr Rect bounds = oscMacro::bounds;
        inline constexpr Rect pictureSource = oscMacro::pictureSource;
        inline constexpr Rect semitoneKnobs[4] { { 10, 140, 60, 60 }, { 80, 140, 60, 60 }, { 150, 140, 60, 60 }, { 220, 140, 60, 60 } };
        inline constexpr Rect spreadKnob { 20, 160, 60, 60 };
        inline constexpr Rect fineSpreadKnob { 215, 160, 60, 60 };
        inline constexpr Rect centsSliders[4] { { 22, 125, 40, 40 }, { 92, 125, 40, 40 }, { 162, 125, 40, 40 }, { 232, 125, 40, 40 } };
        inline constexpr Rect globalCentsSlider { 92, 177, 40, 40 };
        inline constexpr Rect chordTypeCombo { 95, 122, 100, 22 };
        inline constexpr Rect inversionCombo { 25, 185, 100, 22 };
        inline constexpr Rect dropVoicingCombo { 172, 185, 90, 22 };
        inline constexpr Rect keyCombo { 30, 122, 40, 22 };
        inline constexpr Rect modeCombo { 95, 122, 75, 22 };
        inline constexpr Rect voicingCombo { 190, 122, 75, 22 };
        inline constexpr Rect centsRangeCombos[4] { { 20, 100, 45, 20 }, { 90, 100, 45, 20 }, { 160, 100, 45, 20 }, { 230, 100, 45, 20 } };
        inline constexpr Rect globalCentsRangeCombo { 160, 185, 45, 20 };
        inline constexpr Rect spreadModeCombo { 103, 122, 90, 22 };

        // Painted by the page.
        inline constexpr Rect inversionPanel { 10, 160, 130, 55 };
        inline constexpr Rect dropVoicingPanel { 152, 160, 130, 55 };
        inline constexpr Rect inversionCaption { 20, 160, 110, 24 };
        inline constexpr Rect dropVoicingCaption { 162, 160, 110, 24 };
        inline constexpr Rect oscCaptions[4] { { 10, 110, 60, 24 }, { 80, 110, 60, 24 }, { 150, 110, 60, 24 }, { 220, 110, 60, 24 } };
        inline constexpr Rect chordPanel { 75, 97, 140, 55 };
        inline constexpr Rect chordCaption { 85, 97, 120, 24 };
        inline constexpr Rect modalPanel { 10, 97, 272, 55 };
        inline constexpr Rect keyCaption { 38, 97, 50, 24 };
        inline constexpr Rect modeCaption { 115, 97, 50, 24 };
        inline constexpr Rect voicingCaption { 205, 97, 60, 24 };
        // The dashed rule under the cents sliders: from the first tick's left edge to the fourth's right.
        inline constexpr Rect centsRule { 42, 167, 210, 1 };
        inline constexpr Rect centsTicks[4] { { 42, 162, 1, 5 }, { 112, 162, 1, 5 }, { 182, 162, 1, 5 }, { 251, 162, 1, 5 } };
        inline constexpr Rect globalCaption { 38, 184, 120, 24 };
        inline constexpr Rect centsCaption { 215, 184, 120, 24 };
        inline constexpr Rect spreadModeCaption { 93, 95, 110, 24 };
        inline constexpr Rect spreadDiagram { 93, 165, 110, 40 };
        inline constexpr Rect spreadCentreLine { 147, 165, 1, 40 };
    } // namespace oscQuad

    // Audio-input page (293 x 286): the quad page's picture with a plain panel over its lower part.
    namespace oscAudio
    {
        inline constexpr Rect bounds = oscMacro::bounds;
        inline constexpr Rect pictureSource = oscMacro::pictureSource;
        inline constexpr Rect panel { 0, 61, 293, 226 };
        inline constexpr Rect panelSource { 0, 0, 586, 450 };
        // Buses 1 and 2 on the left input, 3 and 4 on the right.
        inline constexpr Rect busKnobs[4] { { 40, 100, 90, 80 }, { 40, 190, 90, 80 }, { 160, 100, 90, 80 }, { 160, 190, 90, 80 } };
        inline constexpr Rect leftCaption { 70, 70, 40, 30 };
        inline constexpr Rect audioCaption { 120, 70, 60, 30 };
        inline constexpr Rect rightCaption { 190, 70, 40, 30 };
    } // namespace oscAudio

    // Mixer page (293 x 353).
    namespace mixer
    {
        inline constexpr Rect bounds { 0, 0, 293, 353 };
        inline constexpr Rect pictureSource { 0, 0, 586, 706 };
        /** Knob of bus b and oscillator o (both from 0). */
        inline constexpr Rect routingKnob (int bus, int osc) noexcept { return { 50 + 48 * osc, 110 + 50 * bus, 48, 50 }; }
        inline constexpr Rect grid { 50, 110, 192, 200 };
        inline constexpr Rect busRules[3] { { 50, 159, 192, 2 }, { 50, 209, 192, 2 }, { 50, 259, 192, 2 } };
        inline constexpr Rect oscRules[3] { { 97, 110, 2, 200 }, { 145, 110, 2, 200 }, { 193, 110, 2, 200 } };
        inline constexpr Rect connectorDots[2] { { 239, 184, 2, 2 }, { 239, 227, 2, 2 } };
        inline constexpr Rect busCaptions[4] { { 5, 127, 40, 20 }, { 5, 175, 40, 20 }, { 5, 224, 40, 20 }, { 5, 273, 40, 20 } };
        /** The BLEED control: a press strictly inside this rectangle starts the drag. */
        inline constexpr Rect bleedArea { 110, 60, 70, 45 };
        inline constexpr Rect bleedPlus { 125, 62, 40, 20 };
        inline constexpr Rect bleedCaption { 125, 76, 40, 20 };
        inline constexpr Rect bleedMinus { 125, 88, 40, 20 };
    } // namespace mixer

    // AM macro page (204 x 353).
    namespace amMacro
    {
        inline constexpr Rect bounds { 0, 0, 204, 353 };
        inline constexpr Rect pictureSource { 0, 0, 409, 706 };
        inline constexpr Rect macroTab = relativeTo (view::amMacroTab, view::amPages);
        inline constexpr Rect quadTab = relativeTo (view::amQuadTab, view::amPages);
        inline constexpr Rect phaseSlider { 52, 65, 100, 140 };
        inline constexpr Rect shapeSlider { 105, 180, 90, 80 };
        inline constexpr Rect depthKnob { 6, 180, 90, 80 };
        inline constexpr Rect gainKnob { 6, 265, 90, 80 };
        inline constexpr Rect rateKnob { 105, 265, 90, 80 };   // the note-value knob shares it
        inline constexpr Rect noteKnob = rateKnob;
        inline constexpr Rect syncButton { 80, 330, 40, 16 };
        inline constexpr Rect squareButton { 162, 239, 21, 15 };
        inline constexpr Rect shapeCaption { 95, 237, 90, 20 };
        inline constexpr Rect phaseCaption { 58, 154, 90, 20 };
        /** Bus-phase indicators: the zero mark and the rows of buses 2, 3, 4 (x from 175). */
        inline constexpr Rect phaseZeroMark { 175, 103, 1, 5 };
        inline constexpr Rect phaseRows[3] { { 175, 110, 1, 5 }, { 175, 117, 1, 5 }, { 175, 124, 1, 5 } };
    } // namespace amMacro

    // AM quad page (204 x 353).
    namespace amQuad
    {
        inline constexpr Rect bounds = amMacro::bounds;
        inline constexpr Rect pictureSource = amMacro::pictureSource;
        inline constexpr Rect macroTab = amMacro::macroTab;
        inline constexpr Rect quadTab = amMacro::quadTab;
        /** "aminitphase" (absolute) first, then the offsets of buses 2 to 4. */
        inline constexpr Rect phaseSliders[4] { { 17, 94, 176, 50 }, { 17, 152, 176, 50 }, { 17, 210, 176, 50 }, { 17, 268, 176, 50 } };
        inline constexpr Rect resetButton { 82, 70, 40, 16 };
        inline constexpr Rect scaleTexts[5] { { 12, 320, 60, 20 }, { 57, 320, 60, 20 }, { 100, 320, 60, 20 }, { 130, 320, 60, 20 }, { 165, 320, 60, 20 } };
        inline constexpr Rect phaseZeroMark { 175, 63, 1, 5 };
        inline constexpr Rect phaseRows[3] { { 175, 70, 1, 5 }, { 175, 77, 1, 5 }, { 175, 84, 1, 5 } };
    } // namespace amQuad

    // Granular macro page (265 x 353).
    namespace granMacro
    {
        inline constexpr Rect bounds { 0, 0, 265, 353 };
        inline constexpr Rect pictureSource { 0, 0, 530, 706 };
        inline constexpr Rect macroTab = relativeTo (view::granMacroTab, view::granPages);
        inline constexpr Rect quadTab = relativeTo (view::granQuadTab, view::granPages);
        inline constexpr Rect windowSlider { 81, 65, 100, 140 };
        inline constexpr Rect mixKnob { 86, 180, 90, 80 };
        inline constexpr Rect randomizeKnob { 86, 265, 90, 80 };
        inline constexpr Rect pitchKnob { 175, 180, 90, 80 };   // the semitone knob shares it
        inline constexpr Rect semitoneKnob = pitchKnob;
        inline constexpr Rect grainSizeKnob { 175, 265, 90, 80 };
        inline constexpr Rect rateKnob { 0, 180, 90, 80 };      // the tempo knob shares it
        inline constexpr Rect bpmKnob = rateKnob;
        inline constexpr Rect feedbackKnob { 0, 265, 90, 80 };
        inline constexpr Rect reverseButton { 101, 155, 60, 16 };
        inline constexpr Rect semitoneButton { 189, 155, 60, 16 };
        inline constexpr Rect syncButton { 17, 155, 55, 16 };
        inline constexpr Rect dryCaption { 97, 230, 30, 20 };
        inline constexpr Rect wetCaption { 149, 230, 30, 20 };
    } // namespace granMacro

    // Granular quad page (265 x 353).
    namespace granQuad
    {
        inline constexpr Rect bounds = granMacro::bounds;
        inline constexpr Rect pictureSource = granMacro::pictureSource;
        inline constexpr Rect macroTab = granMacro::macroTab;
        inline constexpr Rect quadTab = granMacro::quadTab;
        inline constexpr Rect grainSizeKnobs[4] { { 36, 98, 65, 60 }, { 36, 156, 65, 60 }, { 36, 214, 65, 60 }, { 36, 272, 65, 60 } };
        // Pitch and semitone knobs of a bus share one place.
        inline constexpr Rect pitchKnobs[4] { { 165, 98, 60, 60 }, { 165, 156, 60, 60 }, { 165, 214, 60, 60 }, { 165, 272, 60, 60 } };
        inline constexpr Rect semitoneKnobs[4] { { 165, 98, 60, 60 }, { 165, 156, 60, 60 }, { 165, 214, 60, 60 }, { 165, 272, 60, 60 } };
        inline constexpr Rect semitoneButton { 165, 75, 60, 16 };
    } // namespace granQuad

    // Plates macro page (232 x 353).
    namespace platesMacro
    {
        inline constexpr Rect bounds { 0, 0, 232, 353 };
        inline constexpr Rect pictureSource { 0, 0, 464, 706 };
        inline constexpr Rect macroTab = relativeTo (view::platesMacroTab, view::platesPages);
        inline constexpr Rect quadTab = relativeTo (view::platesQuadTab, view::platesPages);
        inline constexpr Rect decayKnob { 10, 180, 90, 80 };
        inline constexpr Rect metalCutsKnob { 130, 180, 90, 80 };
        inline constexpr Rect driveKnob { 70, 265, 90, 80 };
        inline constexpr Rect mixKnob { 70, 90, 90, 80 };
        inline constexpr Rect dryCaption { 75, 138, 30, 20 };
        inline constexpr Rect wetCaption { 138, 138, 30, 20 };
    } // namespace platesMacro

    // Plates quad page (232 x 353): one row per bus at y 98, 156, 214, 272.
    namespace platesQuad
    {
        inline constexpr Rect bounds = platesMacro::bounds;
        inline constexpr Rect pictureSource = platesMacro::pictureSource;
        inline constexpr Rect macroTab = platesMacro::macroTab;
        inline constexpr Rect quadTab = platesMacro::quadTab;
        inline constexpr Rect decayKnobs[4] { { 120, 98, 60, 60 }, { 120, 156, 60, 60 }, { 120, 214, 60, 60 }, { 120, 272, 60, 60 } };
        inline constexpr Rect driveKnobs[4] { { 60, 98, 60, 60 }, { 60, 156, 60, 60 }, { 60, 214, 60, 60 }, { 60, 272, 60, 60 } };
        inline constexpr Rect onOffButtons[4] { { 25, 111, 30, 16 }, { 25, 169, 30, 16 }, { 25, 227, 30, 16 }, { 25, 285, 30, 16 } };
    } // namespace platesQuad

    // Output page (292 x 286) and its sound stage.
    namespace output
    {
        inline constexpr Rect bounds { 0, 0, 292, 286 };
        inline constexpr Rect pictureSource { 0, 0, 584, 572 };
        inline constexpr Rect stage { 3, 81, 286, 135 };
        inline constexpr Rect trimKnob { 117, 220, 60, 60 };
        inline constexpr Rect panBoxes[4] { { 73, 63, 28, 15 }, { 130, 63, 28, 15 }, { 188, 63, 28, 15 }, { 246, 63, 28, 15 } };
        inline constexpr Rect panTexts[4] { { 75, 62, 28, 16 }, { 132, 62, 28, 16 }, { 190, 62, 28, 16 }, { 248, 62, 28, 16 } };
        inline constexpr Rect depthBoxes[4] { { 73, 45, 28, 15 }, { 130, 45, 28, 15 }, { 188, 45, 28, 15 }, { 246, 45, 28, 15 } };
        inline constexpr Rect depthTexts[4] { { 75, 44, 28, 16 }, { 132, 44, 28, 16 }, { 190, 44, 28, 16 }, { 248, 44, 28, 16 } };
        inline constexpr Rect limiterBox { 208, 227, 80, 45 };
        inline constexpr Rect limiterCaption { 241, 238, 70, 20 };
        inline constexpr Rect stageCaption { 116, 80, 100, 20 };
        /** The view's gain lamps over the page, top to bottom. */
        inline constexpr Rect gainLamps[5] {
            relativeTo (view::gainLamp (0), view::outputPage), relativeTo (view::gainLamp (1), view::outputPage),
            relativeTo (view::gainLamp (2), view::outputPage), relativeTo (view::gainLamp (3), view::outputPage),
            relativeTo (view::gainLamp (4), view::outputPage)
        };
    } // namespace output

    // The sound stage's handles (stage coordinates).
    namespace stage
    {
        inline constexpr Rect bounds { 0, 0, 286, 135 };
        inline constexpr Rect grabberSize { 0, 0, 19, 35 };
        /** Travel of a handle's top-left corner: pan -1..1 over x, depth 0..1 over y. */
        inline constexpr Rect travel { 0, 0, 270, 100 };
        inline constexpr Rect grabberStart[4] { { 30, 50, 19, 35 }, { 90, 70, 19, 35 }, { 170, 70, 19, 35 }, { 230, 50, 19, 35 } };
        // Inside a handle: its outline and the glyphs of buses 1 and 4 (2 and 3 are lines).
        inline constexpr Rect grabberOutline { 2, 2, 15, 31 };
        inline constexpr Rect verticalGlyph { 9, 12, 1, 10 };
        inline constexpr Rect horizontalGlyph { 5, 17, 8, 1 };
    } // namespace stage

    // Modulation matrix overlay (1180 x 360, over the lower row).
    namespace modMatrix
    {
        inline constexpr Rect bounds { 0, 0, 1180, 360 };
        inline constexpr int rows = 10;
        inline constexpr int columns = 19;
        /** Left edge of each source column (LFO 1..8, ADSR, AM, Gran, then the eight MIDI sources). */
        inline constexpr int columnX[columns] { 100, 143, 186, 229, 272, 315, 358, 401, 447, 491, 534,
                                                580, 623, 666, 709, 755, 798, 841, 884 };
        /** Row and column from 0. */
        inline constexpr Rect targetCombo (int row) noexcept { return { 1, 70 + 25 * row, 95, 22 }; }
        inline constexpr Rect depthCell (int row, int column) noexcept { return { columnX[column], 70 + 25 * row, 42, 22 }; }
        inline constexpr Rect columnCaption (int column) noexcept { return { columnX[column], 53, 42, 20 }; }
        /** The strip a column's meter is drawn in (2 px high). */
        inline constexpr Rect meter (int column) noexcept { return { columnX[column], 53, 42, 2 }; }
        /** LFO from 0. Rate and note knobs share one place. */
        inline constexpr Rect syncButton (int lfo) noexcept { return { 980, 41 + 40 * lfo, 30, 20 }; }
        inline constexpr Rect rateKnob (int lfo) noexcept { return { 1025, 32 + 40 * lfo, 40, 40 }; }
        inline constexpr Rect noteKnob (int lfo) noexcept { return rateKnob (lfo); }
        inline constexpr Rect phaseKnob (int lfo) noexcept { return { 1080, 32 + 40 * lfo, 40, 40 }; }
        inline constexpr Rect shapeKnob (int lfo) noexcept { return { 1135, 32 + 40 * lfo, 40, 40 }; }
        inline constexpr Rect lfoCaption (int lfo) noexcept { return { 935, 32 + 40 * lfo + 9, 43, 20 }; }
        inline constexpr Rect mpeModeButton { 804, 34, 65, 16 };

        inline constexpr Rect targetHeading { 3, 32, 100, 20 };
        inline constexpr Rect lfosHeading { 260, 32, 40, 20 };
        inline constexpr Rect envelopeHeading { 475, 32, 80, 20 };
        inline constexpr Rect midiHeading { 655, 32, 40, 20 };
        inline constexpr Rect lfoControlsHeading { 944, 5, 80, 20 };
        inline constexpr Rect rateHeading { 1030, 5, 40, 20 };
        inline constexpr Rect phaseHeading { 1080, 5, 40, 20 };
        inline constexpr Rect shapeHeading { 1135, 5, 40, 20 };
        inline constexpr Rect groupRules[4] { { 100, 30, 344, 1 }, { 447, 30, 129, 1 }, { 580, 30, 172, 1 }, { 756, 30, 172, 1 } };
        inline constexpr Rect divider { 936, 0, 1, 360 };
        /** What a meter update repaints: the LFO and envelope meters, the MIDI meters. */
        inline constexpr Rect sourceMeterStrip { 100, 53, 478, 2 };
        inline constexpr Rect midiMeterStrip { 580, 53, 350, 2 };
    } // namespace modMatrix

    // Preset bar (440 x 30).
    namespace presetsControl
    {
        inline constexpr Rect bounds { 0, 0, 440, 30 };
        inline constexpr Rect previousButton { 0, 0, 40, 30 };
        inline constexpr Rect nextButton { 280, 0, 35, 30 };
        inline constexpr Rect deleteButton { 330, 3, 27, 25 };
        inline constexpr Rect saveButton { 368, 3, 27, 25 };
        inline constexpr Rect browseButton { 405, 3, 27, 25 };
        inline constexpr Rect presetName { 40, 3, 235, 25 };
        /** A press with x strictly between the edges of this span toggles the browser. */
        inline constexpr Rect browseArea { 50, 0, 220, 30 };
        // Inside the buttons.
        inline constexpr Rect saveIcon { 6, 6, 15, 15 };
        inline constexpr Rect deleteIcon { 5, 4, 17, 17 };
        inline constexpr Rect iconSource { 0, 0, 48, 48 };
        inline constexpr Rect browseBars[3] { { 7, 8, 13, 2 }, { 7, 12, 13, 2 }, { 7, 16, 13, 2 } };
    } // namespace presetsControl

    // Preset browser (591 x 285).
    namespace presetsTable
    {
        inline constexpr Rect bounds { 0, 0, 591, 285 };
        inline constexpr Rect categoryHeader { 14, 2, 100, 25 };
        inline constexpr Rect tagHeader { 190, 2, 100, 25 };
        inline constexpr Rect presetHeader { 362, 2, 100, 25 };
        inline constexpr Rect categoryList { 5, 30, 175, 250 };
        inline constexpr Rect tagList { 181, 30, 175, 250 };
        inline constexpr Rect presetList { 357, 30, 228, 250 };
        inline constexpr int rowHeight = 25;
        /** Text of a row of width w and height h. */
        inline constexpr Rect rowText (int w, int h) noexcept { return { 7, 0, w, h }; }
    } // namespace presetsTable

    // Save and delete overlay (covers the whole canvas).
    namespace presetsDialog
    {
        inline constexpr Rect bounds { 0, 0, 1190, 700 };
        inline constexpr Rect panel { 300, 105, 593, 260 };
        inline constexpr Rect categoryCaption { 425, 160, 100, 30 };
        inline constexpr Rect tagCaption { 625, 160, 100, 30 };
        /** The title spans the overlay's width; its top depends on the mode. */
        inline constexpr Rect saveTitle { 0, 120, 1190, 20 };
        inline constexpr Rect deleteTitle { 0, 210, 1190, 20 };
        inline constexpr Rect cancelButton { 500, 310, 70, 30 };
        inline constexpr Rect okButton { 620, 310, 70, 30 };
        inline constexpr Rect nameField { 460, 250, 260, 30 };
        inline constexpr Rect tagField { 620, 190, 150, 30 };
        inline constexpr Rect categoryField { 420, 190, 150, 30 };
    } // namespace presetsDialog
} // namespace layout
} // namespace orvana::editor
