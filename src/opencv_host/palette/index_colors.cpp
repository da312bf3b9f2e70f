#include <algorithm>
#include <vector>

#include "host/palette.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"

namespace quorle::host {
namespace {

using Colours = std::vector<cv::Vec3b>;

Colours distinct_colours(const cv::Mat3b& picture) {
  std::vector<bool> seen(1 << 24);
  Colours colours;
  for (const cv::Vec3b& colour : picture) {
    auto known = seen[colour[0] | colour[1] << 8 | colour[2] << 16];
    if (!known) colours.push_back(colour);
    known = true;
  }
  return colours;
}

int squared_distance(cv::Vec3i a, cv::Vec3i b) { return (a - b).dot(a - b); }

cv::Vec3b nearest_of(const Colours& colours, cv::Vec3i target) {
  if (colours.size() == 1) return colours[0];
  cv::Vec3b nearest;
  int least = 3 * 256 * 256;
  for (const cv::Vec3b& colour : colours) {
    const int distance = squared_distance(colour, target);
    if (distance < least) least = distance, nearest = colour;
  }
  return nearest;
}

// The colour cube cut into boxes, each with the few colours that can be nearest to a point in it,
// so that the search is exact and hardly slower for a palette that is a whole photo.
class NearestColours {
 public:
  explicit NearestColours(const Colours& colours)
      : boxes_(boxes_a_side * boxes_a_side * boxes_a_side) {
    for_each_index(8, [&](int octant) { narrow(colours, corner_of({}, 128, octant), 128); });
  }

  cv::Vec3b operator()(cv::Vec3b colour) const {
    return nearest_of(boxes_[box_of(colour)], colour);
  }

 private:
  static constexpr int box_side = 8;
  static constexpr int boxes_a_side = 256 / box_side;

  static int box_of(cv::Vec3i colour) {
    return (colour[0] / box_side * boxes_a_side + colour[1] / box_side) * boxes_a_side +
           colour[2] / box_side;
  }

  static cv::Vec3i corner_of(cv::Vec3i origin, int side, int octant) {
    return origin + side * cv::Vec3i(octant & 1, octant >> 1 & 1, octant >> 2);
  }

  // A colour drops out when the centre's nearest beats it even at the corner that favours it most
  // (Kanungo and others 2002).
  void narrow(const Colours& candidates, cv::Vec3i origin, int side) {
    const cv::Vec3b favourite = nearest_of(candidates, origin + cv::Vec3i::all(side / 2));
    Colours kept;
    for (const cv::Vec3b& colour : candidates) {
      cv::Vec3i corner = origin;
      for (int c = 0; c < 3; ++c) corner[c] += colour[c] > favourite[c] ? side - 1 : 0;
      if (squared_distance(colour, corner) <= squared_distance(favourite, corner)) {
        kept.push_back(colour);
      }
    }
    if (side == box_side) return boxes_[box_of(origin)].swap(kept);
    for (int octant = 0; octant < 8; ++octant) {
      narrow(kept, corner_of(origin, side / 2, octant), side / 2);
    }
  }

  std::vector<Colours> boxes_;
};

}  // namespace

void index_colors(Image source, Image destination, Image palette) {
  const Call call("index_colors");
  const cv::Mat pixels = call.read(source);
  const NearestColours nearest(distinct_colours(as_colour(call.read(palette))));
  const cv::Mat3b colour = as_colour(pixels);
  cv::Mat3b result(colour.size());
  // Smoothed pictures run in long spans of one colour, whose answer is known from the pixel before.
  for_each_row(colour.rows, [&](int y) {
    cv::Vec3b asked = colour(y, 0);
    cv::Vec3b answer = nearest(asked);
    for (int x = 0; x < colour.cols; ++x) {
      if (colour(y, x) != asked) answer = nearest(asked = colour(y, x));
      result(y, x) = answer;
    }
  });
  call.write(destination, with_alpha_of(result, pixels));
}

}  // namespace quorle::host
