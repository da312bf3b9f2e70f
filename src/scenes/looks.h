// Looks that several scenes give the photo.
#pragma once

#include "scenes/scene.h"

namespace quorle::scenes {

// Two flat colours: `light` where the photo is brighter than `intensity`, `dark` elsewhere.
void two_tone_stencil(Image photo, Colour dark, Colour light);

// Evens out the light, by the fastest local normalisation that the host offers.
void normalise_for_painting(Image photo);

// `newbilateral` by `intensity`, in `iter` passes or, when that is absent, in two.
void wash_photo(Image photo);

// `contrast` as a factor and `brightness` as an offset.
void adjust_tone(Image photo);

// Lays colour triple 0 over the canvas in `mode`. One channel at `off_level` is enough to switch
// that off, and the others are then not read.
void tint_unless_any_channel_is(double off_level, Image canvas, BlendMode mode);

// Draws a band of colour triple 0, `border_size` wide, around the layer's subject, with black
// beyond it. Releases the alpha canvas and returns a grey mask that is white beyond the band.
Image draw_border_band(const Layer& layer);

}  // namespace quorle::scenes
