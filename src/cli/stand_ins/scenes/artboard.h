// Drawing a scene's stand-in template set.
//
// One function draws the picture and all its masks, in "hd" template pixels. It is called once for
// each asset that the run loads, and whatever it draws on the other assets is skipped.
#pragma once

#include <string>
#include <string_view>

#include <opencv2/core/mat.hpp>

#include "cli/stand_ins/scenes/outline.h"
#include "cli/stand_ins/scenes/paint.h"

namespace quorle::cli::sets {

// Outlines that are drawn as one; where two overlap, a fill leaves a hole.
struct Figure {
  Figure() = default;
  Figure(Outline outline) : outlines{std::move(outline)} {}  // NOLINT(google-explicit-constructor)

  Figure& add(Outline outline) {
    outlines.push_back(std::move(outline));
    return *this;
  }

  std::vector<Outline> outlines;
};

struct Brush {
  double opacity = 1;
  // The blur of the edge, in pixels.
  double softness = 0;
};

class Artboard {
 public:
  // For drawing `asset` on `pixels`, an 8-bit colour picture that stands for `hd_size`.
  Artboard(std::string_view asset, const cv::Mat& pixels, Size hd_size);

  // The same board, turned to another asset of the set. At first it is on the template picture.
  // Every asset starts white.
  Artboard on(std::string_view asset) const;
  // Turned to the template mask, or to the mask of that number.
  Artboard mask(int number = 0) const;

  Rect everything() const { return rect_of(hd_size_); }

  void ground(const Paint& paint) const { fill(box(grown_board()), paint); }
  void fill(const Figure& figure, const Paint& paint, Brush brush = {}) const;
  // A line along open outlines, and one round closed ones.
  void line(const Figure& figure, double width, const Paint& paint, Brush brush = {}) const;
  void rim(Figure figure, double width, const Paint& paint, Brush brush = {}) const;
  void letters(const std::string& text, Point centre, double height, Hex ink) const;

  // Fine noise of up to that many levels over all that has been drawn.
  void grain(double levels) const;

  // Lets the photo through the template mask (or the numbered one), and hides it again.
  void open(const Figure& figure, int mask_number = 0) const {
    mask(mask_number).fill(figure, jet);
  }
  void open_all() const { mask().ground(jet); }
  void close(const Figure& figure, Brush brush = {}) const { mask().fill(figure, snow, brush); }

 private:
  Rect grown_board() const { return {-8, -8, hd_size_.width + 16, hd_size_.height + 16}; }
  bool drawing() const { return current_ == wanted_; }
  // Fills the figure when `width` is 0.
  void draw(const Figure& figure, double width, const Paint& paint, Brush brush) const;

  std::string wanted_;
  std::string current_;
  cv::Mat pixels_;
  Size hd_size_;
  cv::Point2d scale_;
};

}  // namespace quorle::cli::sets
