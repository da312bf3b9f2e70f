// The effects that run after the network: they gather its outputs, finish them and present them.
#include "pipeline/families.h"
#include "pipeline/finishing.h"
#include "pipeline/mixing.h"
#include "pipeline/views.h"

namespace quorle::pipeline {
namespace {

// The images of a pass. Once they are gathered, all have one size.
struct Pictures {
  Image photo;
  std::optional<Image> photo_with_alpha;
  std::optional<Image> pre_processed;  // in face mode
  Image output;

  void resize_photo(Size size) const {
    host::resize(photo, photo, size);
    if (photo_with_alpha) host::resize(*photo_with_alpha, *photo_with_alpha, size);
  }
};

void merge_second_output(Image output) {
  const ImageScope temporaries;
  const Image second = host::load_image("userPhotoSrcNn2");
  const auto area = [](Image image) { return host::get_w(image) * host::get_h(image); };
  if (area(output) < area(second)) {
    host::resize(output, output, host::size_of(second));
  } else {
    host::resize(second, second, host::size_of(output));
  }
  lay_translucent(second, number("nn1alpha"), output, output);
}

Image network_output(Image photo) {
  const bool first = flag("nn1");
  const bool second = flag("nn2");
  const bool third = flag("nn3");
  if (first || third) {
    const Image output = host::load_image(third ? "userPhotoSrcNn3" : photo_asset);
    if (second) merge_second_output(output);
    return output;
  }
  constexpr std::string_view no_output =
      "must be 0 or 1: \"nn1\", \"nn2\" and \"nn3\" select no output";
  if (!equals("nn1", 0)) reject("nn1", no_output);
  if (second) return host::load_image("userPhotoSrcNn2");
  if (!equals("nn2", 0)) reject("nn2", no_output);
  return host::clone_image(photo);
}

// How many times the output was enlarged after the network.
double enlargement() { return has("dcci_val") ? 2 * positive("dcci_val") : 1; }

// Without a square canvas the photos follow the output.
void scale_to_output(const Pictures& pictures) {
  const Size size = host::size_of(pictures.output);
  pictures.resize_photo(size);
  if (const auto pre = pictures.pre_processed) host::resize(*pre, *pre, size);
}

// With one, the output is cut to the photo in its corner. So is the pre-processed photo, which has
// to catch up first if it is still the photo or the square from before the enlargement.
void cut_to_photo(const Pictures& pictures, double factor) {
  const Rect corner = rect_of(host::size_of(pictures.photo));
  if (const auto pre = pictures.pre_processed) {
    const Size enlarged = host::size_of(*pre) * factor;
    if (enlarged == corner.size() || enlarged == host::size_of(pictures.output))
      host::resize(*pre, *pre, enlarged);
    host::trim(*pre, *pre, corner);
  }
  host::trim(pictures.output, pictures.output, corner);
}

Pictures gather_pictures() {
  constexpr std::string_view original = "userOrigPhotoSrc";
  Pictures pictures{.photo = host::load_image(original)};
  if (has("hasAlpha")) pictures.photo_with_alpha = host::load_image_alpha(original);
  if (has("points_str")) pictures.pre_processed = host::load_image("userPhotoSrcPre");
  pictures.output = network_output(pictures.photo);

  const double factor = enlargement();
  pictures.resize_photo(host::size_of(pictures.photo) * factor);
  if (has("nnNeedsSquareInput")) {
    cut_to_photo(pictures, factor);
  } else {
    scale_to_output(pictures);
  }
  return pictures;
}

void run_chain(const Pictures& pictures, Image result) {
  const Finishing settings = finishing_parameters();
  const auto chain = [&](Image source, Image finished, Image base) {
    _quorle_post_proc(source, finished, base, pictures.pre_processed, settings);
  };
  if (!tiling_wanted()) return chain(pictures.output, result, pictures.photo);
  quorle_split_fun(chain, pictures.output, host::size_of(result), Tiles::separate, result,
                   pictures.photo);
}

void depth_mask_step(Image photo, Image result) {
  if (!has("depthMask_area") || is("depthMask_area", "Whole")) return;
  const ImageScope temporaries;
  const Image mask = host::load_image_bw("depthMask");
  host::resize(mask, mask, host::size_of(result));
  if (is("depthMask_area", "Background")) invert(mask);
  host::blend_mask(photo, result, mask, result);
}

// The untouched image here is the network's output, which need not have the mask's size.
void mask_over_output(Image output, Image result) {
  if (has_subject_mask()) mask_step(output, result, host::load_image_bw(mask_asset));
}

void show_view(Image photo, Image result, View view) {
  const ImageScope temporaries;
  std::optional<Image> style;
  if (has("hasStyle")) style = host::load_image("userStylePhotoSrc");
  before_and_after(photo, result, style, view, optional_number("bf_intensity"));
}

void multiply_by_texture(Image result) {
  const Image texture = fit_texture(host::load_image("overlay"), host::size_of(result));
  host::blend(result, texture, result, BlendMode::multiply);
}

enum class Texture { none, multiplied };

void post_process(Texture texture) {
  const Stage stage(0.10);
  const Pictures pictures = gather_pictures();
  const Image result = host::create_image(host::size_of(pictures.output));

  stage.next(0.9);
  run_chain(pictures, result);
  depth_mask_step(pictures.photo, result);

  // Neither the subject mask nor the photo's alpha fits a view that changes the size.
  const View view = view_parameter();
  const bool keeps_size = view != View::juxtapose;
  if (!keeps_size) mask_over_output(pictures.output, result);
  show_view(pictures.photo, result, view);
  host::del_image(pictures.photo);
  if (pictures.photo_with_alpha) {
    host::convert_rgb_to_rgba(result, result);
    if (keeps_size)
      host::copy_channel_char(*pictures.photo_with_alpha, result, host::alpha_channel,
                              host::alpha_channel);
  }

  stage.next(0);
  if (texture == Texture::multiplied) multiply_by_texture(result);
  if (keeps_size) mask_over_output(pictures.output, result);
  video_size_rule(result, host::size_of(pictures.output));
  host::save_image(result, result_asset);
}

void quorle_post_proc() {
  run_frame([] { post_process(Texture::none); });
}

void quorle_post_proc_compose() {
  run_frame([] { post_process(Texture::multiplied); });
}

constexpr Entry entries[] = {
    {"quorle_post_proc",
     "the network's output smoothed, sharpened, graded and mixed with the photo", quorle_post_proc},
    {"quorle_post_proc_compose", "the finished network output, multiplied by a texture",
     quorle_post_proc_compose},
};

}  // namespace

Family post_processing_family() { return {"post_processing", entries}; }

}  // namespace quorle::pipeline
