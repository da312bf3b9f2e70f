// Loading the photo, and finishing and storing a result.
#pragma once

#include <string_view>

#include "host/image.h"

namespace quorle {

inline constexpr std::string_view photo_asset = "userPhotoSrc";
inline constexpr std::string_view mask_asset = "userPhotoMask";
inline constexpr std::string_view result_asset = "result";

struct LoadedAsset {
  Image copy;    // to work on
  Image loaded;  // to keep untouched
};

// The subject mask comes grey, every other asset in colour.
LoadedAsset load_asset(std::string_view name);

// A colour asset brought to `size`: stretched, or repeated from the top-left corner.
Image load_stretched(std::string_view name, Size size);
Image load_repeated(std::string_view name, Size size);

// The mask step, the video size rule and the store, in that order. The image is released afterwards
// when `cache_disabled` is 0.
void save_asset(Image photo, Image image, std::string_view name = result_asset);

// The same three steps, each in a tenth of the enclosing stage.
void save_in_stages(Image photo, Image image);

// Whether the application has supplied a subject mask and asks for it to be used.
bool has_subject_mask();

// The grey subject mask, which must have the photo's size.
Image load_subject_mask(Image photo);

// Fails the run, naming the asset and both sizes, unless the loaded image has the size wanted.
void check_asset_size(std::string_view name, Image image, Size wanted);

// With a subject mask, keeps `output` on the subject and puts the photo back everywhere else.
void mask_step(Image photo, Image output);

// The same through a given mask. Photo and mask are each scaled to cover the output and cropped to
// it.
void mask_step(Image photo, Image output, Image mask);

// In a video, brings `output` to the size of the input frame.
void video_size_rule(Image output, Size frame);

enum class Alignment { top_left = 0, centre = 1, bottom_right = 2 };

// Scales the image to cover `size`, keeping its proportions, and crops it to that size.
void resize_and_crop(Image image, Size size, Alignment alignment = Alignment::centre);

}  // namespace quorle
