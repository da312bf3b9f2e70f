// Short chains of primitives that recipes of every kind repeat.
#pragma once

#include <functional>

#include "host/blend.h"
#include "host/geometry.h"
#include "host/smooth.h"

namespace quorle {

// A new image of one colour.
Image flat_image(Size size, Colour colour);

// Lays a flat colour over the image in `mode`.
void colour_layer(Image image, Colour colour, BlendMode mode);

// A new image of `size`: the texture's top-left part if the texture is larger both ways, otherwise
// the texture repeated.
Image fit_texture(Image texture, Size size, host::Repeat repeat = host::Repeat::mirrored);

// A new image: `image` scaled by `factor`.
Image scaled_copy(Image image, double factor);

// A new image: `image` under a Gaussian of sigma `size`.
Image blurred_copy(Image image, double size);

// Turns the image grey, in three equal channels.
void desaturate(Image image);

// Every sample becomes 255 minus itself.
void invert(Image image);

// Multiplies the saturation of a float colour image.
void scale_saturation(Image image, double factor);

// The range of a float copy's samples.
enum class FloatRange { to_255, to_1 };

// Runs `work` while the 8-bit image is in floats.
void in_floats(Image image, FloatRange range, const std::function<void()>& work);

// The smoothing that most recipes ask for, on floats to 255, and a broader one, on floats to 1.
inline constexpr host::Diffusion fine_diffusion{.rho = 3, .sigma = 1, .dt = 2};
inline constexpr host::Diffusion broad_diffusion{.rho = 7, .sigma = 1, .dt = 1};

// Passes of `anisotropic_smooth` on a float image, which share the enclosing stage evenly.
void diffuse(Image image, int passes, host::Diffusion diffusion = fine_diffusion);

// The same on an 8-bit image, by way of floats. No passes, no change.
void smooth(Image image, int passes, host::Diffusion diffusion = fine_diffusion,
            FloatRange range = FloatRange::to_255);

// Passes of the bilateral filter (10 pixels, 7 levels), which share the enclosing stage evenly.
void bilateral_passes(Image image, int passes);

// Blurs along the picture's curves; an amplitude of 0 or less writes nothing.
void blur_along_curves(Image source, Image result, double amplitude);

// Deblurs by `deblur_thick` in `deblur_int` iterations, if that is above 0.
void deblur_step(Image image);

// The element that a parameter names: "Square", "Cross" or "Circle".
inline constexpr auto element_names = std::to_array<std::pair<std::string_view, host::Element>>({
    {"Square", host::Element::square},
    {"Cross", host::Element::cross},
    {"Circle", host::Element::circle},
});

}  // namespace quorle
