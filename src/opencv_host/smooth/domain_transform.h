// The domain transform (Gastal and Oliveira 2011): each row and column is stretched where the
// picture changes, so that a plain one-dimensional blur along it stops at the edges.
#pragma once

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// The filters work on pixels of four 16-bit samples, which are one vector operation wide and half
// the memory of floats. A sample counts 1/128 of a level; the fourth is unused.
using FinePixels = cv::Mat4s;
inline constexpr int fine_per_level = 128;

FinePixels fine_from_colour(const cv::Mat3b& colour);
cv::Mat3b colour_from_fine(const FinePixels& pixels);

class DomainTransform {
 public:
  // Measures the steps between the neighbours in `guide`, summed over its channels. `sigma_s` is in
  // pixels and `sigma_r` a share of 255 levels; both are above 0.
  DomainTransform(const FinePixels& guide, double sigma_s, double sigma_r);

  // The two filters, in place: one with soft exponential tails, and one by boxes, which flattens.
  void filter_recursively(FinePixels& pixels) const;
  void filter_by_boxes(FinePixels& pixels) const;

  // For each pixel, how many pixels the first and widest boxes hold, along the row plus down the
  // column.
  cv::Mat1w box_extents() const;

 private:
  double sigma_of_pass(int pass) const;

  // The step from the pixel on the left and from the one above, in quarter levels.
  cv::Mat1w steps_along_;
  cv::Mat1w steps_down_;
  double sigma_s_;
  // How many pixels of distance a quarter level adds.
  double stretch_;
};

}  // namespace quorle::host
