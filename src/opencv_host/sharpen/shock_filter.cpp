/*
 * Sharpens an image by spreading the bright side of an edge and its dark side towards each other
 * until they meet in a hard step. Pixels are packed into words led by their luma; `shocked` finds
 * the edge directions on that luma, takes the sign of the bend across them, and replaces each word
 * by the largest or smallest nearby. `shock_filter` repeats this, each step working on the last
 * one's result, so directions are measured afresh. Within a step the strips read the old words and
 * write to a separate image, so their order does not matter.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/sharpen.h"
#include "opencv_host/analysis/orientation_field.h"
#include "opencv_host/analysis/row_window.h"
#include "opencv_host/core/call.h"
#include "opencv_host/core/planes.h"

namespace quorle::host {
namespace {

constexpr double largest_blend = 1024;
constexpr int strip_rows = 32;

// A pixel with its luma above blue, green and red. The largest word of a neighbourhood is its
// brightest pixel, so whole colours spread and no fringes arise.
using Word = std::uint32_t;
// The last byte in memory is the top byte of a little-endian word, so comparisons are settled by
// luma first and by colour only on a tie.
constexpr int luma_channel = 3;

cv::Mat words_of(const cv::Mat& colour) {
  return map_strips(colour, CV_8UC4, [](const cv::Mat& in, cv::Mat& out) {
    cv::merge(std::vector{in, as_grey(in)}, out);
  });
}

cv::Mat luma_of(const cv::Mat& words) {
  return map_strips(words, CV_8U, [](const cv::Mat& in, cv::Mat& out) {
    cv::extractChannel(in, out, luma_channel);
  });
}

// Has the sign of the second derivative across the edge: negative on the edge's bright side.
QUORLE_VECTORISED void bend_across_edges(Neighbourhood luma, const float* difference,
                                         const float* mixed, int width, float* __restrict bend) {
  for (int x = 0; x < width; ++x) {
    const float xx = luma.row[x - 1] + luma.row[x + 1] - 2 * luma.row[x];
    const float yy = luma.above[x] + luma.below[x] - 2 * luma.row[x];
    const float twice_xy =
        ((luma.below[x + 1] - luma.below[x - 1]) - (luma.above[x + 1] - luma.above[x - 1])) / 2;
    const float spread = std::sqrt(difference[x] * difference[x] + mixed[x] * mixed[x]);
    // Twice `spread` times the second derivative along the gradient, in doubled-angle terms that
    // need neither an angle nor a division. With difference 1 and mixed 0 it is 2 * xx; where both
    // are 0 it is 0.
    bend[x] = spread * (xx + yy) + difference[x] * (xx - yy) + mixed[x] * twice_xy;
  }
}

// `corner` is 1 to look at all eight neighbours, and 0 at the nearest four.
QUORLE_VECTORISED void shock_row(const cv::Mat& words, int y, const float* bend, int corner,
                                 Word* __restrict out) {
  const Word* above = words.ptr<Word>(std::max(y - 1, 0));
  const Word* row = words.ptr<Word>(y);
  const Word* below = words.ptr<Word>(std::min(y + 1, words.rows - 1));
  // A bend above 0 flips all bits, so the largest flipped word is the smallest original, and the
  // outer flip restores it. A bend of 0 dilates.
  const auto shock = [&](int x, int left, int right, int far_left, int far_right) {
    // Erosion is the dilation of the negative.
    const Word negate = bend[x] > 0 ? ~Word{0} : 0;
    const auto brightest = [&](Word a, Word b, Word c) {
      return std::max(a ^ negate, std::max(b ^ negate, c ^ negate));
    };
    out[x] = negate ^ std::max(brightest(row[left], row[x], row[right]),
                               std::max(brightest(above[far_left], above[x], above[far_right]),
                                        brightest(below[far_left], below[x], below[far_right])));
  };
  const int last = words.cols - 1;
  // The end columns are clamped here, outside the loop, so the loop needs no bounds checks. In an
  // image one pixel wide both calls write the same pixel.
  shock(0, 0, std::min(1, last), 0, 0);
  for (int x = 1; x < last; ++x) shock(x, x - 1, x + 1, x - corner, x + corner);
  shock(last, std::max(last - 1, 0), last, last, last);
}

// The tensor's plane along a row of pixels.
void spread_cells(const cv::Mat& plane, int cell, int y, std::vector<float>& row) {
  const float* cells = plane.ptr<float>(y / cell);
  // The shift equals a division by `cell` for cells of 1 and 2 only: with 2, pixel 5 reads cell 2.
  for (std::size_t x = 0; x < row.size(); ++x) row[x] = cells[x >> (cell - 1)];
}

cv::Mat shocked(const cv::Mat& words, const Shock& settings, int corner) {
  const cv::Mat luma = luma_of(words);
  const StructureTensor tensor =
      structure_tensor(luma, settings.sigma, settings.str_sigma, TensorParts::direction);
  const Presmoothed smoothed(luma, settings.sigma);
  cv::Mat result(words.size(), words.type());
  const auto strip = [&](cv::Range rows) {
    RowWindow window(smoothed, rows.start);
    std::vector<float> difference(words.cols), mixed(words.cols), bend(words.cols);
    for (int y = rows.start; y < rows.end; ++y) {
      window.advance();
      spread_cells(tensor.difference, tensor.cell, y, difference);
      spread_cells(tensor.mixed, tensor.cell, y, mixed);
      bend_across_edges(window.channel(0), difference.data(), mixed.data(), words.cols,
                        bend.data());
      shock_row(words, y, bend.data(), corner, result.ptr<Word>(y));
    }
    // At full weight the shocked rows stand as they are, and the mix with the old words is
    // skipped.
    if (settings.blend == 1) return;
    cv::Mat out = result.rowRange(rows);
    cv::addWeighted(out, settings.blend, words.rowRange(rows), 1 - settings.blend, 0, out);
  };
  for_each_strip(words.rows, strip, strip_rows);
  return result;
}

}  // namespace

void shock_filter(Image source, Image destination, Shock settings) {
  const Call call("shock_filter");
  const cv::Mat pixels = call.read(source);
  settings.sigma = call.clamped("sigma", settings.sigma, 0, 1000);
  settings.str_sigma = call.clamped("str_sigma", settings.str_sigma, 0, 1000);
  const double blend = call.clamped("blend", settings.blend, 0, largest_blend);
  if (blend <= 0 || settings.iterations <= 0) return call.write(destination, pixels);
  // A blend above 1 buys more steps instead of overshooting: 4 gives three steps per iteration,
  // and the limit of 1024 gives eleven.
  const double steps = settings.iterations * (1 + std::log2(std::max(blend, 1.0)));
  cv::Mat words = words_of(as_colour(pixels));
  for (int step = 0; step < steps; ++step) {
    // A fractional count ends on a weaker step: one iteration at blend 3 makes about 2.58 steps,
    // weighted 1, 1 and 0.58. A blend below 1 weights each step alike.
    settings.blend = std::min({blend, steps - step, 1.0});
    // Squares and crosses in turn make patches grow round.
    words = shocked(words, settings, 1 - step % 2);
  }
  // Luma went through the same steps as the colours, so a grey image takes its result straight
  // from that channel.
  const cv::Mat result = pixels.channels() == 1 ? luma_of(words) : with_channels(words, 3);
  call.write(destination, in_form_of(result, pixels));
}

}  // namespace quorle::host
