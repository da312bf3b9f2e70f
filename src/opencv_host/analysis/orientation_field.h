// Which way a picture's lines run: the smoothed structure tensor, summed over the channels.
#pragma once

#include <cmath>

#include <opencv2/core/mat.hpp>

namespace quorle::host {

// The tensor as float planes, on a grid of square cells. Written in doubled angles like this, it
// gives the direction from its first two planes alone.
struct StructureTensor {
  cv::Mat difference;  // Jxx - Jyy
  cv::Mat mixed;       // 2 Jxy
  cv::Mat energy;      // Jxx + Jyy
  int cell;            // The side of a cell in pixels: 1 or 2.
};

enum class TensorParts { direction, all };

// `pixels` may have any form. `sigma` is the blur before the gradients are taken and `rho` the
// blur of their products, both in pixels and finite.
StructureTensor structure_tensor(const cv::Mat& pixels, double sigma, double rho,
                                 TensorParts parts = TensorParts::all);

struct Orientation {
  // A unit vector along the edge, with x at 0 or above; (1, 0) where the picture is flat. A line
  // has no front or back: whoever follows one flips the tangent to agree with the last step.
  cv::Point2f tangent;
  // From 0 where no direction prevails to 1 on a straight edge.
  float coherence;
  // The root mean square of the slope around here, in sample values per pixel.
  float strength;

  // In radians from -pi/2 to pi/2, clockwise on the screen.
  float angle() const { return std::atan2(tangent.y, tangent.x); }
  cv::Point2f tangent_towards(cv::Point2f heading) const {
    return tangent.dot(heading) < 0 ? -tangent : tangent;
  }
};

class OrientationField {
 public:
  // As for `structure_tensor`. A sigma of 1 and a rho of about half a stroke's length suit most
  // uses; for broad strokes, analyse a reduced picture.
  OrientationField(const cv::Mat& pixels, double sigma, double rho);

  // At any finite position, with pixel centres on whole numbers; outside, as at the nearest edge.
  Orientation at(cv::Point2f position) const;
  Orientation at(int x, int y) const { return at({static_cast<float>(x), static_cast<float>(y)}); }

  // Every pixel's tangent, for those who read them all many times.
  cv::Mat2f tangents() const;

  // The tangents and strengths of row `y`, each as `at` gives it, for those who read every pixel
  // once. The arrays hold a row each.
  void row(int y, float* tangent_x, float* tangent_y, float* strength) const;

 private:
  StructureTensor tensor_;
  cv::Size size_;
};

}  // namespace quorle::host
