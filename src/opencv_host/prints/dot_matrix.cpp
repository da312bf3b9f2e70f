/*
 * Prints a picture in passes of eight rows of dots, with a gap after each pass. The grey tones
 * first become one radius per cell; then each pixel row gathers the ink of the dots near it. Both
 * stages go through `Head`, so its mappings from dot row to pixel row and back must agree.
 */
#include "host/print.h"
#include "opencv_host/basic/resize.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/forms.h"
#include "opencv_host/core/noise.h"
#include "opencv_host/prints/inking.h"

namespace quorle::host {
namespace {

constexpr int pins = 8;
constexpr float dot_weights = 5;

// Whole pixels, so that all dots of one weight look the same.
struct Head {
  cv::Size cell;
  int gap;
  float heaviest_radius;

  int pass_height() const { return pins * cell.height + gap; }
  int top_of(int row) const { return row / pins * pass_height() + row % pins * cell.height; }
  // Pixels in the gap count towards the last pin above it: with cells 10 high and a gap of 5, y =
  // 83 gives min(8, 7) = 7, and y = 85 starts row 8.
  int row_at(int y) const {
    return y / pass_height() * pins + std::min(y % pass_height() / cell.height, pins - 1);
  }
};

// The radius of each dot. What its few weights miss of the tone is carried along the row.
cv::Mat1f dot_radii(const cv::Mat& tones, const Head& head, const Inks& inks) {
  cv::Mat1f radii(head.row_at(tones.rows - 1) + 1, (tones.cols - 1) / head.cell.width + 1);
  for_each_row(radii.rows, [&](int row) {
    const int top = head.top_of(row);
    const cv::Mat1b line = tones.rowRange(top, std::min(top + head.cell.height, tones.rows));
    const cv::Mat1b means = resized(line, {radii.cols, 1});
    float owed = signed_noise(0, row, 1) / 2;
    for (int column = 0; column < radii.cols; ++column) {
      // Dots leave paper between them, so the tones are spread for contrast.
      const float share = inks.share_for(means(0, column));
      const float wanted = dot_weights * share * share * (3 - 2 * share) + owed;
      const float weight = std::clamp(std::round(wanted), 0.0F, dot_weights);
      // At share 0.5 with nothing owed, 2.5 is struck as 3 and -0.35 carried, so the next dot
      // wants 2.15 and gets 2. The factor lets old debts fade.
      owed = 0.7F * (wanted - weight);
      // The root makes a dot's area, not its radius, proportional to its weight.
      radii(row, column) = head.heaviest_radius * std::sqrt(weight / dot_weights);
    }
  });
  return radii;
}

// Adds what one row of dots leaves on the pixel row `y`.
void strike(const cv::Mat1f& radii, const Head& head, int row, int y, int width, float* cover) {
  const float down =
      static_cast<float>(y - head.top_of(row)) - static_cast<float>(head.cell.height - 1) / 2;
  if (std::abs(down) > head.heaviest_radius + 0.5F) return;
  for (int column = 0; column < radii.cols; ++column) {
    const float radius = radii(row, column);
    if (radius == 0 || std::abs(down) > radius + 0.5F) continue;
    const float centre =
        (static_cast<float>(column) + 0.5F) * static_cast<float>(head.cell.width) - 0.5F;
    // The first noise depends on the pin alone, so a faint pin stays faint in every pass.
    const float ribbon =
        1 - 0.1F * unit_noise(0, row % pins, 2) - 0.08F * unit_noise(column, row, 3);
    const int last = std::min(cvCeil(centre + radius), width - 1);
    for (int x = std::max(cvFloor(centre - radius), 0); x <= last; ++x) {
      const float across = static_cast<float>(x) - centre;
      const float inside = within_unit(radius + 0.5F - std::sqrt(across * across + down * down));
      // Ink takes only what is still bare, so overlaps do not simply add up: 0.5 over 0.5 gives
      // 0.75.
      cover[x] += (1 - cover[x]) * ribbon * inside;
    }
  }
}

}  // namespace

void matrixprinter(Image source, Image destination, const DotMatrix& matrix) {
  const Call call("matrixprinter");
  const cv::Mat tones = as_grey(call.read(source));
  const auto side = [&](double length) {
    return cvRound(std::clamp(call.positive("the cell size", length), 2.0, 1e4));
  };
  const cv::Size cell(side(matrix.cell.width), side(matrix.cell.height));
  // A dot that reaches its neighbours' centres has closed all the gaps that it can.
  const double thickest = 2.0 * std::min(cell.width, cell.height);
  const Head head{
      cell, cvRound(call.clamped("the spacing", matrix.spacing, 0, 1e4)),
      static_cast<float>(call.clamped("the thickness", matrix.max_thickness, 0, thickest) / 2)};
  const Inks inks{call.scalar(matrix.ink), call.scalar(matrix.paper)};
  const cv::Mat1f radii = dot_radii(tones, head, inks);
  call.write(destination, printed(tones.size(), inks, [&](int y, float* cover) {
               // The buffer is reused from row to row, and `strike` only adds to it.
               std::fill_n(cover, tones.cols, 0.0F);
               const int own = head.row_at(y);
               // No radius exceeds the cell's shorter side, so a dot reaches no further than the
               // rows next to its own.
               for (int row = std::max(own - 1, 0); row <= std::min(own + 1, radii.rows - 1); ++row)
                 strike(radii, head, row, y, tones.cols, cover);
             }));
}

}  // namespace quorle::host
