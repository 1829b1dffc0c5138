#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded pictures, by resource name ("main_png"): decoded once through
// the framework's image cache, so every user of a name shares one image.
namespace orvana::editor::pictures
{
/** The picture of that resource; an invalid image for an unknown name. */
juce::Image get (const char* resourceName);

/** One embedded picture: its resource name and its size in pixels. */
struct Entry
{
    const char* name;
    int width, height;
};

/** Every embedded picture. Most are drawn at half their size. */
inline constexpr Entry all[] {
    { "main_png", 1180, 120 },
    { "PlatesBack_png", 1180, 450 },
    { "PlateLight_png", 1180, 450 },
    { "osc_macro_png", 586, 572 },
    { "osc_quad_png", 586, 572 },
    { "osc_audio_png", 587, 450 },
    { "mixer_macro_png", 586, 706 },
    { "am_macro_png", 409, 706 },
    { "am_quad_png", 409, 706 },
    { "gran_macro_png", 530, 706 },
    { "gran_quad_png", 530, 706 },
    { "plates_macro_png", 464, 706 },
    { "plates_quad_png", 464, 706 },
    { "filter_png", 116, 706 },
    { "output_png", 584, 572 },
    { "big_dial_png", 151, 236 },
    { "medium_dial_01_png", 118, 164 },  // plain
    { "medium_dial_02_png", 118, 164 },  // inside a dashed ring
    { "small_dial_png", 98, 112 },
    { "btn_on_png", 152, 128 },
    { "btn_off_png", 152, 128 },
    { "btn_disabled_on_png", 152, 128 },
    { "btn_disabled_off_png", 152, 128 },
    { "lp_png", 21, 18 },
    { "bp_png", 23, 18 },
    { "hp_png", 24, 18 },
    { "tgl_on_png", 105, 120 },
    { "tgl_off_png", 104, 120 },
    { "save_icon_png", 48, 48 },
    { "delete_icon_png", 48, 48 },
    { "credit_funder_png", 150, 145 },   // a funding body's emblem with its name below
    { "credit_project_png", 120, 120 },  // a research project's emblem
    { "credit_designer_png", 300, 30 },  // the designer's name, white on transparency
};
} // namespace orvana::editor::pictures
