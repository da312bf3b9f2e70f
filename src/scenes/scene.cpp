/*
 * Loads the photo and the template for one pass and joins the worked-up photo with that template.
 * The steps write into the canvas they are given and read the shared `picture`, so a change to the
 * picture shows in the steps that follow. A mode blend touches the whole canvas, after which the
 * alpha step restores the template around the subject and the mask step lays it in front.
 */
#include "scenes/scene.h"

#include <utility>

namespace quorle::scenes {
namespace {

Stage loading_stage(Opening opening) {
  empty_stage(opening.empty);
  return Stage(opening.loading);
}

}  // namespace

std::string numbered_mask(int number) {
  return std::string(template_mask_asset) + std::to_string(number);
}

Resolution output_resolution() {
  for (const std::string_view name : resolution_names) {
    if (is("output_resolution", name)) return resolution_named(name);
  }
  return Resolution::smallest;
}

// Members are initialised in the order of their declaration: the stage opens before loading,
// `size` must be known before `load` checks the picture against it, and `frame_` measures `photo`
// before a scene resizes it.
Scene::Scene(const SizeTable& sizes, Opening opening)
    : stage(loading_stage(opening)),
      resolution(output_resolution()),
      size(sizes[resolution]),
      photo(load_asset(photo_asset).copy),
      picture(load(template_asset)),
      hd_size_(sizes.hd),
      frame_(host::size_of(photo)) {}

Quad Scene::scaled(const Quad& hd) const {
  return {scaled(hd.top_left), scaled(hd.top_right), scaled(hd.bottom_left),
          scaled(hd.bottom_right)};
}

Image Scene::new_canvas() const { return host::create_image(size); }

Image Scene::new_grey_canvas() const {
  const Image canvas = new_canvas();
  host::convert_rgb_to_bw(canvas, canvas);
  return canvas;
}

Image Scene::load(std::string_view name) const {
  const Image image = host::load_image(name);
  check_asset_size(name, image, size);
  return image;
}

void Scene::mode_blend(Image canvas, BlendMode mode) const {
  host::blend(canvas, picture, canvas, mode);
}

void Scene::stacked_blend(Image canvas, std::initializer_list<BlendMode> modes) const {
  const ImageScope temporaries;
  const Image top = host::clone_image(canvas);
  Image base = picture;
  // `exchange` hands over the old base: the template in the first round, the canvas in later ones.
  for (const BlendMode mode : modes) host::blend(top, std::exchange(base, canvas), canvas, mode);
}

void Scene::alpha_step(const Layer& layer, double feather) const {
  if (!layer.alpha) return;
  // The layer's own alpha is inverted in place and then deleted, so a layer can take this step
  // once.
  const Image outside = *layer.alpha;
  invert(outside);
  if (feather > 0) host::blur(outside, outside, feather);
  host::blend_mask(layer.canvas, picture, outside, layer.canvas);
  host::del_image(outside);
}

void Scene::template_mask_step(Image canvas, std::string_view mask) const {
  host::blend_mask(canvas, picture, load(mask), canvas);
}

void Scene::finish(const Layer& layer, BlendMode mode) const {
  mode_blend(layer.canvas, mode);
  alpha_step(layer);
  template_mask_step(layer.canvas);
}

void Scene::store(Image canvas) const { store_scene(canvas, frame_); }

void store_scene(Image canvas, Size frame) {
  video_size_rule(canvas, frame);
  host::save_image(canvas, result_asset);
}

}  // namespace quorle::scenes
