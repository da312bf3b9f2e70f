// Surfaces and things that several stand-in templates are put together from.
#pragma once

#include <span>

#include "cli/stand_ins/scenes/artboard.h"

namespace quorle::cli::sets {

// Grounds that cover the whole board.
void brick_wall(const Artboard& art, Hex dark, Hex light, Hex mortar);
void planks(const Artboard& art, Hex dark = 0x7a5434, Hex light = 0xb08556);
void lights_out_of_focus(const Artboard& art, const Paint& ground, Hex light);

// Everything from `horizon` down.
Outline below(const Artboard& art, double horizon);

// A soft shadow, and a thing that lies on it. `height` is how far it stands off its ground.
void shadow(const Artboard& art, const Outline& outline, double height = 16);
void slab(const Artboard& art, const Outline& outline, const Paint& paint, double height = 16);

// A slab that the photo shows on, through the template mask or the numbered one.
void panel(const Artboard& art, const Outline& outline, const Paint& paint, int mask_number = 0);

// A sphere of glass in middle tones, open to the photo but for its rim and highlights.
void glass_ball(const Artboard& art, Point centre, double radius, Hex rim);

// Television sets around the quads, the first at the back, their screens middle grey.
void televisions(const Artboard& art, std::span<const Quad> screens);

// The cuts of the jigsaw that has a piece with the body `cell`, as far as `area` reaches.
void jigsaw_cuts(const Artboard& art, Rect cell, Rect area);

// Paints a table over all but the jigsaw, and opens the template mask on that.
void table_around(const Artboard& art, const Outline& jigsaw);

// Where a piece is missing.
void jigsaw_gap(const Artboard& art, const Outline& piece);

// A piece of white card with a cut edge.
void jigsaw_panel(const Artboard& art, const Outline& piece, int mask_number = 0);

// Bars that pass for lines of small print, `pitch` apart.
void small_print(const Artboard& art, Rect area, double pitch = 34, Hex ink = 0x77736c);

}  // namespace quorle::cli::sets
