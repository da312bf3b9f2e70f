#include <numeric>

#include <opencv2/imgproc.hpp>

#include "host/textures.h"
#include "opencv_host/analysis/thumbnail.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/smooth/convolve.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

// The signed distance to the edges of the texture's dark marks: what a dilation of them reaches
// first lies lowest. The texture's own grey orders the pixels at one distance.
cv::Mat1f growth_order(const cv::Mat1b& grey) {
  constexpr float farthest = 60;
  const cv::Mat light = grey > cv::mean(grey)[0];
  cv::Mat1f outside;
  cv::Mat1f inside;
  cv::distanceTransform(light, outside, cv::DIST_L2, cv::DIST_MASK_5);
  cv::distanceTransform(~light, inside, cv::DIST_L2, cv::DIST_MASK_5);
  cv::Mat1f stretched;
  cv::normalize(grey, stretched, 0, 6, cv::NORM_MINMAX, CV_32F);
  const cv::Mat distance = cv::min(outside, farthest) - cv::min(inside, farthest);
  return gaussian(distance + stretched, 0.7);
}

// Each pixel's rank in that order from 0 to 1, so that growing up to a rank covers that share.
cv::Mat1f ranks_of(const cv::Mat1f& order) {
  constexpr int bins = 4096;
  cv::Mat_<std::uint16_t> bin;
  cv::normalize(order, bin, 0, bins - 1, cv::NORM_MINMAX, CV_16U);
  std::vector<double> below(bins + 1);
  for (int y = 0; y < bin.rows; ++y) {
    for (int x = 0; x < bin.cols; ++x) ++below[bin(y, x) + 1];
  }
  std::partial_sum(below.begin(), below.end(), below.begin());
  cv::Mat1f ranks(order.size());
  for_each_row(bin.rows, [&](int y) {
    for (int x = 0; x < bin.cols; ++x) {
      ranks(y, x) =
          static_cast<float>((below[bin(y, x)] + below[bin(y, x) + 1]) / (2 * below.back()));
    }
  });
  return ranks;
}

// The share of the ground that ink covers at each grey level: an S-curve from 0.97 to 0.
float ink_share(float luma) {
  const float dark = std::clamp((250 - luma) / 240, 0.0F, 1.0F);
  return 0.97F * dark * (0.5F + dark * (1.5F - dark));
}

}  // namespace

void morph(Image source, Image destination, Image texture) {
  const Call call("morph");
  const cv::Mat3b photo = as_colour(call.read(source));
  const cv::Mat3b ground = as_colour(call.read(destination));
  call.check_same_size(photo, ground);
  const cv::Mat marks = call.read(texture);
  const cv::Rect whole = whole_picture(photo.size());
  const cv::Rect used = cv::Rect({}, marks.size()) & cv::Rect({}, whole.size());
  const cv::Mat1f ranks = ranks_of(growth_order(as_grey(marks(used).clone())));

  // The edge of a mark is smoothed over this much of the ranks.
  constexpr float softness = 0.3F;
  std::vector<int> columns(photo.cols);
  for (int x = 0; x < photo.cols; ++x) columns[x] = mirrored(x - whole.x, ranks.cols);
  // The texture hides small features unless they stand out more from their surroundings.
  const cv::Mat1b around = gaussian(as_grey(photo), 8 * unit_on(photo));
  cv::Mat3b result(photo.size());
  for_each_row(photo.rows, [&](int y) {
    const float* rank = ranks[mirrored(y - whole.y, ranks.rows)];
    for (int x = 0; x < photo.cols; ++x) {
      const cv::Vec3f colour = photo(y, x);
      const float luma = luma_of(colour);
      const float grown =
          ink_share(luma + 0.7F * (luma - around(y, x))) * (1 + softness) - rank[columns[x]];
      const float cover = std::clamp(grown / softness, 0.0F, 1.0F);
      for (int c = 0; c < 3; ++c) {
        const float ink = std::max(colour[c] * (1 - luma / 600) - 0.15F * luma, 0.0F);
        result(y, x)[c] = to_byte(ground(y, x)[c] * (1 - cover) + ink * cover);
      }
    }
  });
  call.write(destination, result);
}

}  // namespace quorle::host
