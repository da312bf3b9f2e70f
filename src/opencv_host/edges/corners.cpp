/*
 * Stamps sprites on the corners of a photo, the strongest on top. The corners are listed by
 * falling strength, then a greedy pass thins them to a least spacing and a greatest number, and
 * what remains becomes one list of marks, drawn at the end. The thinning relies on that sorted
 * order and the drawing on its reverse.
 */
#include "host/corners.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "host/morphology.h"
#include "opencv_host/analysis/orientation_field.h"
#include "opencv_host/basic/morphology.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/drawing/marks.h"

namespace quorle::host {
namespace {

struct Corner {
  // In pixels of the photo, not in cells of the tensor.
  cv::Point place;
  float strength;
};

// Strongest first.
std::vector<Corner> find_corners(const cv::Mat& picture) {
  // In squared levels per pixel: anything weaker is the photo's grain.
  constexpr float least_strength = 0.25F;
  const StructureTensor tensor = structure_tensor(picture, 1, 2);
  cv::Mat1f strength;
  cv::magnitude(tensor.difference, tensor.mixed, strength);
  // Half of what the energy has over its oriented part, so a straight edge scores nothing: energy
  // 10 with difference 6 and mixed 8 gives 0, while with both at 0 it gives 5.
  cv::addWeighted(tensor.energy, 0.5, strength, -0.5, 0, strength);
  const cv::Mat1f strongest_near = dilated(strength, Element::square, 1);
  std::vector<Corner> found;
  for (int y = 0; y < strength.rows; ++y) {
    for (int x = 0; x < strength.cols; ++x) {
      // The maximum takes in the pixel itself, hence the test for equality. Equal neighbours all
      // pass and are left to the spacing.
      if (strength(y, x) >= std::max(least_strength, strongest_near(y, x))) {
        found.push_back({cv::Point(x, y) * tensor.cell, strength(y, x)});
      }
    }
  }
  std::ranges::stable_sort(found, std::greater(), &Corner::strength);
  return found;
}

// Up to `most` of the corners, leaving out those within `distance` of a stronger one that is kept.
std::vector<cv::Point> spaced_out(const std::vector<Corner>& found, cv::Size size, double distance,
                                  double most) {
  cv::Mat1b crowded = cv::Mat1b::zeros(size);
  std::vector<cv::Point> kept;
  for (const Corner& corner : found) {
    // The limit may be a fraction or negative: 2.7 keeps two corners, 0.5 none.
    if (static_cast<double>(kept.size() + 1) > most) break;
    if (crowded(corner.place) != 0) continue;
    kept.push_back(corner.place);
    cv::circle(crowded, corner.place, cvRound(distance), 1, cv::FILLED);
  }
  return kept;
}

cv::Mat with_contrast(const cv::Mat& sprite, double contrast) {
  cv::Mat colours;
  // Levels spread about 128, which stays put: a contrast of 2 takes 100 to 72.
  without_alpha(sprite).convertTo(colours, CV_8U, contrast, 128 * (1 - contrast));
  return with_alpha_of(colours, sprite);
}

}  // namespace

void corners(Image source, Image destination, const CornerStamps& stamps) {
  const Call call("corners");
  const cv::Mat photo = as_colour(call.read(source));
  call.check_same_size(photo, call.read(destination));
  if (stamps.sprites.empty()) call.fail("there are no sprites");
  const double contrast = call.clamped("contrast", stamps.contrast, 0, 255);
  const double distance = call.clamped("mindist", stamps.mindist, 0, photo.cols + photo.rows);
  const cv::Vec3f colour = colour_of(call.scalar(stamps.colour));

  // The marks hold pointers into this vector, so it must not grow between the first stamp and the
  // drawing.
  std::vector<Sprite> sprites;
  double largest_area = 1;
  for (const Image sprite : stamps.sprites) {
    const cv::Mat pixels = call.read(sprite);
    sprites.emplace_back(with_contrast(pixels, contrast));
    largest_area = std::max<double>(largest_area, std::min(pixels.total(), photo.total()));
  }
  // Whatever lay deeper in the pile would be hidden.
  constexpr double deepest_pile = 200;
  // A photo of 1000 x 1000 with sprites of 100 x 100 takes at most 20,000 stamps.
  const double most = std::min(call.finite("points", stamps.points),
                               deepest_pile * static_cast<double>(photo.total()) / largest_area);
  std::vector<cv::Point> places = spaced_out(find_corners(photo), photo.size(), distance, most);
  std::ranges::reverse(places);  // The strongest come out on top.

  Marks marks;
  for (const cv::Point place : places) {
    const Sprite& sprite = sprites[hash_position(place.x, place.y, 0) % sprites.size()];
    const Ink ink{stamps.tint == SpriteTint::photo ? cv::Vec3f(photo.at<cv::Vec3b>(place))
                                                   : colour};
    marks.stamp(sprite, {place, sprite.size()}, ink,
                stamps.tint == SpriteTint::sprite ? Tint::none : Tint::multiply);
  }
  marks.draw_on(call.edit(destination, 3));
}

}  // namespace quorle::host
