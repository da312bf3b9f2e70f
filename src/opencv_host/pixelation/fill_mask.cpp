/*
 * Redraws a photo as flat-coloured cells over a canvas, with a pattern image repeated across the
 * picture to shape the cells. The repeated pattern serves as a cover map, optionally recut into
 * polygons. Its connected cells take the photo's mean colour, and those colours are then spread
 * into the gaps so that growth and blur have a colour to show there. The cover finally decides how
 * much of the canvas is replaced.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "host/pixelation.h"
#include "opencv_host/core/bytes.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/parallel.h"
#include "opencv_host/smooth/gaussian.h"

namespace quorle::host {
namespace {

constexpr int cell_level = 127;  // A pixel of the pattern above this is inside a cell.
constexpr int most_vertices = 32;

cv::Mat repeated(const cv::Mat& pattern, cv::Size size) {
  cv::Mat result(size, CV_8U);
  for_each_row(size.height, [&](int y) {
    for (int x = 0; x < size.width; x += pattern.cols) {
      // The last copy in a row is cut off at the picture's right edge.
      std::copy_n(pattern.ptr(y % pattern.rows), std::min(pattern.cols, size.width - x),
                  result.ptr(y) + x);
    }
  });
  return result;
}

// Each cell as the polygon of its farthest points in evenly spread directions.
cv::Mat as_polygons(const cv::Mat& cover, int vertices) {
  std::vector<std::vector<cv::Point>> outlines;
  cv::findContours(cover > cell_level, outlines, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  std::vector<cv::Point2d> directions;
  for (int i = 0; i < vertices; ++i) {
    // Odd multiples of half a step put a flat side at the bottom, since y points down: three
    // vertices give one tip straight up, at angle pi, and four give the diagonals, which find the
    // corners of an upright square.
    const double angle = (2 * i + 1) * std::numbers::pi / vertices;
    directions.emplace_back(std::sin(angle), std::cos(angle));
  }
  cv::Mat polygons = cv::Mat::zeros(cover.size(), CV_8U);
  std::vector<cv::Point> corners(vertices);
  for (const auto& outline : outlines) {
    // The largest dot product marks the point farthest along a direction. One point may win for
    // several directions, which merely repeats a corner.
    std::ranges::transform(directions, corners.begin(), [&](cv::Point2d direction) {
      return std::ranges::max(outline, {}, [&](cv::Point point) { return direction.dot(point); });
    });
    cv::fillConvexPoly(polygons, corners, 255, cv::LINE_AA);
  }
  // No polygon may spill into a gap and join its neighbour.
  return cv::min(polygons, cover);
}

std::vector<cv::Vec3b> mean_colours(const cv::Mat3b& photo, const cv::Mat1i& labels, int count) {
  // Label 0 collects the gaps. It has no pixels when the cells fill the picture, hence the divisor
  // of at least 1 below.
  std::vector<cv::Vec<std::int64_t, 4>> sums(count);
  for (int y = 0; y < photo.rows; ++y) {
    for (int x = 0; x < photo.cols; ++x) {
      auto& sum = sums[labels(y, x)];
      for (int c = 0; c < 3; ++c) sum[c] += photo(y, x)[c];
      ++sum[3];
    }
  }
  std::vector<cv::Vec3b> means(count);
  std::ranges::transform(sums, means.begin(), [](const auto& sum) {
    return cv::Vec3d(sum[0], sum[1], sum[2]) / std::max<double>(sum[3], 1);
  });
  return means;
}

// Gives every pixel of the gaps the label of the nearest cell, and returns the distances to those.
cv::Mat1f spread_into_gaps(cv::Mat1i& labels) {
  cv::Mat1f distances;
  cv::Mat1i nearest;
  // Distances run to the nearest zero, so the cells have to be the zeros here. At least one cell
  // pixel must exist; `fill_mask` returns early otherwise.
  cv::distanceTransform(labels == 0, distances, nearest, cv::DIST_L2, cv::DIST_MASK_5,
                        cv::DIST_LABEL_PIXEL);
  // `nearest` numbers the cells' pixels from 1, in reading order.
  cv::Mat1i label_of(1, static_cast<int>(labels.total()) + 1);
  label_of(0) = 0;
  std::copy_if(labels[0], labels[0] + labels.total(), label_of[0] + 1,
               [](int label) { return label != 0; });
  for_each_row(labels.rows, [&](int y) {
    for (int x = 0; x < labels.cols; ++x) labels(y, x) = label_of[0][nearest(y, x)];
  });
  return distances;
}

// The cells in their colours over the whole picture, and how much of each pixel they cover.
struct Layer {
  cv::Mat3b colours;
  cv::Mat1b cover;
};

Layer cell_layer(const cv::Mat& photo, cv::Mat1b cover, float growth) {
  cv::Mat1i labels;
  const int count = cv::connectedComponents(cover > cell_level, labels, 4);
  // The means must come before the spreading, or gap pixels would count towards the cells'
  // colours.
  const std::vector<cv::Vec3b> means = mean_colours(photo, labels, count);
  const cv::Mat1f distances = spread_into_gaps(labels);
  cv::Mat3b colours(photo.size());
  for_each_row(photo.rows, [&](int y) {
    for (int x = 0; x < photo.cols; ++x) {
      colours(y, x) = means[labels(y, x)];
      // Full cover reaches `growth` pixels out and fades over one more: with a growth of 2, a
      // distance of 2 gives 1, 2.4 gives 0.6 and 3 gives 0. The upper bound makes a growth of 0
      // leave the cover as it was.
      const float grown = std::clamp(growth + 1 - distances(y, x), 0.0F, std::min(growth, 1.0F));
      cover(y, x) = std::max(cover(y, x), cv::saturate_cast<uchar>(255 * grown));
    }
  });
  return {colours, cover};
}

}  // namespace

void fill_mask(Image photo, Image canvas, Image pattern, const CellFill& settings) {
  const Call call("fill_mask");
  const cv::Mat colour = as_colour(call.read(photo));
  const cv::Mat3b ground = as_colour(call.read(canvas));
  call.check_same_size(colour, ground);
  constexpr double everywhere = 1e5;
  const double zoom = std::min(call.positive("zoom", settings.zoom), everywhere);
  const double dilation = call.clamped("dilation", settings.dilation, 0, everywhere) * zoom;
  const double blur = call.clamped("blur", settings.blur, 0, everywhere) * zoom;

  cv::Mat cover = repeated(as_grey(call.read(pattern)), colour.size());
  if (settings.vertices > 0)
    cover = as_polygons(cover, std::clamp(settings.vertices, 3, most_vertices));
  // Without a single cell there is nothing to paint, and the canvas is left unwritten.
  if (cv::norm(cover, cv::NORM_INF) <= cell_level) return;
  Layer layer =
      cell_layer(colour, cover, static_cast<float>(settings.close_gaps ? everywhere : dilation));
  // Colours and cover are blurred alike; as the colours already extend past the cells, soft edges
  // fade in a cell's colour.
  if (blur > 0) layer = {gaussian(layer.colours, blur), gaussian(layer.cover, blur)};

  for_each_row(colour.rows, [&](int y) {
    for (int x = 0; x < colour.cols; ++x) {
      const uchar share = layer.cover(y, x);
      for (int c = 0; c < 3; ++c) {
        uchar& sample = layer.colours(y, x)[c];
        // The blend overwrites the layer's colours, which then serve as the output.
        sample = mix_bytes(ground(y, x)[c], sample, share);
      }
    }
  });
  call.write(canvas, layer.colours);
}

}  // namespace quorle::host
