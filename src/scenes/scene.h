// What every scene stands on: the template of the chosen resolution, the photo, and the steps that
// join the two.
//
// A scene is one pass written top to bottom: make a `Scene`, cut the subject out (cut_out.h), give
// it a look, put it on a canvas (placement.h or window.h), finish with the template and store.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/recipe.h"

namespace quorle::scenes {

inline constexpr std::string_view template_asset = "backgroundImg";
// White where the template lies in front of the photo.
inline constexpr std::string_view template_mask_asset = "backgroundImgMask";

// "backgroundImgMask1" and so on.
std::string numbered_mask(int number);

// The size tables that many templates share.
inline constexpr SizeTable square_sizes{{1920, 1920}, {1024, 1024}, {700, 700}, {350, 350}};
inline constexpr SizeTable wide_sizes{{2880, 1920}, {1536, 1024}, {1050, 700}, {525, 350}};

// The class that `output_resolution` names.
Resolution output_resolution();

// The photo on a canvas of the template's size, and where on it the subject lies, if that is known.
struct Layer {
  Image canvas;
  std::optional<Image> alpha = std::nullopt;  // grey, white on the subject
};

// The shares of the two stages with which a pass begins.
struct Opening {
  double empty = 0.10;
  double loading = 0.10;
};

// One pass of a scene. Making it loads the photo and the template and leaves the loading stage
// open.
class Scene {
 public:
  explicit Scene(const SizeTable& sizes, Opening opening = {});

  // The stage that is open at the top level of the pass.
  const Stage stage;
  const Resolution resolution;
  // The template's size in this class.
  const Size size;
  // The working photo and the template picture, both the scene's own to change. The finishing steps
  // use the picture as it then is.
  const Image photo;
  const Image picture;

  // This class's row of a table.
  template <typename Value>
  Value pick(const PerResolution<Value>& table) const {
    return table[resolution];
  }

  // From "hd" template pixels to those of this class, each axis by its own factor.
  double across(double hd_length) const { return hd_length * size.width / hd_size_.width; }
  double down(double hd_length) const { return hd_length * size.height / hd_size_.height; }
  Point scaled(Point hd) const { return {across(hd.x), down(hd.y)}; }
  Size scaled(Size hd) const { return {across(hd.width), down(hd.height)}; }
  Rect scaled(Rect hd) const { return rect_at(scaled(hd.origin()), scaled(hd.size())); }
  Quad scaled(const Quad& hd) const;
  Size scaled_square(double hd_side) const { return scaled(Size{hd_side, hd_side}); }

  Point centre() const { return {size.width / 2, size.height / 2}; }

  // New black images of the template's size, in colour and in grey.
  Image new_canvas() const;
  Image new_grey_canvas() const;

  // Another asset of the template set, in colour. It must have the template's size.
  Image load(std::string_view name) const;

  // Lays the canvas over the template in `mode`.
  void mode_blend(Image canvas, BlendMode mode) const;

  // Lays it over the template in the first mode, then, as it was before, over each result in the
  // next.
  void stacked_blend(Image canvas, std::initializer_list<BlendMode> modes) const;

  // Puts the template back around the subject, across an edge blurred by `feather`, and releases
  // the alpha canvas. A layer without one is left alone.
  void alpha_step(const Layer& layer, double feather = 0) const;

  // Puts the template in front of the canvas where the named mask is white.
  void template_mask_step(Image canvas, std::string_view mask = template_mask_asset) const;

  // The usual finish: mode blend, alpha step and template mask step.
  void finish(const Layer& layer, BlendMode mode) const;

  // Stores the pass's result, in a video at the size of the frame.
  void store(Image canvas) const;

 private:
  Size hd_size_;
  Size frame_;
};

// The video size rule and the store, for a scene that has no size table.
void store_scene(Image canvas, Size frame);

// Makes an effect of a function that is one pass.
template <void (*pass)()>
void each_frame() {
  run_frame(pass);
}

}  // namespace quorle::scenes
