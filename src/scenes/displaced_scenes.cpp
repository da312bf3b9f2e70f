// The photo bent by its template, as if mirrored in it or printed on it.
#include "scenes/displacement.h"
#include "scenes/families.h"
#include "scenes/placement.h"

namespace quorle::scenes {
namespace {

// In the order hd, md, sd, smallest. `reflection` blurs its weight by this; the other scenes hand
// it to `alpha_step`.
constexpr PerResolution<double> feather{7, 5, 3, 3};

// `intensity` is in the pixels of whichever class is chosen.
void bend(const Scene& scene, const Layer& layer, const PerResolution<double>& map_blur) {
  // Releases the map as soon as the layer is bent. A scene that needs the map afterwards has to
  // make its own, as `abstract_triangles` does.
  const ImageScope temporaries;
  displace(layer, displacement_map(scene, map_blur), number("intensity"));
}

void reflection() {
  const Scene scene(square_sizes);
  const double margin = scene.pick<double>({100, 53, 30, 18});
  const Subject subject = cut_out(scene, {.margin = margin, .crop_stage = true});
  fit_subject(subject, scene.scaled_square(1470));
  // A fixed spot for each resolution, not the middle of the template, so these points belong to
  // the sizes in `square_sizes`.
  const Point centre = scene.pick<Point>({{1022, 1008}, {545, 538}, {373, 368}, {186, 184}});
  const Layer layer =
      paste(scene, subject, centred_on(centre), Unmasked::thresholded_canvas, no_shift);
  bend(scene, layer, broad_map_blur);

  // The template keeps 100 parts in 255 on the subject, and 155 around it.
  const Image weight = layer.alpha.value();
  // This rewrites the layer's own alpha, which is no longer the subject's shape afterwards. On the
  // subject 255 becomes 0 and then 100; around it 0 becomes 255 and then 155. The blur comes last,
  // so that the two weights run into each other at the outline.
  invert(weight);
  host::absdiff(weight, 100, weight);
  host::blur(weight, weight, scene.pick(feather));
  scene.stacked_blend(layer.canvas, {BlendMode::overlay, BlendMode::overlay});
  host::blend_mask(layer.canvas, scene.picture, weight, layer.canvas);
  scene.template_mask_step(layer.canvas);
  scene.stage.next(0.10);
  scene.store(layer.canvas);
}

void ballon() {
  const Scene scene(square_sizes);
  // A stage of its own inside the scene's open one. It is declared after `scene` and so is
  // destroyed first, which keeps the progress scopes properly nested. `cut_out` moves this stage
  // on, not `scene.stage`.
  const Stage stage(0.10);
  const Subject subject = cut_out(scene.photo, stage);
  fit_subject(subject, scene.size);
  // Centred across the template, but at a height given for each resolution.
  const Point centre{scene.centre().x, scene.pick<double>({1286, 686, 470, 234})};
  const Layer layer = paste(scene, subject, centred_on(centre));
  bend(scene, layer, broad_map_blur);
  scene.stacked_blend(layer.canvas, {BlendMode::overlay, BlendMode::overlay, BlendMode::multiply});
  scene.alpha_step(layer, scene.pick(feather));
  colour_layer(layer.canvas, colour(0), BlendMode::overlay);
  stage.next(0.10);
  scene.store(layer.canvas);
}

// The four tinted scenes begin alike. The map is taken before the template is tinted.
Layer bent_in_the_middle(const Scene& scene, Size base) {
  const Subject subject = cut_out(scene);
  fit_subject(subject, base);
  const Layer layer =
      paste(scene, subject, centred_on(scene.centre()), Unmasked::thresholded_canvas);
  bend(scene, layer, fine_map_blur);
  return layer;
}

void finish_on_tinted_template(const Scene& scene, const Layer& layer, BlendMode mode) {
  scene.mode_blend(layer.canvas, mode);
  const Image alpha = layer.alpha.value();
  // Brings the alpha back to two levels, in the image that `layer` holds, so `alpha_step` has to
  // come after it.
  host::threshold(alpha, alpha, host::Threshold::binary, 1);
  scene.alpha_step(layer, scene.pick(feather));
  scene.stage.next(0.10);
  scene.store(layer.canvas);
}

void bend_onto_overlaid_template(const Scene& scene, Size base, BlendMode mode) {
  // Reports its tenth at once, before any work of the scene is done.
  empty_stage(0.10);
  const Layer layer = bent_in_the_middle(scene, base);
  colour_layer(scene.picture, colour(0), BlendMode::overlay);
  finish_on_tinted_template(scene, layer, mode);
}

constexpr SizeTable spiral_sizes{{2560, 1920}, {1365, 1024}, {933, 700}, {467, 350}};

void shatter_spiral() {
  const Scene scene(spiral_sizes);
  bend_onto_overlaid_template(scene, scene.size, BlendMode::multiply);
}

constexpr SizeTable splash_sizes{{3036, 1920}, {1619, 1024}, {1107, 700}, {553, 350}};

void paint_splash_reflection() {
  const Scene scene(splash_sizes);
  const Layer layer = bent_in_the_middle(scene, scene.size);
  // Overlay of an image on itself strengthens contrast: by the usual formula 64 falls to about 32
  // and 192 rises to about 224.
  host::blend(layer.canvas, layer.canvas, layer.canvas, BlendMode::overlay);
  // The flat colour is the first layer and the template the second, as in `colour_layer`.
  host::blend(scene.picture, flat_image(scene.size, colour(0)), scene.picture,
              BlendMode::hardlight);
  finish_on_tinted_template(scene, layer, BlendMode::overlay);
}

constexpr SizeTable cube_sizes{{1920, 1956}, {1024, 1043}, {700, 713}, {350, 357}};

void cube_reflection() {
  const Scene scene(cube_sizes);
  bend_onto_overlaid_template(scene, scene.size, BlendMode::overlay);
}

constexpr SizeTable cube_2_sizes{{1920, 1999}, {1024, 1066}, {700, 729}, {350, 364}};

void cube_reflection_2() {
  const Scene scene(cube_2_sizes);
  // The subject is fitted to a square here, where `cube_reflection` fits it to the whole template.
  bend_onto_overlaid_template(scene, scene.scaled_square(1780), BlendMode::overlay);
}

void abstract_triangles() {
  // With a subject mask, `cut_out` opens a stage of 0.10, and the shares add up to 1: 0.20 for
  // loading, then 0.10, 0.20, 0.20, 0.10, 0.10 and 0.10. Without one that 0.10 is left out.
  const Scene scene(square_sizes, {.loading = 0.20});
  const Subject subject = cut_out(scene);
  scene.stage.next(0.20);
  fit_subject(subject, scene.size);
  scene.stage.next(0.20);
  const Layer layer =
      paste(scene, subject, centred_on(scene.centre()), Unmasked::thresholded_canvas);
  scene.stage.next(0.10);
  // Made here and not through `bend`, because the map is used a second time below, as light and
  // shade.
  const Image map = displacement_map(scene, broad_map_blur);
  displace(layer, map, number("intensity"));
  scene.stage.next(0.10);
  // Only after the displacement, which takes the map as it was made; the blend then gets three
  // channels, like the canvas. Grain merge commonly adds the distance from 128, so a map sample of
  // 178 lightens by 50 and one of 128 changes nothing.
  host::convert_bw_to_rgb(map, map);
  host::blend(map, layer.canvas, layer.canvas, BlendMode::grain_merge);
  scene.mode_blend(layer.canvas, BlendMode::grain_merge);
  scene.stage.next(0.10);
  scene.alpha_step(layer, scene.pick(feather));
  scene.store(layer.canvas);
}

// The size table of an entry must be the one its function builds its `Scene` from, because the
// application supplies the template at the size listed here.
constexpr Entry entries[] = {
    {"reflection", "the photo mirrored in rippling water", each_frame<reflection>, &square_sizes},
    {"ballon", "the photo printed on a balloon", each_frame<ballon>, &square_sizes},
    {"shatter_spiral", "the photo broken into a spiral of shards", each_frame<shatter_spiral>,
     &spiral_sizes},
    {"paint_splash_reflection", "the photo mirrored in a splash of paint",
     each_frame<paint_splash_reflection>, &splash_sizes},
    {"cube_reflection", "the photo mirrored in a wall of cubes", each_frame<cube_reflection>,
     &cube_sizes},
    {"cube_reflection_2", "the photo mirrored in one large cube", each_frame<cube_reflection_2>,
     &cube_2_sizes},
    {"abstract_triangles", "the photo broken by facets of light and shade",
     each_frame<abstract_triangles>, &square_sizes},
};

}  // namespace

// The family only views `entries`, which is static and so outlives every copy of the family.
Family displaced_scenes_family() { return {"displaced_scenes", entries}; }

}  // namespace quorle::scenes
