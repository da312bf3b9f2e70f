// The rasteriser behind `Marks`.
#pragma once

#include <span>
#include <vector>

#include <opencv2/core/mat.hpp>

#include "opencv_host/drawing/marks.h"

namespace quorle::host {

// Lays the ink on a row of pixels as far as each is covered, and clears the coverage. The first is
// the fast one; the second does the same a pixel at a time.
void lay_by_coverage(cv::Vec3b* pixels, float* coverage, int count, Ink ink);
template <typename Pixel>
void lay_by_coverage_plainly(Pixel* pixels, float* coverage, int count, Ink ink);

// Draws marks on some rows of a canvas, and on no others.
class Band {
 public:
  Band(cv::Mat& canvas, cv::Range rows);

  void draw(const Marks& list, const Marks::Mark& mark);

 private:
  using Vertex = Marks::Vertex;

  // Pixels of one row, from `first` up to `end`.
  struct Run {
    int y, first, end;
  };

  template <typename Pixel>
  void draw_as(const Marks& list, const Marks::Mark& mark);

  // These add a shape to `coverage_` and list the pixels in `runs_`.
  void cover_piece(Vertex from, Vertex to);
  void cover_polygon(std::span<const Vertex> corners, cv::Rect box, float opacity);
  void add_edge(cv::Point2d from, cv::Point2d to, cv::Rect box);
  void add_run(Run run);
  void add_piece_run(Run run);

  // Paints what is covered and clears the coverage again.
  template <typename Pixel>
  void paint_runs(Ink ink);

  template <typename Pixel>
  void paint_stamp(const Marks::Stamp& stamp, Ink ink, cv::Rect box);

  float* coverage_row(int y) { return coverage_.data() + (y - area_.y) * stride_; }

  cv::Mat& canvas_;
  cv::Rect area_;
  std::ptrdiff_t stride_;
  std::vector<float> coverage_;
  std::vector<Run> runs_;
  std::vector<Run> crossed_;   // the pixels that the edges of a polygon cross
  std::vector<int> last_run_;  // the last run of each row, in `runs_`, for a line
};

}  // namespace quorle::host
